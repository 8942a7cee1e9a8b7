#pragma once
// A fingerprint of the simulation: the same inputs give the same hash on every run, so two runs
// (a recording and its replay) can be compared frame by frame. Engine systems and the game each
// add their part as a source (the physics adds every rigid body, the random source its position,
// the game its money and level counter); platform code never needs to know the game.
#include "platform/core/Event.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// FNV-1a over the bytes of the values added, 64 bits.
class StateHasher {
  public:
    void addBytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value_ ^= p[i];
            value_ *= 0x100000001b3ULL;
        }
    }
    // Floats are added bit for bit, except that -0 and 0 count as one value.
    void add(float v) {
        if (v == 0.f) v = 0.f;
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        add(bits);
    }
    void add(double v) {
        if (v == 0.0) v = 0.0;
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        add(bits);
    }
    void add(std::uint64_t v) { addBytes(&v, sizeof v); }
    void add(std::int64_t v) { addBytes(&v, sizeof v); }
    void add(std::uint32_t v) { addBytes(&v, sizeof v); }
    void add(std::int32_t v) { addBytes(&v, sizeof v); }
    void add(std::string_view text) {
        add(static_cast<std::uint64_t>(text.size()));
        addBytes(text.data(), text.size());
    }
    std::uint64_t value() const { return value_; }

  private:
    std::uint64_t value_ = 0xcbf29ce484222325ULL;
};

class StateHash {
  public:
    using Source = std::function<void(StateHasher&)>;

    // Adds a part of the state under a name; a source of the same name replaces the old one.
    // Sources are hashed in the order they were first added.
    static void setSource(const std::string& name, Source source);
    static void removeSource(const std::string& name);
    // The hash of every source's part right now.
    static std::uint64_t compute();
    // "0123456789abcdef"
    static std::string toHex(std::uint64_t hash);
    // Logs "state hash: <16 hex digits>" with the current hash and returns it.
    static std::uint64_t report();
    // The game calls this when a level ends (won or lost), with the level's number as players
    // see it (1 = the first level): the hash is reported and the listeners hear of it.
    static void levelEnded(int levelNumber);
    // Raised by levelEnded after the hash line, with the level number and the hash.
    static Event<int, std::uint64_t>& levelEnds();
};

} // namespace engine
