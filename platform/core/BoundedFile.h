#pragma once
// Reading a file that comes from outside the program (a replay, a content file, a picture) within
// bounds: only a regular file of a bounded size is read, so a folder, a pipe, a device or a link
// that loops is refused at once instead of hanging the game or filling its memory.
#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

// The bound for the game's own data files (content, locale tables, pictures, sounds).
inline constexpr std::size_t kMaxDataFileBytes = 16u << 20;

// Reads the whole of `file` into `out` when it is a regular file of at most `maxBytes`. Otherwise
// returns false and sets `why` to what is wrong, without the file's name: "is a folder, not a
// file", "is larger than 16 MB (1073741824 bytes)", or the system's own text.
bool readBoundedFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& out,
                     std::string& why);

// The same for the first `count` bytes only (fewer when the file is shorter), with the same checks.
bool readFileStart(const std::filesystem::path& file, std::size_t maxBytes, std::size_t count,
                   std::string& out, std::string& why);

} // namespace engine
