#pragma once

#include <array>
#include <cstdlib>

// Four values numbered 1 to 4, as slots and holes are numbered on the board.
// The numbering is checked on every access: a bad index stops the program
// instead of reading or writing beside the array.
template <typename T> struct TFour {
    std::array<T, 4> items{};

    static constexpr bool IsValid(int n) { return n >= 1 && n <= 4; }

    constexpr T& operator[](int n)
    {
        if (!IsValid(n))
            std::abort();
        return items[static_cast<std::size_t>(n - 1)];
    }
    constexpr const T& operator[](int n) const
    {
        if (!IsValid(n))
            std::abort();
        return items[static_cast<std::size_t>(n - 1)];
    }

    friend constexpr bool operator==(const TFour&, const TFour&) = default;
};
