#pragma once
// A material: which shader draws a surface and the shader's properties by name. Renderers share
// a material unless one asks for its own copy (MeshRenderer::material()). Properties the toon
// shader reads:
//   "_Color" (colour)          surface colour; alpha below 1 draws the surface see-through
//   "_MainTex" (texture)       multiplied with the colour
//   "_OutlineColor" (colour)   colour of the outline
//   "_OutWidth" (float)        outline width in hundredths of a world unit (3 is the usual outline)
//   "_Stencil" (int)           stencil reference: surfaces with the same reference do not draw
//                              their outlines over each other (one figure, one outline)
#include "platform/core/Math.h"
#include "platform/render/Texture.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

enum class ShaderKind {
    Toon,  // lit in bands with an outline pass
    Unlit, // flat colour, no outline
};

class Material {
  public:
    explicit Material(ShaderKind shader = ShaderKind::Toon) : shader_(shader) {}
    static std::shared_ptr<Material> create(ShaderKind shader = ShaderKind::Toon) {
        return std::make_shared<Material>(shader);
    }
    static std::shared_ptr<Material> toon(Color color, float outWidth = 3.f, int stencil = 0);

    ShaderKind shader() const { return shader_; }
    void setShader(ShaderKind shader) { shader_ = shader; }

    void setInt(const std::string& name, int value) { ints_[name] = value; }
    void setFloat(const std::string& name, float value) { floats_[name] = value; }
    void setColor(const std::string& name, Color value) { colors_[name] = value; }
    void setTexture(const std::string& name, std::shared_ptr<Texture> value) {
        textures_[name] = std::move(value);
    }
    // Unset properties read as 0, 0, white and none.
    int getInt(const std::string& name) const;
    float getFloat(const std::string& name) const;
    Color getColor(const std::string& name) const;
    std::shared_ptr<Texture> getTexture(const std::string& name) const;
    bool hasProperty(const std::string& name) const;

    // "_Color" shortcuts.
    Color color() const { return getColor("_Color"); }
    void setColor(Color c) { setColor("_Color", c); }
    bool isTransparent() const { return color().a < 0.999f; }

  private:
    ShaderKind shader_;
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
};

} // namespace engine
