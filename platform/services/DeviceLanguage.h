#pragma once
// The device language from the system locale: the first of LC_ALL, LC_MESSAGES and LANG that is
// set and not empty, as a lower-case ISO 639 code ("ru" for "ru_RU.UTF-8"). The "C" and "POSIX"
// locales, and no locale at all, read as "en". In the browser it is the browser's language.
#include <string>
#include <string_view>

namespace engine {

std::string deviceLanguage();
// The language code of one locale name ("pt_BR.UTF-8@euro" → "pt"); "en" for C, POSIX or junk.
std::string languageOfLocale(std::string_view locale);

} // namespace engine
