#include "game/meta/MetaTexts.h"

#include "framework/ui/Locale.h"

namespace meta_text {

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
    return text;
}

std::string tr(const Sid& sid, const std::string& a) {
    std::string text = tr(sid);
    replaceAll(text, "{0}", a);
    return text;
}

std::string tr(const Sid& sid, long long a) {
    return tr(sid, std::to_string(a));
}

} // namespace meta_text
