#pragma once
// The store's in-app review. Desktop has no review sheet: the request logs
// "In-app review: opening the store page" and opens the game's store page through LinkOpener.
namespace engine {

class InAppReview {
  public:
    static constexpr const char* kStorePage = "market://details?id=tumblefist.game";
    static void requestReview();
};

} // namespace engine
