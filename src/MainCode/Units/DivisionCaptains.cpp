// CDivision's construction steps: the generated captains that lead battalions 1 to 3, and the battalions.
#include "MainCode/Units/Division.h"

#include <algorithm>

#include "DataStructures/StrUtil.h"
#include "MainCode/Army/Army.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/PersonList.h"
#include "MainCode/Units/BattalionSetup.h"
#include "MainCode/Units/DivFormation.h"
#include "MainCode/Units/FormationSet.h"
#include "MainCode/Units/battalion.h"
#include "Math/RandStream.h"
#include "System/Log.h"

namespace {

constexpr const char* CAPTAIN_PORTRAIT = "images\\cmn\\portraits\\cmn_icon_Portrait_Generic_Captain.bmp";

// Battalion kinds of battalions 0 to 3 by the commander's class.
constexpr int BATTALION_KINDS[7][4] = {{0, 0, 0, 3}, {1, 1, 1, 0}, {2, 2, 2, 2}, {6, 6, 6, 0},
                                       {3, 3, 3, 0}, {7, 7, 7, 7}, {4, 4, 4, 4}};

// A value of 80 with factor 0.7 and a draw of 95 gives 53.2, cut to 53. The clamp comes before the
// narrowing because 100 x 1.5 x 1.05 = 157 would not fit an int8_t.
int8_t Scaled(int nValue, double dFactor)
{
    const int n = static_cast<int>(nValue * dFactor * MATH_RandInt(85, 105, RAND_STREAM_MAIN) * 0.01);
    return static_cast<int8_t>(std::clamp(n, 25, 100));
}

// Each of the 17 abilities: the commander's x factor x a draw of 85..105 per cent, within 25..100.
void DeriveAbilities(CPerson& captain, const CPerson& commander, double dFactor)
{
    int8_t CAbilityTable::*const apAbilities[] = {
        &CAbilityTable::m_nAshigaruSkill, &CAbilityTable::m_nSamuraiSkill, &CAbilityTable::m_nCavalrySkill,
        &CAbilityTable::m_nArcherSkill,   &CAbilityTable::m_nRifleSkill,   &CAbilityTable::m_nExtraSkill1,
        &CAbilityTable::m_nSkillIndex4,   &CAbilityTable::m_nSkillIndex7,  &CAbilityTable::m_nBaseStrengthA,
        &CAbilityTable::m_nBaseStrengthB, &CAbilityTable::m_nCommand,      &CAbilityTable::m_nAttribute1,
        &CAbilityTable::m_nAttribute2,    &CAbilityTable::m_nAttribute3,   &CAbilityTable::m_nAttribute4,
        &CAbilityTable::m_nAttribute5};
    // Every ability gets its own draw from the main random stream, so the order of the table
    // decides which draw goes to which ability.
    for (int8_t CAbilityTable::*pAbility : apAbilities)
        captain.m_Abilities.*pAbility = Scaled(commander.m_Abilities.*pAbility, dFactor);
    // Leadership lies outside the ability table and is therefore scaled on its own.
    captain.m_nLeadership = Scaled(commander.m_nLeadership, dFactor);
}

} // namespace

std::vector<std::unique_ptr<CPerson>> CDivision::TakeCaptains()
{
    // Ownership passes to the caller, but the battalions still point to these captains as their
    // commanders, so the caller must keep them alive as long as the battalions use them.
    std::vector<std::unique_ptr<CPerson>> captains = std::move(m_Captains);
    m_Captains.clear();
    return captains;
}

