#pragma once
// The one checked-JSON reader of content files. Every loader of content (levels, tuning, skins,
// skills, animation data, the framework's configuration assets) opens its file through a
// ContentReader and reads each field through it; the first problem throws a ContentError, and
// ContentReader::load turns it into the one message "Content error: <file>: <field>: <reason>".
// Included by loaders' .cpp files only: it brings the JSON library along.
#include "platform/core/Math.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A refused content file: which file (as named under the content folder), which field, and why.
struct ContentError {
    std::string file, field, reason;
    // "Content error: <file>: <field>: <reason>".
    std::string message() const;
};

// How many entries a list may hold (both ends included).
struct ListBounds {
    std::size_t min = 0;
    std::size_t max = std::numeric_limits<std::size_t>::max();
};

class ContentReader {
  public:
    using Json = nlohmann::json;

    // `file` is the name the messages use, e.g. "levels/order.json".
    explicit ContentReader(std::string file) : file_(std::move(file)) {}
    const std::string& file() const { return file_; }

    [[noreturn]] void fail(const std::string& field, const std::string& reason) const;

    // The field path of `key` inside the object at `path` ("" is the document; a path may end
    // with its dot): "teams[0].members".
    static std::string at(const std::string& path, std::string_view key);
    // The field path of entry `index` of the list at `path`: "teams[0]".
    static std::string at(const std::string& path, std::size_t index);

    // The document of a file on disk (or of a text), which must be a JSON object; a file that
    // cannot be read or parsed fails on the field "(file)".
    Json parse(const std::filesystem::path& path) const;
    Json parseText(std::string_view text) const;

    // Typed fields of the object `obj` found at `path`. A field that is absent gives `def`, or
    // fails with "is missing" when there is no default; a field of the wrong type or outside its
    // range fails.
    bool boolean(const Json& obj, const std::string& path, const char* key, std::optional<bool> def) const;
    int integer(const Json& obj, const std::string& path, const char* key, std::optional<int> def, int min,
                int max) const;
    float number(const Json& obj, const std::string& path, const char* key, std::optional<float> def,
                 float min, float max) const;
    // A text; `nonEmpty` refuses "".
    std::string text(const Json& obj, const std::string& path, const char* key,
                     std::optional<std::string> def, bool nonEmpty = false) const;
    // A 3-vector [x, y, z] with every value in [min, max]; with `allowXZ`, [x, z] stands for a
    // point on the floor (y = 0).
    Vec3 vec3(const Json& obj, const std::string& path, const char* key, std::optional<Vec3> def, float min,
              float max, bool allowXZ = false) const;
    // A colour: a text "#rrggbb" or "#rrggbbaa", or a list [r, g, b] or [r, g, b, a] of channels
    // from 0 to 1.
    Color colour(const Json& obj, const std::string& path, const char* key, std::optional<Color> def) const;
    // A list with a number of entries within `bounds`; an absent optional list is empty.
    const Json& list(const Json& obj, const std::string& path, const char* key, bool required,
                     ListBounds bounds = {}) const;
    // An object; an absent optional object is empty.
    const Json& object(const Json& obj, const std::string& path, const char* key,
                       bool required = false) const;
    // Refuses keys outside `keys`, so that a misspelt field is not silently ignored.
    void onlyKeys(const Json& obj, const std::string& path, std::initializer_list<const char*> keys) const;

    // A limit as a designer wrote it: 0.2, not 0.200000003.
    static std::string format(float value);

    // Runs `read`; a ContentError it throws is logged as its one message and gives false.
    template <class Read> static bool load(Read&& read) {
        try {
            read();
            return true;
        } catch (const ContentError& e) {
            report(e);
            return false;
        }
    }
    // Logs the one message of `e`.
    static void report(const ContentError& e);

  private:
    std::string file_;
};

} // namespace engine
