#pragma once
// The older skin changer: it swaps the body and face meshes only, by skin id, and keeps the
// materials. Used with RandomSkin for figures that pick a look of their own.
#include "game/menu/Skin.h"
#include "game/menu/SkinBodyRenderer.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"

#include <memory>
#include <vector>

namespace Scripts::other {

// The face meshes of one skin, one per face slot.
struct Faces {
    std::vector<std::shared_ptr<engine::Mesh>> faces;
};

class SkinChanger : public engine::Component {
  public:
    static inline engine::PerEngine<engine::Ref<SkinChanger>> Main; // the player's

    bool isPlayer = false;
    std::vector<Faces> faces;                            // by skin id
    std::vector<std::shared_ptr<const SkinBody>> bodies; // by skin id
    engine::Ref<SkinBodyRenderer> bodyRender;
    std::vector<engine::Ref<engine::MeshRenderer>> facesRenderers;

    // Wears the body and faces of skin `id`. The player's changer stores the id under "SkinId";
    // an id outside `bodies` wears look 0 with a warning.
    void SwitchSkin(int id);

    void awake() override;
    void onDestroy() override;
};

} // namespace Scripts::other
