#pragma once

#include <charconv>
#include <string>
#include <string_view>
#include <system_error>

#if !defined(__cpp_lib_to_chars)
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <locale.h>

#include <fmt/format.h>
#endif

namespace Engine {

/// Numbers as text independent of the process locale, on standard libraries with and without floating
/// std::to_chars/std::from_chars (the browser build's predates them).
struct FloatText {
    /// The shortest text that reads back as the same value ("0.1", "1e+20"); finite values only.
    template <class F>
    static std::string Shortest(F value)
    {
#if defined(__cpp_lib_to_chars)
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        return std::string(buffer, result.ptr);
#else
        return fmt::format("{}", value);
#endif
    }

    /// Reads a whole decimal number with a '.' point; false for anything else, also for text that does
    /// not fit the type (too large in magnitude).
    template <class F>
    static bool Parse(std::string_view text, F& out)
    {
#if defined(__cpp_lib_to_chars)
        F value{};
        const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
        out = value;
        return true;
#else
        static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        const std::string copy(text);
        if (copy.empty() || copy.front() == ' ' || copy.front() == '+') return false;
        char* end = nullptr;
        errno = 0;
        const double value = strtod_l(copy.c_str(), &end, c);
        if (end != copy.c_str() + copy.size() || errno == ERANGE) return false;
        const F narrowed = static_cast<F>(value);
        if (value != 0 && (narrowed == 0 || narrowed - narrowed != 0)) return false;
        out = narrowed;
        return true;
#endif
    }
};

}  // namespace Engine
