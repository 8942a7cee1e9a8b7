#pragma once
// A named set of number and text statistics kept in one scrambled record.
#include "framework/core/DateTime.h"
#include "platform/scene/Component.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Vornkit {

struct FStats {
    std::map<std::string, float> FloatData;
    std::map<std::string, std::string> StringData;

    float SetFloatStat(std::string_view UID, float NewValue);
    std::string SetStringStat(std::string_view UID, std::string NewValue);
    float GetFloat(std::string_view UID) const;
    std::string GetString(std::string_view UID) const;
    float DeltaStat(std::string_view UID, float Delta);
    // "SomeNumber" = 123 and "DateTime_Created" = now (UTC) in the general form.
    static std::shared_ptr<FStats> New();
};
using FStatsPtr = std::shared_ptr<FStats>;

// {"FloatData":{…},"StringData":{…}}; "null" for none.
std::string ToRecordJson(const FStatsPtr& stats);
bool FromRecordJson(std::string_view text, FStatsPtr& out, std::string& error);

class Stats : public engine::Component {
  public:
    FStatsPtr MyStats;
    std::string MySaveKey;

    void BeginPlay(std::string_view StatsSaveKey);
    static FStatsPtr Load(std::string_view SaveKey);
    void Save() const;

    float Set_FLOAT(std::string_view Key, float Value);
    float Get_FLOAT(std::string_view Key) const;
    int Set_INT(std::string_view Key, int Value);
    int Get_INT(std::string_view Key) const;
    std::string Set_STRING(std::string_view Key, std::string Value);
    std::string Get_STR(std::string_view Key) const;
    // Stored as "MM/dd/yyyy HH:mm:ss" (culture-neutral, so any device reads it back).
    DateTime Set_DT(std::string_view Key, const DateTime& Value);
    DateTime Get_DT(std::string_view Key) const;
};

} // namespace Vornkit
