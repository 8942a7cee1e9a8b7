#pragma once
// The check every stored-record fuzz target makes: malformed text fails with a message; text that
// reads writes back to a form that reads to the same thing again (writing is a fixed point after
// one pass).
#include "FuzzSupport.h"
#include "framework/core/Persistence.h"

#include <string>

namespace fuzz {

// The record's own FromRecordJson and ToRecordJson are found beside its type (Vornkit).
template <class Record> int recordRoundTrip(const std::uint8_t* data, std::size_t size) {
    std::string error;
    Record value{};
    if (!FromRecordJson(text(data, size), value, error)) {
        require(!error.empty(), "a failure has a message");
        return 0;
    }
    std::string once = ToRecordJson(value);
    Record again{};
    require(FromRecordJson(once, again, error), "written text reads back");
    require(ToRecordJson(again) == once, "stable written form");
    return 0;
}

} // namespace fuzz
