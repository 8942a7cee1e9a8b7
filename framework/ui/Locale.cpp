#include "framework/ui/Locale.h"

#include "framework/core/Persistence.h"
#include "framework/ui/LocaleText.h"
#include "framework/ui/TimerFormat.h"
#include "framework/ui/UIHost.h"
#include "framework/ui/UIManager.h"
#include "platform/assets/ContentReader.h"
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

// The search resumes after the inserted text, so a replacement containing `what` is not replaced
// again. `what` must not be empty, or the loop would never end.
void replaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// The table's "\N" as the line break it stands for.
std::string withLineBreaks(std::string text) {
    replaceAll(text, "\\N", "\n");
    return text;
}

} // namespace

std::string Locale::GetText(const std::string& SID) {
    if (Locale* loc = I.get()) return loc->Get(SID);
    return SID;
}

std::string Locale::TextOr(const std::string& SID, std::string fallback) {
    const Locale* loc = Get();
    // Has is asked first because Get answers a missing SID with the SID itself, which would hide
    // the fallback.
    return withLineBreaks(loc && loc->Has(SID) ? loc->Get(SID) : std::move(fallback));
}

std::string Locale::CountOr(const std::string& SID, long long count, const std::string& english,
                            const char* englishOne) {
    const Locale* loc = Get();
    if (loc && (loc->Has(SID) || loc->Has(PluralSid(SID, PluralFormOf(loc->CurrentLanguage(), count)))))
        return withLineBreaks(loc->GetCount(SID, count));
    // The fallback is English, so the English rule picks its form whatever the current language:
    // 21 is One in Russian but takes `english` here.
    const bool one = PluralFormOf(Constants::Lang::en, count) == PluralForm::One;
    std::string text = one && englishOne ? englishOne : english;
    replaceAll(text, "{0}", std::to_string(count));
    return withLineBreaks(std::move(text));
}

std::string Locale::Get(const std::string& SID) const {
    if (SID.empty()) return SID;
    std::string key = trim(SID);
    if (auto it = CurrentLocaleDictionary.find(key); it != CurrentLocaleDictionary.end()) return it->second;
    return key;
}

PluralForm Locale::PluralFormOf(Constants::Lang lang, long long count) {
    // Negating in unsigned arithmetic makes -1 count as 1 and stays defined even for the smallest
    // long long.
    unsigned long long n = count < 0 ? 0ull - static_cast<unsigned long long>(count) : count;
    if (lang == Constants::Lang::ru) {
        // The last two digits single out the teens: 21 is One and 22 is Few, while 11, 12 and 112
        // fail both tests and become Many.
        unsigned long long last = n % 10, lastTwo = n % 100;
        if (last == 1 && lastTwo != 11) return PluralForm::One;
        if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) return PluralForm::Few;
        return PluralForm::Many;
    }
    return n == 1 ? PluralForm::One : PluralForm::Other;
}

std::string Locale::PluralSid(const std::string& SID, PluralForm form) {
    switch (form) {
    case PluralForm::One:
        return SID + "_ONE";
    case PluralForm::Few:
        return SID + "_FEW";
    case PluralForm::Many:
        return SID + "_MANY";
    case PluralForm::Other:
        break;
    }
    return SID;
}

std::string Locale::GetCount(const std::string& SID, long long count) const {
    std::string key = PluralSid(trim(SID), PluralFormOf(currentLanguage_, count));
    // Plural entries are optional: a count of 1 in English looks for "SID_X_ONE" and, without it,
    // uses the text of "SID_X".
    std::string text = Has(key) ? Get(key) : Get(SID);
    replaceAll(text, "{0}", std::to_string(count));
    return text;
}

void Locale::InitLocaleDictionary(const LocaleData& LData) {
    if (LData.Data.empty()) return;
    std::unordered_map<std::string, std::string> dict;
    for (const LocaleEntry& e : LData.Data)
        if (!e.SID.empty()) dict.emplace(e.SID, e.LString); // emplace keeps the first entry
    CurrentLocaleDictionary = std::move(dict);
}

bool Locale::CheckTables() {
    bool ok = true;
    // The loop goes on after a failure, so one run reports each broken table.
    for (Constants::Lang lang : {Constants::Lang::en, Constants::Lang::ru}) {
        const std::string name = langName(lang);
        const auto text = uiHost().loadTextResource("Locale_" + name);
        if (!text || text->empty()) {
            engine::ContentReader::report({LocaleData::contentFile(name), "(file)", "is missing"});
            ok = false;
        } else if (!LocaleData::readChecked(*text, name)) {
            ok = false;
        }
    }
    return ok;
}

