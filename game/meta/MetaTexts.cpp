#include "game/meta/MetaTexts.h"

#include "framework/ui/Locale.h"

namespace meta_text {

std::string tr(const Sid& sid) {
    return Vornkit::Locale::TextOr(sid.id, sid.english);
}

std::string tr(const Sid& sid, const std::string& a) {
    std::string text = tr(sid);
    for (std::size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + a.size()))
        text.replace(at, 3, a);
    return text;
}

std::string tr(const Sid& sid, long long a) {
    return Vornkit::Locale::CountOr(sid.id, a, sid.english, sid.englishOne);
}

} // namespace meta_text
