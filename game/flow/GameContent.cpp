/*
 * Reads the themes, levels and tuning from JSON, checks them against fixed ranges and name lists,
 * and keeps the result in one Store per engine. The read functions build plain structs and report
 * a broken rule through the reader's fail with the path of the value, such as
 * teams[0].members[2].pose. Themes are read before levels, because a level must name a known
 * theme. load puts the results in the store only after the three reads have succeeded; the
 * accessors then hand out references into that store.
 */
#include "game/flow/GameContent.h"

#include "platform/assets/ContentReader.h"
#include "platform/assets/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <utility>

using nlohmann::json;

namespace {

using engine::ContentError;
using Reader = engine::ContentReader;

// Bounds each coordinate to -100..100. The same limit serves for sizes, camera offsets and the
// arena boxes, where a separate check rules out zero and negative sizes for props and floor
// pieces.
constexpr float kWorldLimit = 100.f;

// Pairs a pose name in the content with the number stored as stayId.
struct PoseName {
    const char* name;
    int index;
};
// "none": asleep standing in the idle pose; the others are the animator's sleeping poses by "stayId".
constexpr PoseName kPoses[] = {{"none", -1}, {"lying", 0}, {"sitting", 1}, {"kneeling", 2}};

// The prop types a level may use; readProp refuses any other, so a new type must be added here
// before content can name it.
constexpr const char* kPropTypes[] = {"barrel",        "deathZone", "water", "punchTutor",
                                      "attackTrigger", "loose",     "dummy", "scenery"};

// Reads one team member. Only the position has to be given; the other values are read with a
// default, so an entry holding nothing else is a standing sleeper with 3 health, facing 180
// degrees, at normal scale.
EnemyDef readEnemy(const Reader& r, const json& e, const std::string& path) {
    if (!e.is_object()) r.fail(path, "must be an object");
    // The key list has to match the reads below: a new setting must be added in both places.
    // Checking the keys first brings a misspelt name to light instead of letting its default
    // quietly take over.
    r.onlyKeys(e, path + ".",
               {"position", "facing", "pose", "maxHealth", "canDie", "canRevive", "deadTime", "scale"});
    EnemyDef s;
    if (!e.contains("position")) r.fail(path + ".position", "is missing");
    s.position = r.vec3(e, path + ".", "position", engine::Vec3(0), -kWorldLimit, kWorldLimit, true);
    s.facing = r.number(e, path + ".", "facing", 180, -360, 360);
    s.pose = r.text(e, path + ".", "pose", "none");
    s.stayId = GameContent::poseIndex(s.pose);
    // Only -2 means unknown. The -1 of "none" is a valid answer, so a test for any negative number
    // would refuse standing enemies.
    if (s.stayId == -2) r.fail(path + ".pose", "unknown pose \"" + s.pose + "\"");
    s.maxHealth = r.integer(e, path + ".", "maxHealth", 3, 1, 100);
    s.canDie = r.boolean(e, path + ".", "canDie", false);
    s.canRevive = r.boolean(e, path + ".", "canRevive", true);
    s.deadTime = r.number(e, path + ".", "deadTime", 1.5f, 0, 60);
    s.scale = r.number(e, path + ".", "scale", 1, 0.5f, 3);
    return s;
}

// Reads one prop. The radius and explosion settings are accepted for each type, not just for
// barrels, and keep their defaults of 3 and 600 when left out.
PropDef readProp(const Reader& r, const json& p, const std::string& path) {
    if (!p.is_object()) r.fail(path, "must be an object");
    r.onlyKeys(p, path + ".", {"type", "position", "size", "radius", "explosion"});
    PropDef s;
    if (!p.contains("type")) r.fail(path + ".type", "is missing");
    s.type = r.text(p, path + ".", "type", "");
    bool known = false;
    for (const char* t : kPropTypes)
        known = known || s.type == t;
    if (!known) r.fail(path + ".type", "unknown prop \"" + s.type + "\"");
    if (!p.contains("position")) r.fail(path + ".position", "is missing");
    s.position = r.vec3(p, path + ".", "position", engine::Vec3(0), -kWorldLimit, kWorldLimit, true);
    s.size = r.vec3(p, path + ".", "size", engine::Vec3(1, 1, 1), -kWorldLimit, kWorldLimit);
    // The range given to vec3 is the general coordinate range, which admits zero and negative
    // numbers, so the size needs this extra test on each axis.
    if (s.size.x <= 0 || s.size.y <= 0 || s.size.z <= 0) r.fail(path + ".size", "must be positive");
    s.radius = r.number(p, path + ".", "radius", 3, 0.1f, 50);
    s.explosion = r.number(p, path + ".", "explosion", 600, 0, 100000);
    return s;
}

// Reads one level file and then checks the rules that span several fields: the theme must exist,
// the player's team must be one of the teams, there must be somebody to fight, and custom
// collision needs a floor. fileName appears in messages and is also the level's name when the file
// gives none.
LevelDef readLevel(const std::filesystem::path& path, const std::string& fileName,
                   const std::vector<ThemeDef>& themes) {
    Reader r(fileName);
    json doc = r.parse(path);
    r.onlyKeys(doc, "",
               {"name", "type", "theme", "playerCommandId", "moneyPerKill", "isLarge", "isCustomCollision",
                "isBossLevel", "awakeInit", "teams", "props", "floor"});
    LevelDef level;
    level.file = fileName;
    level.name = r.text(doc, "", "name", fileName);
    level.theme = r.text(doc, "", "theme", "meadow");
    // Checked here because GameContent::theme would otherwise hide a misspelt name by answering
    // with the first theme.
    if (std::none_of(themes.begin(), themes.end(), [&](const ThemeDef& t) { return t.name == level.theme; }))
        r.fail("theme", "unknown theme \"" + level.theme + "\"");
    std::string type = r.text(doc, "", "type", "Simple");
    if (type == "Simple")
        level.type = LevelType::Simple;
    else if (type == "EverythingToEverything")
        level.type = LevelType::EverythingToEverything;
    else if (type == "Command")
        level.type = LevelType::Command;
    else
        r.fail("type", "must be Simple, EverythingToEverything or Command, not \"" + type + "\"");
    level.moneyPerKill = r.integer(doc, "", "moneyPerKill", 10, 0, 100000);
    level.isLarge = r.boolean(doc, "", "isLarge", false);
    level.isCustomCollision = r.boolean(doc, "", "isCustomCollision", false);
    level.isBossLevel = r.boolean(doc, "", "isBossLevel", false);
    level.awakeInit = r.boolean(doc, "", "awakeInit", false);
    // An empty list passes this limit, and so does a team without members; the opponent count
    // further down is what refuses a level with nobody to fight.
    const json& teams = r.list(doc, "", "teams", true, {0, ContentLimits::kTeams});
    for (std::size_t t = 0; t < teams.size(); ++t) {
        std::string tp = "teams[" + std::to_string(t) + "]";
        if (!teams[t].is_object()) r.fail(tp, "must be an object");
        r.onlyKeys(teams[t], tp + ".", {"members"});
        const json& members = r.list(teams[t], tp + ".", "members", true, {0, ContentLimits::kMembers});
        TeamDef team;
        for (std::size_t m = 0; m < members.size(); ++m)
            team.members.push_back(readEnemy(r, members[m], tp + ".members[" + std::to_string(m) + "]"));
        level.teams.push_back(std::move(team));
    }
    int teamCount = static_cast<int>(level.teams.size());
    // Read after the teams, since their number sets the upper bound: three teams allow 0 to 2.
    // With no teams the bound is 0 rather than -1, which keeps the range valid until the opponent
    // check refuses the level.
    level.playerCommandId = r.integer(doc, "", "playerCommandId", 0, 0, teamCount > 0 ? teamCount - 1 : 0);
    if (level.type == LevelType::Command && teamCount < 2)
        r.fail("teams", "a Command level needs at least two teams");
    // A level is won when no opponent is left: one without any would be won before it starts.
    std::size_t opponents = 0;
    // In a Command level the player's own team does not count as opponents. With teams of 2 and 3
    // members and playerCommandId 0 the sum is 3; in the other two types it is 5.
    for (int t = 0; t < teamCount; ++t)
        if (level.type != LevelType::Command || t != level.playerCommandId)
            opponents += level.teams[static_cast<std::size_t>(t)].members.size();
    if (opponents == 0) r.fail("teams", "must hold at least one enemy");
    const json& props = r.list(doc, "", "props", false, {0, ContentLimits::kProps});
    for (std::size_t i = 0; i < props.size(); ++i)
        level.props.push_back(readProp(r, props[i], "props[" + std::to_string(i) + "]"));
    const json& floor = r.list(doc, "", "floor", false, {0, ContentLimits::kFloor});
    for (std::size_t i = 0; i < floor.size(); ++i) {
        std::string fp = "floor[" + std::to_string(i) + "]";
        if (!floor[i].is_object()) r.fail(fp, "must be an object");
        r.onlyKeys(floor[i], fp + ".", {"position", "size"});
        FloorDef f;
        f.position = r.vec3(floor[i], fp + ".", "position", engine::Vec3(0), -kWorldLimit, kWorldLimit);
        f.size = r.vec3(floor[i], fp + ".", "size", engine::Vec3(1, 1, 1), -kWorldLimit, kWorldLimit);
        if (f.size.x <= 0 || f.size.y <= 0 || f.size.z <= 0) r.fail(fp + ".size", "must be positive");
        level.floor.push_back(f);
    }
    // Only this direction is checked: a level may list floor pieces without setting
    // isCustomCollision.
    if (level.isCustomCollision && level.floor.empty())
        r.fail("floor", "a level with isCustomCollision needs its own floor");
    return level;
}

// Reads the tuning section by section into a fresh Tuning. Most reads pass the field's present
// value as the default, so the numbers for absent keys live in the struct and not here. The last
// two arguments of a number are its lowest and highest accepted value.
Tuning readTuning(const std::filesystem::path& path) {
    Reader r("tuning.json");
    json doc = r.parse(path);
    r.onlyKeys(doc, "", {"camera", "slowmo", "roulette", "fighter", "arena", "ads", "hitEffects"});
    Tuning t;
    const json& cam = r.object(doc, "", "camera", true);
    r.onlyKeys(cam, "camera.",
               {"offset", "nearofset", "nearCamera", "nearCameraAngle", "farCameraAngle", "cameraFirstField",
                "cameraSecondField"});
    t.camera.offset = r.vec3(cam, "camera.", "offset", t.camera.offset, -kWorldLimit, kWorldLimit);
    t.camera.nearofset = r.vec3(cam, "camera.", "nearofset", t.camera.nearofset, -kWorldLimit, kWorldLimit);
    t.camera.nearCamera = r.boolean(cam, "camera.", "nearCamera", t.camera.nearCamera);
    t.camera.nearCameraAngle =
        r.integer(cam, "camera.", "nearCameraAngle", t.camera.nearCameraAngle, -90, 90);
    t.camera.farCameraAngle = r.integer(cam, "camera.", "farCameraAngle", t.camera.farCameraAngle, -90, 90);
    t.camera.cameraFirstField =
        r.integer(cam, "camera.", "cameraFirstField", t.camera.cameraFirstField, 10, 150);
    t.camera.cameraSecondField =
        r.integer(cam, "camera.", "cameraSecondField", t.camera.cameraSecondField, 10, 150);

    const json& sm = r.object(doc, "", "slowmo", true);
    r.onlyKeys(sm, "slowmo.", {"enabled", "slowTimeScale", "slowTimeTimer", "slowTimeReturnTime"});
    t.slowmo.enabled = r.boolean(sm, "slowmo.", "enabled", t.slowmo.enabled);
    t.slowmo.slowTimeScale = r.number(sm, "slowmo.", "slowTimeScale", t.slowmo.slowTimeScale, 0.01f, 1);
    t.slowmo.slowTimeTimer = r.integer(sm, "slowmo.", "slowTimeTimer", t.slowmo.slowTimeTimer, 0, 60000);
    t.slowmo.slowTimeReturnTime =
        r.number(sm, "slowmo.", "slowTimeReturnTime", t.slowmo.slowTimeReturnTime, 0, 1);

    const json& ro = r.object(doc, "", "roulette", true);
    r.onlyKeys(ro, "roulette.", {"speed", "sectors"});
    t.roulette.speed = r.number(ro, "roulette.", "speed", t.roulette.speed, 0, 3600);
    // Tested for presence first, so that leaving the key out keeps the default sectors instead of
    // clearing them.
    if (ro.contains("sectors")) {
        const json& s = r.list(ro, "roulette.", "sectors", true);
        if (s.size() != 8) r.fail("roulette.sectors", "must list 8 multipliers, one per 45-degree sector");
        t.roulette.sectors.clear();
        for (const json& m : s) {
            // Compared as long long before the narrowing to int below, so 5000000000 is refused by
            // its real value rather than cut down to some other number first.
            if (!m.is_number_integer() || m.get<long long>() < 1 || m.get<long long>() > 100)
                r.fail("roulette.sectors", "multipliers must be whole numbers from 1 to 100");
            t.roulette.sectors.push_back(m.get<int>());
        }
    }

    const json& fi = r.object(doc, "", "fighter", true);
    r.onlyKeys(fi, "fighter.", {"playerMaxHealth", "playerDeadTime", "pushScale"});
    t.fighter.playerMaxHealth =
        r.integer(fi, "fighter.", "playerMaxHealth", t.fighter.playerMaxHealth, 1, 100);
    t.fighter.playerDeadTime = r.number(fi, "fighter.", "playerDeadTime", t.fighter.playerDeadTime, 0, 60);
    t.fighter.pushScale = r.number(fi, "fighter.", "pushScale", t.fighter.pushScale, 0.1f, 20);

    const json& ar = r.object(doc, "", "arena", true);
    r.onlyKeys(ar, "arena.", {"midSize", "midCentre", "largeSize", "largeCentre"});
    t.arena.midSize = r.vec3(ar, "arena.", "midSize", t.arena.midSize, -kWorldLimit, kWorldLimit);
    t.arena.midCentre = r.vec3(ar, "arena.", "midCentre", t.arena.midCentre, -kWorldLimit, kWorldLimit);
    t.arena.largeSize = r.vec3(ar, "arena.", "largeSize", t.arena.largeSize, -kWorldLimit, kWorldLimit);
    t.arena.largeCentre = r.vec3(ar, "arena.", "largeCentre", t.arena.largeCentre, -kWorldLimit, kWorldLimit);

    const json& ads = r.object(doc, "", "ads", true);
    r.onlyKeys(ads, "ads.", {"readyDelay", "rewardedSeconds", "interstitialSeconds"});
    // The three advertisement times take their defaults from the literals here, not from the
    // Tuning struct, so changing a default in the struct has no effect on loaded content.
    t.ads.readyDelay = r.number(ads, "ads.", "readyDelay", 0.5f, 0, 60);
    t.ads.rewardedSeconds = r.number(ads, "ads.", "rewardedSeconds", 3, 0, 120);
    t.ads.interstitialSeconds = r.number(ads, "ads.", "interstitialSeconds", 2, 0, 120);

    const json& he = r.object(doc, "", "hitEffects", true);
    r.onlyKeys(he, "hitEffects.",
               {"fullForce", "kickFactor", "headFactor", "strongAt", "hitStopSeconds", "hitStopScale",
                "flashSeconds", "sparksMin", "sparksMax", "shake", "shakeSeconds", "hapticAt", "volumeMin",
                "volumeMax", "knockOffCoins"});
    Tuning::HitEffects& h = t.hitEffects;
    const std::string hp = "hitEffects.";
    h.fullForce = r.number(he, hp, "fullForce", h.fullForce, 1, 100000);
    h.kickFactor = r.number(he, hp, "kickFactor", h.kickFactor, 0, 10);
    h.headFactor = r.number(he, hp, "headFactor", h.headFactor, 0, 10);
    h.strongAt = r.number(he, hp, "strongAt", h.strongAt, 0, 1);
    h.hitStopSeconds = r.number(he, hp, "hitStopSeconds", h.hitStopSeconds, 0, 0.5f);
    h.hitStopScale = r.number(he, hp, "hitStopScale", h.hitStopScale, 0, 1);
    h.flashSeconds = r.number(he, hp, "flashSeconds", h.flashSeconds, 0, 2);
    h.sparksMin = r.integer(he, hp, "sparksMin", h.sparksMin, 0, 200);
    // The minimum just read becomes the lower bound, so sparksMin 10 restricts a given sparksMax
    // to 10..200. The minimum must therefore be read first; volumeMin and volumeMax work the same
    // way.
    h.sparksMax = r.integer(he, hp, "sparksMax", h.sparksMax, h.sparksMin, 200);
    h.shake = r.number(he, hp, "shake", h.shake, 0, 2);
    h.shakeSeconds = r.number(he, hp, "shakeSeconds", h.shakeSeconds, 0, 2);
    h.hapticAt = r.number(he, hp, "hapticAt", h.hapticAt, 0, 1);
    h.volumeMin = r.number(he, hp, "volumeMin", h.volumeMin, 0, 1);
    h.volumeMax = r.number(he, hp, "volumeMax", h.volumeMax, h.volumeMin, 1);
    h.knockOffCoins = r.integer(he, hp, "knockOffCoins", h.knockOffCoins, 0, 50);
    return t;
}

// The kinds a theme may place. buildPiece in ArenaLook holds the matching shapes and compares the
// same strings.
constexpr const char* kSceneryKinds[] = {"island", "tree",     "bush",     "rock",     "cactus",
                                         "dune",   "iceSpike", "snowball", "lavaRock", "ember"};

// Reads the themes in file order. That order matters in one place: the first theme is the one
// GameContent::theme falls back to when it does not find a name. Colours left out keep the
// defaults of ThemeDef.
std::vector<ThemeDef> readThemes(const std::filesystem::path& path) {
    Reader r("themes.json");
    json doc = r.parse(path);
    r.onlyKeys(doc, "", {"themes"});
    const json& list = r.list(doc, "", "themes", true, {0, ContentLimits::kThemes});
    if (list.empty()) r.fail("themes", "must hold at least one theme");
    std::vector<ThemeDef> themes;
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string tp = "themes[" + std::to_string(i) + "].";
        const json& t = list[i];
        if (!t.is_object()) r.fail("themes[" + std::to_string(i) + "]", "must be an object");
        r.onlyKeys(t, tp,
                   {"name", "skyTop", "skyBottom", "floor", "rim", "underside", "light", "lightDirection",
                    "scenery"});
        ThemeDef theme;
        if (!t.contains("name")) r.fail(tp + "name", "is missing");
        theme.name = r.text(t, tp, "name", "");
        if (theme.name.empty()) r.fail(tp + "name", "must not be empty");
        // Lookup by name stops at the first match, so a second theme of the same name could never
        // be shown. The names are compared exactly, including upper and lower case.
        for (const ThemeDef& other : themes)
            if (other.name == theme.name) r.fail(tp + "name", "names \"" + theme.name + "\" twice");
        theme.skyTop = r.colour(t, tp, "skyTop", theme.skyTop);
        theme.skyBottom = r.colour(t, tp, "skyBottom", theme.skyBottom);
        theme.floor = r.colour(t, tp, "floor", theme.floor);
        theme.rim = r.colour(t, tp, "rim", theme.rim);
        theme.underside = r.colour(t, tp, "underside", theme.underside);
        theme.light = r.colour(t, tp, "light", theme.light);
        theme.lightDirection = r.vec3(t, tp, "lightDirection", theme.lightDirection, -1, 1);
        // Level and nearly level light is refused along with light from below: y must be under
        // -0.05, so -0.05 itself fails and -0.1 passes.
        if (theme.lightDirection.y >= -0.05f) r.fail(tp + "lightDirection", "must point downwards");
        const json& scenery = r.list(t, tp, "scenery", false, {0, ContentLimits::kScenery});
        for (std::size_t k = 0; k < scenery.size(); ++k) {
            std::string sp = tp + "scenery[" + std::to_string(k) + "]";
            const json& e = scenery[k];
            if (!e.is_object()) r.fail(sp, "must be an object");
            r.onlyKeys(e, sp + ".", {"kind", "position", "scale"});
            SceneryItem item;
            item.kind = r.text(e, sp + ".", "kind", "");
            // A missing kind was read as empty text, which is not in the list, so it ends in the
            // unknown scenery message without a check of its own.
            bool known = false;
            for (const char* kind : kSceneryKinds)
                known = known || item.kind == kind;
            if (!known) r.fail(sp + ".kind", "unknown scenery \"" + item.kind + "\"");
            if (!e.contains("position")) r.fail(sp + ".position", "is missing");
            item.position = r.vec3(e, sp + ".", "position", engine::Vec3(0), -kWorldLimit, kWorldLimit);
            item.scale = r.number(e, sp + ".", "scale", 1, 0.1f, 20);
            theme.scenery.push_back(item);
        }
        themes.push_back(std::move(theme));
    }
    return themes;
}

