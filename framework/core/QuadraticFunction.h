#pragma once
// Small curve types set in configuration: a quadratic with its inverse, and a cubic.

namespace Vornkit {

struct QuadraticFunction {
    float A = 0, B = 0, C = 0;

    // C + (X² · A + B · X), in single precision.
    float Value(float X) const { return C + (X * X * A + B * X); }
    // The x with Value(x) = Value, the non-negative root when there are two; not a number when
    // the curve never reaches Value.
    float GetPositiveRootFor(float Value) const;
};

struct CubicFunction {
    float A = 0, B = 0, C = 0, D = 0;

    float Value(float X) const { return D + ((A * X * X * X + B * X * X) + C * X); }
};

} // namespace Vornkit
