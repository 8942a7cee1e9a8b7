#pragma once
// Dresses a stick figure in a skin: the player's fighter, the menu's preview figure and allies.
// The player's and the preview changers wear the stored "SkinId" when created and follow the
// menu's skin switch; other changers wait until their team setup dresses them (SwitchSkin(skin)).
#include "game/menu/Skin.h"
#include "game/menu/SkinBodyRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"

#include <vector>

class NewSkinChanger : public engine::Component {
  public:
    // The player's changer.
    static inline engine::PerEngine<engine::Ref<NewSkinChanger>> Instance;
    // The skin last worn through SwitchSkin(id) by any changer (what allies are dressed in).
    static inline engine::PerEngine<SkinPtr> CurrentSkin;

    bool isPlayer = false;      // dresses the player's fighter
    bool Preview = false;       // dresses a menu preview figure
    std::vector<SkinPtr> skins; // every skin, by skin id
    engine::Ref<SkinBodyRenderer> bodyRender;
    // Face slots; at least as many as the longest face list of any skin.
    std::vector<engine::Ref<engine::MeshRenderer>> facesRenderers;

    // Number of skins of the player's changer; while there is no player, of the loaded skins
    // (the menu wraps its browsing with it and must never divide by 0).
    static int SkinCount();
    // Wears skin `id` and stores it under "SkinId". An id outside `skins` wears skin 0 with a
    // warning (a profile from a build with more skins must not crash the game).
    void SwitchSkin(int id);
    // Wears `skin` without storing anything.
    void SwitchSkin(const SkinPtr& skin);
    // "_Stencil" and "_OutWidth" of the body's own material.
    void ChangeStencil(int stencil);
    void ChangeWidthOut(float width);

    void awake() override;
    void onDestroy() override;

  private:
    engine::EventHandle subscription_ = 0;
    bool subscribed_ = false;
    engine::EventHandle outlineHook_ = 0;
    bool outlineHooked_ = false;
};