// The order of the names in order.json becomes the order of the levels. A name listed twice is
// read twice and gives two separate entries, and one bad level fails the whole list.
std::vector<LevelDef> readLevels(const std::filesystem::path& dir, const std::vector<ThemeDef>& themes) {
    Reader r("levels/order.json");
    json doc = r.parse(dir / "order.json");
    r.onlyKeys(doc, "", {"levels"});
    const json& list = r.list(doc, "", "levels", true, {0, ContentLimits::kLevels});
    if (list.empty()) r.fail("levels", "must name at least one level");
    std::vector<LevelDef> levels;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_string()) r.fail("levels[" + std::to_string(i) + "]", "must be a file name");
        std::string name = list[i].get<std::string>();
        // Names are joined to the levels folder as they stand, so a slash or two dots in a row
        // would point elsewhere. This also refuses a harmless name such as a..b.json.
        if (name.find('/') != std::string::npos || name.find("..") != std::string::npos)
            r.fail("levels[" + std::to_string(i) + "]", "must be a plain file name in the levels folder");
        std::error_code ec;
        // Gives a missing file a message at its place in the order list. With the error code the
        // call does not throw, and symlink_status does not follow links, so a link counts as
        // present whatever it points to; other trouble with the file is left to the parser.
        if (std::filesystem::symlink_status(dir / name, ec).type() == std::filesystem::file_type::not_found)
            r.fail("levels[" + std::to_string(i) + "]", "names a missing file \"" + name + "\"");
        levels.push_back(readLevel(dir / name, "levels/" + name, themes));
    }
    return levels;
}

