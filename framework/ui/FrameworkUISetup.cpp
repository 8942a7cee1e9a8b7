/*
 * Assembles the interface services in dependency order and returns plain pointers to them. Assets
 * are registered first, then the services object gets its string table and reminders, and last the
 * canvas gets its two popup objects. The reminders wait for the callback from Locale, so they are
 * not yet initialised when the function returns.
 */
#include "framework/ui/FrameworkUISetup.h"

#include "framework/ui/GameNotificationsManager.h"
#include "framework/ui/Locale.h"
#include "framework/ui/RateUsController.h"
#include "framework/ui/UIAssets.h"
#include "framework/ui/UIPopUps.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace Vornkit {

FrameworkUI buildFrameworkUI(const std::string& reminderChannel) {
    registerUIAssets();
    FrameworkUI ui;
    engine::GameObject& services = engine::GameObject::create("VornkitServices");
    ui.locale = &services.addComponent<Locale>();
    ui.notifications = &services.addComponent<GameNotificationsManager>();
    ui.notifications->GameChannelString = reminderChannel;
    engine::Ref<GameNotificationsManager> reminders = ui.notifications;
    // The reminder texts are localised, so the reminders start once the table is loaded.
    ui.locale->OnInitDone = [reminders](bool) {
        // Runs whether or not a table loaded; without one the reminder texts are the bare ids. The
        // Initialized() test matters because a second Initialize throws.
        if (reminders && !reminders->Initialized()) reminders->Initialize(reminders->GameChannelString);
    };
    // Must follow the assignment of OnInitDone, which the load calls when it ends.
    ui.locale->Init();

    ui.canvas = &createMainCanvas();
    engine::Transform* layer = ui.canvas->transform().find("PopupsContainer");
    // Dialogs first, messages after them: a message shows above an open dialog.
    engine::GameObject& rate = engine::GameObject::create("RateUs", layer);
    rate.addComponent<engine::RectTransform>().stretchToParent();
    ui.rateUs = &rate.addComponent<RateUsController>();
    ui.rateUs->RateUsPanelParent = &rate.transform();
    engine::GameObject& popups = engine::GameObject::create("Popups", layer);
    popups.addComponent<engine::RectTransform>().stretchToParent();
    ui.popups = &popups.addComponent<UIPopUps>();
    return ui;
}

} // namespace Vornkit
