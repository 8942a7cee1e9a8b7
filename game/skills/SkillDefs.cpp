/*
 * Reads the skill tuning from JSON, checks it against two tables and serves it by index. One table
 * fixes the order of the skills and the extra values each takes; the other gives the bounds and
 * the target field of each such value. A file becomes current as a whole once it has been read
 * through. Reads before that, or past the end, get a default entry.
 */
#include "game/skills/SkillDefs.h"

#include "platform/assets/ContentReader.h"
#include "platform/assets/Resources.h"
#include "platform/core/Engine.h"

#include <optional>

namespace {

using Json = engine::ContentReader::Json;

// The extra values each skill reads beside its cool-down, in skin order.
struct Known {
    const char* name;
    std::initializer_list<const char*> extras;
};
// The position in this table is the index used everywhere else, so a new skill needs the same
// place here and in the file. Each extra also needs a row in kRanges, or it would be accepted and
// then left unread.
const Known kSkills[] = {
    {"boxer", {"duration"}},
    {"killer", {}},
    {"hulk", {"duration", "scale", "damage"}},
    {"jugernaut", {"duration", "speed"}},
    {"wrestler", {"duration"}},
    {"cyborg", {"duration"}},
    {"astronauth", {"duration"}},
    {"flash", {"duration", "timeScale", "damage"}},
    {"ninja", {}},
    {"naruto", {"duration"}},
    {"arrow", {}},
    {"zesus", {"force", "radius"}},
    {"wizard", {"radius"}},
    {"freeze", {"duration"}},
    {"waterman", {"duration", "speed"}},
    {"musician", {"duration"}},
};
constexpr std::size_t kSkillCount = std::size(kSkills);

struct Range {
    const char* key;
    // A pointer to member, which lets one loop fill whichever SkillDef field the key belongs to.
    float SkillDef::*field;
    float min, max;
};
const Range kRanges[] = {
    {"duration", &SkillDef::duration, 0.1f, 60},   {"scale", &SkillDef::scale, 0.1f, 5},
    {"damage", &SkillDef::damage, 0, 1000},        {"speed", &SkillDef::speed, 0.01f, 3600},
    {"timeScale", &SkillDef::timeScale, 0.01f, 1}, {"force", &SkillDef::force, 0, 1000000},
    {"radius", &SkillDef::radius, 0.1f, 50},
};

// Relies on index being below kSkillCount, which the length check in readSkills ensures.
SkillDef readSkill(const engine::ContentReader& r, const Json& s, std::size_t index) {
    const std::string path = engine::ContentReader::at("skills", index);
    const Known& known = kSkills[index];
    if (!s.is_object()) r.fail(path, "must be an object");
    SkillDef def;
    def.name = r.text(s, path, "name", std::nullopt, true);
    if (def.name != known.name)
        r.fail(engine::ContentReader::at(path, "name"),
               "must be \"" + std::string(known.name) + "\": skills follow the order of the skins");
    // Keys the skill does not use are refused rather than ignored: "speed" under "hulk" fails, as
    // that row lists duration, scale and damage.
    for (auto it = s.begin(); it != s.end(); ++it) {
        const std::string& key = it.key();
        bool allowed = key == "name" || key == "coolDown" || key == "versusHits";
        for (const char* extra : known.extras)
            allowed = allowed || key == extra;
        if (!allowed)
            r.fail(engine::ContentReader::at(path, key), "is not a value the " + def.name + " skill uses");
    }
    def.coolDown = r.number(s, path, "coolDown", std::nullopt, 0, 600);
    def.versusHits = r.integer(s, path, "versusHits", 5, 1, 100);
    // For "flash", the extra "timeScale" finds its row and lands in def.timeScale with bounds 0.01
    // to 1. The string_view makes this a comparison of text; two plain char pointers would compare
    // addresses.
    for (const char* extra : known.extras)
        for (const Range& range : kRanges)
            if (std::string_view(range.key) == extra)
                def.*range.field = r.number(s, path, extra, std::nullopt, range.min, range.max);
    return def;
}

std::vector<SkillDef> readSkills(const std::filesystem::path& file) {
    engine::ContentReader r("skills.json");
    Json doc = r.parse(file);
    r.onlyKeys(doc, "", {"skills"});
    // Minimum and maximum are the same count, so a list with a skill too few or too many is
    // refused.
    const Json& list = r.list(doc, "", "skills", true, {kSkillCount, kSkillCount});
    std::vector<SkillDef> defs;
    for (std::size_t i = 0; i < list.size(); ++i)
        defs.push_back(readSkill(r, list[i], i));
    return defs;
}

struct Store {
    std::vector<SkillDef> defs;
    // Empty until ensureLoaded has run once, which tells "not tried yet" from "tried and refused".
    std::optional<bool> firstResult;
};

// The values belong to the current engine, unlike the name list below, which is one static for the
// process.
Store& store() {
    return engine::Engine::current().get<Store>();
}

} // namespace

const std::vector<std::string>& SkillDefs::names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Known& k : kSkills)
            out.emplace_back(k.name);
        return out;
    }();
    return names;
}

bool SkillDefs::load(const std::filesystem::path& file) {
    // The assignment happens after readSkills has returned the complete list, so a refused file
    // cannot leave half of its values behind.
    return engine::ContentReader::load([&] { store().defs = readSkills(file); });
}

bool SkillDefs::ensureLoaded() {
    Store& s = store();
    // A refusal is remembered as well, so a failed first attempt is not repeated here. Calling
    // load directly replaces the values without changing this result.
    if (!s.firstResult) s.firstResult = load(engine::Resources::contentRoot() / "skills.json");
    return *s.firstResult;
}

const SkillDef& SkillDefs::get(std::size_t index) {
    static const SkillDef none;
    const std::vector<SkillDef>& defs = store().defs;
    // The fallback is a default SkillDef, whose versusHits is 5. References into the list last
    // until the next successful load replaces it.
    return index < defs.size() ? defs[index] : none;
}

const std::vector<SkillDef>& SkillDefs::all() {
    return store().defs;
}
