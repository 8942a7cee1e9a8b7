#include "game/menu/MenuTexts.h"

#include "framework/ui/Locale.h"

namespace menu_text {

namespace {
void replaceAll(std::string& s, const std::string& what, const std::string& with) {
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
}
} // namespace

std::string tr(const Sid& sid) {
    std::string text = sid.english;
    if (const Vornkit::Locale* loc = Vornkit::Locale::Get()) {
        auto it = loc->CurrentLocaleDictionary.find(sid.id);
        if (it != loc->CurrentLocaleDictionary.end()) text = it->second;
    }
    replaceAll(text, "\\N", "\n");
    return text;
}

std::string format(std::string pattern, long long value) {
    replaceAll(pattern, "{0}", std::to_string(value));
    return pattern;
}

} // namespace menu_text