void CDivision::CreateCaptains(CCampaignData* pCampaign, CPersonList& candidates)
{
    if (m_pCommander == nullptr) return;
    // Three captains are made whatever the number of troops, enough for battalions 1 to 3;
    // battalion 0 is led by the division's commander.
    for (int i = 0; i < 3; ++i) {
        auto pCaptain = std::make_unique<CPerson>(true);
        pCaptain->m_nId = CAPTAIN_BASE_ID + i;
        // A failure here is only logged, and the captain is used all the same.
        if (!pCaptain->GenerateRandom(CAPTAIN_BASE_ID + i, "data\\cmn", m_pCommander->GetCastle(), pCampaign,
                                      m_pArmy != nullptr ? m_pArmy->m_nSideValue : 0, false, nullptr, -1, -1, nullptr))
            LOG_Write(50, "CDivision::CreateCaptains - captain %d of division %d without a name\n", i, m_nNumber);
        // The division owns the captain, so he is taken out of the campaign's person list and his
        // castle's residents, which would otherwise keep a pointer to him.
        if (pCampaign != nullptr) {
            pCaptain->LeaveService();
            pCampaign->m_PersonList.Remove(pCaptain.get(), false);
            if (CCastle* pCastle = pCaptain->GetCastle()) pCastle->RemoveResident(pCaptain.get(), true);
        }
        STR_CopyToBuffer(pCaptain->m_szPortraitFile, sizeof pCaptain->m_szPortraitFile, CAPTAIN_PORTRAIT);
        const int q = MATH_RandInt(55, 85, RAND_STREAM_MAIN);
        const int r = MATH_RandInt(1, 100, RAND_STREAM_MAIN);
        candidates.Add(pCaptain.get());
        pCaptain->m_nNationId = m_pCommander->m_nNationId;
        // A roll below 98 gives a captain 0.55 to 0.85 of the commander's abilities; 98 to 100
        // gives the rare one with factor 1.5.
        DeriveAbilities(*pCaptain, *m_pCommander, r < 98 ? q * 0.01 : 1.5);
        pCaptain->SetUnitType(m_pCommander->m_nUnitType);
        pCaptain->StoreBaseAbilities();
        // Moving the pointer does not move the captain himself, so the entry already made in
        // candidates stays valid.
        m_Captains.push_back(std::move(pCaptain));
    }
}

std::vector<CDivision::SBattalionPlan> CDivision::PlanBattalions(int nTroops, int nClass)
{
    if (nClass < 0 || nClass > 6) {
        LOG_Write(75, "CDivision::CreateBattalions - class %d taken as 0\n", nClass);
        nClass = 0;
    }
    // Zero or fewer troops count as one, so the plan always has at least one battalion.
    int nLeft = std::max(1, nTroops);
    const int m = nClass == 6 ? 1 : 20;
    const int d = 4 * m;
    double f = 1.0;
    // Below full strength the sizes shrink so that the troops spread over more battalions: 50 of
    // 80 give f = 0.6, b = 12 and sizes 18, 14, 14 and 4. Under 0.4 the factor stays 1.0, so 30
    // troops make battalions of 20 and 10.
    if (nLeft < d) {
        if (nLeft >= 0.8 * d) f = 0.8;
        else if (nLeft >= 0.6 * d) f = 0.6;
        else if (nLeft >= 0.4 * d) f = 0.4;
    }
    const double b = 20.0 * f;
    std::vector<SBattalionPlan> plan;
    for (int i = 0; i < MAX_BATTALIONS && nLeft > 0; ++i) {
        const int s = std::min({static_cast<int>((i == 0 ? 1.5 : 1.2) * b), m, nLeft});
        if (s < 1) break;
        nLeft -= s;
        plan.push_back({BATTALION_KINDS[nClass][i], s});
    }
    // The fill ratio's sizes can leave troops over that the battalions still have room for (40 give 12, 9, 9
    // and 9): one by one they join the battalions in turn, each up to its maximum, so that none stays behind.
    for (bool bRoom = true; nLeft > 0 && bRoom;) {
        // A round that adds nobody ends the loop. Troops beyond the maxima stay out of the plan:
        // 100 troops of class 0 make four battalions of 20.
        bRoom = false;
        for (SBattalionPlan& battalion : plan) {
            if (nLeft == 0 || battalion.nSize >= m) continue;
            ++battalion.nSize;
            --nLeft;
            bRoom = true;
        }
    }
    return plan;
}

