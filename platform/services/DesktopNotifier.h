#pragma once
// Inside the services folder only: the desktop's notification service over D-Bus
// (org.freedesktop.Notifications on the session bus); in the browser, the page's Notification
// API once the player has allowed it.
#include <cstdint>
#include <optional>
#include <string>

namespace engine::desktop {

// Shows a notification; the service's id for it, or none when no service answered.
std::optional<std::uint32_t> notify(const std::string& title, const std::string& body, bool urgent);
// Takes a shown notification off the screen.
void close(std::uint32_t serviceId);
// Asks the player whether notifications may be shown, where the service wants that (the browser:
// at the next tap); the desktop's service needs no permission.
void askPermission();

} // namespace engine::desktop