// The content of one engine. loaded tells whether set has ever filled it, while firstResult
// remembers the first outcome for ensureLoaded and is empty until there has been one.
struct Store {
    std::vector<LevelDef> levels;
    Tuning tuning;
    std::vector<ThemeDef> themes;
    bool loaded = false;
    std::optional<bool> firstResult;
};

Store& store() {
    return engine::Engine::current().get<Store>();
}

} // namespace

// Counts the members of every team, the player's own included. For a Command level this is
// therefore more than the number of opponents whenever the player's team has members.
int LevelDef::enemyCount() const {
    int n = 0;
    for (const TeamDef& t : teams)
        n += static_cast<int>(t.members.size());
    return n;
}

std::vector<std::string> GameContent::sleepingPoses() {
    std::vector<std::string> names;
    // Leaves out "none", whose index is -1, and so yields lying, sitting and kneeling in the
    // table's order.
    for (const PoseName& p : kPoses)
        if (p.index >= 0) names.emplace_back(p.name);
    return names;
}

// Answers 0 or more for a sleeping pose, -1 for "none" and -2 for a name not in the table. Callers
// must tell the two negative answers apart.
int GameContent::poseIndex(const std::string& pose) {
    for (const PoseName& p : kPoses)
        if (pose == p.name) return p.index;
    return -2;
}

