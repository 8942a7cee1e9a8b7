/*
 * Puts a skin's meshes and materials on a figure and keeps the player's and preview figures in
 * step with skin events. An id from the store or from OnSwitchSkin goes through SwitchSkin(id),
 * which checks it, publishes CurrentSkin, dresses the figure through the other overload and stores
 * the id. The outline event reaches the body's material through the two Change methods. What awake
 * subscribes, onDestroy has to unsubscribe.
 */
#include "game/menu/NewSkinChanger.h"

#include "game/menu/SkinEvents.h"
#include "game/menu/SkinLibrary.h"
#include "game/skills/SkillController.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Material.h"

#include <string>

void NewSkinChanger::awake() {
    if (isPlayer) {
        Instance = this;
        // A skill marking the player (the wrestler's outline) reaches the player's changer.
        outlineHook_ = SkillController::playerOutline.subscribe(
            [self = engine::Ref<NewSkinChanger>(this)](int stencil, float width) {
                NewSkinChanger* c = self.get();
                // A changer that is gone, or that a later player's changer has replaced as
                // Instance, ignores the event.
                if (!c || Instance.get() != c) return;
                c->ChangeStencil(stencil);
                c->ChangeWidthOut(width);
            });
        outlineHooked_ = true;
    } else if (!Preview)
        return;
    SwitchSkin(engine::Prefs::getInt("SkinId", 0));
    subscription_ = SkinEvents::OnSwitchSkin.subscribe([self = engine::Ref<NewSkinChanger>(this)](int id) {
        if (NewSkinChanger* c = self.get()) c->SwitchSkin(id);
    });
    subscribed_ = true;
}

void NewSkinChanger::onDestroy() {
    // The event outlives the scene: drop this changer's subscription with it.
    if (subscribed_) SkinEvents::OnSwitchSkin.unsubscribe(subscription_);
    subscribed_ = false;
    if (outlineHooked_) SkillController::playerOutline.unsubscribe(outlineHook_);
    outlineHooked_ = false;
    // A newer player's changer may already hold Instance, so only its own registration is cleared.
    if (Instance.get() == this) Instance.reset();
}

int NewSkinChanger::SkinCount() {
    if (NewSkinChanger* player = Instance.get()) return static_cast<int>(player->skins.size());
    SkinLibrary::ensureLoaded();
    return static_cast<int>(SkinLibrary::skins().size());
}

void NewSkinChanger::SwitchSkin(int id) {
    // The fallback to skin 0 below needs at least one skin; CurrentSkin and the stored id stay as
    // they were.
    if (skins.empty()) {
        engine::log::warning("No skins to wear: SkinId " + std::to_string(id) + " is ignored");
        return;
    }
    // With 5 skins the valid ids are 0 to 4, so -1 and 5 both become 0.
    if (id < 0 || id >= static_cast<int>(skins.size())) {
        engine::log::warning("SkinId " + std::to_string(id) + " is not one of the " +
                             std::to_string(skins.size()) + " skins; wearing skin 0");
        id = 0;
    }
    const SkinPtr& skin = skins[static_cast<std::size_t>(id)];
    CurrentSkin = skin;
    SwitchSkin(skin);
    // Stores the corrected id, so a bad one is replaced in the preferences too.
    engine::Prefs::setInt("SkinId", id);
}

void NewSkinChanger::SwitchSkin(const SkinPtr& skin) {
    if (!skin) return;
    if (SkinBodyRenderer* body = bodyRender.get()) {
        body->setMesh(skin->body);
        body->setSharedMaterials(skin->materials);
    }
    for (std::size_t i = 0; i < skin->faces.size(); ++i) {
        // With 3 faces and 2 slots, the first two are worn and i = 2 warns once and stops.
        if (i >= facesRenderers.size()) {
            engine::log::warning("Skin \"" + skin->name + "\" has more faces than the figure has face slots");
            break;
        }
        if (engine::MeshRenderer* face = facesRenderers[i].get()) face->mesh = skin->faces[i];
    }
}

void NewSkinChanger::ChangeStencil(int stencil) {
    SkinBodyRenderer* body = bodyRender.get();
    if (!body) return;
    body->material().setInt("_Stencil", stencil);
    body->refresh();
}

void NewSkinChanger::ChangeWidthOut(float width) {
    SkinBodyRenderer* body = bodyRender.get();
    if (!body) return;
    body->material().setFloat("_OutWidth", width);
    body->refresh();
}
