// Tests of CIntDivider: its quotients are those of the '/' operator.
#include "Math/IntDivider.h"

#include <climits>

#include <gtest/gtest.h>

TEST(IntDivider, GivesTheQuotientOfTheOperatorForEveryValueAndDivisor)
{
    // Small and large divisors, cell sizes of battlefields, powers of two and their neighbours, the limit of
    // the multiplication and beyond it.
    for (const int d : {1, 2, 3, 7, 16, 100, 240, 241, 4095, 4096, 65535, 65536, 99991, (1 << 20) - 1, 1 << 20,
                        (1 << 20) + 1, INT_MAX}) {
        const CIntDivider divider(d);
        EXPECT_EQ(divider.GetDivisor(), d);
        int nWrong = 0;
        // Every value of the fast range and some on both sides of it.
        for (int x = -5000; x < CIntDivider::FAST_LIMIT + 5000; ++x)
            nWrong += divider.Divide(x) != x / d;
        for (const int x : {INT_MIN, INT_MIN + 1, -1, 0, 1, d - 1, d, INT_MAX - 1, INT_MAX})
            nWrong += divider.Divide(x) != x / d;
        // The largest multiples and their neighbours within the fast range.
        for (int q = (CIntDivider::FAST_LIMIT - 1) / d, k = 0; k < 3 && q > 0; ++k, --q)
            for (const int x : {q * d - 1, q * d, q * d + 1})
                nWrong += divider.Divide(x) != x / d;
        EXPECT_EQ(nWrong, 0) << "divisor " << d;
    }
}

TEST(IntDivider, ANonPositiveDivisorIsTakenAsOne)
{
    for (const int d : {0, -1, INT_MIN}) {
        const CIntDivider divider(d);
        EXPECT_EQ(divider.GetDivisor(), 1);
        EXPECT_EQ(divider.Divide(12345), 12345);
    }
}
