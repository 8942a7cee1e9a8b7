/*
 * Turns the arguments of a run into an AppOptions or one error sentence, and writes the matching
 * help text. parseCommandLine walks the arguments from left to right, tries the built-in options
 * before the flags passed in by the game, and stops at the first argument it cannot accept; rules
 * that span several options wait until the walk is over. The small parsers return false on bad
 * text and leave the wording of the error to the walk. Callers must look at the error first,
 * because the options can be half filled when it is set. The help text is kept by hand, so a new
 * built-in option needs a branch and a help line.
 */
#include "platform/app/CommandLine.h"
#include "platform/core/Engine.h"

#include <charconv>
#include <cmath>
#include <locale>
#include <sstream>

namespace engine {

// Looks the options up in whichever engine is current, so games running side by side each read
// their own; the right engine has to be made current first.
AppOptions& AppOptions::current() {
    return Engine::current().get<AppOptions>();
}

namespace {

// Succeeds only if the whole text is the number: from_chars skips no blanks and takes no plus
// sign, and ptr == end refuses leftovers, so "12" passes while "12x", " 12" and "" fail. A value
// too large for T is reported through ec, and a minus sign fails when T is unsigned.
template <class T> bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// A decimal number, all of `text` (read the same whatever the C locale; not every standard library
// has a from_chars for floats).
bool parseDecimal(const std::string& text, float& out) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    in >> out;
    // fail() has to be asked before peek(): peeking at a stream already at its end sets the fail
    // bit, which would refuse a good "1.5". In "1.5 " the trailing blank is still there to be
    // peeked, so that text is refused.
    return !text.empty() && !in.fail() && in.peek() == std::char_traits<char>::eof();
}

// "WxH" with both sides whole numbers of pixels from 1 to 16384.
bool parseScreenSize(const std::string& text, std::pair<int, int>& out) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    // "540x960" splits at index 3 into "540" and "960". In "540x" the second part starts exactly
    // at the end, which gives an empty string and no exception, and parseNumber refuses it.
    if (!parseNumber(text.substr(0, x), w) || !parseNumber(text.substr(x + 1), h)) return false;
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    out = {w, h};
    return true;
}

// "T,R,B,L": four distances in pixels from 0 to 16384.
bool parseInsets(const std::string& text, ScreenInsets& out) {
    float v[4] = {};
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        // The fourth distance runs to the end of the text instead of to a comma: "44,0,34,0" has
        // parts starting at 0, 3, 5 and 8. A fifth value would stay inside the last part, as
        // "4,5", and be refused there.
        const std::size_t comma = i < 3 ? text.find(',', start) : text.size();
        if (comma == std::string::npos) return false;
        if (!parseDecimal(text.substr(start, comma - start), v[i]) || !std::isfinite(v[i]) || v[i] < 0 ||
            v[i] > 16384)
            return false;
        start = comma + 1;
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

} // namespace

ParseResult parseCommandLine(const std::vector<std::string>& args, const std::vector<FlagSpec>& gameFlags) {
    ParseResult r;
    AppOptions& o = r.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the value and moves i past it, so the walk does not read it
        // as an option. It is taken whatever it looks like: "--profile --headless" names a folder
        // "--headless". The reference a was bound before i moves, so the messages still name the
        // option.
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
            // The walk goes on after --help, so a bad argument later in the line still sets the
            // error.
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
        } else if (a == "--screen") {
            std::pair<int, int> size;
            if (!value(v)) break;
            if (!parseScreenSize(v, size)) {
                r.error = "--screen needs WIDTHxHEIGHT in pixels (1 to 16384 each), got '" + v + "'";
                break;
            }
            o.screen = size;
        } else if (a == "--scale") {
            float s = 0;
            if (!value(v)) break;
            if (!parseDecimal(v, s) || !std::isfinite(s) || s < 0.25f || s > 8.f) {
                r.error = "--scale needs the pixels per point, from 0.25 to 8, got '" + v + "'";
                break;
            }
            o.scale = s;
        } else if (a == "--safe-area") {
            ScreenInsets insets;
            if (!value(v)) break;
            if (!parseInsets(v, insets)) {
                r.error = "--safe-area needs TOP,RIGHT,BOTTOM,LEFT in pixels, got '" + v + "'";
                break;
            }
            o.safeArea = insets;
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
            // Without a break the last spec of a given name wins. A game flag named like a
            // built-in option is not reached, since the branches above match first.
            for (const FlagSpec& f : gameFlags)
                if (f.name == a) known = &f;
            if (!known) {
                r.error = "unknown option '" + a + "'";
                break;
            }
            if (known->takesValue && !value(o.values[a])) break;
            // A plain switch stops at positiveNumber and leaves no empty entry in values. A spec
            // that sets positiveNumber must set takesValue too, or the empty text fails here each
            // time.
            if (long long n = 0; known->positiveNumber && (!parseNumber(o.values[a], n) || n < 1)) {
                r.error = a + " needs a whole number from 1, got '" + o.values[a] + "'";
                break;
            }
            o.flags.insert(a);
        }
    }
    // Checked after the walk so that the options may come in either order, and only when no error
    // is set, so the first one found is the one reported.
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
        "                      scheduler runs this while the game is closed)\n"
        "  --screen WxH        window size in pixels (headless: the screen's size); default 540x960\n"
        "  --scale S           pixels per point (text and touch sizes); default: the display's, 1 headless\n"
        "  --safe-area T,R,B,L safe-area insets in pixels (to try a phone's notch on a desktop)\n";
    for (const FlagSpec& f : gameFlags) {
        std::string name = f.takesValue ? f.name + " N" : f.name;
        // Pads to 18 so that the help starts in column 22 (2 + 18 + 2), in line with the fixed
        // text above. The max keeps a longer name whole, since resize alone would cut it.
        name.resize(std::max<std::size_t>(name.size(), 18), ' ');
        u += "  " + name + "  " + f.help + "\n";
    }
    u += "  --help              show this text\n";
    return u;
}

} // namespace engine
