#pragma once
// Small clips and a controller written inline, so each case shows the data it relies on.
#include "platform/animation/AnimationLibrary.h"
#include "platform/animation/Animator.h"
#include "platform/animation/Skeleton.h"
#include "platform/scene/GameObject.h"

#include <string>

namespace animtest {

// A clip of `length` seconds that turns the chest about Y from 0 to `degrees` and walks the hips
// `travel` metres forward.
inline std::string clipJson(const std::string& name, float length, bool loop, float degrees = 0.f,
                            float travel = 0.f) {
    return R"({"name":")" + name + R"(","length":)" + std::to_string(length) + R"(,"loop":)" +
           (loop ? "true" : "false") + R"(,"hips":[[0,0,0.95,0],[)" + std::to_string(length) + ",0,0.95," +
           std::to_string(travel) + R"(]],"bones":{"Chest":[[0,0,0,0],[)" + std::to_string(length) + ",0," +
           std::to_string(degrees) + ",0]]}}";
}

// Idle (looping 1 s) → "Hit" on trigger "go" (1 s, tagged "attack", back by exit time 1.0);
// "Idle" → "Walk" while bool "walk"; "Slow" plays at speed 0.5.
inline const char* kTestController = R"({
  "name": "Test",
  "parameters": [{"name":"go","type":"trigger"},{"name":"walk","type":"bool"},
                 {"name":"x","type":"float"},{"name":"y","type":"float"},{"name":"n","type":"int"}],
  "defaultState": "Idle",
  "states": [
    {"name":"Idle","clip":"T_Idle","transitions":[{"to":"Walk","duration":0,"conditions":[{"parameter":"walk","mode":"if"}]}]},
    {"name":"Walk","clip":"T_Walk","transitions":[{"to":"Idle","duration":0,"conditions":[{"parameter":"walk","mode":"ifNot"}]}]},
    {"name":"Hit","tag":"attack","clip":"T_Hit","transitions":[{"to":"Idle","exitTime":1.0,"duration":0}]},
    {"name":"Slow","clip":"T_Hit","speed":0.5},
    {"name":"Blend","blendTree":{"x":"x","y":"y","motions":[{"clip":"T_Idle","x":0,"y":0},{"clip":"T_Walk","x":0,"y":1}]}}
  ],
  "anyState": [{"to":"Hit","duration":0,"conditions":[{"parameter":"go","mode":"if"}]}]
})";

inline void loadTestData() {
    auto& lib = engine::AnimationLibrary::instance();
    lib.loadClip(clipJson("T_Idle", 1.f, true, 0.f, 0.f), "T_Idle.json");
    lib.loadClip(clipJson("T_Walk", 1.f, true, 90.f, 1.5f), "T_Walk.json");
    lib.loadClip(clipJson("T_Hit", 1.f, false, 40.f, 0.f), "T_Hit.json");
    lib.loadController(kTestController, "Test.json");
}

// An object with the skeleton below it and an animator running `controller`.
inline engine::Animator& makeAnimated(const std::string& controller, engine::Vec3 at = engine::Vec3(0)) {
    engine::GameObject& go = engine::GameObject::create("Figure");
    go.transform().setPosition(at);
    engine::skeleton::buildObjects(go.transform());
    auto& animator = go.addComponent<engine::Animator>();
    animator.bindSkeleton();
    animator.setController(controller);
    return animator;
}

} // namespace animtest
