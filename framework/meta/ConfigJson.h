#pragma once
// Loading of configuration assets from JSON files (for .cpp files only): a file that cannot be
// read or parsed gives nothing, with one error naming the file and the reason.
#include "framework/core/JsonRecord.h"
#include "platform/core/Log.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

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

// Parsers that refer to other files take the folder of the file they read as a third argument.
template <class T> std::shared_ptr<T> loadConfigFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::log::error(path + ": cannot be read");
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    std::shared_ptr<T> config;
    if constexpr (requires { T::FromJson(std::string_view{}, error, std::string{}); })
        config = T::FromJson(text.str(), error, std::filesystem::path(path).parent_path().string());
    else
        config = T::FromJson(text.str(), error);
    if (!config) engine::log::error(path + ": " + error);
    return config;
}

} // namespace Vornkit::json
