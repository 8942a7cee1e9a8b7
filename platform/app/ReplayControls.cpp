/*
 * Lets a person watching a replay pause it, step it, change its speed and look around the stopped
 * scene. For each display refresh framesDue applies the keys, passes the pointer to orbit and
 * answers how many recorded frames to play; it only counts them, and the caller plays them. The
 * orbit moves the game's own camera, so restoreCamera has to put back the saved pose before the
 * game relies on it again.
 */
#include "platform/app/ReplayControls.h"

#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {
namespace {

constexpr float kRadiansPerPixel = 0.008f;
constexpr float kPivotDistance = 6.f; // the orbit turns around the point this far ahead of the camera

// Cuts to tenths instead of rounding: 75.39 seconds become 753 tenths, shown as "1:15.3".
std::string clock(double seconds) {
    const long long tenths = static_cast<long long>(seconds * 10);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld.%lld", tenths / 600, (tenths / 10) % 60, tenths % 10);
    return text;
}

} // namespace

int ReplayControls::framesDue(const WindowEvents& events, float wallSeconds, const ReplaySession& session) {
    for (PlaybackKey key : events.playback) {
        switch (key) {
        case PlaybackKey::Pause:
            paused_ = !paused_;
            // Time saved up before the switch is dropped, so resuming starts from zero.
            due_ = 0;
            break;
        case PlaybackKey::Step:
            if (paused_) stepRequested_ = true;
            break;
        case PlaybackKey::Slow:
            speed_ = 0.25f;
            break;
        case PlaybackKey::Normal:
            speed_ = 1.f;
            break;
        case PlaybackKey::Fast:
            speed_ = 4.f;
            break;
        }
    }
    orbit(events);
    if (paused_) {
        // The exchange uses the request up, so several step keys in one refresh still give one
        // frame.
        if (!std::exchange(stepRequested_, false)) return 0;
        return session.hasNextFrame() ? 1 : 0;
    }
    // A long stall (a dragged window) does not make the replay race to catch up.
    due_ = std::min(due_ + double(wallSeconds) * double(speed_), 0.5 * double(std::max(1.f, speed_)));
    int n = 0;
    // Time that does not fill a frame is carried over: with 0.040 s due and frames of 0.016 s, two
    // are played and 0.008 s stays. The framesLeft bound keeps the look-ahead inside the
    // recording.
    while (n < kMaxFramesPerDisplay && static_cast<std::size_t>(n) < session.framesLeft()) {
        const float dt = session.nextDeltaTime(static_cast<std::size_t>(n));
        if (due_ < double(dt)) break;
        due_ -= double(dt);
        ++n;
    }
    return n;
}

void ReplayControls::orbit(const WindowEvents& events) {
    Camera* camera = Camera::main();
    if (!camera) return;
    Transform& t = camera->transform();
    bool moved = false;
    for (const DeviceEvent& e : events.device) {
        if (e.kind == DeviceEvent::Kind::PointerButton && e.code == 0) {
            dragging_ = e.down;
        } else if (e.kind == DeviceEvent::Kind::PointerMove) {
            const Vec2 p{e.x, e.y};
            if (dragging_ && paused_) {
                // Only the first drag saves the pose; later drags keep turning around the same
                // pivot, and the pose to restore stays the game's own.
                if (!orbiting_) {
                    orbiting_ = true;
                    savedLocalPosition_ = t.localPosition();
                    savedLocalRotation_ = t.localRotation();
                    pivot_ = t.position() + t.forward() * kPivotDistance;
                    const Vec3 offset = t.position() - pivot_;
                    distance_ = kPivotDistance;
                    yaw_ = std::atan2(offset.x, offset.z);
                    // The clamp keeps a rounding error from pushing asin out of its range.
                    pitch_ = std::asin(std::clamp(offset.y / distance_, -1.f, 1.f));
                }
                yaw_ += (p.x - lastPointer_.x) * kRadiansPerPixel;
                pitch_ = std::clamp(pitch_ - (p.y - lastPointer_.y) * kRadiansPerPixel, -1.45f, 1.45f);
                moved = true;
            }
            // Followed even when no drag is on, so a new drag starts without a jump.
            lastPointer_ = p;
        }
    }
    if (events.wheel != 0 && orbiting_ && paused_) {
        // One notch of 1 takes the distance from 6 to 5.4.
        distance_ = std::clamp(distance_ * std::pow(0.9f, events.wheel), 0.5f, 100.f);
        moved = true;
    }
    if (!moved || !orbiting_) return;
    const Vec3 offset{std::cos(pitch_) * std::sin(yaw_), std::sin(pitch_), std::cos(pitch_) * std::cos(yaw_)};
    const Vec3 position = pivot_ + offset * distance_;
    t.setPositionAndRotation(position, math::lookRotation(pivot_ - position));
}

void ReplayControls::restoreCamera() {
    dragging_ = false;
    if (!orbiting_) return;
    orbiting_ = false;
    if (Camera* camera = Camera::main()) {
        camera->transform().setLocalPosition(savedLocalPosition_);
        camera->transform().setLocalRotation(savedLocalRotation_);
    }
}

void ReplayControls::showTime(const ReplaySession& session) const {
    std::string line = "replay " + clock(session.playedSeconds()) + " / " + clock(session.totalSeconds());
    // Exact comparison works because framesDue assigns these same literals.
    line += speed_ == 0.25f ? "  0.25x" : speed_ == 4.f ? "  4x" : "  1x";
    if (paused_) line += "  paused (drag: orbit, right: step)";
    if (!session.hasNextFrame()) line += "  end";
    UiRenderer::setOverlayText(line);
}

} // namespace engine
