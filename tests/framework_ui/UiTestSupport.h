#pragma once
// Shared helpers for the UI framework tests: their fixture, string tables served from memory and a
// plain text label the localisation layer can read and write.
#include "framework/ui/GameNotificationsManager.h"
#include "framework/ui/UIHost.h"
#include "platform/assets/Addressables.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/tween/Tween.h"
#include "tests/support/EngineTest.h"

#include <map>
#include <string>

namespace uitest {

// A case on the UI framework: no assets loaded before or after it, no tween left running and the
// time at its normal speed afterwards.
class UiFixture : public tftest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Addressables::reset();
    }
    void TearDown() override {
        engine::Time::setTimeScale(1.f);
        engine::tween::killAll();
        engine::Addressables::reset();
        EngineTest::TearDown();
    }
};

struct FakeLabel : engine::Component {
    std::string text;
};

// Serves "Locale_<lang>" from the map and finds FakeLabel components as text labels.
inline void serveTables(std::map<std::string, std::string> tables) {
    Vornkit::uiHost().loadTextResource =
        [tables = std::move(tables)](const std::string& name) -> std::optional<std::string> {
        auto it = tables.find(name);
        if (it == tables.end()) return std::nullopt;
        return it->second;
    };
    Vornkit::uiHost().findTextLabel = [](engine::GameObject& go) {
        Vornkit::TextLabelAccess access;
        if (auto* label = go.getComponent<FakeLabel>()) {
            engine::Ref<FakeLabel> ref = label;
            access.get = [ref] { return ref ? ref->text : std::string(); };
            access.set = [ref](const std::string& t) {
                if (ref) ref->text = t;
            };
        }
        return access;
    };
}

// A notification adapter that keeps the schedule in memory.
class InMemoryNotificationsPlatform : public Vornkit::IGameNotificationsPlatform {
  public:
    std::vector<Vornkit::GameNotificationChannel> Channels;
    std::vector<Vornkit::GameNotification> Scheduled;
    std::vector<std::int32_t> CancelledIds;

    void RegisterChannel(const Vornkit::GameNotificationChannel& channel) override;
    void ScheduleNotification(const Vornkit::GameNotification& notification) override;
    void CancelNotification(std::int32_t notificationId) override;
    void DismissNotification(std::int32_t) override {}
    void CancelAllScheduledNotifications() override { Scheduled.clear(); }
    void DismissAllDisplayedNotifications() override {}
    const Vornkit::GameNotification* find(std::int32_t id) const;
};

inline void InMemoryNotificationsPlatform::RegisterChannel(const Vornkit::GameNotificationChannel& channel) {
    Channels.push_back(channel);
}

inline void
InMemoryNotificationsPlatform::ScheduleNotification(const Vornkit::GameNotification& notification) {
    Vornkit::GameNotification n = notification;
    if (n.Channel.empty()) n.Channel = DefaultChannelId;
    if (n.Id) std::erase_if(Scheduled, [&](const Vornkit::GameNotification& s) { return s.Id == n.Id; });
    Scheduled.push_back(std::move(n));
}

inline void InMemoryNotificationsPlatform::CancelNotification(std::int32_t notificationId) {
    CancelledIds.push_back(notificationId);
    std::erase_if(Scheduled, [&](const Vornkit::GameNotification& s) { return s.Id == notificationId; });
}

inline const Vornkit::GameNotification* InMemoryNotificationsPlatform::find(std::int32_t id) const {
    for (const auto& n : Scheduled)
        if (n.Id == id) return &n;
    return nullptr;
}

} // namespace uitest
