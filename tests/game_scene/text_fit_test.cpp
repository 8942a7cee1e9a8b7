// The real game's screens in both languages: every visible label fits its rectangle, measured
// with the fonts the renderer draws with, no word is split across two lines, and the menu's
// controls and labels do not cover each other.
#include "game/flow/ClaimUI.h"
#include "game/skills/SkillUI.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDump.h"
#include "platform/ui/UiRenderer.h"
#include "tests/game_scene/GameSceneTest.h"
#include "tests/game_scene/TextFit.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

using gametest::GameSceneTest;
using gametest::misfits;

// Pairs of visible controls and labels that cover each other, from the UI dump. A label inside a
// control belongs to it; so do the pieces of one control.
std::vector<std::string> overlaps() {
    struct Item {
        std::string path, text;
        float x0, y0, x1, y1;
    };
    const nlohmann::json dump = nlohmann::json::parse(engine::dumpVisibleUi())["elements"];
    std::vector<std::string> controls;
    for (const auto& e : dump)
        if (e["interactable"].get<bool>()) controls.push_back(e["path"].get<std::string>() + "/");
    auto owner = [&](const std::string& path) {
        for (const std::string& c : controls)
            if ((path + "/").rfind(c, 0) == 0) return c;
        return std::string();
    };
    std::vector<Item> items;
    for (const auto& e : dump) {
        if (!e["interactable"].get<bool>() && e["text"].get<std::string>().empty()) continue;
        const auto& r = e["rect"];
        const float x = r["x"], y = r["y"], w = r["width"], h = r["height"];
        items.push_back({e["path"], e["text"], x, y, x + w, y + h});
    }
    std::vector<std::string> out;
    for (std::size_t i = 0; i < items.size(); ++i)
        for (std::size_t j = i + 1; j < items.size(); ++j) {
            const Item &a = items[i], &b = items[j];
            const std::string oa = owner(a.path), ob = owner(b.path);
            if (!oa.empty() && oa == ob) continue;
            const float w = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
            const float h = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
            if (w > 1.f && h > 1.f)
                out.push_back(a.path + " '" + a.text + "' covers " + b.path + " '" + b.text + "'");
        }
    return out;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines)
        out += "\n  " + l;
    return out;
}

class TextFitTest : public GameSceneTest {
  protected:
    void expectEveryLabelFits(const char* screen) {
        const std::vector<std::string> bad = misfits();
        EXPECT_TRUE(bad.empty()) << screen << ":" << joined(bad);
    }
    bool claimShown() {
        return ClaimUI::Instance && ClaimUI::Instance->claimUI->activeInHierarchy() &&
               ClaimUI::Instance->noThanksBut->activeInHierarchy();
    }
};

TEST_F(TextFitTest, EveryLabelOfTheMenuTheFightAndTheLevelEndFitsInBothLanguages) {
    for (int lang : {0, 1}) {
        SCOPED_TRACE(lang ? "Russian" : "English");
        relaunch();
        engine::Prefs::deleteAll();
        engine::Prefs::setInt("Lang", lang);
        // The second skin is won and worn, its skill not yet unlocked.
        engine::Prefs::setFloat("Skin1", 1.f);
        engine::Prefs::setInt("SkinId", 1);
        openScene(0);
        frames(5);
        ASSERT_TRUE(button("UnlockSkill"));
        expectEveryLabelFits("menu");
        // The privacy link's one long Russian word breaks where a hyphen goes instead of shrinking
        // the small link out of reading.
        ASSERT_TRUE(button("Privacy"));
        const auto* privacy = button("Privacy")->gameObject().getComponentInChildren<engine::Text>();
        const auto* privacyBox = privacy->getComponent<engine::RectTransform>();
        EXPECT_EQ(engine::UiRenderer::layoutText(*privacy, privacyBox->localMax() - privacyBox->localMin())
                      .fontSize,
                  privacy->fontSize);
        std::vector<std::string> covered = overlaps();
        EXPECT_TRUE(covered.empty()) << "menu:" << joined(covered);
        MenuUI::Main->Right();
        frames(2);
        ASSERT_TRUE(button("Unlock"));
        expectEveryLabelFits("menu, a skin to unlock");
        covered = overlaps();
        EXPECT_TRUE(covered.empty()) << "menu, a skin to unlock:" << joined(covered);
        MenuUI::Main->Left();
        frames(2);
        for (const char* screen : {"MetaTASKS", "MetaROAD", "MetaBOXES", "MetaSTATS"}) {
            SCOPED_TRACE(screen);
            ASSERT_TRUE(button(screen));
            button(screen)->onClick.invoke();
            frames(3);
            expectEveryLabelFits(screen);
            ASSERT_TRUE(button("Close"));
            button("Close")->onClick.invoke();
            frames(3);
        }

        LevelManager::Main->StartButton();
        LevelManager::gameState = GameState::Game;
        SkillUI::Instance->Change(true); // the first touch of the fight switches the skill button on
        frames(30);
        expectEveryLabelFits("fight");
        // Charged, the skill button offers the locked skill for an advertisement.
        ASSERT_TRUE(runUntil(60 * 30, [] { return button("Block") != nullptr; }));
        expectEveryLabelFits("fight, the skill's offer");

        dropEveryEnemy();
        ASSERT_TRUE(runUntil(60 * 6, [&] { return claimShown(); }));
        ASSERT_TRUE(ClaimUI::Instance->isWin);
        expectEveryLabelFits("win");

        relaunch();
        engine::Prefs::setInt("Lang", lang);
        engine::Prefs::setFloat("Skin1", 1.f);
        engine::Prefs::setInt("SkinId", 1);
        startFight(0);
        dropOff(player());
        ASSERT_TRUE(runUntil(60, [] { return LevelManager::Main->receiveWindow->activeSelf(); }));
        expectEveryLabelFits("revive offer");
        ASSERT_TRUE(runUntil(60 * 10, [&] { return claimShown(); }));
        ASSERT_FALSE(ClaimUI::Instance->isWin);
        expectEveryLabelFits("loss");
    }
}

} // namespace
