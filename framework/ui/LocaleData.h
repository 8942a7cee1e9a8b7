#pragma once
// The language list and the string-table records: a table is one JSON object
// {"LanguageCode": "en", "Data": [{"SID": "...", "LString": "..."}, ...]}.
#include "framework/core/Constants.h"

#include <cstddef>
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

    // The most entries a table may hold.
    static constexpr std::size_t kMaxEntries = 4096;
    // The content file of a language's table, as content errors name it: "locale/Locale_en.json".
    static std::string contentFile(const std::string& lang);
    // Reads the table of language `lang` the way every content file is read: a table that is
    // not JSON, lacks "LanguageCode" or "Data", names another language, holds more than
    // kMaxEntries entries, or has an entry without a text "SID" and "LString", is refused with
    // the one message "Content error: <file>: <field>: <reason>" (logged) and gives none.
    static std::optional<LocaleData> readChecked(const std::string& text, const std::string& lang);
};

} // namespace Vornkit
