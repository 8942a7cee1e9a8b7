#include "game/flow/RouletteUI.h"

#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

#include <cmath>

int RouletteUI::sectionFor(float zDegrees, int sectorCount) {
    if (sectorCount <= 0) return 0;
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    long long n = std::llrint(static_cast<double>(zDegrees) / 45.0);
    long long m = n % sectorCount;
    if (m < 0) m += sectorCount;
    return static_cast<int>(m);
}

int RouletteUI::section() const {
    float z = 0;
    // The angle read back from the rotation carries float noise; snap it to a thousandth of a
    // degree so that an authored 22.5 stays a half-way value.
    if (engine::Transform* t = spin.get()) z = std::round(t->localEulerAngles().z * 1000.f) / 1000.f;
    return sectionFor(z, static_cast<int>(multiplesSections.size()));
}

std::int32_t RouletteUI::Multiple() const {
    if (multiplesSections.empty()) return 1;
    return multiplesSections[static_cast<std::size_t>(section())];
}

void RouletteUI::update() {
    if (_stop) return;
    engine::Transform* t = spin.get();
    if (!t) return;
    engine::Vec3 e = t->localEulerAngles();
    e.z = std::fmod(e.z + engine::Time::deltaTime() * speed, 360.f);
    t->setLocalEulerAngles(e);
}
