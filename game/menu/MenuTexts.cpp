#include "game/menu/MenuTexts.h"

#include "framework/ui/Locale.h"
#include "framework/ui/LocalisedLabel.h"

namespace menu_text {

namespace {
void replaceAll(std::string& s, const std::string& what, const std::string& with) {
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
}
} // namespace

std::string tr(const Sid& sid) {
    return Vornkit::Locale::TextOr(sid.id, sid.english);
}

std::string tr(const Sid& sid, long long value) {
    return Vornkit::Locale::CountOr(sid.id, value, sid.english, sid.englishOne);
}

std::string format(std::string pattern, long long value) {
    replaceAll(pattern, "{0}", std::to_string(value));
    return pattern;
}

void bind(engine::Text& text, const Sid& sid) {
    Vornkit::LocalisedLabel::bind(text, [sid] { return tr(sid); });
}

} // namespace menu_text
