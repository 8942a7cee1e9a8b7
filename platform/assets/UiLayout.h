#pragma once
// A screen's layout as data: one file per screen in content/ui/ (for example "menu.json"), read
// through the checked content reader. Each element has a name (unique in its file; "Panel/Title"
// names the Title inside Panel), a kind ("rect", "image", "text" or "button": what the builder makes
// of it), anchors, a pivot, an offset from the anchors and a size in canvas units (the
// 1080x1920 reference), a font size for its text and, optionally, a "landscape" block with the
// placement it takes when the screen is wider than tall. A text or button may name the string id
// of its words ("text": "SID_MENU_PLAY", looked up in the language tables), an image the picture
// it shows ("image": "ui/lock.png", a PNG under content/). The builders create their elements by
// name from the layout and wire their behaviour; where an element sits and what it says is the
// file's business.
//
//   {"elements": [
//     {"name": "Play", "kind": "button", "anchor": [0.5, 0], "pivot": [0.5, 0], "offset": [0, 60],
//      "size": [560, 190], "fontSize": 76, "text": "SID_MENU_PLAY",
//      "landscape": {"anchor": [0.75, 0], "offset": [0, 60]}}
//   ]}
#include "platform/ui/OrientedRect.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class ContentReader;
class GameObject;
class RectTransform;
class Transform;

struct UiElementDef {
    std::string name;
    std::string kind;  // rect, image, text, button
    std::string text;  // the string id of its words (a text or button); empty: set by the builder
    std::string image; // its picture under content/ (an image or button); empty: none
    RectPlacement portrait;
    std::optional<RectPlacement> landscape;
};

class UiLayout {
  public:
    // The most elements one screen's file may hold.
    static constexpr std::size_t kMaxElements = 256;

    // Says whether a string id names a text of the game (the language tables or the game's own list).
    using TextCheck = std::function<bool(const std::string& id)>;

    // Reads content/ui/<screen>.json; a refused file is reported in one line (the usual
    // "Content error: ...") and gives nullopt. With `knownText`, a text id it refuses is an error.
    static std::optional<UiLayout> load(const std::string& screen, const TextCheck& knownText = {});
    // Reads every layout file of content/ui/; false at the first refused one (reported).
    static bool checkAll(const TextCheck& knownText = {});
    // The layout in `text`, named `file` in messages; throws ContentError.
    static UiLayout fromText(const std::string& file, const std::string& text,
                             const TextCheck& knownText = {});

    const std::string& file() const { return file_; }
    const std::vector<UiElementDef>& elements() const { return elements_; }
    // The element `name`, or nullptr.
    const UiElementDef* find(const std::string& name) const;

    // A new object under `parent` for the element `name` (named after its last part), with a
    // rectangle placed as the layout says, in portrait and landscape. An element the file lacks
    // is logged as an error and gets a small rectangle in the parent's middle.
    GameObject& create(Transform& parent, const std::string& name) const;
    // Places an existing rectangle as element `name` says.
    void place(RectTransform& rect, const std::string& name) const;
    // The font size of element `name` for the screen's orientation (0: none, or no such element).
    float fontSize(const std::string& name) const;
    // The string id of element `name`'s words, and its picture ("" when it has none).
    const std::string& textId(const std::string& name) const;
    const std::string& image(const std::string& name) const;

  private:
    std::string file_;
    std::vector<UiElementDef> elements_;
    std::map<std::string, std::size_t> byName_;
    const UiElementDef& require(const std::string& name) const;
    void read(const ContentReader& reader, const nlohmann::json& doc, const TextCheck& knownText);
};

} // namespace engine
