/*
 * Turns the skin file into shared, read-only Skin objects and keeps them, with the outcome of the
 * first load, in a store owned by the current engine. readSkins walks the list and readSkin builds
 * one skin from its materials, body and faces, in that order, since accessories are checked
 * against the material count and faces are shaped to the head. Any bad field ends in fail, which
 * abandons the whole file, so a partly read list never reaches the store.
 */
#include "game/menu/SkinLibrary.h"

#include "game/menu/SkinMeshes.h"
#include "game/state/StoredNumbers.h"
#include "platform/assets/ContentReader.h"
#include "platform/assets/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

namespace {

using json = engine::ContentReader::Json;

// Face slots sit this far in front of the head bone (the fighter template's "Face" objects).
constexpr float kFaceSlotOffset = 0.15f;
// The error text for a wrong number of faces spells out 3 by itself, so change the two together.
constexpr int kFaceSlots = 3;

const std::vector<std::string>& boneNames() {
    static const std::vector<std::string> names{
        "Hips",     "Spine",         "Chest",         "Head",      "LeftUpperArm", "LeftLowerArm",
        "LeftHand", "RightUpperArm", "RightLowerArm", "RightHand", "LeftUpperLeg", "LeftLowerLeg",
        "LeftFoot", "RightUpperLeg", "RightLowerLeg", "RightFoot"};
    return names;
}

// The reader of the skin file being loaded (its name is the one the messages use).
engine::ContentReader reader() {
    return engine::ContentReader("skins.json");
}

// Being noreturn, it lets callers go on after a check as if the value were good, with no else
// branch or error result.
[[noreturn]] void fail(const std::string& field, const std::string& reason) {
    reader().fail(field, reason);
}

std::string join(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Refuses keys outside `known`, so a misspelt optional key such as "outlinecolor" is reported
// instead of quietly leaving the default in place.
void onlyKnown(const json& obj, const std::string& path, std::initializer_list<const char*> known) {
    reader().onlyKeys(obj, path, known);
}

const json& object(const json& parent, const std::string& path, const char* key) {
    return reader().object(parent, path, key, true);
}

// Every list of a skin holds at most this many entries (a skin has a handful of each), and the
// skins at most as many as the store keeps an index for.
constexpr std::size_t kMaxSkinParts = 32;
constexpr std::size_t kMaxSkins = stored::kMaxSkins;

// The lower bound of 0 leaves emptiness to the caller: readSkin refuses empty materials and faces
// but accepts a body without accessories.
const json& list(const json& parent, const std::string& path, const char* key, bool required) {
    return reader().list(parent, path, key, required, {0, kMaxSkinParts});
}

std::string text(const json& parent, const std::string& path, const char* key) {
    return reader().text(parent, path, key, std::nullopt, true);
}

float number(const json& parent, const std::string& path, const char* key, float def, float min, float max) {
    return reader().number(parent, path, key, def, min, max);
}

int integer(const json& parent, const std::string& path, const char* key, std::optional<int> def, int min,
            int max) {
    return reader().integer(parent, path, key, def, min, max);
}

// As in the other helpers, std::nullopt for `def` means the key has no fallback value; min and max
// bound each component.
engine::Vec3 vec3(const json& parent, const std::string& path, const char* key,
                  std::optional<engine::Vec3> def, float min, float max) {
    return reader().vec3(parent, path, key, def, min, max);
}

engine::Color colour(const json& parent, const std::string& path, const char* key,
                     std::optional<engine::Color> def) {
    return reader().colour(parent, path, key, def);
}

std::string shapeName(const json& parent, const std::string& path, bool head) {
    std::string s = text(parent, path, "shape");
    bool known = head ? skinmesh::isHeadShape(s)
                      : std::ranges::find(skinmesh::shapeNames(), s) != skinmesh::shapeNames().end();
    if (!known) {
        // The list in the message is filtered by the same test as the value, so it offers just
        // what would be accepted: "cone" is listed for an accessory but not for a head.
        std::vector<std::string> allowed;
        for (const auto& n : skinmesh::shapeNames())
            if (!head || skinmesh::isHeadShape(n)) allowed.push_back(n);
        fail(path + ".shape", "unknown shape \"" + s + "\" (use " + join(allowed) + ")");
    }
    return s;
}

std::shared_ptr<engine::Material> readMaterial(const json& m, const std::string& path) {
    if (!m.is_object()) fail(path, "must be an object");
    onlyKnown(m, path, {"color", "outlineColor", "outWidth", "stencil", "shader"});
    engine::Color color = colour(m, path, "color", std::nullopt);
    auto mat = engine::Material::create(engine::ShaderKind::Toon);
    // Without the key the material stays Toon, as created above. A value equal to neither name,
    // including one that is not a string, is refused.
    if (m.contains("shader")) {
        const json& s = m["shader"];
        if (s == "unlit")
            mat->setShader(engine::ShaderKind::Unlit);
        else if (s != "toon")
            fail(path + ".shader", "must be \"toon\" or \"unlit\"");
    }
    mat->setColor(color);
    mat->setColor("_OutlineColor", colour(m, path, "outlineColor", engine::Color{0, 0, 0, 1}));
    // The width is in hundredths of a world unit: the default 3 is 0.03 units and the limit 20 is
    // 0.2.
    mat->setFloat("_OutWidth", number(m, path, "outWidth", 3.f, 0.f, 20.f));
    // 0 to 255 is the range of an 8-bit stencil value.
    mat->setInt("_Stencil", integer(m, path, "stencil", 5, 0, 255));
    return mat;
}

SkinAccessory readAccessory(const json& a, const std::string& path, std::size_t materialCount) {
    if (!a.is_object()) fail(path, "must be an object");
    onlyKnown(a, path, {"bone", "shape", "size", "position", "rotation", "material"});
    SkinAccessory acc;
    acc.bone = text(a, path, "bone");
    if (std::ranges::find(boneNames(), acc.bone) == boneNames().end())
        fail(path + ".bone", "unknown bone \"" + acc.bone + "\" (use " + join(boneNames()) + ")");
    std::string shape = shapeName(a, path, false);
    acc.mesh = skinmesh::shape(shape, vec3(a, path, "size", std::nullopt, 0.005f, 1.5f));
    acc.position = vec3(a, path, "position", engine::Vec3(0), -1.f, 1.f);
    acc.rotation = vec3(a, path, "rotation", engine::Vec3(0), -360.f, 360.f);
    // The wide upper bound only keeps the number sane; the real limit is the material count tested
    // next. As the default is 1, an accessory of a skin with a single material must say
    // "material": 0, or 1 >= 1 refuses it.
    acc.material = integer(a, path, "material", 1, 0, 1 << 20);
    if (static_cast<std::size_t>(acc.material) >= materialCount)
        fail(path + ".material",
             "must name one of the skin's " + std::to_string(materialCount) + " materials");
    return acc;
}

SkinPtr readSkin(const json& s, std::size_t index) {
    const std::string path = "skins[" + std::to_string(index) + "]";
    if (!s.is_object()) fail(path, "must be an object");
    onlyKnown(s, path, {"id", "name", "body", "materials", "faces"});
    // The id has no default and must equal the position in the list: the third skin has to say 2.
    // Other code can therefore use an id directly as an index.
    int id = integer(s, path, "id", std::nullopt, 0, 1 << 20);
    if (static_cast<std::size_t>(id) != index)
        fail(path + ".id", "must be " + std::to_string(index) + ": skin ids follow the order of the list");
    auto skin = std::make_shared<Skin>();
    skin->name = text(s, path, "name");

    // Read before the body because readAccessory needs mats.size() to check material indices.
    const json& mats = list(s, path, "materials", true);
    if (mats.empty()) fail(path + ".materials", "must hold at least the body's material");
    for (std::size_t i = 0; i < mats.size(); ++i)
        skin->materials.push_back(readMaterial(mats[i], path + ".materials[" + std::to_string(i) + "]"));

    const std::string bp = path + ".body";
    const json& body = object(s, path, "body");
    onlyKnown(body, bp, {"head", "limbScale", "accessories"});
    const json& head = object(body, bp, "head");
    onlyKnown(head, bp + ".head", {"shape", "size"});
    const std::string headShape = shapeName(head, bp + ".head", true);
    skin->body = std::make_shared<SkinBody>();
    SkinBody& b = *skin->body;
    // Set before the meshes are made: the head here and the faces below are both built to this
    // size, so they fit each other.
    b.headSize = vec3(head, bp + ".head", "size", engine::Vec3(0.34f), 0.2f, 0.8f);
    b.head = skinmesh::shape(headShape, b.headSize);
    b.limbScale = number(body, bp, "limbScale", 1.f, 0.5f, 2.f);
    const json& accessories = list(body, bp, "accessories", false);
    for (std::size_t i = 0; i < accessories.size(); ++i)
        b.accessories.push_back(
            readAccessory(accessories[i], bp + ".accessories[" + std::to_string(i) + "]", mats.size()));

    const json& faces = list(s, path, "faces", true);
    if (faces.empty() || faces.size() > kFaceSlots)
        fail(path + ".faces", "must name 1 to 3 faces: normal, attacking, knocked down");
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const std::string fp = path + ".faces[" + std::to_string(i) + "]";
        // get is called only on a string; any other entry, such as 5, goes into the message
        // through dump(), so the author sees the offending value with its path.
        std::string style = faces[i].is_string() ? faces[i].get<std::string>() : "";
        if (std::ranges::find(skinmesh::faceNames(), style) == skinmesh::faceNames().end())
            fail(fp, "unknown face \"" + (faces[i].is_string() ? style : faces[i].dump()) + "\" (use " +
                         join(skinmesh::faceNames()) + ")");
        skin->faces.push_back(skinmesh::face(style, headShape, b.headSize, kFaceSlotOffset));
    }
    return skin;
}

// Works on local data only and returns either the complete list or nothing at all, which lets load
// replace the stored skins in one step.
std::vector<SkinPtr> readSkins(const std::filesystem::path& file) {
    json doc = reader().parse(file);
    onlyKnown(doc, "", {"skins"});
    // A missing key becomes a null value, which is no array and so gets the same message as a
    // wrong type. The reference keeps the temporary alive to the end of the function.
    const json& list = doc.contains("skins") ? doc["skins"] : json();
    if (!list.is_array() || list.empty()) fail("skins", "must be a list of at least one skin");
    // The top-level list has its own limit, so it does not go through the helper `list`, which
    // stops at kMaxSkinParts.
    if (list.size() > kMaxSkins) fail("skins", "must hold at most " + std::to_string(kMaxSkins) + " entries");
    std::vector<SkinPtr> skins;
    std::set<std::string> names;
    for (std::size_t i = 0; i < list.size(); ++i) {
        skins.push_back(readSkin(list[i], i));
        // insert reports false in `second` when the name is already there. Names are compared
        // exactly, so "Red" and "red" count as different.
        if (!names.insert(skins.back()->name).second)
            fail("skins[" + std::to_string(i) + "].name",
                 "\"" + skins.back()->name + "\" is used by an earlier skin");
    }
    return skins;
}

// firstResult has three states: empty before any attempt, then true or false for how it ended.
struct Store {
    std::vector<SkinPtr> skins;
    std::optional<bool> firstResult;
};

Store& store() {
    return engine::Engine::current().get<Store>();
}

} // namespace

