/*
 * Lists the UI elements on screen as JSON, with their paths, texts, rectangles and whether a press
 * on them would act. dumpVisibleUi lays out all canvases, then walk goes down each root canvas
 * depth first and appends one entry per object that draws something. writeUiDump saves that text
 * to a file and reports success.
 */
#include "platform/ui/UiDump.h"

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFocus.h"
#include "platform/ui/UiRenderer.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace engine {

namespace {

// The size a text is drawn at, after best fit, in points: at rest, leaving out the moment's
// scale of a button's press or jump animation.
float drawnFontPoints(const Text& text, const RectTransform& rect) {
    const Canvas* canvas = rect.canvas();
    // The fitted size is in canvas units: 40 units at a canvas scale factor of 1.5 make 60 pixels,
    // and a screen scale of 3 makes that 20 points. Without a canvas the units are returned
    // unchanged.
    const float units = UiRenderer::layoutText(text, rect.localMax() - rect.localMin()).fontSize;
    return canvas ? canvas->scaleFactor() * units / Screen::scale() : units;
}

// Whether a press on `go` acts now: a button that is interactable, or a control that takes the
// pointer itself (the fight's joystick and its punch and run buttons), not switched off by a group.
bool pressable(const GameObject& go) {
    if (const Button* button = go.getComponent<Button>())
        return button->isActiveAndEnabled() && button->isInteractable();
    // Must come before the general loop: a slider is a PointerDownHandler too, and the loop would
    // not look at its own interactable flag.
    if (const Slider* slider = go.getComponent<Slider>())
        return slider->isActiveAndEnabled() && slider->interactable() && CanvasGroup::interactableAt(go);
    // The handler interfaces do not derive from Component, so every component is fetched and cast
    // across to find one.
    for (const Component* c : go.getComponents<Component>())
        if (dynamic_cast<const PointerDownHandler*>(c) && c->isActiveAndEnabled())
            return CanvasGroup::interactableAt(go) && CanvasGroup::blocksRaycastsAt(go);
    return false;
}

void walk(Transform& t, const std::string& parentPath, nlohmann::json& out) {
    GameObject& go = t.gameObject();
    // Leaves out the whole subtree, since nothing below an inactive object is active in the
    // hierarchy.
    if (!go.activeInHierarchy()) return;
    const std::string path = parentPath.empty() ? go.name() : parentPath + "/" + go.name();
    const RectTransform* rect = go.getComponent<RectTransform>();
    const Text* text = go.getComponent<Text>();
    const Image* image = go.getComponent<Image>();
    // An enabled, non-empty text stands for the object ahead of an image; with neither, the object
    // gets no entry.
    const Graphic* graphic = text && text->isActiveAndEnabled() && !text->text.empty()
                                 ? static_cast<const Graphic*>(text)
                             : image && image->isActiveAndEnabled() ? static_cast<const Graphic*>(image)
                                                                    : nullptr;
    if (rect && graphic && graphic->effectiveColor().a > 0.001f) {
        const ScreenRect r = rect->screenRect();
        const Button* button = go.getComponent<Button>();
        // Flips y to a top-left origin: on a screen 1000 high, a rectangle at y 100 with height 50
        // has its top at 850. Both forms are written below.
        const float top = static_cast<float>(Screen::height()) - r.y - r.height;
        nlohmann::json e = {
            {"path", path},
            {"text", text && text->isActiveAndEnabled() ? text->text : std::string()},
            {"rect", {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}}},
            {"screenRect", {{"x", r.x}, {"y", top}, {"width", r.width}, {"height", r.height}}},
            {"interactable", pressable(go)},
            {"focused", button && UiFocus::focused() == button}};
        if (graphic == text) e["fontSize"] = drawnFontPoints(*text, *rect);
        out.push_back(std::move(e));
    }
    // Children are visited even when this object got no entry, so a bare or transparent container
    // does not hide its contents from the list.
    for (Transform* child : t.children())
        walk(*child, path, out);
}

} // namespace

std::string dumpVisibleUi() {
    Canvas::layoutAll();
    nlohmann::json elements = nlohmann::json::array();
    // A nested canvas is reached while walking its parent; starting from it as well would list its
    // elements twice.
    for (Canvas* canvas : Canvas::activeCanvases())
        if (!canvas->parentCanvas()) walk(canvas->transform(), "", elements);
    const ScreenInsets safe = Screen::safeAreaInsets();
    const nlohmann::json out = {
        {"screen", {{"width", Screen::width()}, {"height", Screen::height()}, {"scale", Screen::scale()}}},
        {"safeArea",
         {{"top", safe.top}, {"right", safe.right}, {"bottom", safe.bottom}, {"left", safe.left}}},
        {"elements", std::move(elements)}};
    return out.dump(1);
}

bool writeUiDump(const std::string& path) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file << dumpVisibleUi() << '\n';
    // Closing flushes what is still buffered and sets the stream's fail state if that goes wrong,
    // so the check below also catches a late write error.
    if (file) file.close();
    if (!file) {
        log::error("UI dump '" + path + "' could not be written");
        return false;
    }
    log::info("UI dump written to " + path);
    return true;
}

} // namespace engine
