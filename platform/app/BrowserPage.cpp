// What the browser page around the game calls in: the safe area of the phone's screen, and a
// look at the input for the page's tests. Only the browser build has these entry points.
#ifdef __EMSCRIPTEN__
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"

#include <emscripten.h>

#include <cstdio>
#include <string>

namespace {

void findJoysticks(engine::Transform& t, std::vector<engine::Joystick*>& out) {
    engine::GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    for (engine::Joystick* j : go.getComponents<engine::Joystick>())
        out.push_back(j);
    for (engine::Transform* c : t.children())
        findJoysticks(*c, out);
}

} // namespace

extern "C" {

// The part of the canvas not under a notch or rounded corner, in drawable pixels from the
// bottom left (the page measures CSS's safe-area insets).
EMSCRIPTEN_KEEPALIVE void tf_set_safe_area(float x, float y, float width, float height) {
    engine::Screen::setSafeArea({x, y, width, height});
}

// This frame's input as JSON: the virtual buttons, the pointers, and the stick of every
// on-screen joystick that shows.
EMSCRIPTEN_KEEPALIVE const char* tf_input_state() {
    static std::string json;
    using engine::Input;
    json = "{\"Fire1\":" + std::string(Input::getButton("Fire1") ? "true" : "false") +
           ",\"Fire3\":" + std::string(Input::getButton("Fire3") ? "true" : "false") + ",\"pointers\":[";
    char buf[160];
    bool first = true;
    for (const engine::PointerState& p : Input::pointers()) {
        std::snprintf(buf, sizeof buf, "%s{\"id\":%d,\"x\":%.1f,\"y\":%.1f,\"held\":%s}", first ? "" : ",",
                      p.id, double(p.position.x), double(p.position.y), p.held ? "true" : "false");
        json += buf;
        first = false;
    }
    json += "],\"joysticks\":[";
    std::vector<engine::Joystick*> sticks;
    for (engine::Canvas* c : engine::Canvas::activeCanvases())
        findJoysticks(c->transform(), sticks);
    first = true;
    for (engine::Joystick* j : sticks) {
        std::snprintf(buf, sizeof buf, "%s{\"x\":%.3f,\"y\":%.3f,\"held\":%s}", first ? "" : ",",
                      double(j->direction().x), double(j->direction().y), j->isHeld() ? "true" : "false");
        json += buf;
        first = false;
    }
    json += "]}";
    return json.c_str();
}
}
#endif
