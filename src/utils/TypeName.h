#pragma once
#include <string>
#include <typeinfo>

namespace Quorvale::Utils {

// The unqualified name of a type, without namespaces or template arguments ("FirebaseManager").
std::string ShortTypeName(const std::type_info& type);

template <class T>
std::string ShortTypeName() {
    return ShortTypeName(typeid(T));
}

}  // namespace Quorvale::Utils
