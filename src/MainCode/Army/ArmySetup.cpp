// CArmy: the army built from a side's army info: defaults, player, formation, divisions and sector grid.
#include <algorithm>
#include <memory>

#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Units/ArmyInfo.h"
#include "MainCode/Units/DivFormationlist.h"
#include "MainCode/Units/DivSetupInfo.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/FormationSet.h"
#include "Math/RandStream.h"
#include "System/Log.h"

namespace {

constexpr int MAX_DIVISIONS = 12;
// The formation for divisions beyond the army formation's slots, and the first substitute when a
// wanted one is missing.
constexpr int RESERVE_FORMATION = 8;

} // namespace

// The order of the steps matters: each relies on fields set above it, and the divisions are made
// only once the battlefield, start point, player and formation are in place. The info is not const
// because ChooseFormation may correct its formation number.
CArmy::CArmy(int nSlot, CBattlefield* pBattlefield, const CFormationSet& formationSet, CArmyInfo& info,
             CCampaignData* pCampaign, bool bDefender)
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CArmy::CArmy(id:%d)\n", nSlot);
    // Comes first, since it resets fields that the lines below fill, m_bDefender and m_nSlot among
    // them.
    Init();
    m_bDefender = bDefender;
    m_nAITick = 0;
    m_nPlanCountdown = 0;
    m_bAttacker = false;
    m_nSlot = nSlot;
    m_nId = nSlot;
    m_pBattlefield = pBattlefield;
    const CRect bounds = pBattlefield->GetBounds();
    // ClampToField reads the bounds through m_pBattlefield, which must be set by now.
    m_ptStart = ClampToField(info.m_ptPosition);
    // The start point is relative to the field's corner, the origin is in the coordinates of the
    // bounds.
    m_ptOrigin = bounds.GetTopLeft() + m_ptStart;
    m_Player.Copy(info.m_Player);
    // Uses the player and the slot, so both must already be in place.
    TakeRelationsFromPlayer();
    m_pArmyFormationList = &formationSet.GetArmyFormations();
    if (!IsLocalHuman()) CopyArmyFormations();
    ChooseFormation(info);
    m_Facing = info.m_Facing;
    m_nNationID = info.m_nNationID;
    m_nCivilization = info.m_eCivilization;
    // Init leaves the count at 1; CreateDivision counts up from here.
    m_nDivisionCount = 0;
    // The limit applies to divisions made and not to entries read, so an unused entry or a general
    // who is not found takes no place.
    for (int i = 0; i < CArmyInfo::GENERAL_COUNT && m_nDivisionCount < MAX_DIVISIONS; ++i)
        if (info.m_nGeneralIDs[i] != -1) CreateDivision(i, formationSet, info, pCampaign);
    m_nFormationIdBase = info.m_nFormationIdBase;
    // Reads the facing, the battlefield and, for its warning, the slot.
    InitSectors();
}

