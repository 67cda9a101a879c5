// CIntDivider: integer division by a divisor fixed at run time, done by a multiplication where that is exact.
#pragma once

#include <cstdint>

// The quotient x / d truncated toward zero, as the '/' operator gives it, for every int x and every positive d.
// For 0 <= x < 2^20 and d <= 2^20 (a battlefield's extent and cell size) it takes one multiplication and a
// shift: with M = ceil(2^40 / d) the product x M / 2^40 exceeds x / d by less than 2^-20 <= 1 / d, too little
// to carry it past the next whole number. Other values are divided.
class CIntDivider {
public:
    static constexpr int FAST_LIMIT = 1 << 20;

    CIntDivider() = default;
    explicit CIntDivider(int nDivisor)
        : m_nDivisor(nDivisor > 0 ? nDivisor : 1),
          m_nFactor(nDivisor > 0 && nDivisor <= FAST_LIMIT
                        ? ((uint64_t{1} << SHIFT) + static_cast<uint64_t>(nDivisor) - 1) / static_cast<uint64_t>(nDivisor)
                        : 0)
    {
    }

    int Divide(int x) const
    {
        if (static_cast<unsigned>(x) < static_cast<unsigned>(FAST_LIMIT) && m_nFactor != 0)
            return static_cast<int>((static_cast<uint64_t>(x) * m_nFactor) >> SHIFT);
        return x / m_nDivisor;
    }
    int GetDivisor() const { return m_nDivisor; }

private:
    static constexpr int SHIFT = 40;
    int m_nDivisor = 1;
    uint64_t m_nFactor = 0;
};
