// CArmy: the wing tests over the sector counts and the wing assessment word with the fronts' gaps and shares.
#include <cmath>
#include <cstdlib>

#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Units/DivList.h"
#include "MainCode/Units/Division.h"

namespace {

constexpr int ARMY_WINGS_COLUMNS = CArmy::SECTOR_COLUMNS;

// The depth weight of column c.
float Weight(int c) { return 0.1f * static_cast<float>(c) + 1.0f; }

// Weighted term of column c, cut toward zero.
long long Weighted(int nValue, int c) { return static_cast<long long>(Weight(c) * static_cast<float>(nValue)); }

// Sums over a block of sectors: weighted own attack, own defence, weighted hostile attack, hostile defence.
struct SBlockSums {
    long long nA = 0;
    long long nB = 0;
    long long nC = 0;
    long long nD = 0;
};

// A wing's six ratings: empty, deep, strong (h above 2), even, weak, held from the rear.
struct SWingBits {
    int nEmpty, nDeep, nStrong, nEven, nWeak, nRear;
};

} // namespace

namespace {

SBlockSums ArmyWingsSumBlock(const CArmy& army, int nBandFrom, int nBandTo, int nColumnFrom, int nColumnTo)
{
    SBlockSums sums;
    for (int b = nBandFrom; b <= nBandTo; ++b)
        for (int c = nColumnFrom; c <= nColumnTo; ++c) {
            const size_t s = static_cast<size_t>(b * ARMY_WINGS_COLUMNS + c);
            // The cut happens per sector, before adding: an attack of 7 in column 5 weighs 1.5 and
            // counts 10, so two such sectors give 20, not 21. Defence is added unweighted.
            sums.nA += Weighted(army.m_nSectorOwnAttack[s], c);
            sums.nB += army.m_nSectorOwnDefence[s];
            sums.nC += Weighted(army.m_nSectorEnemyAttack[s], c);
            sums.nD += army.m_nSectorEnemyDefence[s];
        }
    return sums;
}

// Sum over the block of the weighted value picked from the sector.
template <typename TPick>
long long SumWeighted(int nBandFrom, int nBandTo, int nColumnFrom, int nColumnTo, TPick pick)
{
    // Weights whatever is picked, so defence values grow with the column here, unlike in
    // ArmyWingsSumBlock.
    long long n = 0;
    for (int b = nBandFrom; b <= nBandTo; ++b)
        for (int c = nColumnFrom; c <= nColumnTo; ++c)
            n += Weighted(pick(static_cast<size_t>(b * ARMY_WINGS_COLUMNS + c)), c);
    return n;
}

// P / (Q + 1) over columns 2 to 9 of the bands, P the weighted own attack and Q the hostile defence.
bool IsWingStronger(const CArmy& army, int nBandFrom, int nBandTo, double dFactor, int nSituationMask)
{
    // A factor of zero or less asks for no comparison; the answer then comes from the situation
    // bits.
    if (dFactor <= 0.0) return (army.m_nSituation & nSituationMask) != 0;
    const SBlockSums sums = ArmyWingsSumBlock(army, nBandFrom, nBandTo, 2, 9);
    return static_cast<double>(sums.nA) / static_cast<double>(sums.nD + 1) > dFactor;
}

// The tests run from empty through strong to weak, and the first match returns exactly one of the
// wing's codes. Columns 0, 1, 10 and 11 are left out here because RateRears judges them.
int RateWing(const CArmy& army, int nBandFrom, int nBandTo, double g, double e, const SWingBits& bits,
             bool bIntegerRearShare)
{
    const SBlockSums s = ArmyWingsSumBlock(army, nBandFrom, nBandTo, 2, 9);
    // Both sides are measured against e, the own total. With g at 0.5 the wing is empty when the
    // own share is below 2.5 percent and the hostile one below 3.5 percent.
    if (static_cast<double>(s.nA + s.nB) / e < 0.05 * g && static_cast<double>(s.nC + s.nD) / e < 0.07 * g)
        return bits.nEmpty;
    // Adding 1 keeps the divisor above zero without hostile defence. With g 0.5, attack 300 and
    // defence 99, h is 1.5 and the wing rates even.
    const float h = static_cast<float>(g * static_cast<double>(s.nA) / static_cast<double>(s.nD + 1));
    if (h > 4.0f) {
        const auto own = [&](size_t i) { return army.m_nSectorOwnAttack[i]; };
        const auto hostile = [&](size_t i) { return army.m_nSectorEnemyDefence[i]; };
        const long long p = SumWeighted(nBandFrom, nBandTo, 8, 9, own);
        const long long q = SumWeighted(nBandFrom, nBandTo, 8, 9, hostile);
        // The quotient p / (q + 1) is cut to a whole number before g is applied, so with g at 0.5
        // it must reach 7 to pass; 6 gives exactly 3.0 and fails.
        const bool bDeep = g * static_cast<double>(p / (q + 1)) > 3.0 &&
                           static_cast<double>(p / (static_cast<long long>(army.m_nTotalOwnAttack) + 1)) > 0.5;
        return bDeep ? bits.nDeep : bits.nStrong;
    }
    if (h > 2.0f) return bits.nStrong;
    if (h > 0.5f) return bits.nEven;
    if (h > 0.25f) return bits.nWeak;
    // For the lowest ratios the roles swap: own defence is set against hostile attack in columns 2
    // to 4, to tell a wing held from the rear from a weak one.
    const auto own = [&](size_t i) { return army.m_nSectorOwnDefence[i]; };
    const auto hostile = [&](size_t i) { return army.m_nSectorEnemyAttack[i]; };
    const long long p = SumWeighted(nBandFrom, nBandTo, 2, 4, own);
    const long long q = SumWeighted(nBandFrom, nBandTo, 2, 4, hostile);
    const long long nTotal = static_cast<long long>(army.m_nTotalOwnDefence) + 1;
    // The integer form cuts the share to a whole number first: p = 60 of nTotal 100 gives 0 and
    // fails, while the floating share 0.6 passes. Only the centre uses it.
    const double dShare = bIntegerRearShare ? static_cast<double>(p / nTotal)
                                            : static_cast<double>(p) / static_cast<double>(nTotal);
    return g * static_cast<double>(p / (q + 1)) > 3.0 && dShare > 0.5 ? bits.nRear : bits.nWeak;
}

} // namespace

