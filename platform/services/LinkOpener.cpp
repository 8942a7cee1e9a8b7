/*
 * Checks a link, logs it and hands it to SDL. open() refuses a link before it looks at headless
 * mode, so a refused link returns false in both modes. desktopAddress() is applied at the last
 * step, so the log shows the link as it was asked for.
 */
#include "platform/services/LinkOpener.h"

#include "platform/core/Log.h"
#include "platform/services/ServiceMode.h"

#include <SDL.h>

#include <algorithm>

namespace engine {
namespace {

// A search that starts at 0 can match at index 0 only, so the rest of the string is not scanned.
bool startsWith(const std::string& s, std::string_view prefix) {
    return s.rfind(prefix, 0) == 0;
}

// Links the game opens: web pages, store pages and mail. No control characters or spaces, so
// nothing can smuggle arguments into the opener.
bool acceptable(const std::string& url) {
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would otherwise be negative
    // and count as control characters.
    if (std::any_of(url.begin(), url.end(),
                    [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; }))
        return false;
    return startsWith(url, "https://") || startsWith(url, "http://") || startsWith(url, "market://") ||
           startsWith(url, "mailto:");
}

} // namespace

std::string LinkOpener::desktopAddress(const std::string& url) {
    constexpr std::string_view kMarket = "market://details?";
    if (startsWith(url, kMarket))
        return "https://play.google.com/store/apps/details?" + url.substr(kMarket.size());
    return url;
}

bool LinkOpener::open(const std::string& url) {
    if (!acceptable(url)) {
        log::warning("Refused to open link: " + url);
        return false;
    }
    log::info("Open link: " + url);
    if (services::headless()) return true;
    if (SDL_OpenURL(desktopAddress(url).c_str()) != 0) {
        log::warning(std::string("The link could not be opened: ") + SDL_GetError());
        return false;
    }
    return true;
}

} // namespace engine
