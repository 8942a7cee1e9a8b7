#pragma once
// The skins of the game, read from content/skins.json once per process. Skin i is the skin with
// id i and carries the special skill with index i. Every field is checked; a bad file is refused
// with one error line "Content error: skins.json: <field>: <reason>" and no skins.
//
// The file: {"skins": [skin, ...]}, where skin i is
//   "id"         i (checked, so that inserting a skin cannot silently shift every skill)
//   "name"       unique
//   "materials"  [{"color": "#rrggbb[aa]", "outlineColor" ("#000000"), "outWidth" (3),
//                  "stencil" (5), "shader": "toon" | "unlit"}, ...]; 0 is the body
//   "body"       {"head": {"shape": sphere | box | roundedBox | cylinder | capsule,
//                          "size": [x, y, z] (0.34 each)},
//                 "limbScale" (1),
//                 "accessories": [{"bone": ragdoll bone name, "shape": a head shape or "cone",
//                                  "size": [x, y, z], "position", "rotation" (Euler degrees, in
//                                  the bone's frame), "material" (index, 1)}]}
//   "faces"      1 to 3 face styles: normal, attacking, knocked down (SkinMeshes.h lists them)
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
