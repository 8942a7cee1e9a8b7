#pragma once
// JSON form of items inside stored records and configuration files, and the plumbing the stored
// meta records (loot boxes, tasks) share: lists, states, the record reader (for .cpp files only).
#include "framework/core/JsonRecord.h"
#include "framework/meta/Item.h"

#include <memory>
#include <type_traits>
#include <vector>

namespace Vornkit::json {

inline Json write(const ItemPtr& item) {
    if (!item) return nullptr;
    Json j = Json::object();
    j["Type"] = write(item->Type);
    j["UID"] = write(item->UID);
    j["Amount"] = item->Amount;
    j["MaxAmount"] = item->MaxAmount;
    return j;
}

inline ItemPtr toItem(const Json& j) {
    if (j.is_null()) return nullptr;
    auto item = std::make_shared<Item>();
    read(j, "Type", item->Type);
    read(j, "UID", item->UID);
    read(j, "Amount", item->Amount);
    read(j, "MaxAmount", item->MaxAmount);
    return item;
}

inline void read(const Json& j, const char* name, ItemPtr& out) {
    if (const Json* v = member(j, name)) out = toItem(*v);
}

// A list member: null gives an empty list (the owner treats both alike).
template <class T, class F> void readList(const Json& j, const char* name, std::vector<T>& out, F convert) {
    const Json* v = member(j, name);
    if (!v) return;
    out.clear();
    if (v->is_null()) return;
    if (!v->is_array()) fail(std::string("Expected an array for '") + name + "'.");
    for (const Json& e : *v)
        out.push_back(convert(e));
}

// A list of records written one by one with `writeOne`.
template <class T, class F> Json writeList(const std::vector<T>& list, F writeOne) {
    Json out = Json::array();
    for (const T& entry : list)
        out.push_back(writeOne(entry));
    return out;
}

// A state stored as its number: anything outside 0..`last` fails with `unknown`.
template <class E>
requires std::is_enum_v<E>
void readState(const Json& j, const char* name, E& out, int last, const char* unknown) {
    read(j, name, out);
    if (static_cast<int>(out) < 0 || static_cast<int>(out) > last) fail(unknown);
}

// A stored record of type T from its text: "null" is no record; otherwise `fill` reads the JSON
// into a new record. A failure keeps `out` as it was and gives the reason.
template <class T, class F>
bool readRecord(std::string_view text, std::shared_ptr<T>& out, std::string& error, F fill) {
    try {
        Json j = parse(text);
        if (j.is_null()) {
            out = nullptr;
            return true;
        }
        auto record = std::make_shared<T>();
        fill(j, *record);
        out = std::move(record);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

} // namespace Vornkit::json
