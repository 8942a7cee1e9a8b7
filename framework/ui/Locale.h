#pragma once
// The string table of the player's language, loaded from the text resource "Locale_<lang>", and
// lookups by string id (SID). Until initialisation has finished, lookups return the SID itself.
#include "framework/ui/LocaleData.h"
#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Coroutine.h"

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

namespace Vornkit {

// The plural category of a count: English has One and Other; Russian One (1, 21, 31, ...),
// Few (2-4, 22-24, ...) and Many (0, 5-20, 25-30, ...).
enum class PluralForm { One, Few, Many, Other };

class Locale : public engine::Component {
  public:
    // Raised when the texts of the game may have changed: the table was loaded at start-up or
    // the language changed. Labels set from the table listen and set themselves again.
    static inline engine::EngineEvent<> TextsChanged;

    static PluralForm PluralFormOf(Constants::Lang lang, long long count);
    // The id of SID's entry for this plural form: SID + "_ONE", "_FEW", "_MANY" (Other: SID).
    static std::string PluralSid(const std::string& SID, PluralForm form);

    // The initialised instance; empty until Init() has finished.
    static inline engine::PerEngine<engine::Ref<Locale>> I;

    std::unordered_map<std::string, std::string> CurrentLocaleDictionary;
    // Told when initialisation ends: true when a table was loaded.
    std::function<void(bool)> OnInitDone;
    // Told after a successful language change.
    std::function<void()> OnLanguageChangedEvent;

    Constants::Lang CurrentLanguage() const { return currentLanguage_; }

    static Locale* Get() { return I.get(); }
    // Reads every language's table as content is read at start; a missing or broken one is
    // logged as a content error and gives false (the game does not start on it).
    static bool CheckTables();
    // The translation of SID, or SID unchanged while no Locale is initialised.
    static std::string GetText(const std::string& SID);
    // Translation of the trimmed SID, else the trimmed SID; an empty SID is returned as it is.
    std::string Get(const std::string& SID) const;
    // The text for `count` of SID in the current language: the entry of the count's plural form
    // when the table has one, else SID's own entry, with "{0}" replaced by the count.
    std::string GetCount(const std::string& SID, long long count) const;
    // True when the table has an entry for SID.
    bool Has(const std::string& SID) const { return CurrentLocaleDictionary.count(SID) > 0; }
    // The loaded table's text for SID, or `fallback` while no table has it; the two characters
    // "\N" become a line break.
    static std::string TextOr(const std::string& SID, std::string fallback);
    // The text for `count` of SID as GetCount gives it, or while no table has SID (nor the
    // count's plural entry), `english` (`englishOne` for a count of one, where given) with "{0}"
    // replaced; "\N" becomes a line break.
    static std::string CountOr(const std::string& SID, long long count, const std::string& english,
                               const char* englishOne = nullptr);

    // Chooses the saved (or the device's, then stored) language now and loads its table a frame
    // from now, falling back to English.
    void Init();
    // The same at once, for a screen drawn before the first frame has run (the loading screen).
    void InitNow();
    void ChangeLanguage(Constants::Lang NewLanguage);
    // Reads the timer unit letters from "SID_TIME_FORMAT".
    void SetTimePostfixes();

    // Replaces the dictionary from a table with at least one entry (first entry of a SID wins).
    void InitLocaleDictionary(const LocaleData& LData);

    void onDestroy() override;

  private:
    // The saved language, else the device's (then stored).
    static Constants::Lang ChooseLanguage();
    engine::Task<> InitRoutine(Constants::Lang lang);
    void LoadInitialTable(Constants::Lang lang);
    engine::Task<> ChangeLanguageRoutine(Constants::Lang lang);
    engine::Task<> LoadLanguageData(std::string lang, LocaleData& out);
    // The checked table of `lang`; nothing (and logged) when it is missing or broken.
    static std::optional<LocaleData> ReadTable(const std::string& lang);
    void UpdateAllTexts();

    Constants::Lang currentLanguage_ = Constants::Lang::en;
};

} // namespace Vornkit
