#pragma once
// JSON form of items inside stored records and configuration files (for .cpp files only).
#include "framework/core/JsonRecord.h"
#include "framework/meta/Item.h"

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

} // namespace Vornkit::json
