#pragma once
// The process-wide game manager of the boot scene: waits for the loading screen, then loads
// the game scene. It survives every scene load.
#include "framework/core/AManager.h"
#include "platform/core/Engine.h"

class LoadingGameMode;

class GameInstance : public Vornkit::AManager<GameInstance> {
  public:
    void start() override;

    // The name of the game scene loaded after boot.
    static constexpr const char* kGameScene = "SampleScene";
    // The scene the boot opens once loading is done (versus, when the command line starts a match).
    static inline engine::PerEngine<const char*> nextScene{kGameScene};

  protected:
    bool DontDOnLoad() const override { return true; }

  private:
    void onLoadComplete();
    engine::Ref<LoadingGameMode> loading_;
    engine::EventHandle loadHandle_ = 0;
};
