#include "framework/ui/Locale.h"

#include "framework/core/Persistence.h"
#include "framework/ui/LocaleText.h"
#include "framework/ui/TimerFormat.h"
#include "framework/ui/UIHost.h"
#include "framework/ui/UIManager.h"
#include "platform/core/Log.h"

#include <sstream>

namespace Vornkit {
namespace {

std::string trim(const std::string& s) {
    const char* ws = " \t\n\r\f\v";
    auto b = s.find_first_not_of(ws);
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

} // namespace

std::string Locale::GetText(const std::string& SID) {
    if (Locale* loc = I.get()) return loc->Get(SID);
    return SID;
}

std::string Locale::Get(const std::string& SID) const {
    if (SID.empty()) return SID;
    std::string key = trim(SID);
    if (auto it = CurrentLocaleDictionary.find(key); it != CurrentLocaleDictionary.end()) return it->second;
    return key;
}

void Locale::InitLocaleDictionary(const LocaleData& LData) {
    if (LData.Data.empty()) return;
    std::unordered_map<std::string, std::string> dict;
    for (const LocaleEntry& e : LData.Data)
        if (!e.SID.empty()) dict.emplace(e.SID, e.LString); // emplace keeps the first entry
    CurrentLocaleDictionary = std::move(dict);
}

void Locale::Init() {
    startCoroutine(InitRoutine());
}

void Locale::ChangeLanguage(Constants::Lang NewLanguage) {
    startCoroutine(ChangeLanguageRoutine(NewLanguage));
}

engine::Task<> Locale::LoadLanguageData(std::string lang, LocaleData& out) {
    co_await engine::nextFrame();
    std::optional<LocaleData> data;
    if (auto text = uiHost().loadTextResource("Locale_" + lang); text && !text->empty())
        data = LocaleData::fromJson(*text);
    // A table naming a language the game does not know cannot be used either.
    if (data && !parseLang(data->LanguageCode)) data.reset();
    if (!data) {
        engine::log::error("[ERROR] Can't load Language Data with Lang = " + lang);
        co_return;
    }
    out.Data = std::move(data->Data);
    out.LanguageCode = data->LanguageCode;
}

engine::Task<> Locale::InitRoutine() {
    Constants::Lang lang;
    if (Persistence::IsHasSavedLang()) {
        lang = Persistence::Lang() == 1 ? Constants::Lang::ru : Constants::Lang::en;
    } else {
        lang = uiHost().isDeviceLanguageRussian() ? Constants::Lang::ru : Constants::Lang::en;
        Persistence::SetLang(static_cast<int>(lang));
    }
    currentLanguage_ = lang;
    LocaleData data;
    // Awaited tasks are built as named values: GCC 12 destroys temporaries of a co_await
    // expression twice.
    engine::Task<> load = LoadLanguageData(langName(lang), data);
    co_await load;
    if (data.LanguageCode.empty() && lang != Constants::Lang::en) {
        engine::log::info("Can't load locale " + langName(lang) + ". Try to load English");
        engine::Task<> fallback = LoadLanguageData("en", data);
        co_await fallback;
        if (!data.LanguageCode.empty()) currentLanguage_ = Constants::Lang::en;
    }
    bool ok = !data.LanguageCode.empty();
    if (ok) {
        InitLocaleDictionary(data);
        currentLanguage_ = *parseLang(data.LanguageCode);
    }
    I = this;
    SetTimePostfixes();
    if (OnInitDone) OnInitDone(ok);
}

engine::Task<> Locale::ChangeLanguageRoutine(Constants::Lang lang) {
    LocaleData data;
    engine::Task<> load = LoadLanguageData(langName(lang), data);
    co_await load;
    if (data.LanguageCode.empty()) co_return;
    InitLocaleDictionary(data);
    currentLanguage_ = *parseLang(data.LanguageCode);
    Persistence::SetLang(static_cast<int>(currentLanguage_));
    UpdateAllTexts();
    SetTimePostfixes();
    if (OnLanguageChangedEvent) OnLanguageChangedEvent();
}

void Locale::UpdateAllTexts() {
    engine::GameObject* canvas = UIManager::I()->MainCanvasObject();
    if (!canvas) return;
    for (LocaleText* text : canvas->getComponentsInChildren<LocaleText>(true))
        text->UpdateText(*this);
}

void Locale::SetTimePostfixes() {
    std::vector<std::string> parts;
    std::stringstream in(Get("SID_TIME_FORMAT"));
    for (std::string part; std::getline(in, part, ',');)
        parts.push_back(part);
    TimerFormat::SetTimePostfixes(parts);
}

void Locale::onDestroy() {
    if (I.get() == this) I.reset();
}

} // namespace Vornkit
