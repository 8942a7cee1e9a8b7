#pragma once
// Small scene builders for the physics tests: boxes, spheres and a floor, and a component that
// records the callbacks it gets.
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/EngineTest.h"

#include <string>
#include <vector>

namespace tftest {

class PhysicsTest : public EngineTest {
  protected:
    // One physics step per call (frames of exactly the fixed step).
    void steps(int n) { frames(n, engine::Time::fixedDeltaTime()); }

    engine::GameObject& box(const std::string& name, engine::Vec3 pos, engine::Vec3 size = engine::Vec3(1),
                            bool body = true, float mass = 1.f) {
        auto& go = engine::GameObject::create(name);
        go.transform().setPosition(pos);
        go.addComponent<engine::BoxCollider>().setSize(size);
        if (body) go.addComponent<engine::Rigidbody>().setMass(mass);
        return go;
    }
    engine::GameObject& sphere(const std::string& name, engine::Vec3 pos, float radius = 0.5f,
                               bool body = true) {
        auto& go = engine::GameObject::create(name);
        go.transform().setPosition(pos);
        go.addComponent<engine::SphereCollider>().setRadius(radius);
        if (body) go.addComponent<engine::Rigidbody>();
        return go;
    }
    // A static floor whose top is at y = 0.
    engine::GameObject& floor() {
        return box("Floor", engine::Vec3(0, -0.5f, 0), engine::Vec3(40, 1, 40), false);
    }
};

// Writes every physics callback it receives as "<kind> <other object>" into a shared log.
class CallbackRecorder : public engine::Component {
  public:
    explicit CallbackRecorder(std::vector<std::string>* out) : out_(out) {}
    void onCollisionEnter(const engine::Collision& c) override { add("enter", c); }
    void onCollisionStay(const engine::Collision& c) override { add("stay", c); }
    void onCollisionExit(const engine::Collision& c) override { add("exit", c); }
    void onTriggerEnter(engine::Collider& other) override { addName("trigger-enter", other); }
    void onTriggerExit(engine::Collider& other) override { addName("trigger-exit", other); }
    void onJointBreak(float force) override {
        out_->push_back(gameObject().name() + " joint-break " + std::to_string(int(force)));
    }
    engine::Collision last;

  private:
    void add(const char* kind, const engine::Collision& c) {
        last = c;
        out_->push_back(gameObject().name() + " " + kind + " " + c.gameObject->name());
    }
    void addName(const char* kind, engine::Collider& other) {
        out_->push_back(gameObject().name() + " " + kind + " " + other.gameObject().name());
    }
    std::vector<std::string>* out_;
};

} // namespace tftest
