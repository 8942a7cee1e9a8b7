#include "game/menu/MenuTexts.h"

#include "framework/ui/Locale.h"
#include "framework/ui/LocalisedLabel.h"

namespace menu_text {

namespace {
void replaceAll(std::string& s, const std::string& what, const std::string& with) {
    // The search resumes behind the inserted text, so a replacement that contains `what` cannot
    // loop forever.
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
}
} // namespace

std::string tr(const Sid& sid) {
    return Vornkit::Locale::TextOr(sid.id, sid.english);
}

std::string tr(const Sid& sid, long long value) {
    return Vornkit::Locale::CountOr(sid.id, value, sid.english, sid.englishOne);
}

std::string format(std::string pattern, long long value) {
    replaceAll(pattern, "{0}", std::to_string(value));
    return pattern;
}

void bind(engine::Text& text, const Sid& sid) {
    Vornkit::LocalisedLabel::bind(text, [sid] { return tr(sid); });
}

const Sid* find(std::string_view id) {
    // Every text above, for the layout files that name them by id.
    static constexpr const Sid* kAll[] = {
        &kForRounds,     &kRemaining,   &kLvl,           &kMax,           &kPower,   &kDefence,
        &kPlay,          &kVersus,      &kTapToStart,    &kPunchTutor,    &kBoss,    &kUnlock,
        &kSkip,          &kUnlockSkill, &kPunchBoost,    &kPrivacy,       &kLocked,  &kPunchCharge,
        &kSelectorMoney, &kSound,       &kVibration,     &kLanguage,      &kAd,      &kSuperSkill,
        &kPunch,         &kRun,         &kLevelNumber,   &kRevive,        &kWatchAd, &kLevelComplete,
        &kLevelFailed,   &kClaim,       &kNoThanks,      &kAdvertisement, &kPaused,  &kQuitTitle,
        &kQuit,          &kStay,        &kHowToPlay,     &kRateTitle,     &kRate,    &kLater,
        &kGameTitle,     &kLoading,     &kSkillUnlocked, &kUseIt,         &kRage};
    for (const Sid* sid : kAll)
        if (id == sid->id) return sid;
    return nullptr;
}

bool bind(engine::Text& text, std::string_view id) {
    const Sid* sid = find(id);
    if (sid) bind(text, *sid);
    return sid != nullptr;
}

} // namespace menu_text