// Bands 4 and 5 are the high flank, 2 and 3 the centre, 0 and 1 the low flank, the same split that
// EvaluateWings rates.
bool CArmy::IsHighFlankStronger(double dFactor) const { return IsWingStronger(*this, 4, 5, dFactor, 0x3); }

bool CArmy::IsLowFlankStronger(double dFactor) const { return IsWingStronger(*this, 0, 1, dFactor, 0xC0); }

bool CArmy::IsCentreStronger(double dFactor) const { return IsWingStronger(*this, 2, 3, dFactor, 0x18); }

bool CArmy::IsForwardAreaStronger(double dFactor, int nExtra) const
{
    const SBlockSums sums = ArmyWingsSumBlock(*this, 0, SECTOR_BANDS - 1, 9, 11);
    // nExtra joins the own attack as given, without a column weight.
    return static_cast<double>(sums.nA + nExtra) / static_cast<double>(sums.nD + 1) > dFactor;
}

float CArmy::GetForwardAreaRatio() const
{
    const SBlockSums sums = ArmyWingsSumBlock(*this, 0, SECTOR_BANDS - 1, 9, 11);
    // With no hostile defence the ratio is a fixed 99, even if there is no own attack either.
    if (sums.nD <= 0) return 99.0f;
    return static_cast<float>(static_cast<double>(sums.nA) / static_cast<double>(sums.nD));
}

int CArmy::RateRears(double g, double e) const
{
    int nBits = 0;
    const SBlockSums own = ArmyWingsSumBlock(*this, 0, SECTOR_BANDS - 1, 0, 1);
    const double dOwnRear = static_cast<double>(own.nA + own.nB);
    const double dHostileInOwnRear = static_cast<double>(own.nC + own.nD);
    // A rear with some own strength and few hostiles gets the best code directly; otherwise the
    // ratio decides.
    if (g * dOwnRear / e > 0.02 && dHostileInOwnRear / e < 0.07 * g) {
        nBits |= 0x200;
    } else {
        const double r = g * static_cast<double>(own.nA) / static_cast<double>(own.nD + 1);
        // The codes are nested: 0x200 is set in all three, so readers must compare the whole field
        // 0xE00 to tell them apart. The far rear does the same within 0x1C0000.
        nBits |= r > 0.8 ? 0x200 : r > 0.3 ? 0x600 : 0xE00;
    }
    const SBlockSums far = ArmyWingsSumBlock(*this, 0, SECTOR_BANDS - 1, 10, 11);
    if (static_cast<double>(far.nA + far.nB) / e < 0.02 * g && g * static_cast<double>(far.nC + far.nD) / e > 0.02) {
        nBits |= 0x40000;
    } else {
        // Mirrors the own rear, with hostile defence now measured against own attack.
        const double r = g * static_cast<double>(far.nD) / static_cast<double>(far.nA + 1);
        nBits |= r > 0.8 ? 0x40000 : r > 0.3 ? 0xC0000 : 0x1C0000;
    }
    return nBits;
}

