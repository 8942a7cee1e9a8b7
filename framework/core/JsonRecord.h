#pragma once
// Helpers for writing and reading stored records as JSON with members in declaration order.
// Included only by .cpp files, so the JSON library stays out of the framework's headers.
// Reading is strict about types (a text where a number belongs fails the whole record) and
// lenient about presence (members the text lacks keep their defaults, unknown ones are ignored).
#include "framework/core/DateTime.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

namespace Vornkit::json {

using Json = nlohmann::ordered_json;

// The compact text of a JSON value.
inline std::string dump(const Json& j) {
    return j.dump(-1, ' ', false, Json::error_handler_t::strict);
}

// Parses text; throws with the parser's message on malformed input.
inline Json parse(std::string_view text) {
    return Json::parse(text.begin(), text.end());
}

[[noreturn]] inline void fail(const std::string& what) {
    throw std::runtime_error(what);
}

inline std::int32_t toInt(const Json& v, const char* name) {
    if (v.is_number_integer()) {
        auto n = v.get<std::int64_t>();
        if (v.is_number_unsigned() &&
            v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            fail(std::string("Value for '") + name + "' is out of range of a 32-bit integer.");
        if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
            fail(std::string("Value for '") + name + "' is out of range of a 32-bit integer.");
        return static_cast<std::int32_t>(n);
    }
    if (v.is_number_float()) {
        // A whole number written with a fraction or exponent (1.0, 1e3) is accepted in range.
        double d = v.get<double>();
        if (d >= std::numeric_limits<std::int32_t>::min() && d <= std::numeric_limits<std::int32_t>::max() &&
            d == std::floor(d))
            return static_cast<std::int32_t>(d);
    }
    fail(std::string("Could not convert the value of '") + name + "' to an integer.");
}

inline float toFloat(const Json& v, const char* name) {
    if (!v.is_number()) fail(std::string("Could not convert the value of '") + name + "' to a number.");
    // A value past the float's range would be stored as infinity, which the record cannot write back.
    const double d = v.get<double>();
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max())))
        fail(std::string("Could not convert the value of '") + name + "' to a number.");
    return static_cast<float>(d);
}

inline std::string toString(const Json& v, const char* name) {
    if (v.is_null()) return {};
    if (!v.is_string()) fail(std::string("Could not convert the value of '") + name + "' to a text.");
    return v.get<std::string>();
}

inline std::optional<std::string> toOptionalString(const Json& v, const char* name) {
    if (v.is_null()) return std::nullopt;
    return toString(v, name);
}

inline DateTime toDateTime(const Json& v, const char* name) {
    if (v.is_string())
        if (auto dt = DateTime::ParseIso8601(v.get_ref<const std::string&>())) return *dt;
    fail(std::string("Could not convert the value of '") + name + "' to a date-time.");
}

// The object's member `name`, or null when absent; throws when `j` is not an object.
inline const Json* member(const Json& j, const char* name) {
    if (!j.is_object()) fail("Expected a JSON object.");
    auto it = j.find(name);
    return it == j.end() ? nullptr : &*it;
}

inline void read(const Json& j, const char* name, std::int32_t& out) {
    if (const Json* v = member(j, name)) out = toInt(*v, name);
}
inline void read(const Json& j, const char* name, float& out) {
    if (const Json* v = member(j, name)) out = toFloat(*v, name);
}
inline void read(const Json& j, const char* name, std::string& out) {
    if (const Json* v = member(j, name)) out = toString(*v, name);
}
inline void read(const Json& j, const char* name, std::optional<std::string>& out) {
    if (const Json* v = member(j, name)) out = toOptionalString(*v, name);
}
inline void read(const Json& j, const char* name, DateTime& out) {
    if (const Json* v = member(j, name)) out = toDateTime(*v, name);
}
template <class E>
requires std::is_enum_v<E>
void read(const Json& j, const char* name, E& out) {
    if (const Json* v = member(j, name)) out = static_cast<E>(toInt(*v, name));
}

inline Json write(const std::optional<std::string>& s) {
    return s ? Json(*s) : Json(nullptr);
}

} // namespace Vornkit::json
