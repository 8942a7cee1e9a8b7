/*
 * Looks up menu texts in the language table, falls back to the built-in English and fills in
 * numbers.
 */
#include "game/menu/MenuTexts.h"

#include "framework/ui/Locale.h"
#include "framework/ui/LocalisedLabel.h"

namespace menu_text {

namespace {
void replaceAll(std::string& s, const std::string& what, const std::string& with) {
    // The search resumes behind the inserted text, so a replacement that contains `what` cannot
    // loop forever.
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
}
} // namespace

std::string tr(const Sid& sid) {
    return Vornkit::Locale::TextOr(sid.id, sid.english);
}

std::string tr(const Sid& sid, long long value) {
    const Vornkit::Locale* loc = Vornkit::Locale::Get();
    // Either the plain id or the id of this value's plural form is enough to use the table.
    if (loc &&
        (loc->Has(sid.id) || loc->Has(Vornkit::Locale::PluralSid(
                                 sid.id, Vornkit::Locale::PluralFormOf(loc->CurrentLanguage(), value))))) {
        std::string text = loc->GetCount(sid.id, value);
        replaceAll(text, "\\N", "\n");
        return text;
    }
    // Without a table entry, kForRounds gives "FOR 1 ROUND" for 1 and "FOR 3 ROUNDS" for 3.
    bool one = Vornkit::Locale::PluralFormOf(Vornkit::Constants::Lang::en, value) == Vornkit::PluralForm::One;
    return format(one && sid.englishOne ? sid.englishOne : sid.english, value);
}

std::string format(std::string pattern, long long value) {
    replaceAll(pattern, "{0}", std::to_string(value));
    return pattern;
}

void bind(engine::Text& text, const Sid& sid) {
    Vornkit::LocalisedLabel::bind(text, [sid] { return tr(sid); });
}

} // namespace menu_text
