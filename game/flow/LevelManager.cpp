/*
 * Carries one attempt at a level from the stored index to a win or a loss. CreateLevel shows the
 * platform and activates the level, and update watches the player for a fall. A fall goes through
 * KillPlayer to a timed revive offer, or straight to RestartLevel once a revive was used. A win
 * goes through FinishLevel to winSequence, which advances and stores the index. Both paths share
 * _blockState, so a win that arrives during the offer waits in wasCompleted until the player is
 * revived.
 */
#include "game/flow/LevelManager.h"
#include "game/state/FightReport.h"
#include "game/state/StoredNumbers.h"

#include "adapters/AdsManager.h"
#include "adapters/AnalyticsManager.h"
#include "game/combat/FighterController.h"
#include "game/combat/Redirector.h"
#include "game/flow/ClaimUI.h"
#include "game/flow/Level.h"
#include "game/flow/RateUsClock.h"
#include "game/state/GameSound.h"
#include "platform/core/Log.h"
#include "platform/core/StateHash.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "platform/services/LocalNotifications.h"
#include "platform/ui/Image.h"

#include <algorithm>

namespace {
void setShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* g = go.get()) g->setActive(shown);
}
// A missing object counts as hidden, which update and winSequence rely on when a window is absent.
bool isShown(const engine::Ref<engine::GameObject>& go) {
    engine::GameObject* g = go.get();
    return g && g->activeSelf();
}
} // namespace

void LevelManager::onAdded() {
    Main = this;
    becomeCurrent(this, this);
}

void LevelManager::awake() {
    FighterController::force = 0;
    // Every attempt starts with no enemy on the player yet (a lost attempt leaves the flag set).
    FighterController::haveTarget = false;
    engine::Time::setTargetFrameRate(60);
    if (powerUpRestart) {
        gameState = GameState::Game;
    } else {
        // Set after the branch above was taken, so this attempt still opens in the menu.
        if (stored::kPunchCount.readInt() >= 1) powerUpRestart = true;
        setShown(selector, selectorEnabled);
        if (selectorEnabled) setShown(startUI, false);
        gameState = GameState::Menu;
    }
    lvlCounter = stored::kLevelId.readInt();
    // With 10 levels the valid indices are 0 to 9, so a stored 10 becomes 0. An empty list also
    // gives 0, without the warning.
    if (lvlCounter < 0 || lvlCounter >= static_cast<int>(levels.size())) {
        // A stored index from a longer level list (or a damaged value) starts over.
        if (!levels.empty())
            engine::log::warning("LevelId " + std::to_string(lvlCounter) +
                                 " is out of range; playing level 1");
        lvlCounter = 0;
    }
    playedLevel = lvlCounter;
}

void LevelManager::start() {
    // The index is zero-based, so the banner starts at the fourth level.
    if (lvlCounter > 2) AdsManager::ShowBanner();
}

void LevelManager::onDestroy() {
    // Main is cleared only while it still points here, so another manager that has registered
    // since keeps its place.
    if (Main.get() == this) Main.reset();
    resign(this);
}

LevelType LevelManager::CurrentLevelType() const {
    Level* level = CurrentLevel();
    return level ? level->type : LevelType::Simple;
}

std::int32_t LevelManager::PlayerCommandId() const {
    Level* level = CurrentLevel();
    return level ? level->playerCommandId : 0;
}

void LevelManager::KillEnemy(Redirector* red) {
    if (Level* level = CurrentLevel()) level->KillEnemy(red);
}

Redirector* LevelManager::GetTarget(Redirector* red) {
    Level* level = CurrentLevel();
    return level ? level->GetTarget(red) : nullptr;
}

void LevelManager::InitEnemies() {
    if (Level* level = CurrentLevel()) level->InitEnemies();
}

Level* LevelManager::CurrentLevel() const {
    if (lvlCounter < 0 || lvlCounter >= static_cast<int>(levels.size())) return nullptr;
    return levels[static_cast<std::size_t>(lvlCounter)].get();
}

void LevelManager::StartButton() {
    setShown(startUI, false);
    CreateLevel();
}

