#include "engine/reflect/JsonTape.h"

#include <limits>

namespace Engine {

JsonTape::Value JsonTape::Root() const { return m_entries.empty() ? Value() : Value(this, 0); }

const JsonTape::Entry& JsonTape::Value::Null()
{
    static const Entry null;
    return null;
}

std::int64_t JsonTape::Value::Integer() const
{
    const Entry& e = Get();
    switch (e.kind) {
        case Kind::Unsigned: return static_cast<std::int64_t>(e.whole);
        case Kind::Signed: return e.negative;
        case Kind::Double:
            // Cut toward zero; beyond 64 bits, the nearest end of the range.
            if (e.fraction >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
            if (e.fraction <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
            return static_cast<std::int64_t>(e.fraction);
        default: return 0;
    }
}

double JsonTape::Value::Number() const
{
    const Entry& e = Get();
    switch (e.kind) {
        case Kind::Unsigned: return static_cast<double>(e.whole);
        case Kind::Signed: return static_cast<double>(e.negative);
        case Kind::Double: return e.fraction;
        default: return 0.0;
    }
}

JsonTape::Value JsonTape::Value::operator[](std::size_t index) const
{
    if (!IsArray() || index >= Size()) return Value();
    Iterator it = begin();
    for (std::size_t i = 0; i < index; ++i) ++it;
    return *it;
}

}  // namespace Engine
