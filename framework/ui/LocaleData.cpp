/*
 * Converts between languages and their short names, builds the names of string-table files and
 * turns a table's JSON text into a LocaleData. Reading is all or nothing: one bad field or entry
 * refuses the whole table. The caller passes in the text, and contentFile supplies the name the
 * reader is given for its errors.
 */
#include "framework/ui/LocaleData.h"

#include "platform/assets/ContentReader.h"

namespace Vornkit {

// Keep in step with parseLang: a language added to one and not the other would no longer convert
// both ways.
std::string langName(Constants::Lang lang) {
    switch (lang) {
    case Constants::Lang::en:
        return "en";
    case Constants::Lang::ru:
        return "ru";
    default:
        return {};
    }
}

std::optional<Constants::Lang> parseLang(const std::string& name) {
    if (name == "en") return Constants::Lang::en;
    if (name == "ru") return Constants::Lang::ru;
    return std::nullopt;
}

std::string LocaleData::GetFileName(bool json) const {
    return "Locale_" + LanguageCode + (json ? ".json" : ".bytes");
}

std::string LocaleData::contentFile(const std::string& lang) {
    return "locale/Locale_" + lang + ".json";
}

std::optional<LocaleData> LocaleData::readChecked(const std::string& text, const std::string& lang) {
    LocaleData data;
    const bool ok = engine::ContentReader::load([&] {
        engine::ContentReader r(contentFile(lang));
        const auto doc = r.parseText(text);
        r.onlyKeys(doc, "", {"LanguageCode", "Data"});
        data.LanguageCode = r.text(doc, "", "LanguageCode", std::nullopt, true);
        if (data.LanguageCode != lang)
            r.fail("LanguageCode", "must be \"" + lang + "\", not \"" + data.LanguageCode + "\"");
        const auto& entries = r.list(doc, "", "Data", true, {0, kMaxEntries});
        // The list call was given kMaxEntries as its upper bound, so the reservation is bounded
        // too. Duplicate SIDs are not looked for here; they stay in table order.
        data.Data.reserve(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::string path = engine::ContentReader::at("Data", i);
            if (!entries[i].is_object()) r.fail(path, "must be an object");
            r.onlyKeys(entries[i], path + ".", {"SID", "LString"});
            LocaleEntry e;
            e.SID = r.text(entries[i], path + ".", "SID", std::nullopt);
            e.LString = r.text(entries[i], path + ".", "LString", std::nullopt);
            data.Data.push_back(std::move(e));
        }
    });
    if (!ok) return std::nullopt;
    return data;
}

} // namespace Vornkit
