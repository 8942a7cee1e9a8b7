#pragma once
// What the UI shows, as data: every visible element of the active canvases, in draw order, so
// that tests and people can check the screen without reading pixels.
#include <string>

namespace engine {

// A JSON object: "screen" ({width, height} in pixels and "scale", pixels per point), "safeArea"
// ({top, right, bottom, left} insets in pixels) and "elements", one object per visible element:
// "path" (object names from the canvas root, joined by '/'), "text" (a label's text, else ""),
// "rect" ({x, y, width, height} in screen pixels, origin bottom left), "screenRect" (the same
// from the window's top-left corner, y down), "interactable" (a button, or a control that takes the pointer
// itself such as the joystick, that reacts now), "focused" (the button keyboard and gamepad press) and, for a
// text, "fontSize" (the size it is drawn at after best fit, in points, at rest: a button's press or jump
// animation left out). An element is visible when its object is active, it draws something (an image or a
// non-empty text) and its colour, through every group above it, is not fully transparent.
std::string dumpVisibleUi();
// Writes dumpVisibleUi() to `path`; false (and logged) when the file cannot be written.
bool writeUiDump(const std::string& path);

} // namespace engine
