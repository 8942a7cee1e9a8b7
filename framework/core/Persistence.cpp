/*
 * Keeps settings, time stamps, visit counts and scrambled records in the engine's preference store
 * and reads them back, with fallbacks for missing or unusable content. A record travels as JSON
 * text through XOREncryption, keyed by the stored install GUID plus a suffix held per engine. That
 * key is put together anew at each call, so a custom suffix must be set before records are read or
 * saved. AddVisitedTime links two values: the last-active stamp decides whether a visit counts,
 * and counting one renews the stamp.
 */
#include "framework/core/Persistence.h"

#include "framework/core/Constants.h"
#include "framework/core/Guid.h"
#include "framework/core/JsonRecord.h"
#include "framework/core/XOREncryption.h"
#include "platform/assets/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

namespace Vornkit {

using engine::Prefs;

namespace {
struct CryptoSuffix {
    std::string value = Persistence::DefaultCryptoKeySuffix;
};
std::string& suffixSetting() {
    return engine::Engine::current().get<CryptoSuffix>().value;
}
} // namespace

std::string ToRecordJson(int value) {
    return json::dump(json::Json(value));
}

// Parse and conversion failures arrive as exceptions and leave as false with the message, so
// GetEncrypted can simply branch. `out` is assigned only once both steps succeed and otherwise
// keeps its value.
bool FromRecordJson(std::string_view text, int& out, std::string& error) {
    try {
        out = json::toInt(json::parse(text), "value");
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

int Persistence::Lang() {
    return Prefs::getIntInRange(Constants::UserPrefKeys::Lang, 0, 0,
                                static_cast<int>(Constants::Lang::NUM) - 1);
}
void Persistence::SetLang(int value) {
    Prefs::setInt(Constants::UserPrefKeys::Lang, value);
}
bool Persistence::IsHasSavedLang() {
    return Prefs::hasKey(Constants::UserPrefKeys::Lang);
}
int Persistence::Vibration() {
    return Prefs::getIntInRange("VibrOnOff", 0, 0, 1);
}
void Persistence::SetVibration(int value) {
    Prefs::setInt("VibrOnOff", value);
}
int Persistence::Sounds() {
    // The second argument is the value for a store without the key: sounds and music begin at 1,
    // vibration at 0.
    return Prefs::getIntInRange("SFXOnOff", 1, 0, 1);
}
void Persistence::SetSounds(int value) {
    Prefs::setInt("SFXOnOff", value);
}
int Persistence::BGMusic() {
    return Prefs::getIntInRange("BGMusicOnOff", 1, 0, 1);
}
void Persistence::SetBGMusic(int value) {
    Prefs::setInt("BGMusicOnOff", value);
}

bool Persistence::IsFirstTimePlaying() {
    // Turns false once a last-active stamp is stored, which AddVisitedTime also does, so ask
    // before the first visit is counted.
    return !Prefs::hasKey(Constants::UserPrefKeys::LastActiveTime);
}

DateTime Persistence::GetLastActiveTime() {
    return GetTimeFromPersistByKey(Constants::UserPrefKeys::LastActiveTime, false);
}

void Persistence::SetLastActiveTime() {
    SaveTimeToPersist(Constants::UserPrefKeys::LastActiveTime, DateTime::Now(), false);
}

// The flag chooses the text form, and reading has to pass the same one. GetLastActiveTime and
// SetLastActiveTime both use false, so their stamp carries no seconds.
void Persistence::SaveTimeToPersist(std::string_view Key, const DateTime& DT, bool bSaveSeconds) {
    Prefs::setString(Key, DT.Format(bSaveSeconds));
}

DateTime Persistence::GetTimeFromPersistByKey(std::string_view Key, bool bSaveSeconds) {
    if (!Prefs::hasKey(Key)) return GetTimeFromPersist(std::nullopt, bSaveSeconds);
    std::string text = Prefs::getString(Key);
    return GetTimeFromPersist(std::string_view(text), bSaveSeconds);
}

DateTime Persistence::GetTimeFromPersist(std::optional<std::string_view> DateTimeString, bool bSaveSeconds) {
    // No text and empty text are ordinary cases and give the minimal date-time without a log line.
    if (!DateTimeString || DateTimeString->empty()) return DateTime::MinValue();
    if (auto parsed = DateTime::ParseExact(*DateTimeString, bSaveSeconds)) return *parsed;
    engine::log::info("Error parsing Time!");
    return DateTime::MinValue();
}

std::string VisitedTimesWrapper::ToJson() const {
    json::Json j = json::Json::object();
    j["visitedTimes"] = visitedTimes;
    return json::dump(j);
}

std::optional<VisitedTimesWrapper> VisitedTimesWrapper::FromJson(std::string_view text) {
    try {
        json::Json j = json::parse(text);
        if (j.is_null()) return std::nullopt;
        VisitedTimesWrapper w;
        // Drops the 24 default zeros so that only stored elements remain. An absent or null array
        // therefore yields an empty list, while a value of another kind yields nothing.
        w.visitedTimes.clear();
        if (const json::Json* arr = json::member(j, "visitedTimes")) {
            if (arr->is_null()) return w;
            if (!arr->is_array()) return std::nullopt;
            for (const json::Json& v : *arr)
                w.visitedTimes.push_back(json::toInt(v, "visitedTimes"));
        }
        return w;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

namespace {
// Leaves the fallback to the caller: AddVisitedTime starts from 24 zeros, GetMostVisitedTime
// answers 11.
std::optional<VisitedTimesWrapper> loadHistogram() {
    if (!Prefs::hasKey(Constants::UserPrefKeys::VisitedTime)) return std::nullopt;
    std::string text = Prefs::getString(Constants::UserPrefKeys::VisitedTime);
    if (text.empty()) return std::nullopt;
    return VisitedTimesWrapper::FromJson(text);
}
} // namespace

void Persistence::AddVisitedTime(const DateTime& time) {
    DateTime last = GetLastActiveTime();
    // Returning here leaves the stamp alone, so the 30 minutes run from the last stored stamp and
    // not from the last call. With a stamp of 10:00, a call at 10:20 changes nothing and one at
    // 10:30 counts. The minimal date-time means no usable stamp, and the visit counts at once.
    if (!last.IsMinValue() && DateTime::Now().SecondsSince(last) / 60.0 < 30.0) return;
    VisitedTimesWrapper histogram = loadHistogram().value_or(VisitedTimesWrapper{});
    // A damaged store may hold a shorter array; it is filled up to the full day.
    if (histogram.visitedTimes.size() < 24) histogram.visitedTimes.resize(24, 0);
    // The hour comes from the caller's `time`, while the 30-minute test and the new stamp use the
    // current clock.
    histogram.visitedTimes[static_cast<std::size_t>(time.Hour())] += 1;
    Prefs::setString(Constants::UserPrefKeys::VisitedTime, histogram.ToJson());
    SetLastActiveTime();
}

int Persistence::GetMostVisitedTime() {
    auto histogram = loadHistogram();
    if (!histogram) return 11;
    const std::vector<int>& counts = histogram->visitedTimes;
    if (counts.size() < 2) return 0;
    std::size_t best = 0;
    // The strict comparison lets the earliest hour win a tie: counts 0, 3, 5, 5 give 2, and all
    // zeros give 0.
    for (std::size_t h = 1; h < counts.size(); ++h)
        if (counts[h] > counts[best]) best = h;
    return static_cast<int>(best);
}

const std::string& Persistence::CryptoKeySuffix() {
    return suffixSetting();
}
// Records already stored were scrambled with the suffix in force at the time, and reading them
// takes that same suffix.
void Persistence::SetCryptoKeySuffix(std::string suffix) {
    suffixSetting() = std::move(suffix);
}

namespace {

// Records stored while the install key is missing were written under a key that is gone: the
// store is damaged there. Each is kept aside byte for byte and removed, so that it starts fresh
// under the new key; every other value stays.
void keepRecordsOfALostKey(const char* installKey) {
    // Collects the keys first because the loop below deletes from the store. The 3 is the length
    // of RecordSuffix and must change with it; a key that is just the suffix is not taken for a
    // record.
    std::vector<std::string> records;
    for (const std::string& key : Prefs::keys())
        if (key.size() > 3 && key.compare(key.size() - 3, 3, Persistence::RecordSuffix) == 0)
            records.push_back(key);
    if (records.empty()) return; // a new install
    std::string names;
    for (const std::string& key : records) {
        // The copy has to come before the delete, which removes the stored bytes.
        Prefs::keepAside(key, std::string("the install key '") + installKey + "' was missing");
        Prefs::deleteKey(key);
        names += (names.empty() ? "'" : ", '") + key + "'";
    }
    engine::log::error(std::string("Preference store is damaged: the install key '") + installKey +
                       "' is missing while " + std::to_string(records.size()) + " records are stored (" +
                       names + "); they are kept in the store's recovered table and start fresh");
}

} // namespace

std::string Persistence::CryptoKey() {
    const char* key = Constants::UserPrefKeys::UserEKey;
    if (!Prefs::hasKey(key) || Prefs::getString(key).empty()) {
        // Old records go aside before the new key is stored. In the other order, a stop between
        // the two steps would leave them beside a valid-looking key, and the next call would skip
        // this branch.
        keepRecordsOfALostKey(key);
        Prefs::setString(key, Guid::NewGuid());
    }
    return Prefs::getString(key) + CryptoKeySuffix();
}

std::optional<std::string> Persistence::ReadRecordText(std::string_view Key) {
    if (Prefs::hasKey(Key)) {
        std::string legacy = Prefs::getString(Key);
        // A plain record wins over a scrambled one; an empty plain value falls through to the
        // scrambled form.
        if (!legacy.empty()) return legacy;
    }
    std::string cryptKey = std::string(Key) + RecordSuffix;
    if (!Prefs::hasKey(cryptKey)) return std::nullopt;
    // Taking the key first: a store that lost it has its records set aside by then.
    const std::string recordKey = CryptoKey();
    std::string stored = Prefs::getString(cryptKey);
    if (stored.empty()) return std::nullopt;
    std::string error;
    auto text = XOREncryption::Decrypt(stored, recordKey, &error);
    if (!text) KeepUnreadableRecord(Key, error);
    return text;
}

void Persistence::SaveRecordText(std::string_view Key, const std::string& json) {
    if (json.empty()) return;
    std::string scrambled = XOREncryption::Encrypt(json, CryptoKey());
    if (scrambled.empty()) return;
    // The scrambled text is stored before the plain record goes, so one of them is present
    // throughout. The delete is needed because ReadRecordText prefers the plain form and would go
    // on returning the old data.
    Prefs::setString(std::string(Key) + RecordSuffix, scrambled);
    if (Prefs::hasKey(Key)) Prefs::deleteKey(Key);
}

void Persistence::LogRecordError(const std::string& error) {
    engine::log::error(error);
}

void Persistence::KeepUnreadableRecord(std::string_view Key, const std::string& error) {
    // The text that was read: the legacy plain record when there is one, else the scrambled one.
    const std::string stored = Prefs::hasKey(Key) && !Prefs::getString(Key).empty()
                                   ? std::string(Key)
                                   : std::string(Key) + RecordSuffix;
    // The outcome only changes the wording of the log line.
    const bool kept = Prefs::keepAside(stored, error);
    engine::log::error(
        "Record '" + stored + "' cannot be read (" + engine::cutForLog(error) + "); " +
        (kept ? "its bytes are kept in the store's recovered table and it starts fresh" : "it starts fresh"));
}

std::optional<std::string> SaveLoadData::LoadTextFileFromRes(std::string_view FileName) {
    if (FileName.empty()) return std::nullopt;
    return engine::Resources::loadText(std::string(FileName));
}

} // namespace Vornkit
