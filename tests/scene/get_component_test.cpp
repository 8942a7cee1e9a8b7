// getComponent remembers, per component type, what a cast of it gives: the answers must stay those
// of dynamic_cast for exact types, bases, interfaces beside Component and unrelated types, however
// many types pass through (more than the few it remembers at once, so that they push each other
// out) and in whatever order.
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "tests/support/EngineTest.h"

#include <utility>

using namespace engine;

namespace {

using GetComponentTest = tftest::EngineTest;

struct Pressable {
    virtual ~Pressable() = default;
    int presses = 0;
};
struct Shape : Component {};
template <int N> struct Plain : Component {};
template <int N> struct Round : Shape {};
template <int N> struct Button : Shape, Pressable {};

template <int... N> void addAll(GameObject& go, std::integer_sequence<int, N...>) {
    (go.addComponent<Plain<N>>(), ...);
    (go.addComponent<Round<N>>(), ...);
    (go.addComponent<Button<N>>(), ...);
}

template <class T> void expectAsDynamicCast(const GameObject& go) {
    std::vector<T*> expected;
    for (const auto& c : go.components())
        if (T* t = dynamic_cast<T*>(c.get())) expected.push_back(t);
    EXPECT_EQ(go.getComponents<T>(), expected) << typeid(T).name();
    EXPECT_EQ(go.getComponent<T>(), expected.empty() ? nullptr : expected.front()) << typeid(T).name();
}

TEST_F(GetComponentTest, AnswersAsDynamicCastForEveryKindOfType) {
    // 3 x 12 component types, each on two objects in different orders.
    auto& a = GameObject::create("A");
    auto& b = GameObject::create("B");
    addAll(a, std::make_integer_sequence<int, 12>{});
    b.addComponent<Button<3>>();
    b.addComponent<Plain<7>>();
    b.addComponent<Round<11>>();
    b.addComponent<Round<0>>();
    for (int pass = 0; pass < 3; ++pass)
        for (GameObject* go : {&a, &b}) {
            expectAsDynamicCast<Component>(*go);
            expectAsDynamicCast<Shape>(*go);
            expectAsDynamicCast<Pressable>(*go);
            expectAsDynamicCast<Plain<7>>(*go);
            expectAsDynamicCast<Round<0>>(*go);
            expectAsDynamicCast<Round<11>>(*go);
            expectAsDynamicCast<Button<3>>(*go);
            expectAsDynamicCast<Button<5>>(*go);
        }
    // An interface reached across: the same object as a cast gives.
    Pressable* p = b.getComponent<Pressable>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p, dynamic_cast<Pressable*>(b.getComponent<Button<3>>()));
    EXPECT_EQ(b.getComponent<Button<5>>(), nullptr);
}

} // namespace
