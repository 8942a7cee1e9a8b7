/*
 * Pins its rectangle to the anchors the canvas reports for the safe area, on waking and again in
 * each late update, with no margin or offset.
 */
#include "platform/ui/SafeAreaFit.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void SafeAreaFit::awake() {
    fit();
}

void SafeAreaFit::lateUpdate() {
    fit();
}

void SafeAreaFit::fit() {
    auto* rect = getComponent<RectTransform>();
    if (!rect) return;
    auto [min, max] = Canvas::safeAreaAnchors();
    rect->setAnchors(min, max);
    rect->setSizeDelta({0, 0});
    rect->setAnchoredPosition({0, 0});
}

} // namespace engine
