#include "platform/core/InstallPaths.h"

#include <system_error>

namespace engine {

std::filesystem::path executableFolder() {
#ifdef __EMSCRIPTEN__
    return {};
#else
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
#endif
}

std::optional<std::filesystem::path> installedDataFolder(std::string_view name,
                                                         const std::filesystem::path& binaryFolder) {
    if (binaryFolder.empty()) return std::nullopt;
    const std::filesystem::path candidates[] = {
        binaryFolder / name,
        binaryFolder.parent_path() / "share" / "tumblefist" / name,
    };
    for (const std::filesystem::path& folder : candidates) {
        std::error_code ec;
        if (std::filesystem::is_directory(folder, ec)) return folder.lexically_normal();
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> installedDataFolder(std::string_view name) {
    static const std::filesystem::path binaryFolder = executableFolder();
    return installedDataFolder(name, binaryFolder);
}

} // namespace engine
