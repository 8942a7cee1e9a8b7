#include "game/menu/SkinCamera.h"

#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Sprite.h"

void SkinCamera::awake() {
    _camera = getComponent<engine::Camera>();
    engine::RectTransform* rect = screen.get();
    engine::Camera* cam = _camera.get();
    if (!rect || !cam) return;
    const engine::Vec2 size = rect->rectSize();
    _renderTexture = std::make_shared<engine::RenderTexture>(static_cast<int>(size.x), static_cast<int>(size.y));
    cam->targetTexture = _renderTexture;
    if (engine::Image* image = material.get()) {
        picture_ = std::make_shared<engine::Sprite>(
            "SkinPreview", _renderTexture->width(), _renderTexture->height(),
            std::vector<std::uint8_t>(static_cast<std::size_t>(_renderTexture->width()) *
                                          static_cast<std::size_t>(_renderTexture->height()) * 4,
                                      0));
        // A render texture's rows start at the bottom, a sprite's at the top: show it flipped.
        engine::Vec3 s = image->transform().localScale();
        image->transform().setLocalScale({s.x, -std::abs(s.y), s.z});
    }
}

void SkinCamera::update() {
    engine::Camera* cam = _camera.get();
    engine::RectTransform* rect = screen.get();
    if (!cam || !rect) return;
    cam->setEnabled(rect->gameObject().activeInHierarchy());
    bindPicture();
}

// The GPU texture exists once the renderer has drawn into it; from then on the image shows it
// (before, the sprite would upload a blank texture of its own).
void SkinCamera::bindPicture() {
    if (!picture_ || !_renderTexture) return;
    std::uintptr_t native = engine::Renderer::nativeTexture(*_renderTexture);
    if (!native || picture_->texture() == native) return;
    picture_->setTexture(native);
    if (engine::Image* image = material.get()) image->sprite = picture_;
}

void SkinCamera::onDestroy() {
    // The texture belongs to the render texture: the sprite must not free it.
    if (picture_) picture_->setTexture(0);
}