// Reads into local variables first and moves them to the store at the end, so a content error in
// the last file leaves the earlier themes, levels and tuning untouched. Such an error is reported
// and gives false; exceptions of other types are not caught here.
bool GameContent::load(const std::filesystem::path& contentDir) {
    try {
        std::vector<ThemeDef> themes = readThemes(contentDir / "themes.json");
        std::vector<LevelDef> levels = readLevels(contentDir / "levels", themes);
        Tuning tuning = readTuning(contentDir / "tuning.json");
        setThemes(std::move(themes));
        set(std::move(levels), std::move(tuning));
        return true;
    } catch (const ContentError& e) {
        engine::ContentReader::report(e);
        return false;
    }
}

std::filesystem::path GameContent::defaultContentDir() {
    return engine::Resources::contentRoot();
}

// Loads the default content at most once per engine and repeats that first answer afterwards. A
// failed first load is not tried again, and this still answers false if set fills the store later.
// If set ran before the first call, nothing is read from disk.
bool GameContent::ensureLoaded() {
    Store& s = store();
    if (!s.firstResult) s.firstResult = load(defaultContentDir());
    return *s.firstResult && s.loaded;
}

bool GameContent::loaded() {
    return store().loaded;
}
// Does not load anything itself: before a successful load or a call to set the list is empty, and
// tuning gives the struct's defaults. The reference points into the store, so its elements must
// not be kept across a later set.
const std::vector<LevelDef>& GameContent::levels() {
    return store().levels;
}
const Tuning& GameContent::tuning() {
    return store().tuning;
}

