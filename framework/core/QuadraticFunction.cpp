/*
 * Inverts the quadratic by solving A·x² + B·x + C = value, with A = 1, B = C = 0 and value 4
 * giving 2.
 */
#include "framework/core/QuadraticFunction.h"

#include <cmath>

namespace Vornkit {

float QuadraticFunction::GetPositiveRootFor(float value) const {
    if (A == 0.f) {
        if (B == 0.f) return value;
        return (value - C) / B;
    }
    float d = B * B - 4.f * A * (C - value);
    if (d == 0.f) return -B / (2.f * A);
    float root = std::sqrt(d);
    float r1 = (root - B) / (2.f * A);
    float r2 = (-B - root) / (2.f * A);
    return r1 >= 0.f ? r1 : r2;
}

} // namespace Vornkit
