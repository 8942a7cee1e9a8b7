#pragma once
// The arena's look for the level being played: sky, platform colours, sunlight and the scenery
// around the arena, from the level's theme (content/themes.json). Presentation only: it adds no
// collider and no body, so a theme never changes a fight.
#include "game/flow/GameContent.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"

#include <string>
#include <vector>

class ArenaLook : public engine::Component {
  public:
    // The painted parts of one platform: the walking surface, the rim around its edge and the
    // rock it stands on.
    struct PlatformParts {
        engine::Ref<engine::MeshRenderer> top, rim;
        std::vector<engine::Ref<engine::MeshRenderer>> underside;
    };

    // --- set by the scene builder ---
    std::vector<PlatformParts> platforms;
    engine::Ref<engine::Camera> camera; // gets the sky and the light
    std::string fixedTheme;             // shown always when set (versus), else the current level's

    // The theme now shown ("" before the first).
    const std::string& shownTheme() const { return shown_; }
    // Paints the arena in a theme and puts up its scenery (replacing the last one's).
    void apply(const ThemeDef& theme);

    void start() override;
    void update() override;

  private:
    void follow();
    void buildScenery(const ThemeDef& theme);
    std::string shown_;
    engine::Ref<engine::GameObject> scenery_;
};
