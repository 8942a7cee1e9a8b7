/*
 * Builds a round button from a base disc, a ring and a label, and passes presses on to the input
 * system. Press, release and disabling all go through setHeld, which acts only on a change and
 * updates the virtual button and the ring's look together.
 */
#include "platform/ui/ScreenButton.h"

#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {

ScreenButton& ScreenButton::create(Transform& parent, std::string buttonName, std::string label,
                                   Vec2 anchoredPosition, float diameter) {
    GameObject& go = GameObject::create(buttonName + "Button", &parent);
    auto& rect = go.addComponent<RectTransform>();
    rect.setAnchors(Vec2(1.f, 0.f), Vec2(1.f, 0.f));
    rect.setSizeDelta(Vec2(diameter));
    // The pivot keeps its default centre, so a button 260 across needs an x of -130 or less to
    // stay within the parent's right edge.
    rect.setAnchoredPosition(anchoredPosition);
    auto& image = go.addComponent<Image>();
    image.color = Color{0.12f, 0.14f, 0.2f, 0.7f};
    image.cornerRadius = diameter * 0.5f;
    GameObject& ring = GameObject::create("Ring", &go.transform());
    ring.addComponent<RectTransform>().setSizeDelta(Vec2(diameter * 0.86f));
    auto& ringImage = ring.addComponent<Image>();
    ringImage.color = Color{1.f, 0.55f, 0.15f, 0.95f};
    // Half of the ring's 0.86 share, which makes it a circle: at 260 units it is 223.6 across with
    // radius 111.8.
    ringImage.cornerRadius = diameter * 0.43f;
    ringImage.raycastTarget = false;
    GameObject& text = GameObject::create("Label", &go.transform());
    text.addComponent<RectTransform>().stretchToParent();
    auto& t = text.addComponent<Text>();
    t.text = std::move(label);
    t.fontSize = diameter * 0.22f;
    t.style = FontStyle::Bold;
    t.outline = true;
    auto& button = go.addComponent<ScreenButton>();
    button.buttonName = std::move(buttonName);
    return button;
}

void ScreenButton::setHeld(bool held) {
    if (held_ == held) return;
    held_ = held;
    if (!buttonName.empty()) Input::setScreenButton(buttonName, held);
    // The pressed look: the inner disc shrinks a little and brightens.
    if (Transform* ring = transform().find("Ring")) {
        ring->setLocalScale(Vec3(held ? 0.92f : 1.f, held ? 0.92f : 1.f, 1.f));
        if (auto* image = ring->gameObject().getComponent<Image>())
            image->setTint(held ? Color{1.2f, 1.2f, 1.2f, 1.f} : Color{});
    }
}

void ScreenButton::onPointerDown(PointerEventData&) {
    setHeld(true);
}

void ScreenButton::onPointerUp(PointerEventData&) {
    setHeld(false);
}

// A button disabled under a finger lets go here, so its virtual button does not depend on a later
// release event.
void ScreenButton::onDisable() {
    setHeld(false);
}

} // namespace engine
