#include "game/menu/SkinCamera.h"

#include "platform/animation/Animator.h"
#include "platform/animation/RagdollBlender.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Sprite.h"

void SkinCamera::awake() {
    _camera = getComponent<engine::Camera>();
    engine::RectTransform* rect = screen.get();
    engine::Camera* cam = _camera.get();
    if (!rect || !cam) return;
    const engine::Vec2 size = rect->rectSize();
    _renderTexture =
        std::make_shared<engine::RenderTexture>(static_cast<int>(size.x), static_cast<int>(size.y));
    cam->targetTexture = _renderTexture;
    engine::Image* frame = material.get();
    if (!frame) return;
    picture_ = std::make_shared<engine::Sprite>(
        "SkinPreview", _renderTexture->width(), _renderTexture->height(),
        std::vector<std::uint8_t>(static_cast<std::size_t>(_renderTexture->width()) *
                                      static_cast<std::size_t>(_renderTexture->height()) * 4,
                                  0));
    // The picture fills the frame image from a child of its own, so that whatever the menu puts
    // on the frame (a lock, a badge) draws above it. A render texture's rows start at the
    // bottom and a sprite's at the top, so the child is flipped about its centre.
    engine::GameObject& child = engine::GameObject::create("SkinPicture", &frame->transform());
    child.transform().setAsFirstSibling();
    child.setLayer(frame->gameObject().layer());
    auto& childRect = child.addComponent<engine::RectTransform>();
    childRect.stretchToParent();
    childRect.setPivot({0.5f, 0.5f});
    child.transform().setLocalScale({1, -1, 1});
    auto& image = child.addComponent<engine::Image>();
    image.raycastTarget = false;
    image.setEnabled(false); // until there is a picture to show
    pictureImage_ = &image;
}

void SkinCamera::update() {
    engine::Camera* cam = _camera.get();
    engine::RectTransform* rect = screen.get();
    if (!cam || !rect) return;
    const bool shown = rect->gameObject().activeInHierarchy();
    cam->setEnabled(shown);
    if (shown != figureAwake_) setFigureAwake(shown);
    bindPicture();
}

void SkinCamera::setFigureAwake(bool awake) {
    engine::GameObject* f = figure.get();
    if (!f) return;
    figureAwake_ = awake;
    for (engine::Animator* a : f->getComponentsInChildren<engine::Animator>(true))
        a->setEnabled(awake);
    for (engine::RagdollBlender* r : f->getComponentsInChildren<engine::RagdollBlender>(true))
        r->setEnabled(awake);
    // Bodies keep their place in the world (the rest of the simulation runs exactly as before);
    // asleep, Bullet neither moves nor solves them.
    for (engine::Rigidbody* rb : f->getComponentsInChildren<engine::Rigidbody>(true)) {
        if (awake)
            rb->wakeUp();
        else
            rb->sleep();
    }
}

// The GPU texture exists once the renderer has drawn into it; from then on the image shows it
// (before, the sprite would upload a blank texture of its own).
void SkinCamera::bindPicture() {
    if (!picture_ || !_renderTexture) return;
    std::uintptr_t native = engine::Renderer::nativeTexture(*_renderTexture);
    if (!native || picture_->texture() == native) return;
    picture_->setTexture(native);
    if (engine::Image* image = pictureImage_.get()) {
        image->sprite = picture_;
        image->setEnabled(true);
    }
}

void SkinCamera::onDestroy() {
    // The texture belongs to the render texture: the sprite must not free it.
    if (picture_) picture_->setTexture(0);
}
