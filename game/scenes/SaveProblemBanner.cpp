/*
 * Mirrors the preference store's problem text in a red strip: each update reads the text, shows
 * the strip while it is not empty and hides it once it clears. The component sits on the canvas
 * object and not on the strip, so hiding the strip does not switch off the code that must show it
 * again.
 */
#include "game/scenes/SaveProblemBanner.h"

#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace scenes {

void SaveProblemBanner::update() {
    const std::string& problem = engine::Prefs::writeProblem();
    engine::GameObject* s = strip.get();
    if (!s) return;
    // State and text are written only when they differ, so an unchanged problem costs two
    // comparisons per update.
    if (s->activeSelf() != !problem.empty()) s->setActive(!problem.empty());
    if (engine::Text* t = message.get(); t && t->text != problem) t->setText(problem);
}

SaveProblemBanner& buildSaveProblemBanner() {
    engine::GameObject& canvas = engine::GameObject::create("SaveProblemCanvas");
    canvas.addComponent<engine::RectTransform>();
    canvas.addComponent<engine::Canvas>().sortingOrder = 90;
    auto& banner = canvas.addComponent<SaveProblemBanner>();

    engine::GameObject& strip = engine::GameObject::create("SaveProblem", &canvas.transform());
    auto& rect = strip.addComponent<engine::RectTransform>();
    rect.setAnchors({0.f, 1.f}, {1.f, 1.f});
    rect.setAnchoredPosition({0, -70});
    rect.setSizeDelta({0, 140});
    strip.addComponent<engine::Image>().color = {0.55f, 0.05f, 0.05f, 0.92f};

    engine::GameObject& label = engine::GameObject::create("Message", &strip.transform());
    label.addComponent<engine::RectTransform>().stretchToParent();
    auto& text = label.addComponent<engine::Text>();
    text.fontSize = 34;
    text.bestFit = true;
    text.maxSize = 34;
    text.style = engine::FontStyle::Bold;
    text.color = {1, 1, 1, 1};

    banner.strip = &strip;
    banner.message = &text;
    // Starts hidden; the first update with a problem text shows it.
    strip.setActive(false);
    return banner;
}

} // namespace scenes
