#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <vector>

namespace Orvik::Core::Utils {

/// Slicing and shuffling of arrays.
class ArrayExt {
public:
    /// `length` elements of `data` from `index` on; throws std::invalid_argument for a range outside `data`.
    template <class T>
    static std::vector<T> SubArray(const std::vector<T>& data, int index, int length)
    {
        if (index < 0 || length < 0 || static_cast<std::size_t>(index) + static_cast<std::size_t>(length) > data.size())
            throw std::invalid_argument("SubArray: the range is outside the array");
        return std::vector<T>(data.begin() + index, data.begin() + index + length);
    }

    /// A new array with the elements in random order (the input is unchanged), from a clock-seeded generator.
    template <class T>
    static std::vector<T> Shuffle(const std::vector<T>& array)
    {
        return ShuffleWith(array, static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    }

    /// The same order for the same seed and input.
    template <class T>
    static std::vector<T> Shuffle(const std::vector<T>& array, int seed)
    {
        return ShuffleWith(array, static_cast<std::uint32_t>(seed));
    }

private:
    /// Each element draws a key in [0, 2147483647); a stable sort by the keys keeps ties in input order.
    /// The draw is spelled out here (the top 31 bits of std::mt19937, whose sequence the standard fixes,
    /// redrawn on 2147483647), not left to a distribution whose algorithm each standard library chooses,
    /// so a seed gives the same order everywhere.
    template <class T>
    static std::vector<T> ShuffleWith(const std::vector<T>& array, std::uint32_t seed)
    {
        std::mt19937 generator(seed);
        const auto draw = [&generator] {
            std::uint32_t key = 0;
            do key = static_cast<std::uint32_t>(generator()) >> 1;
            while (key == 2147483647u);
            return static_cast<std::int32_t>(key);
        };
        std::vector<std::pair<std::int32_t, std::size_t>> keys;
        keys.reserve(array.size());
        for (std::size_t i = 0; i < array.size(); ++i) keys.emplace_back(draw(), i);
        std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<T> out;
        out.reserve(array.size());
        for (const auto& key : keys) out.push_back(array[key.second]);
        return out;
    }
};

}  // namespace Orvik::Core::Utils