const std::vector<ThemeDef>& GameContent::themes() {
    return store().themes;
}

// Always has an answer: the theme of that name, else the first theme, else a built-in meadow made
// of ThemeDef's defaults. The caller can see from the returned name whether it got what it asked
// for. A reference into the store ends with the next setThemes.
const ThemeDef& GameContent::theme(const std::string& name) {
    // Static because the function returns a reference, which must outlive the call. It is built
    // once and never changed, so engines can share it.
    static const ThemeDef meadow = [] {
        ThemeDef t;
        t.name = "meadow";
        return t;
    }();
    const std::vector<ThemeDef>& all = store().themes;
    for (const ThemeDef& t : all)
        if (t.name == name) return t;
    return all.empty() ? meadow : all.front();
}

// Replaces the themes without checking them and leaves loaded as it is; only set marks the content
// as loaded.
void GameContent::setThemes(std::vector<ThemeDef> themes) {
    store().themes = std::move(themes);
}

// Takes levels and tuning without the checks of the readers, so the caller answers for their
// rules. Filling firstResult when it is still empty keeps a later ensureLoaded from replacing this
// content with the default files; an answer already recorded is kept.
void GameContent::set(std::vector<LevelDef> levels, Tuning tuning) {
    Store& s = store();
    s.levels = std::move(levels);
    s.tuning = std::move(tuning);
    s.loaded = true;
    if (!s.firstResult) s.firstResult = true;
}
