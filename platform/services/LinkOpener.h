#pragma once
// Opens web pages and store pages in the system's browser (SDL's URL opener). Every request is
// logged as "Open link: " + url; in headless runs that is all that happens. Store links
// ("market://details?id=...") open as the store's web page on desktop. Only http, https,
// market and mailto links are opened; anything else is refused with a warning.
#include <string>

namespace engine {

class LinkOpener {
  public:
    // True when the link was handed on (or, headless, logged).
    static bool open(const std::string& url);
    // The address a link opens on desktop: store links become the store's web page.
    static std::string desktopAddress(const std::string& url);
};

} // namespace engine