void CDivision::CreateBattalions(const CFormationSet& formationSet, CPersonList& candidates)
{
    LOG_Write(25, "CreateBattalions(): Creating for Division [%d:%d]\n", m_nNumber,
              m_pArmy != nullptr ? m_pArmy->m_nId : m_nArmyId);
    if (m_pCommander == nullptr) return;
    candidates.ClearTakenMarks();
    // Battalions from an earlier call are dropped, so calling again replaces them.
    ReleaseBattalions();
    m_nInitialTroops = m_nBattalionCount = m_nThreatLevel = 0;
    m_nCycleCounter = 4;
    if (m_pCommander->GetSoldierCount() <= 0)
        LOG_Write(75, "CDivision::CreateBattalions - commander %d without troops\n", m_pCommander->m_nId);
    const std::vector<SBattalionPlan> plan = PlanBattalions(m_pCommander->GetSoldierCount(), m_nClass);
    // This uses the same minimum of one as PlanBattalions, so nLeft matches the planned sizes.
    const int nTotal = std::max(1, m_pCommander->GetSoldierCount());
    int nLeft = nTotal;
    for (int i = 0; i < static_cast<int>(plan.size()); ++i) {
        nLeft -= plan[i].nSize;
        CBattalionSetup setup;
        setup.m_nKind = plan[i].nKind;
        setup.m_nFormationId = m_pFormation != nullptr ? m_pFormation->m_SlotBattFormations[i] : 1;
        setup.m_Facing = m_pFormation != nullptr ? m_pFormation->GetSlotFacing(i, m_Facing) : m_Facing;
        setup.m_pDivision = this;
        setup.m_nUnits = plan[i].nSize;
        setup.m_ptPosition = m_ptPosition;
        // A battalion 0 that takes all the troops, such as 15 of class 0, stands on the division's
        // own point instead of its formation slot.
        if ((nLeft > 0 || i > 0) && m_pFormation != nullptr)
            setup.m_ptPosition =
                m_ptPosition + m_pFormation->GetSlotOffset(i, m_Facing, static_cast<float>(GetSlotScale()));
        if (i == 0) {
            setup.m_pCommander = m_pCommander;
            // The commander of division 0 becomes the army's general, whom GetCommandFactor reads
            // for each division of that army.
            if (m_nNumber == 0 && m_pArmy != nullptr) m_pArmy->m_pGeneral = m_pCommander;
        } else {
            setup.m_pCommander = candidates.PickBestForAbility(m_pCommander->m_nUnitType, 0);
            if (setup.m_pCommander == nullptr) {
                LOG_Write(75, "CDivision::CreateBattalions - no captain for battalion %d\n", i);
                break;
            }
            // A chosen captain leaves the list so that he cannot be picked for a second battalion.
            candidates.Remove(setup.m_pCommander, false);
        }
        ++m_nBattalionCount;
        m_OwnedBattalions.push_back(std::make_unique<CBattalion>(i, m_pBattlefield, &formationSet, setup));
    }
    for (const auto& pBattalion : m_OwnedBattalions) {
        // A captain takes the kind of his battalion as unit type, which can differ from the
        // commander's: class 0 gives battalion 3 kind 3. Battalion 0 is left out because its
        // leader is the division's commander.
        if (pBattalion->m_nBattalionNo > 0 && pBattalion->m_pCommander != nullptr)
            pBattalion->m_pCommander->SetUnitType(pBattalion->m_nKind);
        m_nInitialTroops += pBattalion->m_nFullStrength;
        m_Battalions.Add(pBattalion.get());
    }
    // The value is summed over m_Battalions, so the list must be filled first.
    RecountInitialStrength();
}
