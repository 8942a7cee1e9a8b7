#include "framework/core/Rounding.h"

#include <cmath>
#include <limits>

namespace Vornkit {

int RoundToInt(double value) {
    if (std::isnan(value)) return 0;
    double r = std::nearbyint(value); // the default rounding mode sends halves to even
    if (r <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (r >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(r);
}

} // namespace Vornkit
