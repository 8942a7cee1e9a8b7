#pragma once
// The framework's storage service over the engine's preference store: scrambled records, time
// stamps as text, the visit-hour histogram and a few settings. Holds no state of its own; every
// value is read from the store at each call.
#include "framework/core/DateTime.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vornkit {

// JSON text of a plain integer record and its reader (the other record types declare theirs
// beside the type). A reader returns false with `error` set when the text does not fit.
std::string ToRecordJson(int value);
bool FromRecordJson(std::string_view text, int& out, std::string& error);

// The visit-hour histogram: element h counts the counted visits at local hour h.
struct VisitedTimesWrapper {
    std::vector<int> visitedTimes = std::vector<int>(24, 0);
    // {"visitedTimes":[...]} as compact JSON.
    std::string ToJson() const;
    // Nothing for text that is not such an object (or is the JSON null).
    static std::optional<VisitedTimesWrapper> FromJson(std::string_view text);
};

class Persistence {
  public:
    static constexpr const char* DTFormat = "MM/dd/yyyy HH:mm";
    static constexpr const char* DTFormatSec = "MM/dd/yyyy HH:mm:ss";
    // Suffix of the stored key of every scrambled record.
    static constexpr const char* RecordSuffix = "_cr";
    // Built-in default of the fixed part of the record key, kept so existing records stay
    // readable. The records are obfuscated, not protected: anyone with the binary and the store
    // can read them.
    static constexpr const char* DefaultCryptoKeySuffix = "_352pxjwr%!";

    // Settings.
    static int Lang();
    static void SetLang(int value);
    static bool IsHasSavedLang();
    static int Vibration();
    static void SetVibration(int value);
    static int Sounds();
    static void SetSounds(int value);
    static int BGMusic();
    static void SetBGMusic(int value);

    // Time stamps.
    static bool IsFirstTimePlaying();
    static DateTime GetLastActiveTime();
    static void SetLastActiveTime();
    static void SaveTimeToPersist(std::string_view Key, const DateTime& DT, bool bSaveSeconds);
    static DateTime GetTimeFromPersistByKey(std::string_view Key, bool bSaveSeconds);
    // The minimal date-time for no text; logs "Error parsing Time!" for text of another form.
    static DateTime GetTimeFromPersist(std::optional<std::string_view> DateTimeString, bool bSaveSeconds);

    // Visit-hour histogram.
    static void AddVisitedTime(const DateTime& time);
    static int GetMostVisitedTime();

    // The record key: the per-install GUID (made and stored on first use) and the fixed suffix.
    static std::string CryptoKey();
    // The fixed part of the record key (a setting; DefaultCryptoKeySuffix unless changed).
    static const std::string& CryptoKeySuffix();
    static void SetCryptoKeySuffix(std::string suffix);

    // A stored record of type T, or `defaultValue` when none is stored or it cannot be read.
    template <class T> static T GetEncrypted(std::string_view Key, T defaultValue) {
        std::optional<std::string> text = ReadRecordText(Key);
        if (!text) return defaultValue;
        T value = defaultValue;
        std::string error;
        if (!FromRecordJson(*text, value, error)) {
            KeepUnreadableRecord(Key, error);
            return defaultValue;
        }
        return value;
    }
    // Stores `Data` scrambled under Key + "_cr" and removes a plain record under the bare key.
    template <class T> static void SaveEncrypted(std::string_view Key, const T& Data) {
        SaveRecordText(Key, ToRecordJson(Data));
    }

    // The JSON text of a record, from the plain legacy form or the scrambled one; nothing (and
    // the reason logged as an error for a record that cannot be unscrambled) when there is none.
    static std::optional<std::string> ReadRecordText(std::string_view Key);
    static void SaveRecordText(std::string_view Key, const std::string& json);
    static void LogRecordError(const std::string& error);
    // A record under `Key` that cannot be read: its stored bytes are kept aside in the store
    // (they are never overwritten unseen), and the error log line names the record, gives the
    // failure's own message and says that the record starts fresh.
    static void KeepUnreadableRecord(std::string_view Key, const std::string& error);
};

// Packaged text resources (language tables and the like), from the engine's resources.
class SaveLoadData {
  public:
    // The text of the resource `FileName`; nothing when there is no such resource.
    static std::optional<std::string> LoadTextFileFromRes(std::string_view FileName);
    // The resource parsed as a record of type T; nothing for a missing, empty or unreadable text.
    template <class T> static std::optional<T> LoadObjectFromJSONRes(std::string_view FileName) {
        auto text = LoadTextFileFromRes(FileName);
        if (!text || text->empty()) return std::nullopt;
        T value{};
        std::string error;
        if (!FromRecordJson(*text, value, error)) {
            Persistence::LogRecordError(error);
            return std::nullopt;
        }
        return value;
    }
};

} // namespace Vornkit
