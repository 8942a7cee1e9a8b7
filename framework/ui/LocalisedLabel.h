#pragma once
// Keeps a label in the player's language: it shows its text at once and sets it again whenever
// the language table has been loaded or the language changed, so no label keeps the English it
// was built with.
#include "platform/core/Event.h"
#include "platform/scene/Component.h"

#include <functional>
#include <string>

namespace engine {
class Text;
}

namespace Vornkit {

class LocalisedLabel : public engine::Component {
  public:
    // Builds the label's text in the current language.
    std::function<std::string()> compose;

    // Shows compose() on the Text of this object.
    void refresh();

    // The label shows `sid`'s text, or `fallback` while the table lacks it ("\\N" is a line break).
    static LocalisedLabel& bind(engine::Text& text, std::string sid, std::string fallback);
    // The label shows what `compose` builds (texts with numbers, several ids).
    static LocalisedLabel& bind(engine::Text& text, std::function<std::string()> compose);

    void awake() override;
    void onDestroy() override;

  private:
    engine::EventHandle handle_ = 0;
    bool listening_ = false;
};

} // namespace Vornkit
