#include "game/menu/SkinChanger.h"

#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

#include <string>

namespace Scripts::other {

void SkinChanger::awake() {
    if (!isPlayer) return;
    Main = this;
    SwitchSkin(engine::Prefs::getInt("SkinId", 0));
}

void SkinChanger::onDestroy() {
    if (Main.get() == this) Main.reset();
}

void SkinChanger::SwitchSkin(int id) {
    if (bodies.empty()) return;
    if (id < 0 || id >= static_cast<int>(bodies.size())) {
        engine::log::warning("SkinId " + std::to_string(id) + " is not one of the " +
                             std::to_string(bodies.size()) + " skins; wearing skin 0");
        id = 0;
    }
    const auto index = static_cast<std::size_t>(id);
    if (SkinBodyRenderer* body = bodyRender.get()) body->setMesh(bodies[index]);
    if (index < faces.size())
        for (std::size_t i = 0; i < faces[index].faces.size() && i < facesRenderers.size(); ++i)
            if (engine::MeshRenderer* face = facesRenderers[i].get()) face->mesh = faces[index].faces[i];
    // Only the player's look is the player's choice: a figure dressing itself at random must
    // not overwrite the skin the player wears.
    if (isPlayer) engine::Prefs::setInt("SkinId", id);
}

} // namespace Scripts::other
