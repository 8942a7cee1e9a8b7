#include "framework/ui/LocaleText.h"

#include "framework/ui/Locale.h"

namespace Vornkit {

void LocaleText::start() {
    // SetText before the first frame means the caller owns the label's text.
    if (IsInitialised) return;
    if (uiHost().findTextLabel) Label = uiHost().findTextLabel(gameObject());
    if (!Label || !Locale::Get()) return;
    IsInitialised = true;
    Sid = Label.get();
    Label.set(Prepare(Locale::GetText(Sid)));
}

void LocaleText::UpdateText(const Locale& Loc) {
    if (!Label) return;
    // A label that appeared before the table was loaded still holds its SID.
    if (!IsInitialised) {
        Sid = Label.get();
        IsInitialised = true;
    }
    Label.set(Prepare(Loc.Get(Sid)));
}

void LocaleText::SetText(const std::string& NewText, const std::string& sid) {
    Sid = sid;
    IsInitialised = true;
    if (Label) Label.set(Prepare(NewText));
}

std::string LocaleText::Prepare(std::string text) const {
    if (!IsCheckForNewline) return text;
    for (std::size_t at = text.find("\\N"); at != std::string::npos; at = text.find("\\N", at + 1))
        text.replace(at, 2, "\n");
    return text;
}

} // namespace Vornkit
