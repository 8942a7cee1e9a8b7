/*
 * Locates the content folder and reads text resources from it. A folder set for the current engine
 * wins over the built-in root, and loadText asks for the root at each call, so a changed folder
 * applies to the next load.
 */
#include "platform/assets/Resources.h"

#include "platform/core/BoundedFile.h"
#include "platform/core/Engine.h"
#include "platform/core/InstallPaths.h"
#include "platform/core/Log.h"

namespace engine {
namespace {
// The content folder a test or tool set, per engine.
struct OverrideRoot {
    std::filesystem::path path;
};
std::filesystem::path& overrideRoot() {
    return Engine::current().get<OverrideRoot>().path;
}

std::filesystem::path builtInRoot() {
#ifdef TF_CONTENT_DIR
    return installedDataFolder("content").value_or(TF_CONTENT_DIR);
#else
    return installedDataFolder("content").value_or("content");
#endif
}
} // namespace

std::filesystem::path Resources::contentRoot() {
    if (!overrideRoot().empty()) return overrideRoot();
    // Worked out on first use and then kept for the whole process.
    static const std::filesystem::path builtIn = builtInRoot();
    return builtIn;
}

void Resources::setContentRoot(std::filesystem::path root) {
    overrideRoot() = std::move(root);
}

std::optional<std::string> Resources::loadText(const std::string& name, const std::string& folder) {
    // Names stay inside the resource folder.
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/') return std::nullopt;
    const std::filesystem::path in = contentRoot() / folder;
    // The bare name goes first, then "Locale_en" becomes "Locale_en.json". The first candidate
    // found decides: if it can't be read, the later extensions are not tried.
    for (const char* ext : {"", ".json", ".txt"}) {
        std::filesystem::path file = in / (name + ext);
        std::error_code ec;
        // A dangling link fails exists() but passes is_symlink(), so it reaches the read instead
        // of passing for a missing file.
        if (!std::filesystem::exists(file, ec) && !std::filesystem::is_symlink(file, ec)) continue;
        std::string text, why;
        if (readBoundedFile(file, kMaxDataFileBytes, text, why)) return text;
        log::error("Resource " + file.string() + " " + why);
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace engine
