/*
 * Turns JSON documents into checked, typed values. The typed getters share one pattern: look the
 * key up, use the default or fail when it is absent, then check type and range before converting.
 * The path argument only builds the field name in messages, so callers must pass the one that
 * matches the object they hand over. Lists and objects come back as references into the caller's
 * document, or to a shared empty value, so the document has to outlive them.
 */
#include "platform/assets/ContentReader.h"

#include "platform/core/BoundedFile.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

using Json = ContentReader::Json;

std::string ContentError::message() const {
    return "Content error: " + file + ": " + field + ": " + reason;
}

void ContentReader::report(const ContentError& e) {
    log::error(e.message());
}

// Never returns. The getters rely on this: they dereference a default or convert a value right
// after a failed check, with no else branch.
void ContentReader::fail(const std::string& field, const std::string& reason) const {
    throw ContentError{file_, field, reason};
}

// Adds a dot only where one is needed: "teams[0]" and "teams[0]." both give "teams[0].members" for
// the key "members", and an empty path gives "members" alone.
std::string ContentReader::at(const std::string& path, std::string_view key) {
    if (path.empty() || path.back() == '.') return path + std::string(key);
    return path + "." + std::string(key);
}

std::string ContentReader::at(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

// std::to_string writes six decimals, so 0.2 starts as "0.200000" and is cut to "0.2", while 5
// goes from "5.000000" through "5." to "5". Zeros are stripped only when there is a point,
// otherwise 100 could shrink to 1.
std::string ContentReader::format(float value) {
    std::string s = std::to_string(value);
    if (s.find('.') != std::string::npos) {
        while (s.size() > 1 && s.back() == '0')
            s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    return s;
}

Json ContentReader::parse(const std::filesystem::path& path) const {
    std::string text, why;
    if (!readBoundedFile(path, kMaxDataFileBytes, text, why)) fail("(file)", why);
    return parseText(text);
}

Json ContentReader::parseText(std::string_view text) const {
    // The last argument turns the library's exceptions off, so bad syntax gives a discarded value.
    // A library exception would pass through load, which catches only ContentError.
    Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) fail("(file)", "is not valid JSON");
    if (!doc.is_object()) fail("(file)", "must be a JSON object");
    return doc;
}

namespace {
// Gives null only for an absent key. A key that is present with the JSON value null is found, so
// it fails the getter's type check and doesn't take the default.
const Json* find(const Json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}
} // namespace

bool ContentReader::boolean(const Json& obj, const std::string& path, const char* key,
                            std::optional<bool> def) const {
    const Json* v = find(obj, key);
    if (!v) {
        if (!def) fail(at(path, key), "is missing");
        return *def;
    }
    if (!v->is_boolean()) fail(at(path, key), "must be true or false");
    return v->get<bool>();
}

int ContentReader::integer(const Json& obj, const std::string& path, const char* key, std::optional<int> def,
                           int min, int max) const {
    const Json* v = find(obj, key);
    if (!v) {
        if (!def) fail(at(path, key), "is missing");
        return *def;
    }
    if (!v->is_number_integer()) fail(at(path, key), "must be a whole number");
    // Checked before the signed conversion, which would wrap huge values: 18446744073709551615
    // would become -1 and could pass a range that includes -1.
    if (v->is_number_unsigned() && v->get<unsigned long long>() > static_cast<unsigned long long>(max))
        fail(at(path, key), "must be between " + std::to_string(min) + " and " + std::to_string(max));
    long long n = v->get<long long>();
    if (n < min || n > max)
        fail(at(path, key), "must be between " + std::to_string(min) + " and " + std::to_string(max));
    return static_cast<int>(n);
}

float ContentReader::number(const Json& obj, const std::string& path, const char* key,
                            std::optional<float> def, float min, float max) const {
    const Json* v = find(obj, key);
    if (!v) {
        if (!def) fail(at(path, key), "is missing");
        return *def;
    }
    if (!v->is_number()) fail(at(path, key), "must be a number");
    double n = v->get<double>();
    // Written as a negated "inside" test so that a NaN fails too. The comparison is done in
    // double, before narrowing, so a value too large for a float is refused and not converted.
    if (!(n >= double(min) && n <= double(max)))
        fail(at(path, key), "must be between " + format(min) + " and " + format(max));
    return static_cast<float>(n);
}

std::string ContentReader::text(const Json& obj, const std::string& path, const char* key,
                                std::optional<std::string> def, bool nonEmpty) const {
    const Json* v = find(obj, key);
    if (!v) {
        if (!def) fail(at(path, key), "is missing");
        return *def;
    }
    // The type test must come first, since get_ref throws the library's own exception on a value
    // that isn't a string.
    if (!v->is_string() || (nonEmpty && v->get_ref<const std::string&>().empty()))
        fail(at(path, key), nonEmpty ? "must be a non-empty string" : "must be a string");
    return v->get<std::string>();
}

Vec3 ContentReader::vec3(const Json& obj, const std::string& path, const char* key, std::optional<Vec3> def,
                         float min, float max, bool allowXZ) const {
    const Json* v = find(obj, key);
    const std::string field = at(path, key);
    if (!v) {
        if (!def) fail(field, "is missing");
        return *def;
    }
    if (!v->is_array() || (v->size() != 3 && !(allowXZ && v->size() == 2)))
        fail(field, allowXZ ? "must be [x, y, z] or [x, z]" : "must be [x, y, z]");
    std::array<float, 3> c{};
    for (std::size_t i = 0; i < v->size(); ++i) {
        const Json& e = (*v)[i];
        if (!e.is_number()) fail(field, "must hold numbers");
        double d = e.get<double>();
        if (!(d >= double(min) && d <= double(max)))
            fail(field, "values must lie between " + format(min) + " and " + format(max));
        c[i] = static_cast<float>(d);
    }
    // [2, 5] becomes (2, 0, 5). The filled-in y is not checked against min and max.
    if (v->size() == 2) return {c[0], 0.f, c[1]};
    return {c[0], c[1], c[2]};
}

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

Color ContentReader::colour(const Json& obj, const std::string& path, const char* key,
                            std::optional<Color> def) const {
    const Json* v = find(obj, key);
    const std::string field = at(path, key);
    if (!v) {
        if (!def) fail(field, "is missing");
        return *def;
    }
    if (v->is_array()) {
        if (v->size() < 3 || v->size() > 4) fail(field, "must be [r, g, b] or [r, g, b, a]");
        // Alpha starts at 1, so a list of three channels is opaque.
        std::array<float, 4> c{0, 0, 0, 1};
        for (std::size_t i = 0; i < v->size(); ++i) {
            const Json& e = (*v)[i];
            if (!e.is_number() || !(e.get<double>() >= 0 && e.get<double>() <= 1))
                fail(field, "channels must be numbers from 0 to 1");
            c[i] = static_cast<float>(e.get<double>());
        }
        return {c[0], c[1], c[2], c[3]};
    }
    const std::string s = v->is_string() ? v->get<std::string>() : "";
    // The whole text is checked before any digit is used, because hexDigit gives -1 for other
    // characters and channel does not test for that.
    const bool shaped = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                        std::all_of(s.begin() + 1, s.end(), [](char c) { return hexDigit(c) >= 0; });
    if (!shaped) fail(field, "must be a colour like \"#ff8800\" or \"#ff8800cc\"");
    // Reads the two digits starting at index i, after the "#". For "#ff8800", channel(1) is 255 /
    // 255 = 1, channel(3) is 136 / 255, about 0.533, and channel(5) is 0.
    auto channel = [&](std::size_t i) {
        return static_cast<float>(hexDigit(s[i]) * 16 + hexDigit(s[i + 1])) / 255.f;
    };
    return {channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.f};
}

const Json& ContentReader::list(const Json& obj, const std::string& path, const char* key, bool required,
                                ListBounds bounds) const {
    // Static because a reference to it is returned; a local value would be gone by the time the
    // caller used it.
    static const Json empty = Json::array();
    const Json* v = find(obj, key);
    const std::string field = at(path, key);
    if (!v) {
        if (required) fail(field, "is missing");
        if (bounds.min > 0) fail(field, "is missing");
        return empty;
    }
    if (!v->is_array()) fail(field, "must be a list");
    if (v->size() < bounds.min || v->size() > bounds.max) {
        // Picks the wording by the shape of the bounds, and the order matters: 3 to 3 says
        // "exactly 3", 1 with no upper limit "at least 1", 0 to 8 "at most 8", and 2 to 4 falls
        // through to the last message.
        if (bounds.min == bounds.max)
            fail(field, "must hold exactly " + std::to_string(bounds.min) + " entries");
        if (bounds.max == std::numeric_limits<std::size_t>::max())
            fail(field, "must hold at least " + std::to_string(bounds.min) + " entries");
        if (bounds.min == 0) fail(field, "must hold at most " + std::to_string(bounds.max) + " entries");
        fail(field,
             "must hold " + std::to_string(bounds.min) + " to " + std::to_string(bounds.max) + " entries");
    }
    return *v;
}

const Json& ContentReader::object(const Json& obj, const std::string& path, const char* key,
                                  bool required) const {
    static const Json empty = Json::object();
    const Json* v = find(obj, key);
    if (!v) {
        if (required) fail(at(path, key), "is missing");
        return empty;
    }
    if (!v->is_object()) fail(at(path, key), "must be an object");
    return *v;
}

// Stops at the first unknown key and names it with its full path. It looks only at the keys of
// this object, so nested objects need their own call.
void ContentReader::onlyKeys(const Json& obj, const std::string& path,
                             std::initializer_list<const char*> keys) const {
    for (auto it = obj.begin(); it != obj.end(); ++it)
        if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; }))
            fail(at(path, it.key()), "is not a known field");
}

} // namespace engine
