// What the browser page around the game calls in: the safe area of the phone's screen, and a
// look at the input for the page's tests. Only the browser build has these entry points.
#ifdef __EMSCRIPTEN__
#include "platform/app/Window.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDump.h"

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

std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) {
            out += ' ';
            continue;
        }
        out += c;
    }
    return out + "\"";
}

void findTexts(engine::Transform& t, std::string& json) {
    engine::GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    for (engine::Text* text : go.getComponents<engine::Text>()) {
        engine::RectTransform* rect = go.getComponent<engine::RectTransform>();
        if (!text->enabled() || text->text.empty() || !rect) continue;
        const engine::ScreenRect r = rect->screenRect();
        char buf[160];
        std::snprintf(buf, sizeof buf, ",\"rect\":{\"x\":%.1f,\"y\":%.1f,\"width\":%.1f,\"height\":%.1f}}",
                      double(r.x), double(r.y), double(r.width), double(r.height));
        json += (json.size() > 1 ? "," : "") + std::string("{\"name\":") + quoted(go.name()) +
                ",\"text\":" + quoted(text->text) + buf;
    }
    for (engine::Transform* c : t.children())
        findTexts(*c, json);
}

} // namespace

extern "C" {

// The part of the canvas not under a notch or rounded corner, in drawable pixels from the
// bottom left (the page measures CSS's safe-area insets).
EMSCRIPTEN_KEEPALIVE void tf_set_safe_area(float x, float y, float width, float height) {
    engine::setDrawableSafeArea({x, y, width, height});
}

// Where the game's screen sits in the canvas, as {x, y, width, height} in drawable pixels from the
// bottom left (the rest of the canvas are bars), for the page's tests to turn screen points into
// page points.
EMSCRIPTEN_KEEPALIVE const char* tf_viewport() {
    static char json[160];
    const engine::ScreenRect v = engine::drawableViewport();
    std::snprintf(json, sizeof json, "{\"x\":%.1f,\"y\":%.1f,\"width\":%.1f,\"height\":%.1f}", double(v.x),
                  double(v.y), double(v.width), double(v.height));
    return json;
}

// The labels the canvases show as a JSON array of {name, text, rect} (screen pixels from the
// bottom left), for the page's tests to find buttons by what they say.
EMSCRIPTEN_KEEPALIVE const char* tf_ui_texts() {
    static std::string json;
    json = "[";
    for (engine::Canvas* c : engine::Canvas::activeCanvases())
        findTexts(c->transform(), json);
    json += "]";
    return json.c_str();
}

// What the UI shows, as the game's --ui-dump writes it (the screen, its safe area and the visible elements).
EMSCRIPTEN_KEEPALIVE const char* tf_ui_dump() {
    static std::string json;
    json = engine::dumpVisibleUi();
    return json.c_str();
}

// This frame's input as JSON: the virtual buttons, the pointers, and the stick of every
// on-screen joystick that shows.
EMSCRIPTEN_KEEPALIVE const char* tf_input_state() {
    static std::string json;
    using engine::Input;
    json = "{\"Fire1\":" + std::string(Input::getButton("Fire1") ? "true" : "false") +
           ",\"Fire3\":" + std::string(Input::getButton("Fire3") ? "true" : "false") + ",\"pointers\":[";
    char buf[256];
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
        engine::ScreenRect r{};
        if (auto* rect = j->getComponent<engine::RectTransform>()) r = rect->screenRect();
        std::snprintf(buf, sizeof buf,
                      "%s{\"x\":%.3f,\"y\":%.3f,\"held\":%s,\"rect\":{\"x\":%.1f,\"y\":%.1f,\"width\":%.1f,"
                      "\"height\":%.1f}}",
                      first ? "" : ",", double(j->direction().x), double(j->direction().y),
                      j->isHeld() ? "true" : "false", double(r.x), double(r.y), double(r.width),
                      double(r.height));
        json += buf;
        first = false;
    }
    json += "]}";
    return json.c_str();
}
}
#endif
