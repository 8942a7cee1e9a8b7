#pragma once
// The engine's log: info, warning and error lines, written through spdlog. Tests install a
// LogCapture to read back the exact texts the game and the framework log.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

namespace log {
void debug(std::string_view text);
void info(std::string_view text);
void warning(std::string_view text);
void error(std::string_view text);
void write(LogLevel level, std::string_view text);
// Lowest level written to the console (captures see everything).
void setConsoleLevel(LogLevel level);
} // namespace log

// Records every line logged while it is alive (captures nest; the innermost one also sees them).
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& entries() const { return entries_; }
    // True when a line with exactly this text was logged (at any level).
    bool contains(std::string_view text) const;
    // True when a line with exactly this text was logged at this level.
    bool contains(LogLevel level, std::string_view text) const;
    // Number of lines with exactly this text.
    int count(std::string_view text) const;
    void clear() { entries_.clear(); }
    // Called with each line as it is logged, to look at the state of things at that moment.
    std::function<void(const LogEntry&)> onLine;

  private:
    friend void log::write(LogLevel, std::string_view);
    std::vector<LogEntry> entries_;
    LogCapture* outer_ = nullptr;
};

} // namespace engine
