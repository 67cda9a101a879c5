// CArmy: the start of battle (divisions' set-up, the general's clan bonus, the starting strength) and the
// side's battle result (division records, score bonus and factor, commanders' abilities).
#include <algorithm>
#include <memory>

#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Units/ArmyBattleResults.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/Degrees.h"
#include "Math/MathUtil.h"

namespace {

// Army bonus per battalion kind 0, 1, 2, 3 and 6, and the clan morale factor b.
struct SClanBonus {
    int nClanId;
    // The fifth entry belongs to kind 6, not 4. KindBonus does this mapping and gives 0 for kinds
    // 4, 5 and anything out of range.
    double adKind[5];
    double dMorale;
};

constexpr SClanBonus CLAN_BONUSES[] = {
    {9, {0.2, 0, 0, 0, 0.5}, 0},        {11, {0.2, 0.5, 0, 0, 0}, 0}, {12, {0, 0, 0.5, 0, 0}, 0},
    {22, {0.2, 0, 0.2, 0, 0}, 0.5},     {61, {0.2, 0.2, 0.2, 0.2, 0.2}, 0},
};
// Used for clans outside the table and for ApplyClanBonus(false), so that the same loop runs with
// a bonus of 0.
constexpr SClanBonus NO_BONUS = {-1, {0, 0, 0, 0, 0}, 0};

double KindBonus(const SClanBonus& row, int nKind)
{
    if (nKind >= 0 && nKind <= 3) return row.adKind[nKind];
    return nKind == 6 ? row.adKind[4] : 0.0;
}

// The battle that ends by this frame counts as quick.
constexpr int QUICK_BATTLE_FRAMES = 8640;

} // namespace

// The battalion stats are computed before the clan bonus is applied, and the strength is summed
// last. FillBattleResult compares these totals between the sides, so each army needs this call
// before results are written.
void CArmy::PrepareForBattle(double x)
{
    m_nTotalStrength = 0;
    // An army without a general leads with a rating of 0.
    const int nRating = m_pGeneral != nullptr ? m_pGeneral->m_nLeadership : 0;
    // The rating scales morale from half of x upward: a leadership of 80 with x at 1 gives 1.3,
    // and no general gives 0.5.
    PrepareDivisionsForBattle((nRating * 0.01 + 0.5) * x, 1.0);
    ApplyClanBonus(true);
    for (const auto& pDivision : m_Divisions) {
        // The counts must be refreshed before m_nUnitsInPlay is added.
        pDivision->RefreshBattalionCounts();
        m_nTotalStrength += pDivision->m_nUnitsInPlay;
    }
}

void CArmy::PrepareDivisionsForBattle(double dMoraleFactor, double dFraction)
{
    for (const auto& pDivision : m_Divisions)
        pDivision->ComputeBattalionStats(dMoraleFactor, dFraction);
}

int CArmy::GetGeneralClanId() const
{
    if (m_pGeneral == nullptr) return -1;
    if (const CNation* pNation = m_pGeneral->GetNation()) return pNation->m_nId;
    // Outside a campaign the person's own record names the clan he serves.
    return m_pGeneral->m_nNationId;
}

// Without a general nothing is changed, not even the stored clan factor.
void CArmy::ApplyClanBonus(bool bApply)
{
    if (m_pGeneral == nullptr) return;
    const int nClan = bApply ? GetGeneralClanId() : -1;
    const auto* pRow = std::find_if(std::begin(CLAN_BONUSES), std::end(CLAN_BONUSES),
                                    [&](const SClanBonus& row) { return row.nClanId == nClan; });
    const SClanBonus& row = pRow != std::end(CLAN_BONUSES) ? *pRow : NO_BONUS;
    const double b = row.dMorale;
    for (const auto& pDivision : m_Divisions)
        for (CBattalion* pBattalion : pDivision->m_Battalions) {
            const double dBonus = KindBonus(row, pBattalion->m_nKind);
            for (CUnit* pUnit : pBattalion->m_Units) {
                pUnit->ApplyArmyBonus(dBonus);
                // A b of 0.5 multiplies morale by about 1.167, so 2000 becomes about 2333 and 2800
                // stops at the cap of 3000. The current morale is multiplied, so a repeated call
                // raises it again.
                pUnit->m_dMorale = std::min(3000.0, pUnit->m_dMorale * (b / 3.0 + 1.0));
            }
            pBattalion->m_dLeadershipFactor = (b + pBattalion->m_dLeadershipFactor) * 0.5;
        }
    m_dClanMoraleFactor = b;
}

