#pragma once
// The tuning of the sixteen skills (content/skills.json): each skill's cool-down, how long it
// lasts, and the forces and sizes it works with. Loaded and checked once per process; a bad file
// is refused with the one content message.
#include <filesystem>
#include <string>
#include <vector>

// One skill's values, in skin order. A value the skill does not use stays 0.
struct SkillDef {
    std::string name;    // the skill, e.g. "boxer"
    float coolDown = 0;  // seconds the button recharges after the skill
    int versusHits = 5;  // versus: the hits its user lands to charge it
    float duration = 0;  // seconds the skill lasts
    float scale = 0;     // hulk: body size while grown
    float damage = 0;    // hulk, flash: added to the knock-back of landed hits
    float speed = 0;     // jugernaut: degrees per second; waterman: share of the way per second
    float timeScale = 0; // flash: how fast the world runs meanwhile
    float force = 0;     // zesus: the lightning's push
    float radius = 0;    // zesus, wizard: reach in metres
};

class SkillDefs {
  public:
    // The skills in skin order, as the game knows them.
    static const std::vector<std::string>& names();
    // Loads `file`; on a refusal logs the one content message and keeps the previous values.
    static bool load(const std::filesystem::path& file);
    // Loads content/skills.json once; later calls return the first result.
    static bool ensureLoaded();
    // The values of skill `index` (skin order); a skill without values has all zero.
    static const SkillDef& get(std::size_t index);
    static const std::vector<SkillDef>& all();
};
