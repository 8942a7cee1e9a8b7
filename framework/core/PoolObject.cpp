/*
 * Restarts the clock at each activation and sends the object back through PoolDestroy when its
 * lifetime runs out.
 */
#include "framework/core/PoolObject.h"

#include "framework/core/PoolExtensionMethods.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"

#include <sstream>

namespace Vornkit {

void PoolObject::onEnable() {
    ActivationTime = static_cast<float>(engine::Time::timeSinceLevelLoad());
    Timer = 0;
}

void PoolObject::update() {
    // The default of -1, like zero, means no time limit. With Lifetime 2 and steps of 0.5, the
    // fourth update returns the object.
    if (Lifetime <= 0) return;
    Timer += engine::Time::deltaTime();
    if (Lifetime <= Timer) {
        PoolExtensionMethods::PoolDestroy(&gameObject());
        Timer = 0;
    }
}

std::string PoolObject::ToString() const {
    std::ostringstream out;
    out << PoolTag << ' ' << PoolID << " Time: " << ActivationTime;
    return out.str();
}

} // namespace Vornkit
