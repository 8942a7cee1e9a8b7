#pragma once
// The language list and the string-table records: a table is one JSON object
// {"LanguageCode": "en", "Data": [{"SID": "...", "LString": "..."}, ...]}.
#include "framework/core/Constants.h"

#include <optional>
#include <string>
#include <vector>

namespace Vornkit {

// "en" / "ru"; empty for NUM or an unknown value.
std::string langName(Constants::Lang lang);
// The language of a name ("en", "ru"); none for anything else.
std::optional<Constants::Lang> parseLang(const std::string& name);

struct LocaleEntry {
    std::string SID;
    std::string LString;
};

struct LocaleData {
    std::string LanguageCode;
    std::vector<LocaleEntry> Data;

    // "Locale_<code>.json" when json, else "Locale_<code>.bytes".
    std::string GetFileName(bool json) const;
    // Parses a table; none when the text is not a JSON object of that shape.
    static std::optional<LocaleData> fromJson(const std::string& text);
};

} // namespace Vornkit
