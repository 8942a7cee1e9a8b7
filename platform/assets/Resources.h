#pragma once
// Packaged files of the game: the content folder (installed with the binary, else the checkout's,
// TF_CONTENT_DIR at build time; or the folder set here). Text resources are found by name in a folder of it
// (content/resources/ unless another is named) with or without the extensions .json and .txt ("Locale_en" →
// content/resources/Locale_en.json).
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class Resources {
  public:
    static std::filesystem::path contentRoot();
    // Another content folder (tests); an empty path restores the installed or built-in one.
    static void setContentRoot(std::filesystem::path root);
    // The text of a resource in content/<folder>, or nothing when there is no such resource.
    static std::optional<std::string> loadText(const std::string& name,
                                               const std::string& folder = "resources");
};

} // namespace engine
