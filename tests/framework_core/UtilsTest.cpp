// The stateless helpers: safe access, text forms, number remaps, curves and scene searches.
#include "framework/core/Utils.h"
#include "framework/core/QuadraticFunction.h"
#include "tests/support/EngineTest.h"

#include <cmath>
#include <set>

using namespace Vornkit;

namespace {

// Pins down the edge behaviour of stateless helpers by calling them directly with boundary values.
// Random helpers are tested by drawing often enough that each expected value turns up, or by
// comparing the generator's state. The scene searches build a small object tree, and the link test
// swaps in its own opener and removes it again.
class UtilsTest : public tftest::EngineTest {};

// Reading outside the list, or from a null list, gives a default value instead of failing: 0 for
// int, (0, 0) for Vec2.
TEST_F(UtilsTest, SafeAccessAndRandomChoice) {
    std::vector<int> v{4, 5, 6};
    EXPECT_EQ(ExtensionMethods::GetSafe(v, -1), 0);
    EXPECT_EQ(ExtensionMethods::GetSafe(v, 3), 0);
    EXPECT_EQ(ExtensionMethods::GetSafe(v, 2), 6);
    EXPECT_EQ(ExtensionMethods::GetSafe<engine::Vec2>(nullptr, 0), engine::Vec2(0, 0));
    std::vector<int> empty;
    engine::Random::seed(5);
    EXPECT_EQ(ExtensionMethods::Random(empty), 0);
    // The next raw output after the call must equal the first output after the same seed. Had the
    // call drawn a number, the sequence would be one step ahead.
    std::uint64_t after = engine::Random::bits();
    engine::Random::seed(5);
    EXPECT_EQ(engine::Random::bits(), after) << "no draw for an empty list";
    std::set<int> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(Utils::GetRandomFromList(&v));
    EXPECT_EQ(seen, (std::set<int>{4, 5, 6}));
}

TEST_F(UtilsTest, TextForms) {
    std::vector<std::string> ab{"a", "b"};
    // A tab follows each element, the last one included, while an empty list gives an empty text
    // without brackets.
    EXPECT_EQ(Utils::ListToString(&ab), "( a\tb\t )");
    std::vector<std::string> none;
    EXPECT_EQ(Utils::ListToString(&none), "");
    // Spaces, CR and LF go, but the tab stays. For a missing text this helper returns "", whereas
    // the Utils one passes nullopt through.
    EXPECT_EQ(ExtensionMethods::RemoveNewLinesAndSpaces(std::string(" a b\r\nc\t")), "abc\t");
    EXPECT_EQ(ExtensionMethods::RemoveNewLinesAndSpaces(std::nullopt), "");
    EXPECT_EQ(Utils::RemoveAllWhitespacesAndNewLines(std::nullopt), std::nullopt);
    EXPECT_EQ(ExtensionMethods::ToPercent(0.256f, true), "25%");
    // Rounding goes down, not toward zero: 25.6 becomes 25, and -0.1 becomes -1.
    EXPECT_EQ(ExtensionMethods::ToPercent(-0.001f, false), "-1");
}

TEST_F(UtilsTest, NumbersAndVectors) {
    struct Near {
        int value, delta, lo, hi;
    };
    // The range is value - delta up to but excluding value + delta, with the lower end raised to
    // at least 1. For 5 and 10 that is -5 to 15, hence 1 to 14. With at most 14 values, 400 draws
    // make it practically certain that both ends appear.
    for (const Near& c : {Near{5, 10, 1, 14}, Near{1, 1, 1, 1}, Near{10, 2, 8, 11}}) {
        std::set<int> seen;
        for (int i = 0; i < 400; ++i)
            seen.insert(ExtensionMethods::RandomNear(c.value, c.delta));
        EXPECT_EQ(*seen.begin(), c.lo);
        EXPECT_EQ(*seen.rbegin(), c.hi);
    }
    EXPECT_FLOAT_EQ(ExtensionMethods::Angle({0, 1}), 0.f);
    // Angle() counts clockwise from up, in 0 to 360, while Rotate() below turns counter-clockwise:
    // (1, 0) by 90 becomes (0, 1).
    EXPECT_FLOAT_EQ(ExtensionMethods::Angle({1, 0}), 90.f);
    EXPECT_FLOAT_EQ(ExtensionMethods::Angle({-1, 0}), 270.f);
    engine::Vec2 r = ExtensionMethods::Rotate({1, 0}, 90);
    EXPECT_NEAR(r.x, 0, 1e-6);
    EXPECT_NEAR(r.y, 1, 1e-6);
    EXPECT_FLOAT_EQ(Utils::Remap(5, 0, 10, 100, 200), 150);
    EXPECT_FLOAT_EQ(Utils::Remap(20, {0, 10}, {0, 1}, true), 1);
    EXPECT_FLOAT_EQ(Utils::Remap(-5, {0, 10}, {0, 1}, true), 0);
    EXPECT_FLOAT_EQ(Utils::Remap(3, {2, 2}, {0, 1}, true), 1) << "a zero-width source clamps to a bound";
    EXPECT_TRUE(Utils::InRange(1, 1, 2));
    EXPECT_FALSE(Utils::InRange(2.01f, 1, 2));
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4; NaN gives 0.
    EXPECT_EQ(RoundToInt(2.5), 2);
    EXPECT_EQ(RoundToInt(3.5), 4);
    EXPECT_EQ(RoundToInt(-0.5), 0);
    EXPECT_EQ(RoundToInt(NAN), 0);
    for (int i = 0; i < 50; ++i) {
        engine::Vec3 p = ExtensionMethods::NearInCircleRaidus({1, 1, 7}, 2);
        // The slack over the radius of 2 absorbs float rounding.
        EXPECT_LE(std::hypot(p.x - 1, p.y - 1), 2.0001f);
        EXPECT_EQ(p.z, 7);
    }
    // The upper bound is excluded and the numbers are distinct. From 3 to 6 exactly three exist,
    // so all are returned in ascending order; from 3 to 5 there are two, too few for three, and
    // the result is empty.
    EXPECT_EQ(ExtensionMethods::RndNums(3, 6, 3), (std::vector<int>{3, 4, 5}));
    EXPECT_TRUE(ExtensionMethods::RndNums(3, 5, 3).empty());
    auto some = ExtensionMethods::RndNums(0, 100, 5);
    EXPECT_EQ(std::set<int>(some.begin(), some.end()).size(), 5u);
}

// GetPositiveRootFor(v) solves Ax² + Bx + C = v and picks the larger root: x² - 4 = 0 gives 2, not
// -2. With A = 0 it solves the line, so 2x + 1 = 7 gives 3; with A and B both 0 it returns v
// itself.
TEST_F(UtilsTest, QuadraticRoots) {
    struct Case {
        QuadraticFunction f;
        float value, root;
    };
    for (const Case& c :
         {Case{{10, 0, 0}, 40, 2}, Case{{10, 0, 0}, 45, std::sqrt(4.5f)}, Case{{0, 0, 0}, 7, 7},
          Case{{0, 2, 1}, 7, 3}, Case{{1, -2, 1}, 0, 1}, Case{{1, 0, -4}, 0, 2}}) {
        EXPECT_NEAR(c.f.GetPositiveRootFor(c.value), c.root, 1e-5) << c.f.A << " " << c.f.B << " " << c.f.C;
        // The all-zero row is left out because its function is 0 everywhere, so putting the root 7
        // back in would not give 7.
        if (c.f.A != 0 || c.f.B != 0) {
            EXPECT_NEAR(c.f.Value(c.root), c.value, 1e-4);
        }
    }
    // x² = -5 has no real solution, and NaN reports that; callers have to test for it.
    EXPECT_TRUE(std::isnan(QuadraticFunction{1, 0, 5}.GetPositiveRootFor(0)));
    EXPECT_FLOAT_EQ((CubicFunction{1, 2, 3, 4}.Value(2)), 8 + 8 + 6 + 4);
}

TEST_F(UtilsTest, SceneSearches) {
    auto& root = engine::GameObject::create("root");
    auto& a = engine::GameObject::create("a", &root.transform());
    auto& target1 = engine::GameObject::create("t", &a.transform());
    engine::GameObject::create("t", &root.transform());
    // The "t" under "a" wins although the other "t" is nearer to the root, because the whole
    // branch of "a" is visited first.
    EXPECT_EQ(ExtensionMethods::FindTransform(&root.transform(), "t"), &target1.transform())
        << "depth first, pre-order";
    EXPECT_EQ(ExtensionMethods::FindTransform(&root.transform(), "root"), &root.transform());
    EXPECT_EQ(ExtensionMethods::FindTransform(&root.transform(), ""), nullptr);
    std::vector<engine::Transform*> found;
    Utils::FindAllComponents<engine::Transform>(&root.transform(), &found);
    EXPECT_EQ(found.size(), 0u) << "the transform is not a component";
}

TEST_F(UtilsTest, LinksGoThroughTheInstalledOpener) {
    std::vector<std::string> opened;
    Utils::SetLinkOpener([&](const std::string& url) { opened.push_back(url); });
    Utils::OpenGameStoreUrl();
    // The opener receives the address alone; the title does not reach it.
    Utils::OpenURL("https://example.org", "title");
    // The opener holds a reference to the local list, so it must be removed before the test
    // returns.
    Utils::SetLinkOpener({});
    EXPECT_EQ(opened,
              (std::vector<std::string>{"market://details?id=tumblefist.game", "https://example.org"}));
}

} // namespace
