#pragma once
// Makes the text label on its object show the translation of the SID typed into it, and
// translates it again when the language changes.
#include "framework/ui/UIHost.h"
#include "platform/scene/Component.h"

#include <string>

namespace Vornkit {

class Locale;

class LocaleText : public engine::Component {
  public:
    std::string Sid;
    bool IsInitialised = false;
    // Replace the two characters "\N" by a line break.
    bool IsCheckForNewline = false;

    // Shows Loc's translation of Sid (when the label is known).
    virtual void UpdateText(const Locale& Loc);
    // Shows NewText now and translates Sid on later language changes.
    virtual void SetText(const std::string& NewText, const std::string& Sid);

    void start() override;
    bool hasLabel() const { return static_cast<bool>(Label); }

  protected:
    std::string Prepare(std::string text) const;
    TextLabelAccess Label;
};

} // namespace Vornkit
