#pragma once
// TF_ASSERT(condition, why): a check of the program's own invariants, for a condition that only a
// programming error can break and that would otherwise show up later, far from its cause, as odd
// behaviour. A failed check logs "Assertion failed: <condition> (<why>) at <file>:<line>" and ends
// the program. On in builds without NDEBUG (the test build), compiled out in release builds, so
// the condition must have no side effects. Never for bad data: a broken file, a damaged store or a
// wrong option keeps its message and its default.

namespace engine::detail {
[[noreturn]] void assertionFailed(const char* condition, const char* why, const char* file, int line);
} // namespace engine::detail

#ifdef NDEBUG
#define TF_ASSERT(condition, why) ((void)sizeof(!(condition)))
#else
#define TF_ASSERT(condition, why)                                                                            \
    ((condition) ? (void)0 : ::engine::detail::assertionFailed(#condition, why, __FILE__, __LINE__))
#endif
