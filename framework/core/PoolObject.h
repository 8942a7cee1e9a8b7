#pragma once
// The companion every pooled object's root carries: which pool and slot it belongs to, when it
// was last switched on, and an optional lifetime after which it returns itself to its pool.
#include "platform/scene/Component.h"

#include <string>

namespace Vornkit {

// Optional interface of a component on a pooled object.
class IPoolObject {
  public:
    virtual ~IPoolObject() = default;
    // After the object is handed out.
    virtual void PoolBeginPlay() = 0;
    // When it is taken back.
    virtual void PoolEndPlay() = 0;
};

class PoolObject : public engine::Cloneable<PoolObject> {
  public:
    std::string PoolTag;
    int PoolID = -1;
    // Seconds since the scene was loaded, taken each time the object is switched on.
    float ActivationTime = 0;
    // When positive, the object returns itself to its pool this many (scaled) seconds after
    // being switched on.
    float Lifetime = -1;
    // Time since switched on.
    float Timer = 0;

    void onEnable() override;
    void update() override;
    // "{tag} {id} Time: {activation time}".
    std::string ToString() const;
};

} // namespace Vornkit
