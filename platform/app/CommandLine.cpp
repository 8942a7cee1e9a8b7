#include "platform/app/CommandLine.h"

#include <charconv>

namespace engine {

AppOptions& AppOptions::current() {
    static AppOptions options;
    return options;
}

namespace {

template <class T> bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

} // namespace

ParseResult parseCommandLine(const std::vector<std::string>& args, const std::vector<FlagSpec>& gameFlags) {
    ParseResult r;
    AppOptions& o = r.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = "option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            if (out.empty()) {
                r.error = "option " + a + " needs a value that is not empty";
                return false;
            }
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--frame-stats") {
            o.frameStats = true;
        } else if (a == "--deliver-reminders") {
            o.deliverReminders = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--frames") {
            long long n = 0;
            if (!value(v)) break;
            if (!parseNumber(v, n) || n < 0) {
                r.error = "--frames needs a whole number of frames, got '" + v + "'";
                break;
            }
            o.frames = n;
        } else if (a == "--seed") {
            std::uint64_t s = 0;
            if (!value(v)) break;
            if (!parseNumber(v, s)) {
                r.error = "--seed needs a whole number, got '" + v + "'";
                break;
            }
            o.seed = s;
        } else if (a == "--profile") {
            if (!value(o.profile)) break;
        } else if (a == "--scene") {
            if (!value(o.scene)) break;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) break;
        } else if (a == "--ui-dump") {
            if (!value(o.uiDump)) break;
        } else if (a == "--record") {
            if (!value(o.record)) break;
        } else if (a == "--replay") {
            if (!value(o.replay)) break;
        } else if (a == "--until-level") {
            int n = 0;
            if (!value(v)) break;
            if (!parseNumber(v, n) || n < 1) {
                r.error = "--until-level needs a level number from 1, got '" + v + "'";
                break;
            }
            o.untilLevel = n;
        } else {
            const FlagSpec* known = nullptr;
            for (const FlagSpec& f : gameFlags)
                if (f.name == a) known = &f;
            if (!known) {
                r.error = "unknown option '" + a + "'";
                break;
            }
            if (known->takesValue && !value(o.values[a])) break;
            if (long long n = 0; known->positiveNumber && (!parseNumber(o.values[a], n) || n < 1)) {
                r.error = a + " needs a whole number from 1, got '" + o.values[a] + "'";
                break;
            }
            o.flags.insert(a);
        }
    }
    if (r.error.empty() && !o.record.empty() && !o.replay.empty())
        r.error = "--record and --replay cannot be used together";
    else if (r.error.empty() && o.untilLevel && o.replay.empty())
        r.error = "--until-level needs --replay";
    return r;
}

std::string usageText(const std::vector<FlagSpec>& gameFlags) {
    std::string u =
        "Usage: tumblefist [options]\n"
        "  --headless          run without a window or sound device\n"
        "  --frames N          quit after N frames\n"
        "  --seed S            seed the random source (same seed, same game)\n"
        "  --profile DIR       keep saves in DIR instead of $XDG_DATA_HOME/tumblefist\n"
        "  --scene NAME        start in scene NAME instead of the boot scene\n"
        "  --autoplay          let the computer play\n"
        "  --frame-stats       at exit, log frame-time percentiles\n"
        "  --screenshot FILE   write the last frame as PNG (use with --frames)\n"
        "  --ui-dump FILE      at exit, write the visible UI of the last frame as JSON\n"
        "  --record FILE       write a replay of this run to FILE\n"
        "  --replay FILE       play FILE back (its own seed, options and saves; yours stay untouched)\n"
        "  --until-level N     stop the replay when level N ends (with --screenshot: its picture)\n"
        "  --deliver-reminders show the return reminders that are due and exit (the session\n"
        "                      scheduler runs this while the game is closed)\n";
    for (const FlagSpec& f : gameFlags) {
        std::string name = f.takesValue ? f.name + " N" : f.name;
        name.resize(std::max<std::size_t>(name.size(), 18), ' ');
        u += "  " + name + "  " + f.help + "\n";
    }
    u += "  --help              show this text\n";
    return u;
}

} // namespace engine
