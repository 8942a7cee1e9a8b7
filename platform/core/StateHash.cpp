#include "platform/core/StateHash.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct Sources {
    std::vector<std::pair<std::string, StateHash::Source>> list;
    Event<int, std::uint64_t> levelEnds;
};

Sources& sources() {
    return Engine::current().get<Sources>();
}

} // namespace

void StateHash::setSource(const std::string& name, Source source) {
    for (auto& [existing, fn] : sources().list) {
        if (existing == name) {
            // Replacing in place keeps the source's position, and so the hashing order.
            fn = std::move(source);
            return;
        }
    }
    sources().list.emplace_back(name, std::move(source));
}

void StateHash::removeSource(const std::string& name) {
    std::erase_if(sources().list, [&](const auto& entry) { return entry.first == name; });
}

std::uint64_t StateHash::compute() {
    StateHasher hasher;
    for (const auto& [name, fn] : sources().list) {
        // The name goes in even when its function is empty, so registering a source alone alters
        // the hash.
        hasher.add(std::string_view(name));
        if (fn) fn(hasher);
    }
    return hasher.value();
}

std::string StateHash::toHex(std::uint64_t hash) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::uint64_t StateHash::report() {
    const std::uint64_t hash = compute();
    log::info("state hash: " + toHex(hash));
    return hash;
}

void StateHash::levelEnded(int levelNumber) {
    const std::uint64_t hash = report();
    sources().levelEnds.invoke(levelNumber, hash);
}

Event<int, std::uint64_t>& StateHash::levelEnds() {
    return sources().levelEnds;
}

} // namespace engine
