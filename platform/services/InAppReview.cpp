/*
 * Passes the store address to LinkOpener and drops the result, so callers are not told whether a
 * page opened.
 */
#include "platform/services/InAppReview.h"

#include "platform/core/Log.h"
#include "platform/services/LinkOpener.h"

namespace engine {

void InAppReview::requestReview() {
    log::info("In-app review: opening the store page");
    LinkOpener::open(kStorePage);
}

} // namespace engine