void LevelManager::CreateLevel() {
    Level* level = CurrentLevel();
    if (!level) return;
    playedLevel = lvlCounter;
    Analytics_LevelStart();
    if (level->isCustomCollision)
        DisablePlatform();
    else
        SwitchPlatform(level->isLarge);
    // The characters and props are built before activation, so the level does not become active
    // empty.
    level->ensurePopulated();
    level->gameObject().setActive(true);
}

void LevelManager::CreateLevel(int id) {
    if (id < 0 || id >= static_cast<int>(levels.size())) {
        engine::log::warning("CreateLevel: no level " + std::to_string(id));
        return;
    }
    lvlCounter = id;
    playedLevel = id;
    Analytics_LevelStart();
    Level* level = CurrentLevel();
    SwitchPlatform(level->isLarge);
    level->ensurePopulated();
    level->gameObject().setActive(true);
}

// Only records the choice; the level itself is built when StartButton calls CreateLevel.
void LevelManager::SelectLevel(int level) {
    if (level < 0 || level >= static_cast<int>(levels.size())) return;
    lvlCounter = level;
    playedLevel = level;
    setShown(selector, false);
    setShown(startUI, true);
    levelSelected.invoke();
}

void LevelManager::update() {
    FighterController* player = FighterController::Main.get();
    if (!isLost && player) {
        engine::Transform* hip = player->redirector ? player->redirector->hip() : nullptr;
        // A NaN height compares false against kFallHeight, so a broken body would never count as
        // fallen; it is tested separately and ends the attempt like a fall.
        bool broken = player->redirector && player->redirector->hasNonFiniteState();
        if (broken) player->redirector->reportNonFinite();
        if ((hip && hip->position().y < kFallHeight) || broken) KillPlayer();
    }
    if (isLost) {
        if (timer > 0) {
            timer -= engine::Time::deltaTime();
            // Half the time left gives a fill of 0.5; the clamp covers the frame in which the
            // timer drops below zero.
            setReviveFill(std::clamp(timer / kReviveSeconds, 0.f, 1.f));
        } else if (isShown(receiveWindow)) {
            // The open window is also the guard: once hidden, here or by RestartWithPowerUp, the
            // expired timer cannot trigger another restart.
            setShown(receiveWindow, false);
            RestartLevel();
        }
    }
}

void LevelManager::setReviveFill(float fill) {
    if (engine::Image* img = fillReceive.get()) img->setFillAmount(fill);
}

void LevelManager::KillPlayer() {
    // Once the level is won, a fall during the win's wait changes nothing: one result per attempt.
    if (winning) return;
    // Stays set after a revive, so a later win still reports that the player fell.
    fellThisLevel_ = true;
    if (isRestarted)
        RestartLevel();
    else
        TakeReviveChance();
    // Stops update from calling KillPlayer again on each frame the body stays below the limit.
    isLost = true;
}

void LevelManager::TakeReviveChance() {
    if (_blockState) return;
    _blockState = true;
    skillButtonSwitch.invoke(false);
    setShown(receiveWindow, true);
    timer = kReviveSeconds;
    setReviveFill(1.f);
}

void LevelManager::RestartWithPowerUp() {
    skillButtonSwitch.invoke(true);
    isRestarted = true;
    powerUpRestart = true;
    if (FighterController* player = FighterController::Main.get()) player->Revive(true);
    setShown(receiveWindow, false);
    // Must be cleared before FinishLevel, which would otherwise only set wasCompleted again and
    // return.
    _blockState = false;
    if (wasCompleted) FinishLevel();
}

// Unlike a win, a loss leaves lvlCounter and the stored LevelId as they are; the money placed so
// far still goes to ClaimUI.
void LevelManager::RestartLevel() {
    skillButtonSwitch.invoke(false);
    PunchCalc();
    Analytics_LevelEnd("lose", lvlCounter);
    engine::Prefs::checkpoint();
    engine::StateHash::levelEnded(lvlCounter + 1);
    FightReport::levelEnded.invoke(false, true);
    Level* level = CurrentLevel();
    if (level) level->gameObject().setActive(false);
    if (ClaimUI* claim = ClaimUI::Instance.get()) claim->Init(false, level ? level->moneyPlaced : 0);
}

