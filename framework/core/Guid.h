#pragma once
// Random (version 4) GUIDs from the operating system's entropy source.
#include <string>

namespace Vornkit {

class Guid {
  public:
    // 32 lowercase hexadecimal digits in groups of 8-4-4-4-12 separated by hyphens.
    static std::string NewGuid();
};

} // namespace Vornkit