// Gives defaults only and touches neither the battlefield nor the divisions.
void CArmy::Init()
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CArmy::Init()\n");
    m_ptFallback = CPt2i(0, 0);
    m_Drum.Init(this);
    m_Player.Reset();
    m_pSiegeTarget = nullptr;
    m_bDefeated = false;
    m_bActive = true;
    m_nFormationChangeCooldown = 0;
    m_nTotalEnemyAttack = m_nTotalEnemyDefence = m_nTotalOwnAttack = m_nTotalOwnDefence = 0;
    m_Facing = COrientation();
    m_dObjectiveForceRatio = 0.5;
    m_nRetreatResolve = 50;
    m_dEngagementLevel = -1.0;
    m_dClanMoraleFactor = 1.0;
    m_dBattlefieldFactor = 1.0;
    m_bDefender = m_bAttacker = false;
    m_Reward = CReward();
    m_bRetreatOrdered = false;
    m_nTotalStrength = 0;
    m_bLeadersMayFall = false;
    m_bSituationSet = 0;
    m_nAIMode = 2;
    m_nSituation2 = 0x20000;
    // -1 marks a band whose front column has not been worked out; UpdateFrontZone fills it in.
    std::fill(std::begin(m_nFrontColumn), std::end(m_nFrontColumn), -1);
    m_nInPlacePatience = 0;
    m_nSituation = 1;
    m_nAssessmentBase = 0x1000000;
    m_pArmyFormationList = nullptr;
    m_nDivisionCount = 1;
    m_pGeneral = nullptr;
    m_nEngageGap = 800;
    m_fOwnShare = 0.5f;
    m_pFormation = nullptr;
    m_bEngaged = false;
    m_ArmyOrderA.m_nType = -1;
    m_ArmyOrderB.m_nType = -1;
    m_nNationID = -1;
    m_nSlot = -1;
    m_ptOrigin = PT2I_NONE;
    m_nRootFormationId = -1;
    m_nLastAdvanceDistance = 0;
    m_dMoraleBonus = 0.0;
    m_nStagePhase = 0;
    m_nReserveUnitsOutside = 0;
    m_pPostPlanTarget = m_pHighZoneTarget = m_pLowZoneTarget = nullptr;
    m_ptLastShift = CPt2i(0, 0);
    m_ptPosition = PT2I_NONE;
    m_ptFormationShift = CPt2i(0, 0);
    m_ThinkQueue.Clear();
    m_bGeneralThreatened = false;
    m_nInPlaceCalls = 0;
    m_bAdvanced = false;
    m_fLowFlankShare = m_fCentreShare = m_fHighFlankFrontShare = 0.0f;
    m_nGapBands15 = m_nGapCentre = m_nGapHighFlank = m_nFrontGap = 0;
    m_nAssessment = 0;
    // -1 tells a sector never measured from one measured as empty, which gets strengths of 0 and a
    // share of 0.5.
    m_nSectorOwnAttack = m_nSectorOwnDefence = m_nSectorEnemyAttack = m_nSectorEnemyDefence = SectorsFilledWith(-1);
    m_fSectorOwnShare = SectorsFilledWith(-1.0f);
    // Both draws come from the shared main stream, so adding, dropping or swapping one shifts the
    // numbers that later users get.
    m_nTemperament = MATH_RandInt(1, 3, RAND_STREAM_MAIN);
    m_nAILevel = MATH_RandInt(1, 5, RAND_STREAM_MAIN);
    LOG_Write(LOG_LEVEL_TRACE, "Exiting CArmy::Init()\n");
}

void CArmy::TurnTo(const CPt2i&, const COrientation&) {}

// Works on points relative to the field's corner: a width of 4000 allows x from 0 to 3999. The
// inner max keeps the upper limit from falling below 0 on an empty field, which std::clamp does
// not allow.
CPt2i CArmy::ClampToField(const CPt2i& point) const
{
    const CRect bounds = m_pBattlefield->GetBounds();
    const CPt2i clamped(std::clamp(point.x, 0, std::max(0, bounds.GetWidth() - 1)),
                        std::clamp(point.y, 0, std::max(0, bounds.GetHeight() - 1)));
    if (clamped != point)
        LOG_Write(LOG_LEVEL_WARNING, "CArmy::CArmy() - start point (%d, %d) moved onto the field at (%d, %d)\n",
                  point.x, point.y, clamped.x, clamped.y);
    return clamped;
}

void CArmy::TakeRelationsFromPlayer()
{
    for (int k = 0; k < 4; ++k) {
        m_anRelations[k] = m_Player.GetRelation(k);
        m_apArmies[k] = nullptr;
    }
    // Runs after the loop so that it overrides whatever the player says of his own slot: an army
    // is always its own friend. IsFriendOf relies on this to count the army's units as own. The
    // range test guards the four-element arrays.
    if (m_nSlot >= 0 && m_nSlot < 4) {
        m_anRelations[m_nSlot] = RELATION_FRIEND;
        m_apArmies[m_nSlot] = this;
    }
    m_bHuman = m_Player.IsHuman();
    m_bLocalHuman = IsLocalHuman();
}

// Gives the army formations of its own that it can change without touching the shared set.
void CArmy::CopyArmyFormations()
{
    for (const CArmyFormation* pFormation : *m_pArmyFormationList) {
        auto pCopy = std::make_unique<CArmyFormation>(pFormation->m_nId);
        pCopy->SetEqualTo(*pFormation);
        pCopy->m_nParentId = pFormation->m_nParentId;
        // The list holds plain pointers while m_OwnedFormations holds the ownership. Moving the
        // unique_ptr leaves the formation where it is, so the pointer stays good, but it must be
        // taken before the move empties pCopy.
        m_OwnFormationList.Add(pCopy.get());
        m_OwnedFormations.push_back(std::move(pCopy));
    }
}