bool SkinLibrary::load(const std::filesystem::path& file) {
    reader() = engine::ContentReader(file.filename().string());
    // readSkins finishes before the assignment starts, so a failure inside it leaves the previous
    // skins untouched.
    return engine::ContentReader::load([&] { store().skins = readSkins(file); });
}

bool SkinLibrary::ensureLoaded() {
    Store& s = store();
    // A failure is remembered too, so a bad file is not read again on each call. Calling load
    // directly does not set firstResult, so a later ensureLoaded still reads the default file and,
    // if that succeeds, replaces the skins.
    if (!s.firstResult) s.firstResult = load(defaultFile());
    return *s.firstResult;
}

// The reference shows the store's own list, whose contents change with the next load or set. Copy
// a SkinPtr to keep a skin alive beyond that.
const std::vector<SkinPtr>& SkinLibrary::skins() {
    return store().skins;
}

void SkinLibrary::set(std::vector<SkinPtr> skins) {
    store().skins = std::move(skins);
    // Marks the store as loaded so that ensureLoaded does not overwrite these skins from the file.
    // A result already recorded is kept, even false.
    if (!store().firstResult) store().firstResult = true;
}

std::filesystem::path SkinLibrary::defaultFile() {
    return engine::Resources::contentRoot() / "skins.json";
}
