// The battle result formula of engagements resolved without a 3D battle, and the strength ratio.
#include "MainCode/Campaign/BattleResult.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Math/MathUtil.h"
#include "Math/RandStream.h"

namespace
{
// Works out fights by numbers alone. GAME_ComputeBattleResult draws a strength ratio, then the
// share of troops kept by the smaller side (A on a tie), and derives the other side's survivors
// from both by the square law. GAME_ComputeStrengthRatio goes the opposite way, from the losses of
// a finished fight back to a ratio.
struct SShareDraw
{
    double dMean;
    double dDeviation;
    double dMin;
    double dMax;
};

// Parameters of the normal draw of the kept share, by the ratio x as seen from side A's count.
SShareDraw ChooseShareDraw(double x)
{
    // Each limit belongs to the step below it: x = 2.0 gives a mean of 0.7 and x = 1.0 one of 0.5.
    if (x > 2.0)
        return {0.8, 0.1, 0.15, 0.85};
    if (x > 1.25)
        return {0.7, 0.1, 0.15, 0.85};
    if (x > 1.0)
        return {0.6, 0.1, 0.05, 0.8};
    if (x > 0.75)
        return {0.5, 0.1, 0.05, 0.8};
    if (x > 0.5)
        return {0.4, 0.1, 0.0, 0.7};
    return {0.3, 0.07, 0.0, 0.6};
}

// Lanchester's square law: the survivors of a side of nTroops when the other side of nOtherTroops
// kept dOtherSurvivors, with dFactor scaling the other side's losses.
double SquareLawSurvivors(int nTroops, int nOtherTroops, double dOtherSurvivors, double dFactor)
{
    const double dTroops = nTroops;
    const double dOther = nOtherTroops;
    // With 1000 troops against 800 of whom 400 remain, factor 1 leaves the root of 1000000 -
    // 480000, about 721. Factor 2 makes the difference negative, which counts as no survivors, so
    // the smaller side can win.
    const double dRemaining =
        dTroops * dTroops - (dOther * dOther - dOtherSurvivors * dOtherSurvivors) * (dFactor * dFactor);
    return std::sqrt(std::max(0.0, dRemaining));
}

void WipeOutWeakLoser(int& nLoser, int nWinner)
{
    // The division is in whole numbers: against a winner of 1000 the limit is 66, so 65 are wiped
    // out and 66 stay. A loser of 100 or more is kept.
    if (nLoser < nWinner / 15 && nLoser < 100)
        nLoser = 0;
}
} // namespace

void GAME_ComputeBattleResult(int nTroopsA, int nTroopsB, double dStrengthA, double dStrengthB,
                              bool bDestroyLoser, int& nSurvivorsA, int& nSurvivorsB, double& dRatio,
                              double& dInverseRatio, bool& bAWins)
{
    const double r = MATH_RandNormal(dStrengthA - dStrengthB + 1.0, 0.35, false, true, 0.05, 6.0);
    // Squaring leaves the range of the draw, so it is clamped again: 1.5 gives 2.25, but 3.0 gives
    // 9.0 and is cut to 6.0. The lower limit keeps the inverse at 20 or less.
    dRatio = std::clamp(r * r, 0.05, 6.0);
    dInverseRatio = 1.0 / dRatio;

    // With unequal counts, x is the ratio in favour of the smaller side, whose kept share is drawn
    // next.
    const double x = nTroopsA >= nTroopsB ? dInverseRatio : dRatio;
    const SShareDraw draw = ChooseShareDraw(x);
    const double q = MATH_RandNormal(draw.dMean, draw.dDeviation, false, true, draw.dMin, draw.dMax);

    double dSurvivorsA = 0.0;
    double dSurvivorsB = 0.0;
    if (nTroopsA > nTroopsB)
    {
        dSurvivorsB = MATH_Round(q * nTroopsB);
        dSurvivorsA = SquareLawSurvivors(nTroopsA, nTroopsB, dSurvivorsB, dInverseRatio);
    }
    else
    {
        dSurvivorsA = MATH_Round(q * nTroopsA);
        dSurvivorsB = SquareLawSurvivors(nTroopsB, nTroopsA, dSurvivorsA, dRatio);
    }
    nSurvivorsA = MATH_Round(dSurvivorsA);
    nSurvivorsB = MATH_Round(dSurvivorsB);
    bAWins = nSurvivorsA > nSurvivorsB;

    // A reference, so that the cut below reaches the caller's count; on a tie A is the loser.
    int& nLoser = bAWins ? nSurvivorsB : nSurvivorsA;
    const int nWinner = bAWins ? nSurvivorsA : nSurvivorsB;
    if (bDestroyLoser)
        nLoser = 0;
    else
        WipeOutWeakLoser(nLoser, nWinner);
}

void GAME_ComputeStrengthRatio(int nStartA, int nStartB, int nEndA, int nEndB, double& dRatio,
                               double& dInverseRatio)
{
    // A side that ends with more troops than it began with counts as having lost none.
    nEndA = std::min(nEndA, nStartA);
    nEndB = std::min(nEndB, nStartB);
    if (nEndA == nStartA && nEndB == nStartB)
        dRatio = 1.0;
    else if (nEndA == nStartA)
        dRatio = 5.0;
    else if (nEndB == nStartB)
        dRatio = 0.2;
    else
    {
        // Squares pass 32 bits early: 50000 troops give 2500000000.
        const auto square = [](int n) { return static_cast<int64_t>(n) * n; };
        const double dLossB = static_cast<double>(square(nEndB) - square(nStartB));
        const double dLossA = static_cast<double>(square(nEndA) - square(nStartA));
        // Both sides have losses here, so both differences are negative and the quotient is
        // positive. A falling from 1000 to 800 and B from 1000 to 600 gives 640000 / 360000, about
        // 1.78.
        dRatio = std::clamp(dLossB / dLossA, 0.2, 5.0);
    }
    dInverseRatio = 1.0 / dRatio;
}
