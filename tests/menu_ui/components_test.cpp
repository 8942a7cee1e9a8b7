// The energy bar, the upgrade stars, the debug level selector and the menu's locale entries.
#include "MenuFixture.h"

#include "game/combat/FighterController.h"
#include "game/menu/EnergyUI.h"
#include "game/menu/HeadStars.h"
#include "game/menu/MenuTexts.h"
#include "game/menu/Selector.h"
#include "platform/assets/Resources.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>

using menutest::MenuFixture;

namespace {
// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class Components : public MenuFixture {};

// Maps each text id to its string, read straight from the content folder. A missing or malformed
// file gives an empty map, because parsing is told not to throw. If an id appears twice, the first
// entry wins.
std::map<std::string, std::string> localeTable(const std::string& lang) {
    std::ifstream in(engine::Resources::contentRoot() / "locale" / ("Locale_" + lang + ".json"));
    std::map<std::string, std::string> out;
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) return out;
    for (const auto& e : j["Data"])
        out.emplace(e["SID"].get<std::string>(), e["LString"].get<std::string>());
    return out;
}
} // namespace

TEST_F(Components, EnergyBarFollowsThePunchChargeWithinItsRange) {
    engine::GameObject& go = engine::GameObject::create("Energy");
    auto& energy = go.addComponent<EnergyUI>();
    energy.energyBar = &panel("bar").addComponent<engine::Image>();
    energy.lightning = &panel("mark").addComponent<engine::RectTransform>();
    // The bar shows charge divided by 500, with the charge held between 100 and 500. So 0 counts
    // as 100 and fills 0.2, while 2000 counts as 500 and fills the bar.
    FighterController::force = 0; // shown as the floor of 100
    frames(300);
    EXPECT_NEAR(energy.energyBar->fillAmount(), 0.2f, 0.01f);
    FighterController::force = 2000; // shown as 500
    // One frame after the jump in charge, val must still be near 100 and not at its target of 500;
    // 300 more frames give it time to settle.
    frames(1);
    EXPECT_LT(energy.val, 150.f); // smoothed, not a jump
    frames(300);
    EXPECT_NEAR(energy.energyBar->fillAmount(), 1.f, 0.01f);
    EXPECT_NEAR(energy.lightning->anchoredPosition().x, 190.f, 2.f);
    // The charge is static and SetUp does not reset it, so it is put back for the next test.
    FighterController::force = 0;
}

TEST_F(Components, StarsLightOneByOneForTheFirstFourUpgrades) {
    auto& stars = panel("Stars").addComponent<HeadStars>();
    for (int i = 0; i < 5; ++i)
        stars.stars.push_back(&panel("star" + std::to_string(i), false));
    // Two calls more than there are stars to light: the counter goes on to 6, but the fifth star
    // must stay dark.
    for (int i = 0; i < 6; ++i)
        stars.UpgradeMe();
    EXPECT_EQ(stars.upgrade, 6);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(shown(stars.stars[static_cast<std::size_t>(i)])) << i;
    EXPECT_FALSE(shown(stars.stars[4]));
}

TEST_F(Components, SelectorBuildsNothingUnlessEnabledAndItsMoneyEntryPays) {
    // The money entry pays into this menu, so it has to exist before the entry is pressed.
    MenuUI& m = makeMenu();
    auto& selector = panel("Selector", false).addComponent<Selector>();
    selector.content = &selector.transform();
    std::vector<ButtonSel*> made;
    // Takes the place of the entry prefab and records every entry made. It captures `made` by
    // reference, so the list has to outlive the calls to Init.
    selector.sel = [&](engine::Transform& parent) -> ButtonSel& {
        engine::GameObject& go = engine::GameObject::create("Entry", &parent);
        ButtonSel& e = go.addComponent<ButtonSel>();
        e.label = &go.addComponent<engine::Text>();
        made.push_back(&e);
        return e;
    };
    EXPECT_FALSE(selector.Init(3));
    EXPECT_TRUE(made.empty());
    EXPECT_FALSE(selector.gameObject().activeSelf());
    selector.enabled = true;
    EXPECT_TRUE(selector.Init(3));
    // Three levels give four entries, as the money entry comes first. Entry i therefore stands for
    // level i - 1: the last one, made[3], has level 2.
    ASSERT_EQ(made.size(), 4u);
    EXPECT_TRUE(selector.gameObject().activeSelf());
    EXPECT_EQ(made[0]->label->text, "+100");
    EXPECT_EQ(made[3]->label->text, "2");
    EXPECT_EQ(made[3]->_level, 2);
    made[0]->Key();
    EXPECT_EQ(m.Money(), 100);
}

TEST_F(Components, EveryMenuTextIsInBothTablesAndEnglishMatchesTheGame) {
    auto en = localeTable("en");
    auto ru = localeTable("ru");
    ASSERT_FALSE(en.empty());
    ASSERT_FALSE(ru.empty());
    namespace t = menu_text;
    // The list is kept by hand, so a new menu text is covered only once its id is added here.
    for (const t::Sid& sid : {t::kForRounds, t::kRemaining, t::kLvl, t::kMax, t::kPower, t::kDefence,
                              t::kPlay, t::kTapToStart, t::kPunchTutor, t::kBoss, t::kUnlock, t::kSkip,
                              t::kUnlockSkill, t::kPunchBoost, t::kPrivacy, t::kLocked, t::kSelectorMoney}) {
        // Asserted before the lookups, because operator[] on a map would quietly insert an empty
        // string for a missing id.
        ASSERT_TRUE(en.count(sid.id)) << sid.id;
        EXPECT_EQ(en[sid.id], sid.english) << sid.id;
        ASSERT_TRUE(ru.count(sid.id)) << sid.id;
        EXPECT_NE(ru[sid.id].find_first_not_of(' '), std::string::npos) << sid.id;
        // The translation must keep the placeholder or the number would be lost: "FOR {0} ROUNDS"
        // turns into "FOR 3 ROUNDS".
        if (std::string(sid.english).find("{0}") != std::string::npos) {
            EXPECT_NE(ru[sid.id].find("{0}"), std::string::npos) << sid.id;
        }
    }
    EXPECT_EQ(en["SID_MENU_FOR_ROUNDS"], "FOR {0} ROUNDS");
    EXPECT_EQ(en["SID_MENU_LVL"], " LVL");
}
