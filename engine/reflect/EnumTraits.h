#pragma once

#include <array>
#include <string_view>
#include <utility>

namespace Engine {

/// Names of an enumeration's members for content files and panels. Specialise with
/// ENGINE_ENUM_NAMES; enums without names are read and written as integers.
template <class E>
struct EnumTraits {
    static constexpr bool HasNames = false;
};

}  // namespace Engine

/// Declares the member names of an enum, in order: ENGINE_ENUM_NAMES(Phase, {Phase::A, "A"}, ...).
/// Use at namespace scope outside any namespace.
#define ENGINE_ENUM_NAMES(EnumType, ...)                                                           \
    template <>                                                                                    \
    struct Engine::EnumTraits<EnumType> {                                                          \
        static constexpr bool HasNames = true;                                                     \
        static constexpr std::pair<EnumType, std::string_view> Values[] = {__VA_ARGS__};           \
    }
