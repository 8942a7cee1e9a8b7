/*
 * Stores named numbers and texts in one record that is saved under a single key. BeginPlay loads
 * the record or creates one, the typed setters and getters work on it in memory, and Save writes
 * it back. Integers are held as floats and dates as texts, so two types of map serve four types of
 * value. Before BeginPlay the accessors return zero, empty text or the minimum date.
 */
#include "framework/meta/Stats.h"

#include "framework/core/JsonRecord.h"
#include "framework/core/Persistence.h"
#include "framework/core/Utils.h"

namespace Vornkit {

// An empty UID stores nothing and returns 0, so the result may differ from the value passed in.
float FStats::SetFloatStat(std::string_view uid, float value) {
    if (uid.empty()) return 0;
    FloatData[std::string(uid)] = value;
    return value;
}

std::string FStats::SetStringStat(std::string_view uid, std::string value) {
    if (uid.empty()) return {};
    StringData[std::string(uid)] = value;
    return value;
}

float FStats::GetFloat(std::string_view uid) const {
    auto it = FloatData.find(std::string(uid));
    return it == FloatData.end() ? 0.f : it->second;
}

std::string FStats::GetString(std::string_view uid) const {
    auto it = StringData.find(std::string(uid));
    return it == StringData.end() ? std::string() : it->second;
}

// A missing stat counts as 0, so a first delta of 5 stores and returns 5.
float FStats::DeltaStat(std::string_view uid, float delta) {
    return SetFloatStat(uid, GetFloat(uid) + delta);
}

FStatsPtr FStats::New() {
    auto stats = std::make_shared<FStats>();
    stats->SetFloatStat("SomeNumber", 123);
    // Written in the same format that Get_DT parses, so the creation time can be read back as a
    // date.
    stats->SetStringStat("DateTime_Created", DateTime::UtcNow().Format(true));
    return stats;
}

std::string ToRecordJson(const FStatsPtr& stats) {
    // The text "null" is read back by FromRecordJson as no record, which keeps an absent record
    // apart from an empty one.
    if (!stats) return "null";
    json::Json j = json::Json::object();
    json::Json floats = json::Json::object();
    for (const auto& [k, v] : stats->FloatData)
        floats[k] = v;
    json::Json texts = json::Json::object();
    for (const auto& [k, v] : stats->StringData)
        texts[k] = v;
    j["FloatData"] = std::move(floats);
    j["StringData"] = std::move(texts);
    return json::dump(j);
}

bool FromRecordJson(std::string_view text, FStatsPtr& out, std::string& error) {
    try {
        json::Json j = json::parse(text);
        if (j.is_null()) {
            out = nullptr;
            return true;
        }
        // Filled apart from the output, which is assigned at the end: a bad value halfway through
        // leaves the caller's record as it was. A missing or null map is accepted and stays empty.
        auto stats = std::make_shared<FStats>();
        if (const json::Json* f = json::member(j, "FloatData"); f && !f->is_null()) {
            if (!f->is_object()) json::fail("Expected an object for 'FloatData'.");
            for (const auto& [k, v] : f->items())
                stats->FloatData[k] = json::toFloat(v, "FloatData");
        }
        if (const json::Json* s = json::member(j, "StringData"); s && !s->is_null()) {
            if (!s->is_object()) json::fail("Expected an object for 'StringData'.");
            for (const auto& [k, v] : s->items())
                stats->StringData[k] = json::toString(v, "StringData");
        }
        out = stats;
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

void Stats::BeginPlay(std::string_view key) {
    // Remembered because Save takes no key and must write to the place the record was loaded from.
    MySaveKey = std::string(key);
    MyStats = Load(key);
}

FStatsPtr Stats::Load(std::string_view key) {
    FStatsPtr stats = Persistence::GetEncrypted<FStatsPtr>(key, nullptr);
    // A new record exists in memory until Save is called, so without a save the next start creates
    // another with a later creation time.
    return stats ? stats : FStats::New();
}

void Stats::Save() const {
    Persistence::SaveEncrypted(MySaveKey, MyStats);
}

float Stats::Set_FLOAT(std::string_view key, float value) {
    return MyStats ? MyStats->SetFloatStat(key, value) : 0.f;
}
float Stats::Get_FLOAT(std::string_view key) const {
    return MyStats ? MyStats->GetFloat(key) : 0.f;
}
int Stats::Set_INT(std::string_view key, int value) {
    // The value passes through a float, which holds whole numbers exactly up to 16,777,216;
    // 16,777,217 comes back as 16,777,216.
    return MyStats ? RoundToInt(MyStats->SetFloatStat(key, static_cast<float>(value))) : 0;
}
int Stats::Get_INT(std::string_view key) const {
    return MyStats ? RoundToInt(MyStats->GetFloat(key)) : 0;
}
std::string Stats::Set_STRING(std::string_view key, std::string value) {
    return MyStats ? MyStats->SetStringStat(key, std::move(value)) : std::string();
}
std::string Stats::Get_STR(std::string_view key) const {
    return MyStats ? MyStats->GetString(key) : std::string();
}

DateTime Stats::Set_DT(std::string_view key, const DateTime& value) {
    if (!MyStats) return DateTime::MinValue();
    MyStats->SetStringStat(key, value.Format(true));
    // Read back from the stored text, so the caller gets what later reads will give, including any
    // precision the format drops.
    return Get_DT(key);
}

DateTime Stats::Get_DT(std::string_view key) const {
    if (!MyStats) return DateTime::MinValue();
    // A missing stat or a text that does not parse gives the minimum date, so callers can test for
    // that instead of handling an error.
    return DateTime::ParseExact(MyStats->GetString(key), true).value_or(DateTime::MinValue());
}

} // namespace Vornkit
