/*
 * Ties a text label to a function that builds its string, and runs that function again when
 * Locale::TextsChanged fires. Binding finds or adds the component, stores the function and
 * refreshes at once; awake subscribes and onDestroy ends the subscription.
 */
#include "framework/ui/LocalisedLabel.h"

#include "framework/ui/Locale.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

namespace Vornkit {

void LocalisedLabel::refresh() {
    // awake can refresh before bind has assigned compose, and calling an empty std::function would
    // throw.
    if (!compose) return;
    if (engine::Text* t = getComponent<engine::Text>()) t->setText(compose());
}

LocalisedLabel& LocalisedLabel::bind(engine::Text& text, std::string sid, std::string fallback) {
    return bind(text, [sid = std::move(sid), fallback = std::move(fallback)] {
        return Locale::TextOr(sid, fallback);
    });
}

LocalisedLabel& LocalisedLabel::bind(engine::Text& text, std::function<std::string()> compose) {
    // Binding the same text again reuses its component, so the new compose replaces the old one
    // instead of a second component competing for the label.
    LocalisedLabel* label = text.getComponent<LocalisedLabel>();
    if (!label) label = &text.gameObject().addComponent<LocalisedLabel>();
    label->compose = std::move(compose);
    label->refresh();
    return *label;
}

void LocalisedLabel::awake() {
    engine::Ref<LocalisedLabel> self(this);
    handle_ = Locale::TextsChanged.subscribe([self] {
        if (LocalisedLabel* l = self.get()) l->refresh();
    });
    listening_ = true;
    refresh();
}

void LocalisedLabel::onDestroy() {
    if (listening_) Locale::TextsChanged.unsubscribe(handle_);
    listening_ = false;
}

} // namespace Vornkit
