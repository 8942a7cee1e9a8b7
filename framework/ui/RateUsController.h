#pragma once
// Decides when to ask the player to rate the game, shows the rate-us dialog, remembers the
// answer in an encrypted record ("RateUsResult": 0 never answered, 1 agreed, -1 declined) and on
// a yes starts the store's in-app review. A no (or a close) asks again after RateUsDelaySec.
#include "framework/ui/UIAddressables.h"
#include "platform/scene/Component.h"
#include "platform/scene/Coroutine.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Vornkit {

class Panel;
class UIRateUs;

// The store's in-app review: request a review flow, then launch it. Each finishes on a later
// frame with an error code (0 = success).
class IReviewService {
  public:
    virtual ~IReviewService() = default;
    struct ReviewInfo {
        int token = 0;
    };
    virtual void RequestReviewFlow(std::function<void(std::optional<ReviewInfo>, int errorCode)> done) = 0;
    virtual void LaunchReviewFlow(const ReviewInfo& info, std::function<void(int errorCode)> done) = 0;
};

class RateUsController : public engine::Component {
  public:
    static inline const std::string RateUsResultSaveKey = "RateUsResult";
    static inline const std::string RateUsLastShow = "RateUsLastShow";
    // The review service in use (the engine's store review unless replaced).
    static std::shared_ptr<IReviewService>& ReviewService();

    float RateUsDelaySec = 259200.f;
    engine::Ref<engine::Transform> RateUsPanelParent;
    AssetReference UIInfoPanelRef{"UIRateUs"};
    engine::Ref<UIRateUs> UIRateUsInstance;

    // The entry point; the three values only reach ShowRateUsCondition.
    void ShowRateUs(int IntParam = 0, bool BoolParam = false, float FloatParam = 0.f);
    // Shows the dialog once the delay after a decline has passed, whatever the answer was.
    void ReRateUsRoutine();
    void PlatformNativeRateUs();
    static int GetRateUsResult();
    bool IsRateUsDelayElapsed() const;
    void Spawn(const AssetReference& Ref, std::function<void(Panel*)> Callback);

    virtual void OnYesClick();
    virtual void OnNoClick();
    virtual void OnCloseClick();
    virtual bool ShowRateUsCondition(int IntParam, bool BoolParam, float FloatParam) { return true; }
    virtual void ShowRateUsPanel();

  private:
    void Decline();
    void CloseDialog();
    engine::Task<> InAppReviewRoutine();
};

} // namespace Vornkit
