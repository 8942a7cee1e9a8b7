/*
 * Sends each line to the active captures and then to a console logger on stderr. Captures form a
 * chain through outer_, with g_capture at the innermost, and write() walks it outwards. The
 * console level filters only the console, after the captures have stored the line.
 */
#include "platform/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine {
namespace {

LogCapture* g_capture = nullptr;

spdlog::logger& consoleLogger() {
    // Built once on first use, since spdlog refuses a second logger with the same name.
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = spdlog::stderr_color_mt("tumblefist");
        l->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        l->set_level(spdlog::level::info);
        return l;
    }();
    return *logger;
}

spdlog::level::level_enum toSpd(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return spdlog::level::debug;
    case LogLevel::Info:
        return spdlog::level::info;
    case LogLevel::Warning:
        return spdlog::level::warn;
    case LogLevel::Error:
        return spdlog::level::err;
    }
    return spdlog::level::info;
}

} // namespace

namespace log {
void write(LogLevel level, std::string_view text) {
    for (LogCapture* c = g_capture; c; c = c->outer_) {
        c->entries_.push_back({level, std::string(text)});
        if (c->onLine) c->onLine(c->entries_.back());
    }
    // The text goes in as an argument, not as the format, so braces in it are printed as they are.
    consoleLogger().log(toSpd(level), "{}", text);
}
void debug(std::string_view text) {
    write(LogLevel::Debug, text);
}
void info(std::string_view text) {
    write(LogLevel::Info, text);
}
void warning(std::string_view text) {
    write(LogLevel::Warning, text);
}
void error(std::string_view text) {
    write(LogLevel::Error, text);
}
void setConsoleLevel(LogLevel level) {
    consoleLogger().set_level(toSpd(level));
}
} // namespace log

LogCapture::LogCapture() : outer_(g_capture) {
    g_capture = this;
}
// Puts back the capture that was active before, so captures must end in the reverse order of their
// creation.
LogCapture::~LogCapture() {
    g_capture = outer_;
}

bool LogCapture::contains(std::string_view text) const {
    return count(text) > 0;
}

bool LogCapture::contains(LogLevel level, std::string_view text) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.level == level && e.text == text; });
}

int LogCapture::count(std::string_view text) const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.text == text; }));
}

} // namespace engine
