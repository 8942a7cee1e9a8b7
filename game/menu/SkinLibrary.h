#pragma once
// The skins of the game, read from content/skins.json once per process. Skin i is the skin with
// id i and carries the special skill with index i. Every field is checked; a bad file is refused
// with one error line "Content error: skins.json: <field>: <reason>" and no skins.
#include "game/menu/Skin.h"

#include <filesystem>
#include <vector>

class SkinLibrary {
public:
    // Reads a skins file. On failure logs the one error line and returns false, keeping the
    // skins loaded before.
    static bool load(const std::filesystem::path& file);
    // Loads content/skins.json on the first call; later calls return the first result.
    static bool ensureLoaded();
    static const std::vector<SkinPtr>& skins();
    // Replaces the skins (tests).
    static void set(std::vector<SkinPtr> skins);
    static std::filesystem::path defaultFile();
};
