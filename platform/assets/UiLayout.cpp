/*
 * Turns a screen's JSON into checked element definitions and places rectangles from them. Both
 * load and fromText go through read, which checks the elements in file order and then indexes them
 * by name; create and place look elements up there and hand both placements to an OrientedRect.
 * The checks count on ContentReader::fail not returning, because the code after them uses the
 * value as valid.
 */
#include "platform/assets/UiLayout.h"

#include "platform/assets/ContentReader.h"
#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <filesystem>

namespace engine {
namespace {

using Json = ContentReader::Json;

constexpr float kMaxUnits = 10000.f; // no layout reaches further than this from its anchors

// A pair [x, y] with both values in [min, max].
Vec2 pair(const ContentReader& r, const Json& obj, const std::string& path, const char* key,
          std::optional<Vec2> def, float min, float max) {
    const std::string field = ContentReader::at(path, key);
    if (!obj.contains(key)) {
        // No default means the key is required. The next line dereferences def, so fail must leave
        // the function here.
        if (!def) r.fail(field, "is missing");
        return *def;
    }
    const Json& v = obj[key];
    // The array and size tests come first because v[0] and v[1] may only be read once both
    // elements are known to exist.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        r.fail(field, "must be [x, y]");
    const Vec2 out(v[0].get<float>(), v[1].get<float>());
    // The range test is negated so that a NaN, for which every comparison is false, would be
    // refused too.
    for (float c : {out.x, out.y})
        if (!(c >= min && c <= max))
            r.fail(field, "values must lie between " + ContentReader::format(min) + " and " +
                              ContentReader::format(max));
    return out;
}

// A placement; `base` gives what the object leaves out (the portrait placement, for landscape).
RectPlacement placement(const ContentReader& r, const Json& obj, const std::string& path,
                        const RectPlacement* base) {
    // Starting from a copy of base lets each key replace one field and keep the rest. A landscape
    // block with only anchor and offset keeps the portrait's pivot, size and font size.
    RectPlacement p = base ? *base : RectPlacement{};
    // "anchor" puts both anchors on one point; "anchorMin" and "anchorMax" span a range.
    if (obj.contains("anchor")) {
        // Only keys of the same object clash; a landscape block may use anchor over a portrait
        // that spans a range.
        if (obj.contains("anchorMin") || obj.contains("anchorMax"))
            r.fail(ContentReader::at(path, "anchor"), "cannot be given with anchorMin or anchorMax");
        p.anchorMin = p.anchorMax = pair(r, obj, path, "anchor", std::nullopt, 0.f, 1.f);
    } else {
        // Each corner falls back on its own, so the order is checked on the merged result. With a
        // portrait anchor of [0.5, 0], a landscape block giving only anchorMin [0.75, 0] is
        // refused, since 0.75 exceeds the inherited 0.5.
        p.anchorMin = pair(r, obj, path, "anchorMin", p.anchorMin, 0.f, 1.f);
        p.anchorMax = pair(r, obj, path, "anchorMax", p.anchorMax, 0.f, 1.f);
        if (p.anchorMin.x > p.anchorMax.x || p.anchorMin.y > p.anchorMax.y)
            r.fail(ContentReader::at(path, "anchorMax"), "must not lie below or left of anchorMin");
    }
    p.pivot = pair(r, obj, path, "pivot", p.pivot, 0.f, 1.f);
    p.offset = pair(r, obj, path, "offset", p.offset, -kMaxUnits, kMaxUnits);
    // Size is required in a portrait placement, which has no base, and inherited in a landscape
    // one.
    p.size = pair(r, obj, path, "size", base ? std::optional(p.size) : std::nullopt, -kMaxUnits, kMaxUnits);
    p.fontSize = r.number(obj, path, "fontSize", p.fontSize, 0.f, 1000.f);
    return p;
}

// A string id: "SID_" and capitals, digits and underscores, that `knownText` (when given) knows.
std::string textId(const ContentReader& r, const Json& obj, const std::string& path,
                   const UiLayout::TextCheck& knownText) {
    const std::string id = r.text(obj, path, "text", std::string());
    // Only a missing key gives an empty id. An empty string written in the file goes on to the
    // form check and fails its length test.
    if (id.empty() && !obj.contains("text")) return id;
    const std::string field = ContentReader::at(path, "text");
    // The length of 5 to 64 includes the prefix, so "SID_" alone fails and "SID_MENU_PLAY", with
    // 13 characters, passes. rfind from position 0 can match only at the start.
    const bool wellFormed = id.size() > 4 && id.size() <= 64 && id.rfind("SID_", 0) == 0 &&
                            std::all_of(id.begin(), id.end(), [](char c) {
                                return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
                            });
    if (!wellFormed) r.fail(field, "must be a string id (SID_ and capitals, digits or _), not '" + id + "'");
    if (knownText && !knownText(id)) r.fail(field, "'" + id + "' is no text of the game");
    return id;
}

// A picture: a PNG under the content folder, named without leaving it.
std::string picture(const ContentReader& r, const Json& obj, const std::string& path) {
    const std::string file = r.text(obj, path, "image", std::string());
    if (file.empty() && !obj.contains("image")) return file;
    const std::string field = ContentReader::at(path, "image");
    const std::filesystem::path p(file);
    // Two dots are refused anywhere, even in "a..b.png", and the extension must be lower case.
    if (file.empty() || p.is_absolute() || file.find("..") != std::string::npos || p.extension() != ".png")
        r.fail(field, "must name a .png under content/, not '" + file + "'");
    std::error_code ec;
    // With an error code, a failed lookup returns false and is reported through fail like a
    // missing picture, not as a filesystem exception.
    if (!std::filesystem::is_regular_file(Resources::contentRoot() / p, ec))
        r.fail(field, "'" + file + "' is no picture in content/");
    return file;
}

UiElementDef element(const ContentReader& r, const Json& obj, const std::string& path,
                     const UiLayout::TextCheck& knownText) {
    r.onlyKeys(obj, path,
               {"name", "kind", "anchor", "anchorMin", "anchorMax", "pivot", "offset", "size", "fontSize",
                "text", "image", "landscape"});
    UiElementDef e;
    e.name = r.text(obj, path, "name", std::nullopt, true);
    e.kind = r.text(obj, path, "kind", std::string("rect"));
    if (e.kind != "rect" && e.kind != "image" && e.kind != "text" && e.kind != "button")
        r.fail(ContentReader::at(path, "kind"), "must be rect, image, text or button, not '" + e.kind + "'");
    // Must come before the landscape block, which takes its missing values from this placement.
    e.portrait = placement(r, obj, path, nullptr);
    e.text = textId(r, obj, path, knownText);
    if (!e.text.empty() && e.kind != "text" && e.kind != "button")
        r.fail(ContentReader::at(path, "text"), "is only for a text or a button");
    e.image = picture(r, obj, path);
    if (!e.image.empty() && e.kind != "image" && e.kind != "button")
        r.fail(ContentReader::at(path, "image"), "is only for an image or a button");
    if ((e.kind == "text") != (e.portrait.fontSize > 0) && e.kind != "button")
        r.fail(ContentReader::at(path, "fontSize"),
               e.kind == "text" ? "is missing (a text needs its size)" : "is only for a text or a button");
    if (obj.contains("landscape")) {
        const std::string at = ContentReader::at(path, "landscape");
        const Json& l = r.object(obj, path, "landscape", true);
        // Only the placement can change with orientation; name, kind, text and image are shared by
        // both.
        r.onlyKeys(l, at, {"anchor", "anchorMin", "anchorMax", "pivot", "offset", "size", "fontSize"});
        e.landscape = placement(r, l, at, &e.portrait);
    }
    return e;
}

void readLayout(const ContentReader& r, const Json& doc, std::vector<UiElementDef>& out,
                const UiLayout::TextCheck& knownText) {
    r.onlyKeys(doc, "", {"elements"});
    const Json& list = r.list(doc, "", "elements", true, {1, UiLayout::kMaxElements});
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string path = ContentReader::at("elements", i);
        if (!list[i].is_object()) r.fail(path, "must be an object");
        UiElementDef e = element(r, list[i], path, knownText);
        // Whole names are compared, so "A/Title" and "B/Title" can stand side by side although
        // both objects will be called Title. A linear search will do for at most kMaxElements
        // names.
        if (std::find(seen.begin(), seen.end(), e.name) != seen.end())
            r.fail(ContentReader::at(path, "name"), "'" + e.name + "' is already used in this file");
        seen.push_back(e.name);
        out.push_back(std::move(e));
    }
}

// "Panel/Title" gives "Title"; a name without a slash comes back whole.
std::string lastPart(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

} // namespace

// The text comes from the caller, but pictures it names are still looked up under the content
// folder.
UiLayout UiLayout::fromText(const std::string& file, const std::string& text, const TextCheck& knownText) {
    const ContentReader reader(file);
    UiLayout layout;
    layout.read(reader, reader.parseText(text), knownText);
    return layout;
}

// Expects an empty layout: elements are appended, and the duplicate check covers only the names in
// this document.
void UiLayout::read(const ContentReader& reader, const ContentReader::Json& doc, const TextCheck& knownText) {
    readLayout(reader, doc, elements_, knownText);
    file_ = reader.file();
    // Indices, unlike pointers, stay right when the layout is copied or moved, as load does with
    // its result.
    for (std::size_t i = 0; i < elements_.size(); ++i)
        byName_[elements_[i].name] = i;
}

std::optional<UiLayout> UiLayout::load(const std::string& screen, const TextCheck& knownText) {
    std::optional<UiLayout> out;
    const std::string file = "ui/" + screen + ".json";
    ContentReader::load([&] {
        const ContentReader reader(file);
        UiLayout layout;
        layout.read(reader, reader.parse(Resources::contentRoot() / file), knownText);
        // Assigned as the last step, so an error thrown while reading leaves the result empty and
        // never half filled.
        out = std::move(layout);
    });
    return out;
}

bool UiLayout::checkAll(const TextCheck& knownText) {
    std::error_code ec;
    std::vector<std::string> screens;
    // Looks at the folder itself, not at subfolders. If it can't be opened, the error code is set,
    // the loop has nothing to visit and the check returns true.
    for (const auto& entry : std::filesystem::directory_iterator(Resources::contentRoot() / "ui", ec))
        if (entry.path().extension() == ".json") screens.push_back(entry.path().stem().string());
    // Directory order is unspecified; sorting makes the first refused file the same on each run.
    std::sort(screens.begin(), screens.end());
    for (const std::string& s : screens)
        if (!load(s, knownText)) return false;
    return true;
}

// The pointer refers into elements_, so it must not outlive this layout.
const UiElementDef* UiLayout::find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &elements_[it->second];
}

