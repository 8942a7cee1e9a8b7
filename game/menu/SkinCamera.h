#pragma once
// The camera of the menu's skin preview: it draws the preview figure into a render texture the
// size of the UI rectangle that shows it, and draws (and keeps the figure simulated) only while that
// rectangle is on screen.
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <memory>

class SkinCamera : public engine::Component {
  public:
    engine::Ref<engine::RectTransform> screen; // the UI rectangle that shows the picture
    engine::Ref<engine::Image> material;       // the UI image (frame) the preview picture fills
    // The preview figure: while the picture is hidden (a fight is running) its animation and
    // ragdoll drive stop and its bodies sleep, so the physics world spends nothing on it; all of
    // it wakes when the menu shows again.
    engine::Ref<engine::GameObject> figure;

    engine::Ref<engine::Camera> _camera;                   // the camera on this object
    std::shared_ptr<engine::RenderTexture> _renderTexture; // what the camera draws into

    // The image that shows the picture: a child of `material`, flipped, filling it.
    engine::Image* pictureImage() const { return pictureImage_.get(); }

    void awake() override;
    void update() override;
    void onDestroy() override;

  private:
    void bindPicture();
    void setFigureAwake(bool awake);
    bool figureAwake_ = true;
    std::shared_ptr<engine::Sprite> picture_; // shows the render texture
    engine::Ref<engine::Image> pictureImage_; // the child of `material` that draws picture_
};
