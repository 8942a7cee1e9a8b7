#pragma once
// Whether the platform services may reach the desktop (gamepad rumble, the browser, the
// notification service) or only log what they would do. They start in log-only mode, which is
// what tests and headless runs need; the application switches them on when it opens a window.
namespace engine::services {

void setHeadless(bool headless);
bool headless();

} // namespace engine::services