// Leaves m_pFormation non-null in every case, which CreateDivision relies on. An unknown number
// falls back to the first formation of the list.
void CArmy::ChooseFormation(CArmyInfo& info)
{
    m_pFormation = m_pArmyFormationList->FindById(info.m_nArmyFormationID);
    if (m_pFormation != nullptr) return;
    LOG_Write(LOG_LEVEL_ERROR, "CArmy::CArmy() - m_pArmyFormationList->GetCount() == %d\n",
              m_pArmyFormationList->GetCount());
    LOG_Write(LOG_LEVEL_ERROR, "CArmy::CArmy() - info.m_nArmyFormationID == %d\n", info.m_nArmyFormationID);
    if (m_pArmyFormationList->IsEmpty()) {
        // Nothing to fall back on: the divisions stand in a row.
        m_OwnedFormations.push_back(std::make_unique<CArmyFormation>(info.m_nArmyFormationID));
        // Points at the object behind the unique_ptr, so later growth of the vector does not
        // disturb it.
        m_pFormation = m_OwnedFormations.back().get();
        return;
    }
    m_pFormation = m_pArmyFormationList->Get(0);
    // Written back so that the info names the formation really in use.
    info.m_nArmyFormationID = m_pFormation->m_nId;
}

// Tries the wanted number, then the reserve formation, then the first of the list; the result is
// null only when the list is empty.
const CDivFormation* CArmy::FindDivisionFormation(const CFormationSet& formationSet, int nId, int nDivision) const
{
    const CDivFormationlist& list = formationSet.GetDivFormations();
    if (const CDivFormation* pFormation = list.FindById(nId)) return pFormation;
    const CDivFormation* pFallback = list.FindById(RESERVE_FORMATION);
    if (pFallback == nullptr && !list.IsEmpty()) pFallback = list.Get(0);
    LOG_Write(LOG_LEVEL_WARNING, "CArmy::CArmy() - division %d: no division formation %d, taking %d\n", nDivision,
              nId, pFallback != nullptr ? pFallback->m_nId : -1);
    return pFallback;
}

// The index i serves as place in the general list, number of the division and slot in the army
// formation. Without a commander the method returns before anything is made or counted.
void CArmy::CreateDivision(int i, const CFormationSet& formationSet, const CArmyInfo& info, CCampaignData* pCampaign)
{
    CPerson* pCommander = info.m_Persons.FindById(info.m_nGeneralIDs[i]);
    if (pCommander == nullptr) {
        LOG_Write(LOG_LEVEL_WARNING, "CArmy::CArmy() - division %d: no person %d, no division\n", i,
                  info.m_nGeneralIDs[i]);
        return;
    }
    LOG_Write(LOG_LEVEL_ERROR, "CArmy::CArmy() Creating division # %d\n", i);
    CDivSetupInfo setup;
    int nFormationId = 0;
    // Divisions with a slot stand at its offset from the start point, turned with the army's
    // facing; the others come in as reserves.
    if (i < CArmyFormation::SLOT_COUNT) {
        setup.m_ptPosition = m_ptStart + m_pFormation->GetSlotOffset(i, info.m_Facing, 1.0f);
        setup.m_Facing = m_pFormation->GetSlotFacing(i, info.m_Facing);
        nFormationId = m_pFormation->m_SlotDivFormations[i];
    } else {
        const CDivFormationlist& list = formationSet.GetDivFormations();
        // Settles on a number that exists where it can, so that FindDivisionFormation need not
        // fall back and warn for each reserve.
        nFormationId = list.FindById(RESERVE_FORMATION) != nullptr ? RESERVE_FORMATION
                       : !list.IsEmpty()                           ? list.Get(0)->m_nId
                                                                   : m_pFormation->m_SlotDivFormations[0];
        GetReserveEntryPoint(i, setup.m_ptPosition, setup.m_Facing);
    }
    LOG_Write(LOG_LEVEL_ERROR, "CArmy::CArmy() Assigning div formation and other pointers.. for div %d\n", i);
    setup.m_pFormation = FindDivisionFormation(formationSet, nFormationId, i);
    setup.m_pCommander = pCommander;
    setup.m_pArmy = this;
    auto pDivision = std::make_unique<CDivision>(i, m_pBattlefield, formationSet, setup, pCampaign);
    pDivision->m_pArmy = this;
    // A new division thinks first: the list runs from the last made down to the first.
    m_Divisions.insert(m_Divisions.begin(), std::move(pDivision));
    ++m_nDivisionCount;
}
