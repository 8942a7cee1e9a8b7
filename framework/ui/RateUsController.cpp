/*
 * Asks the player for a store rating and remembers the answer: 0 for none yet, 1 for yes, -1 for
 * declined. ShowRateUs decides from that answer and the time of the last refusal; the panel is
 * then spawned asynchronously and its buttons lead to OnYesClick or Decline. Yes also starts
 * InAppReviewRoutine, which requests and then launches the review, polling each frame for the
 * result that a callback fills in.
 */
#include "framework/ui/RateUsController.h"

#include "framework/core/DateTime.h"
#include "framework/core/Persistence.h"
#include "framework/ui/UIRateUs.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/services/InAppReview.h"

#include <nlohmann/json.hpp>

namespace Vornkit {
namespace {

// The engine's store review: the request always yields a flow; launching it opens the review.
class StoreReviewService : public IReviewService {
  public:
    // Both methods call `done` before returning, so InAppReviewRoutine waits no frame for this
    // service.
    void RequestReviewFlow(std::function<void(std::optional<ReviewInfo>, int)> done) override {
        if (done) done(ReviewInfo{1}, 0);
    }
    void LaunchReviewFlow(const ReviewInfo&, std::function<void(int)> done) override {
        engine::InAppReview::requestReview();
        if (done) done(0);
    }
};

std::optional<std::string> readTextRecord(const std::string& key) {
    auto json = Persistence::ReadRecordText(key);
    if (!json) return std::nullopt;
    // With exceptions off, broken text parses to a discarded value, so a damaged record reads as
    // none.
    nlohmann::json j = nlohmann::json::parse(*json, nullptr, false);
    if (j.is_discarded() || !j.is_string()) return std::nullopt;
    return j.get<std::string>();
}

} // namespace

namespace {
struct ReviewSlot {
    std::shared_ptr<IReviewService> service = std::make_shared<StoreReviewService>();
};
} // namespace

// Returned by reference, so assigning to it replaces the current engine's service; a null one
// makes InAppReviewRoutine end at once.
std::shared_ptr<IReviewService>& RateUsController::ReviewService() {
    return engine::Engine::current().get<ReviewSlot>().service;
}

int RateUsController::GetRateUsResult() {
    return Persistence::GetEncrypted<int>(RateUsResultSaveKey, 0);
}

// A missing, empty or unreadable time counts as elapsed, so a damaged record cannot silence the
// prompt for good.
bool RateUsController::IsRateUsDelayElapsed() const {
    std::optional<std::string> text = readTextRecord(RateUsLastShow);
    if (!text || text->empty()) return true;
    std::optional<DateTime> last = DateTime::ParseExact(*text, true);
    if (!last) return true;
    return DateTime::UtcNow().SecondsSince(*last) >= double(RateUsDelaySec);
}

void RateUsController::ShowRateUs(int IntParam, bool BoolParam, float FloatParam) {
    if (!ShowRateUsCondition(IntParam, BoolParam, FloatParam)) return;
    const int r = GetRateUsResult();
    // A saved 1 matches neither case, so a player who said yes is not asked again from here.
    if (r == 0 || (r == -1 && IsRateUsDelayElapsed())) ShowRateUsPanel();
}

void RateUsController::ReRateUsRoutine() {
    if (IsRateUsDelayElapsed()) ShowRateUsPanel();
}

void RateUsController::Spawn(const AssetReference& Ref, std::function<void(Panel*)> Callback) {
    // The controller may be destroyed while the panel loads; the Ref lets the callback notice that
    // instead of using a dead `this`.
    engine::Ref<RateUsController> self = this;
    UIAddressables::InstantiateAsync(Ref.Address, RateUsPanelParent.get(),
                                     [self, Callback = std::move(Callback)](engine::GameObject* made) {
                                         if (!made || !self) return;
                                         self->UIRateUsInstance = made->getComponent<UIRateUs>();
                                         if (Callback) Callback(made->getComponent<Panel>());
                                     });
}

void RateUsController::ShowRateUsPanel() {
    engine::Ref<RateUsController> self = this;
    Spawn(UIInfoPanelRef, [self](Panel* panel) {
        auto* dialog = dynamic_cast<UIRateUs*>(panel);
        if (!dialog || !self) return;
        dialog->ToggleListeners(
            true,
            [self] {
                if (self) self->OnYesClick();
            },
            [self] {
                if (self) self->OnNoClick();
            },
            [self] {
                if (self) self->OnCloseClick();
            });
        dialog->Show();
    });
}

void RateUsController::CloseDialog() {
    if (UIRateUs* dialog = UIRateUsInstance.get()) {
        // Listeners are switched off first, so a click while the panel closes does not record a
        // second answer.
        dialog->ToggleListeners(false, nullptr, nullptr, nullptr);
        dialog->Close();
    }
}

void RateUsController::OnYesClick() {
    // Saved before the review starts, so a failing review does not bring the question back.
    Persistence::SaveEncrypted<int>(RateUsResultSaveKey, 1);
    PlatformNativeRateUs();
    CloseDialog();
}

void RateUsController::Decline() {
    Persistence::SaveEncrypted<int>(RateUsResultSaveKey, -1);
    // The JSON string and Format(true) must stay in step with readTextRecord and ParseExact(...,
    // true), which read this time back for the delay.
    Persistence::SaveRecordText(RateUsLastShow, nlohmann::json(DateTime::UtcNow().Format(true)).dump());
    CloseDialog();
}

void RateUsController::OnNoClick() {
    Decline();
}
void RateUsController::OnCloseClick() {
    Decline();
}

void RateUsController::PlatformNativeRateUs() {
    engine::startFree(InAppReviewRoutine());
}

engine::Task<> RateUsController::InAppReviewRoutine() {
    // The local share keeps the service alive across the waits, even if the slot is reassigned
    // meanwhile.
    std::shared_ptr<IReviewService> service = ReviewService();
    if (!service) co_return;
    struct Request {
        bool done = false;
        std::optional<IReviewService::ReviewInfo> info;
        int error = 0;
    };
    // Shared with the callback, so a late answer still has a valid place to write if this
    // coroutine is gone.
    auto request = std::make_shared<Request>();
    service->RequestReviewFlow([request](std::optional<IReviewService::ReviewInfo> info, int error) {
        request->info = info;
        request->error = error;
        request->done = true;
    });
    // Polled by frames: GCC 12 destroys a lambda temporary inside a co_await expression twice.
    while (!request->done)
        co_await engine::nextFrame();
    if (request->error != 0 || !request->info) {
        engine::log::error("In-app review request failed with error " + std::to_string(request->error));
        co_return;
    }
    // An empty optional means no answer yet, which a plain int could not tell from error 0.
    auto launch = std::make_shared<std::optional<int>>();
    service->LaunchReviewFlow(*request->info, [launch](int error) { *launch = error; });
    while (!launch->has_value())
        co_await engine::nextFrame();
    if (**launch != 0)
        engine::log::error("In-app review launch failed with error " + std::to_string(**launch));
}

} // namespace Vornkit
