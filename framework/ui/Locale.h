#pragma once
// The string table of the player's language, loaded from the text resource "Locale_<lang>", and
// lookups by string id (SID). Until initialisation has finished, lookups return the SID itself.
#include "framework/ui/LocaleData.h"
#include "platform/scene/Component.h"
#include "platform/scene/Coroutine.h"

#include <functional>
#include <string>
#include <unordered_map>

namespace Vornkit {

class Locale : public engine::Component {
  public:
    // The initialised instance; empty until Init() has finished.
    static inline engine::Ref<Locale> I;

    std::unordered_map<std::string, std::string> CurrentLocaleDictionary;
    // Told when initialisation ends: true when a table was loaded.
    std::function<void(bool)> OnInitDone;
    // Told after a successful language change.
    std::function<void()> OnLanguageChangedEvent;

    Constants::Lang CurrentLanguage() const { return currentLanguage_; }

    static Locale* Get() { return I.get(); }
    // The translation of SID, or SID unchanged while no Locale is initialised.
    static std::string GetText(const std::string& SID);
    // Translation of the trimmed SID, else the trimmed SID; an empty SID is returned as it is.
    std::string Get(const std::string& SID) const;

    // Loads the saved (or the device's) language, falling back to English.
    void Init();
    void ChangeLanguage(Constants::Lang NewLanguage);
    // Reads the timer unit letters from "SID_TIME_FORMAT".
    void SetTimePostfixes();

    // Replaces the dictionary from a table with at least one entry (first entry of a SID wins).
    void InitLocaleDictionary(const LocaleData& LData);

    void onDestroy() override;

  private:
    engine::Task<> InitRoutine();
    engine::Task<> ChangeLanguageRoutine(Constants::Lang lang);
    engine::Task<> LoadLanguageData(std::string lang, LocaleData& out);
    void UpdateAllTexts();

    Constants::Lang currentLanguage_ = Constants::Lang::en;
};

} // namespace Vornkit
