// std::ranges::find for the browser build: emscripten's C++ library has <ranges> views but not
// yet the range algorithms. Included before every file of the browser build; adds nothing where
// the library has its own.
#pragma once
#include <algorithm>
#include <iterator>

#if !defined(__cpp_lib_ranges)
namespace std::ranges {
template <class Range, class T> auto find(Range&& range, const T& value) {
    return std::find(std::begin(range), std::end(range), value);
}
} // namespace std::ranges
#endif
