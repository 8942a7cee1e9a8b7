/*
 * Looks up shader values by name in separate maps for ints, floats, colours and textures, where an
 * unset name reads as a default.
 */
#include "platform/render/Material.h"

namespace engine {

std::shared_ptr<Material> Material::toon(Color color, float outWidth, int stencil) {
    auto m = create(ShaderKind::Toon);
    m->setColor("_Color", color);
    m->setFloat("_OutWidth", outWidth);
    m->setInt("_Stencil", stencil);
    m->setColor("_OutlineColor", Color{0.05f, 0.05f, 0.08f, 1});
    return m;
}

int Material::getInt(const std::string& name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}

float Material::getFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.f : it->second;
}

// A caller that needs a different fallback must ask hasProperty first, as DrawList::addMesh does
// for its black outline.
Color Material::getColor(const std::string& name) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? Color{} : it->second;
}

std::shared_ptr<Texture> Material::getTexture(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

// Does not tell which type was found: a name held only in ints_ gives true, yet getFloat returns 0
// for it.
bool Material::hasProperty(const std::string& name) const {
    return ints_.count(name) || floats_.count(name) || colors_.count(name) || textures_.count(name);
}

} // namespace engine
