/*
 * Holds the table of how each skill is shown and turns a skin id into its icon's address. Both
 * lists are indexed by skin id, so they must keep the same order: entry 3 belongs to the jugernaut
 * in each.
 */
#include "game/skills/SkillLook.h"

#include <iterator>

const std::vector<SkillLook>& skillLooks() {
    // Built on the first call and shared afterwards, so the returned reference stays valid until
    // the program exits.
    static const std::vector<SkillLook> looks{
        {"SID_SKILL_BOXER", "Power gloves!", 0.9f, 0.2f, 0.2f},
        {"SID_SKILL_KILLER", "One deadly punch!", 0.4f, 0.05f, 0.05f},
        {"SID_SKILL_HULK", "Grow and smash!", 0.2f, 0.7f, 0.2f},
        {"SID_SKILL_JUGERNAUT", "Spin with the axes!", 0.55f, 0.55f, 0.6f},
        {"SID_SKILL_WRESTLER", "Nothing can hurt you!", 0.95f, 0.6f, 0.1f},
        {"SID_SKILL_CYBORG", "Laser!", 0.1f, 0.8f, 0.95f},
        {"SID_SKILL_ASTRONAUTH", "Zero gravity punches!", 0.3f, 0.3f, 0.9f},
        {"SID_SKILL_FLASH", "Faster than time!", 1.f, 0.85f, 0.1f},
        {"SID_SKILL_NINJA", "Strike them all!", 0.15f, 0.15f, 0.2f},
        {"SID_SKILL_NARUTO", "A friend joins the fight!", 1.f, 0.5f, 0.1f},
        {"SID_SKILL_ARROW", "Arrows from the sky!", 0.35f, 0.6f, 0.25f},
        {"SID_SKILL_ZESUS", "Lightning!", 0.6f, 0.8f, 1.f},
        {"SID_SKILL_WIZARD", "Magic blast!", 0.6f, 0.2f, 0.9f},
        {"SID_SKILL_FREEZE", "Freeze them all!", 0.5f, 0.9f, 1.f},
        {"SID_SKILL_WATERMAN", "Flood!", 0.1f, 0.4f, 0.9f},
        {"SID_SKILL_MUSICIAN", "Everybody dance!", 0.95f, 0.3f, 0.7f},
    };
    return looks;
}

std::string skillIconAddress(int skin) {
    static const char* const kNames[] = {
        "Boxer", "Killer", "Hulk",  "Jugernaut", "Wrestler", "Cyborg", "Astronauth", "Flash",
        "Ninja", "Naruto", "Arrow", "Zesus",     "Wizard",   "Freeze", "WaterMan",   "Musician"};
    // Valid ids run from 0 to 15: skin 14 gives ui/skills/WaterMan.png, while -1 or 16 gives an
    // empty string instead of reading outside the array.
    if (skin < 0 || skin >= static_cast<int>(std::size(kNames))) return "";
    return std::string("ui/skills/") + kNames[skin] + ".png";
}
