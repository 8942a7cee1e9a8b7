#pragma once
// Loading of configuration assets from JSON files (for .cpp files only): a file that cannot be
// read or parsed gives nothing, with the one content message naming the file and the reason.
#include "framework/core/JsonRecord.h"
#include "platform/assets/ContentReader.h"
#include "platform/assets/Resources.h"
#include "platform/core/BoundedFile.h"
#include "platform/core/Log.h"

#include <filesystem>
#include <memory>

namespace Vornkit::json {

template <class T, class Parse>
std::shared_ptr<T> parseConfig(std::string_view text, std::string& error, Parse parse) {
    try {
        Json j = json::parse(text);
        if (!j.is_object()) fail("Expected a JSON object.");
        return parse(j);
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}

// Loads a configuration asset from a file: a relative path is found under the content folder
// (engine::Resources::contentRoot()). A file that cannot be read or is refused gives nothing and
// the one content message "Content error: <file>: (file): <reason>". Parsers that refer to other
// files take the folder of the file they read as a third argument.
template <class T> std::shared_ptr<T> loadConfigFile(const std::string& path) {
    std::filesystem::path file(path);
    if (file.is_relative()) file = engine::Resources::contentRoot() / file;
    // Named as under the content folder when it lies there ("meta/ItemsSO.json").
    std::filesystem::path inside = file.lexically_relative(engine::Resources::contentRoot());
    const std::string name =
        !inside.empty() && *inside.begin() != ".." ? inside.generic_string() : file.generic_string();
    std::string text, error;
    if (!engine::readBoundedFile(file, engine::kMaxDataFileBytes, text, error)) {
        engine::ContentReader::report({name, "(file)", error});
        return nullptr;
    }
    std::shared_ptr<T> config;
    if constexpr (requires { T::FromJson(std::string_view{}, error, std::string{}); })
        config = T::FromJson(text, error, file.parent_path().string());
    else
        config = T::FromJson(text, error);
    if (!config) engine::ContentReader::report({name, "(file)", error});
    return config;
}

} // namespace Vornkit::json