// For callers that need a definition in any case: an unknown name is logged and answered with one
// shared default definition, so the reference stays valid.
const UiElementDef& UiLayout::require(const std::string& name) const {
    if (const UiElementDef* e = find(name)) return *e;
    log::error("UI layout " + file_ + " has no element '" + name + "'");
    static const UiElementDef missing{};
    return missing;
}

GameObject& UiLayout::create(Transform& parent, const std::string& name) const {
    GameObject& go = GameObject::create(lastPart(name), &parent);
    place(go.addComponent<RectTransform>(), name);
    return go;
}

void UiLayout::place(RectTransform& rect, const std::string& name) const {
    const UiElementDef& e = require(name);
    auto* oriented = rect.getComponent<OrientedRect>();
    // An existing OrientedRect is reused, so placing a rectangle again replaces its placements
    // instead of adding a second component.
    if (!oriented) oriented = &rect.gameObject().addComponent<OrientedRect>();
    oriented->portrait = e.portrait;
    oriented->landscape = e.landscape;
    // Applied last, once both placements are set.
    oriented->apply(rect);
}

// Uses find and not require, so an unknown name gives an empty string without a log line. The
// static string gives the returned reference something lasting to refer to.
const std::string& UiLayout::textId(const std::string& name) const {
    static const std::string none;
    const UiElementDef* e = find(name);
    return e ? e->text : none;
}

const std::string& UiLayout::image(const std::string& name) const {
    static const std::string none;
    const UiElementDef* e = find(name);
    return e ? e->image : none;
}

float UiLayout::fontSize(const std::string& name) const {
    const UiElementDef* e = find(name);
    if (!e) return 0.f;
    // The orientation is read at each call, so ask again after the screen turns. A landscape block
    // without fontSize already carries the portrait's, so no further fallback is needed.
    return e->landscape && Screen::landscape() ? e->landscape->fontSize : e->portrait.fontSize;
}

} // namespace engine
