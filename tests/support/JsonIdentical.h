#pragma once

#include <cstddef>
#include <cstring>

#include <nlohmann/json.hpp>

namespace Engine::Testing {

/// Whether two JSON values are the same to the kind of each number and the bits of each double (the
/// library's own == takes 1 and 1.0, or -0.0 and 0.0, as equal), and to the order of object keys.
template <class Json>
bool JsonIdentical(const Json& a, const Json& b)
{
    if (a.type() != b.type()) return false;
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
            if (i.key() != j.key() || !JsonIdentical(i.value(), j.value())) return false;
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!JsonIdentical(a[i], b[i])) return false;
        return true;
    }
    if (a.is_number_float()) {
        const double x = a.template get<double>(), y = b.template get<double>();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    return a == b;
}

}  // namespace Engine::Testing
