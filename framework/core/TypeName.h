#pragma once
// The plain class name of a type (no namespace), as objects made for a type are named.
#include <string>
#include <typeinfo>

namespace Vornkit {

std::string demangledTypeName(const std::type_info& type);

template <class T> std::string typeName() {
    return demangledTypeName(typeid(T));
}

} // namespace Vornkit