// An active army earns points by the enemy count c, three times as many in a quick battle. Any
// other army can only lose points, and only in a quick battle, by how few enemies the alive count
// b has dropped from c.
int CArmy::GetResultBonus(int a, int b, int c, double r) const
{
    const bool bQuick = B3D_GetFrameCounter() <= QUICK_BATTLE_FRAMES;
    if (m_bActive) return bQuick ? 6 * c : 2 * c;
    if (!bQuick) return 0;
    const int k = c - b;
    const auto Limit = [&](int n) { return static_cast<long long>(r * static_cast<double>(a / n)); };
    // The limits grow from a / 10 to a / 6, so the harshest penalty must be tested first. With a
    // at 1000 and r at 0.5 they are 50, 55, 62, 71 and 83, and a k of 60 gives -3000.
    if (k < Limit(10)) return -7000;
    if (k < Limit(9)) return -5000;
    if (k < Limit(8)) return -3000;
    if (k < Limit(7)) return -2000;
    if (k < Limit(6)) return -1000;
    return 0;
}

double CArmy::GetResultFactor(double g)
{
    // The clamp keeps the sine between 0.9 and 90 degrees, where it only rises, so the factor runs
    // from about 0.51 to 1. A g of 1 gives about 0.58.
    g = std::clamp(g, 0.1, 10.0);
    return (MATH_Sin(g * 0.1 * 90.0 * MATH_DEG_TO_RAD) + 1.0) * 0.5;
}

void CArmy::FillBattleResult(CArmyBattleResults& result)
{
    result.m_nFlag = 0;
    result.m_nDivisionCount = 0;
    if (m_bDefeated) result.m_nRouted = 1;
    for (const auto& pDivision : m_Divisions) {
        if (!pDivision->m_bRouted && m_bActive) result.m_nFlag = 1;
        auto pRecord = std::make_unique<CDivisionBattleResults>();
        pDivision->WriteResults(*pRecord);
        ++result.m_nDivisionCount;
        if (pDivision->m_bRouted) pRecord->m_nRouted = 1;
        const int nNumber = pDivision->m_nNumber;
        // The first record for a number is kept. One with a repeated or out-of-range number is
        // dropped, though m_nDivisionCount has already counted it.
        if (nNumber >= 0 && nNumber < CArmyBattleResults::DIVISION_COUNT && !result.m_pDivisions[nNumber])
            result.m_pDivisions[nNumber] = std::move(pRecord);
    }
    const int a = CountFriendlyUnits(false, false);
    // GetResultBonus does not read b for an active army, so the count is skipped.
    const int b = m_bActive ? 0 : CountEnemyUnits(false, true);
    const int c = CountEnemyUnits(false, false);
    long long d = 0;
    for (int k = 0; k < 4; ++k)
        if (m_anRelations[k] == RELATION_ENEMY && m_apArmies[k] != nullptr && m_apArmies[k] != this)
            d += m_apArmies[k]->m_nTotalStrength;
    // Adding 1 to both totals keeps r above 0 and both divisions defined, even with no enemy
    // strength. Totals of 1999 against 999 give r 2, so the factor is taken from 0.5: a stronger
    // enemy raises it.
    const double r = (static_cast<double>(m_nTotalStrength) + 1.0) / (static_cast<double>(d) + 1.0);
    result.SumDivisions(GetResultFactor(1.0 / r), GetResultBonus(a, b, c, r));
    const int v = result.m_nScore;
    for (const auto& pDivision : m_Divisions) {
        if (pDivision->m_pCommander == nullptr || v == 0) continue;
        // Gains count four times as much as losses: a score of 1000 gives 40 and -1000 gives -10.
        // Whole-number division turns scores from -99 to 24 into 0.
        pDivision->m_pCommander->m_Abilities.AdjustTraining(v > 0 ? v / 25 : v / 100);
    }
}
