#include "framework/ui/LocaleData.h"

#include <nlohmann/json.hpp>

namespace Vornkit {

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

std::optional<LocaleData> LocaleData::fromJson(const std::string& text) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    LocaleData data;
    if (auto it = j.find("LanguageCode"); it != j.end() && !it->is_null()) {
        if (!it->is_string()) return std::nullopt;
        data.LanguageCode = it->get<std::string>();
    }
    if (auto it = j.find("Data"); it != j.end() && !it->is_null()) {
        if (!it->is_array()) return std::nullopt;
        for (const auto& e : *it) {
            if (!e.is_object()) return std::nullopt;
            LocaleEntry entry;
            if (auto s = e.find("SID"); s != e.end() && s->is_string()) entry.SID = s->get<std::string>();
            if (auto s = e.find("LString"); s != e.end() && s->is_string())
                entry.LString = s->get<std::string>();
            data.Data.push_back(std::move(entry));
        }
    }
    return data;
}

} // namespace Vornkit