void Locale::Init() {
    startCoroutine(InitRoutine(ChooseLanguage()));
}

void Locale::ChangeLanguage(Constants::Lang NewLanguage) {
    startCoroutine(ChangeLanguageRoutine(NewLanguage));
}

std::optional<LocaleData> Locale::ReadTable(const std::string& lang) {
    // Checked like every content file: a broken table is named with its field and reason.
    std::optional<LocaleData> data;
    if (auto text = uiHost().loadTextResource("Locale_" + lang); text && !text->empty())
        data = LocaleData::readChecked(*text, lang);
    if (!data || data->LanguageCode.empty()) {
        engine::log::error("[ERROR] Can't load Language Data with Lang = " + lang);
        return std::nullopt;
    }
    return data;
}

// `lang` is a copy because the caller's temporary is gone when this resumes. `out` lives in the
// caller's frame and stays untouched on failure, so an empty LanguageCode tells the caller that
// loading failed.
engine::Task<> Locale::LoadLanguageData(std::string lang, LocaleData& out) {
    co_await engine::nextFrame();
    if (std::optional<LocaleData> data = ReadTable(lang)) {
        out.Data = std::move(data->Data);
        out.LanguageCode = data->LanguageCode;
    }
}

Constants::Lang Locale::ChooseLanguage() {
    if (Persistence::IsHasSavedLang())
        return Persistence::Lang() == 1 ? Constants::Lang::ru : Constants::Lang::en;
    Constants::Lang lang = uiHost().isDeviceLanguageRussian() ? Constants::Lang::ru : Constants::Lang::en;
    Persistence::SetLang(static_cast<int>(lang));
    return lang;
}

engine::Task<> Locale::InitRoutine(Constants::Lang lang) {
    co_await engine::nextFrame();
    LoadInitialTable(lang);
}

void Locale::InitNow() {
    LoadInitialTable(ChooseLanguage());
}

void Locale::LoadInitialTable(Constants::Lang lang) {
    currentLanguage_ = lang;
    std::optional<LocaleData> data = ReadTable(langName(lang));
    if (!data && lang != Constants::Lang::en) {
        engine::log::info("Can't load locale " + langName(lang) + ". Try to load English");
        data = ReadTable("en");
        if (data) currentLanguage_ = Constants::Lang::en;
    }
    if (data) {
        InitLocaleDictionary(*data);
        // The dereference relies on readChecked refusing a table that names another language than
        // the one asked for.
        currentLanguage_ = *parseLang(data->LanguageCode);
    }
    // Published even when no table was read; Get then returns the trimmed SID. It must follow the
    // filling of the dictionary and precede the callbacks, so that listeners using the static
    // lookups get the new texts.
    I = this;
    SetTimePostfixes();
    if (OnInitDone) OnInitDone(data.has_value());
    if (data) TextsChanged.invoke();
}

engine::Task<> Locale::ChangeLanguageRoutine(Constants::Lang lang) {
    LocaleData data;
    engine::Task<> load = LoadLanguageData(langName(lang), data);
    co_await load;
    // On failure the old dictionary, language and saved choice all stay, and no listener is told.
    if (data.LanguageCode.empty()) co_return;
    InitLocaleDictionary(data);
    currentLanguage_ = *parseLang(data.LanguageCode);
    Persistence::SetLang(static_cast<int>(currentLanguage_));
    UpdateAllTexts();
    SetTimePostfixes();
    if (OnLanguageChangedEvent) OnLanguageChangedEvent();
    TextsChanged.invoke();
}

void Locale::UpdateAllTexts() {
    engine::GameObject* canvas = UIManager::I()->MainCanvasObject();
    if (!canvas) return;
    for (LocaleText* text : canvas->getComponentsInChildren<LocaleText>(true))
        text->UpdateText(*this);
}

void Locale::SetTimePostfixes() {
    // A text "d,h,m" gives three parts; spaces around the commas are kept.
    std::vector<std::string> parts;
    std::stringstream in(Get("SID_TIME_FORMAT"));
    for (std::string part; std::getline(in, part, ',');)
        parts.push_back(part);
    TimerFormat::SetTimePostfixes(parts);
}

void Locale::onDestroy() {
    // Destroying an instance that is not the published one must leave the one in use reachable.
    if (I.get() == this) I.reset();
}

} // namespace Vornkit
