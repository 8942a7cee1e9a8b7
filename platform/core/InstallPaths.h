#pragma once
// Where an installed or unpacked game keeps its data. A folder beside the binary wins (a portable
// tree: tumblefist, content/, sounds/ side by side); then <prefix>/share/tumblefist/ for a binary
// in <prefix>/bin, which is the tree `cmake --install` lays out. A binary in the build tree has
// neither, so the callers fall back on the folders compiled in (the checkout's content/ and the
// build's generated sounds).
#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

// The folder of the running binary; empty where there is none to ask for (the browser).
std::filesystem::path executableFolder();

// The data folder `name` ("content", "sounds") of a binary in `binaryFolder`, or nothing when
// no such folder is installed with it.
std::optional<std::filesystem::path> installedDataFolder(std::string_view name,
                                                         const std::filesystem::path& binaryFolder);
std::optional<std::filesystem::path> installedDataFolder(std::string_view name);

} // namespace engine
