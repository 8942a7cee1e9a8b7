#pragma once
// The words of a versus round on screen: the rounds each seat has won along the top, and in the
// middle "ROUND n" while the fighters get ready, who won the round while the score shows, and
// who won the match at the end; "REPLAY: ROUND n" and how to skip it while the last round plays
// again.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <string>

namespace engine {
class Text;
}

class VersusHud : public engine::Component {
  public:
    // --- set by the scene builder ---
    engine::Ref<engine::Text> score, banner;
    engine::Ref<engine::GameObject> resultButtons; // REMATCH and LOBBY, shown once the match is won
    engine::Ref<engine::GameObject> replayButton;  // REPLAY, on the score and the result
    engine::Ref<engine::GameObject> skipHint;      // how to skip, while the replay plays

    // The lines shown now (also for tests).
    static std::string scoreText();
    static std::string bannerText();

    void update() override;
};