void LevelManager::FinishLevel() {
    // Holds back a win while the revive offer is open, and keeps a second call from starting
    // another winSequence.
    if (_blockState) {
        wasCompleted = true;
        return;
    }
    gameState = GameState::Menu;
    _blockState = true;
    winning = true;
    if (engine::ParticleSystem* fireworks = salut.get()) fireworks->play();
    GameSound::play(7, 1.f);
    startCoroutine(winSequence());
}

engine::Task<> LevelManager::winSequence() {
    co_await engine::waitSeconds(1.0); // stops with this component
    skillButtonSwitch.invoke(false);
    PunchCalc();
    Level* level = CurrentLevel();
    if (level) level->gameObject().setActive(false);
    if (FighterController* player = FighterController::Main.get()) player->Revive(false);
    // Shown whichever platform the level used, since a large or custom-collision level has hidden
    // it.
    setShown(midPlatform, true);
    levelMoneys = level ? level->moneyPlaced : 0;
    // Keeps the finished index for the reports, because lvlCounter moves on: with 10 levels,
    // winning index 9 stores 0 but is reported as level 10.
    const int won = lvlCounter;
    lvlCounter += 1;
    if (lvlCounter >= static_cast<int>(levels.size())) lvlCounter = 0;
    engine::Prefs::setInt("LevelId", lvlCounter);
    engine::Prefs::checkpoint();
    levelWon.invoke();
    // A reminder to come back is worth having once the player has won: the browser asks now.
    engine::LocalNotifications::askPermission();
    // The win is reported once it is on disk, so a report never tells of a win the store lost.
    engine::Prefs::afterWritten([won] { Analytics_LevelEnd("win", won); });
    engine::StateHash::levelEnded(won + 1);
    FightReport::levelEnded.invoke(true, fellThisLevel_);
    if (rateUsDue()) setShown(rateUs, true);
    // Tests the window rather than rateUsDue, so a missing window still leads to the claim; while
    // it is shown, the claim waits for a later NextFinish call.
    if (!isShown(rateUs)) NextFinish();
}

bool LevelManager::rateUsDue() const {
    int answer = stored::kRateUs.readInt();
    if (answer == -1 && RateUsClock::nowIsAfter("RateUsNext")) return true;
    // lvlCounter has already advanced here, so 3 means the level at index 2 was just won.
    return lvlCounter == 3 && answer == 0;
}

// Uses up one stored punch per finished attempt: 2 becomes 1, and at 0 punchIgnoreCount grows
// instead, so the stored count never goes below zero through this call.
void LevelManager::PunchCalc() {
    int left = stored::kPunchCount.readInt();
    if (left > 0)
        engine::Prefs::setInt("PunchCount", left - 1);
    else
        punchIgnoreCount += 1;
}

// Passes the saved levelMoneys, because CurrentLevel already refers to the next level by now.
void LevelManager::NextFinish() {
    if (ClaimUI* claim = ClaimUI::Instance.get()) claim->Init(true, levelMoneys);
}

void LevelManager::NextButton() {
    reloadGameScene();
}
void LevelManager::RestartButton() {
    reloadGameScene();
}

// awake chooses Game over Menu when powerUpRestart is set, so the flags are cleared before the
// scene loads.
void LevelManager::reloadGameScene() {
    isRestarted = false;
    powerUpRestart = false;
    FighterController::reviveUsed = false;
    engine::World::current().loadScene(1);
}

void LevelManager::SwitchPlatform(bool large) {
    setShown(midPlatform, !large);
    setShown(largePlatform, large);
}

void LevelManager::DisablePlatform() {
    setShown(midPlatform, false);
    setShown(largePlatform, false);
}

// The lvlCounter in memory is untouched; the stored value is read again in awake.
void LevelManager::DeleteSave() {
    engine::Prefs::deleteAll();
}

void LevelManager::Analytics_LevelStart() {
    AnalyticsManager::LogEvent("level_start", {{"level_number", lvlCounter + 1}}, false);
}

// Takes the index as a parameter because a win is reported after lvlCounter has moved on; index 0
// is sent as level 1.
void LevelManager::Analytics_LevelEnd(const char* a_result, int levelIndex) {
    AnalyticsManager::LogEvent("level_finish",
                               {{"level_number", levelIndex + 1}, {"result", std::string(a_result)}}, false);
}
