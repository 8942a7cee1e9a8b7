// The social SDK start of the game scene: initialised once with its callbacks, app activation
// reported on every start, and play frozen while the SDK hides the game.
#include "MenuFixture.h"

#include "game/menu/FBInitialize.h"
#include "platform/scene/Time.h"
#include "platform/services/SocialSdk.h"

using menutest::MenuFixture;

namespace {
class SocialStart : public MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        engine::SocialSdk::reset();
    }
    void TearDown() override {
        engine::SocialSdk::reset();
        MenuFixture::TearDown();
    }
    void startScene() { engine::GameObject::create("FB").addComponent<FBInitialize>(); }
};
} // namespace

TEST_F(SocialStart, FirstStartInitialisesAndActivatesLaterStartsOnlyActivate) {
    startScene();
    EXPECT_TRUE(engine::SocialSdk::isInitialized());
    EXPECT_EQ(log.count("Social SDK: initialised"), 1);
    EXPECT_EQ(log.count("Social SDK: app activated"), 1); // from the completion callback
    startScene();                                         // the scene reloads
    EXPECT_EQ(log.count("Social SDK: initialised"), 1);
    EXPECT_EQ(log.count("Social SDK: app activated"), 2);
    EXPECT_EQ(log.count("Social SDK: app activation reported before initialisation"), 0);
}

TEST_F(SocialStart, HidingTheGameFreezesTimeAndShowingItResumes) {
    startScene();
    engine::SocialSdk::notifyGameShown(false);
    EXPECT_TRUE(engine::Time::paused());
    engine::SocialSdk::notifyGameShown(true);
    EXPECT_FALSE(engine::Time::paused());
}