int CArmy::RateOwnShare()
{
    double L = (static_cast<double>(m_nTotalOwnAttack) + m_nTotalOwnDefence) * 0.5;
    if (m_nAILevel > 2) {
        // Reset before counting so that repeated calls do not add up. At AI level 2 or below the
        // member keeps its previous value and L gets no reserve bonus.
        m_nReserveUnitsOutside = 0;
        if (m_pBattlefield != nullptr)
            for (const auto& pDivision : m_Divisions)
                m_nReserveUnitsOutside += pDivision->CountReserveUnitsOutside(*m_pBattlefield);
        L += 2.0 * m_nReserveUnitsOutside;
    }
    const double N = (static_cast<double>(m_nTotalEnemyAttack) + m_nTotalEnemyDefence) * 0.5;
    // Guards the division when a side has no strength. Two empty sides count as equal, 0.5.
    if (L == 0.0)
        m_fOwnShare = N == 0.0 ? 0.5f : 0.0f;
    else
        m_fOwnShare = N == 0.0 ? 1.0f : static_cast<float>(L / (L + N));
    // The bounds are exclusive: L = 60 against N = 40 gives 0.6 and so the middle code 0x18000.
    return m_fOwnShare > 0.6f ? 0x8000 : m_fOwnShare > 0.4f ? 0x18000 : 0x38000;
}

// Reads the sector counts and totals as they stand, so they must be up to date before the call.
void CArmy::EvaluateWings()
{
    const bool bGeneralFit = m_pGeneral != nullptr && IsGeneralFit();
    // Scales the ratings: a general who is missing or unfit gives 0.5, a fit one twice his trait
    // factor.
    const double g = bGeneralFit ? 2.0 * GetGeneralTraitFactor() : 0.5;
    // The added 1 keeps e usable as a divisor when the army has no strength left.
    const double e = static_cast<double>(m_nTotalOwnAttack) + m_nTotalOwnDefence + 1.0;
    // The three tables hold the same three-bit codes, shifted by 6, 0 and 3 bits, so the wings'
    // results can be combined without overlapping.
    static constexpr SWingBits LOW = {0x100, 0x40, 0xC0, 0x1C0, 0x80, 0x180};
    static constexpr SWingBits HIGH = {0x4, 0x1, 0x3, 0x7, 0x2, 0x6};
    static constexpr SWingBits CENTRE = {0x20, 0x8, 0x18, 0x38, 0x10, 0x30};
    int nBits = RateWing(*this, 0, 1, g, e, LOW, false);
    nBits |= RateWing(*this, 4, 5, g, e, HIGH, false);
    nBits |= RateWing(*this, 2, 3, g, e, CENTRE, true);
    nBits |= RateRears(g, e);
    nBits |= RateOwnShare();
    // Rebuilt from the base on every call, so ratings from the previous evaluation do not linger.
    m_nAssessment = m_nAssessmentBase | nBits | 0x2000;
    m_nFrontGap = GetFrontGap();
    m_nGapCentre = std::abs(GetOwnFrontLine(2, 3) - GetEnemyFrontLine(2, 3));
    m_nGapBands15 = std::abs(GetOwnFrontLine(1, 5) - GetEnemyFrontLine(1, 5));
    m_nGapHighFlank = std::abs(GetOwnFrontLine(4, 5) - GetEnemyFrontLine(4, 5));
    m_fCentreShare = GetSectorShare(2, 3, 0, 11);
    m_fLowFlankShare = GetSectorShare(0, 1, 0, 11);
    // This share covers only columns 10 and 11, while the two above span columns 0 to 11.
    m_fHighFlankFrontShare = GetSectorShare(4, 5, 10, 11);
}
