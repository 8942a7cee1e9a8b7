/*
 * Finds the player's language as a short lowercase code, from the browser or from the locale
 * environment variables, with English as the fallback.
 */
#include "platform/services/DeviceLanguage.h"

#include <cctype>
#include <cstdlib>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The browser's preferred language ("ru-RU"), written into `out`.
// JavaScript inside, kept as written:
// clang-format off
EM_JS(void, browserLanguage, (char* out, int size), {
    var lang = (navigator.languages && navigator.languages[0]) || navigator.language || "en";
    stringToUTF8(lang, out, size);
});
// clang-format on
#endif

namespace engine {

std::string languageOfLocale(std::string_view locale) {
    std::string code;
    // Stops at the first non-letter: "pt_BR.UTF-8" gives "pt", and "C.UTF-8" gives "c", which the
    // check below turns into "en".
    for (char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (code.size() < 2 || code.size() > 3 || code == "c" || code == "posix") return "en";
    return code;
}

std::string deviceLanguage() {
#ifdef __EMSCRIPTEN__
    char lang[64] = {0};
    browserLanguage(lang, sizeof lang);
    return languageOfLocale(lang);
#endif
    // The first variable that is set and not empty decides, so LC_ALL=C gives "en" even when LANG
    // names another language.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return languageOfLocale(value);
    }
    return "en";
}

} // namespace engine
