/*
 * Reads values back out of a parsed tape: a number in the type the caller asks for, an array
 * element by its position, or a whole subtree rebuilt as an nlohmann::json. Each accessor goes
 * through Get(), which falls back to one shared null entry when a Value has no tape, so a default
 * Value reads as null. ToJson calls itself for nested values and relies on Integer() and on the
 * iterators.
 */
#include "engine/reflect/JsonTape.h"

#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/reflect/JsonText.h"

namespace Engine {

JsonTape::Value JsonTape::Root() const { return m_entries.empty() ? Value() : Value(this, 0); }

const JsonTape::Entry& JsonTape::Value::Null()
{
    // One object for the whole program, so the reference Get() hands out stays valid after the
    // call.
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
            // The upper literal above rounds to 2^63 as a double, so both tests together keep
            // out-of-range values from the cast below, which would be undefined for them.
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
    // Each step jumps over a whole nested element through its `end`, but indexing in a loop is
    // still quadratic; iterate instead.
    Iterator it = begin();
    for (std::size_t i = 0; i < index; ++i) ++it;
    return *it;
}

nlohmann::json ToJson(const JsonTape::Value& value)
{
    switch (value.GetKind()) {
        case JsonTape::Kind::Null: return nullptr;
        case JsonTape::Kind::False: return false;
        case JsonTape::Kind::True: return true;
        // Casting back undoes the wrap in Integer(): 18446744073709551615 comes out as -1 and
        // returns to its own value here.
        case JsonTape::Kind::Unsigned: return static_cast<std::uint64_t>(value.Integer());
        case JsonTape::Kind::Signed: return value.Integer();
        case JsonTape::Kind::Double: return value.Number();
        case JsonTape::Kind::String: return std::string(value.String());
        case JsonTape::Kind::Array: {
            nlohmann::json out = nlohmann::json::array();
            out.get_ref<nlohmann::json::array_t&>().reserve(value.Size());
            for (const JsonTape::Value element : value) out.push_back(ToJson(element));
            return out;
        }
        case JsonTape::Kind::Object: {
            // Assigned in the order written, so the later of two equal keys stays.
            nlohmann::json out = nlohmann::json::object();
            for (auto it = value.begin(); it != value.end(); ++it) out[std::string(it.Key())] = ToJson(*it);
            return out;
        }
    }
    return nullptr;
}

}  // namespace Engine
