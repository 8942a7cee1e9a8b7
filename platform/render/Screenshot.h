#pragma once
// Writes pictures to PNG files (the --screenshot option, tests that look at pixels).
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// RGBA8 pixels, rows from the top. Logs an error and returns false when the file cannot be written.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

} // namespace engine
