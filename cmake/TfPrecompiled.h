// The standard library and GLM headers nearly every file of the engine and the game reads,
// compiled once per build folder (TF_PCH) instead of once per file. Never included by code: each
// file still includes what it uses, which the test build (without this) keeps honest.
#pragma once
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
