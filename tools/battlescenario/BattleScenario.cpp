// The demo battle scenario: loading, the two armies with their commanders made here, the orders and the counts.
#include "battlescenario/BattleScenario.h"

#include <iterator>
#include <set>

#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battlefield/BattlefieldInfo.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/RecordCheck.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Units/BattleState.h"
#include "MainCode/Units/ArmyFormation.h"
#include "MainCode/Units/DivFormationlist.h"
#include "MainCode/Units/DivSetupInfo.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/RandStream.h"
#include "System/File.h"

namespace {

// Builds battles from fixed tables and runs them frame by frame. After a successful Load, Build
// makes both armies and queues their first orders; each RunFrame then adds orders that fall due
// late, runs one frame and copies the command counts. A second path fills army infos instead of
// armies, either with commanders made here or with generals that LoadGenerals takes from campaign
// 0; MakeDemoBattleInfo uses the latter in a scenario of its own. Slot 0 is the west and slot 1
// the east throughout.
constexpr int ORDER_ATTACK = 2;
constexpr int ORDER_MOVE = 16;
constexpr int ORDER_REGROUP = 64;
constexpr int ORDER_DEFENCE = 512;
// Frames are counted from the reset in Build. ScheduleLateOrders compares for equality, so a frame
// number that is never reached means the order is never given.
constexpr int MOVE_FRAME = 400;
constexpr int REGROUP_FRAME = 800;
constexpr int MOVE_DISTANCE = 2000;
// The line of both armies runs north to south through this point; divisions stand 900 apart along it.
constexpr int CENTRE_X = 10000;
// The general's division has the smallest y; with four divisions the line stands at 6000, 6900,
// 7800 and 8700.
constexpr int FIRST_Y = 6000;
constexpr int DIVISION_SPACING = 900;
// The general's division stands in the guard formation, the others in a line.
constexpr int GENERAL_FORMATION = 11;
constexpr int LINE_FORMATION = 8;

// Each row gives troops and unit class, the general's first. MakeGrownArmyInfo also uses rows 0, 1
// and 2 for the reserves, so neither table may shrink below three rows.
const std::vector<SScenarioCommander> WEST_COMMANDERS = {{80, 0}, {40, 3}, {60, 2}, {4, 6}};
const std::vector<SScenarioCommander> EAST_COMMANDERS = {{100, 0}, {50, 1}, {70, 4}, {20, 5}};
// The army infos' generals serve these clans; the west's has the ability that raises his units' morale.
constexpr int WEST_CLAN = 22;
constexpr int EAST_CLAN = 9;
constexpr int MORALE_ABILITY = 0x40000000;
constexpr int INFO_ARMY_FORMATION = 1;
// Index 0 is the west's start and index 1 the east's, here and for the castle.
const CPt2i FIELD_STARTS[2] = {CPt2i(8500, 7000), CPt2i(11500, 7000)};
const CPt2i CASTLE_STARTS[2] = {CPt2i(13500, 9200), CPt2i(16500, 8100)};

} // namespace

// The queue holds raw pointers made in ScheduleDivisionOrder, and orders may still be waiting when
// the scenario ends.
CBattleScenario::~CBattleScenario()
{
    m_Orders.Clear(true);
}

// Returns an empty string on success, otherwise the reason as text. The formations must be read
// before any division is made, as every division looks its formation up there.
std::string CBattleScenario::Load(const char* pszFieldName)
{
    const std::string set = std::string("the formation set '") + FORMATION_FILE + "'";
    CFile file;
    if (!file.Open(FORMATION_FILE, "rb")) return set + " does not open";
    // Clears a failure noted by an earlier read, so that the reason reported below belongs to this
    // file.
    RECORD_ResetFirstFailure();
    if (!m_Formations.Read(file)) {
        const std::string& reason = RECORD_GetFirstFailure();
        return set + " is refused: " + (reason.empty() ? "it does not read" : reason);
    }
    if (!m_Field.Init(pszFieldName)) return std::string("battlefield '") + pszFieldName + "' does not load";
    return {};
}

// The scenario owns the person. The vector holds pointers, so references handed out earlier stay
// valid as it grows, but they end with the scenario.
CPerson& CBattleScenario::MakeCommander(int nTroops, int nClass)
{
    m_Commanders.push_back(std::make_unique<CPerson>(true));
    CPerson& person = *m_Commanders.back();
    // The size already includes the new person, so ids run from 1001 upwards and do not repeat
    // within a scenario.
    person.m_nId = 1000 + static_cast<int>(m_Commanders.size());
    person.m_nSoldiers = nTroops;
    person.m_nLeadership = 60;
    person.SetUnitType(nClass);
    return person;
}

// Makes one division in an army of its own that is not added to the field's armies. A further call
// replaces that army, and the division returned before goes with it.
const CDivision& CBattleScenario::MakeLoneDivision(int nTroops, int nClass)
{
    m_pLoneArmy = std::make_unique<CArmy>(0);
    m_pLoneArmy->m_pBattlefield = &m_Field;
    CDivSetupInfo setup;
    setup.m_pArmy = m_pLoneArmy.get();
    setup.m_pFormation = m_Formations.GetDivFormations().FindById(LINE_FORMATION);
    setup.m_pCommander = &MakeCommander(nTroops, nClass);
    setup.m_Facing.SetAngle(90.0f);
    setup.m_ptPosition = CPt2i(CENTRE_X, FIRST_Y);
    return m_pLoneArmy->AddDivision(std::make_unique<CDivision>(1, &m_Field, m_Formations, setup, nullptr));
}

// Makes one division per commander, numbered in table order, and hands the finished army to the
// battlefield. The returned reference stays good as long as the battlefield keeps the army.
CArmy& CBattleScenario::MakeArmy(int nSlot, int nCivilization, float fFacing,
                                 const std::vector<SScenarioCommander>& commanders, int nX)
{
    auto pArmy = std::make_unique<CArmy>(nSlot);
    pArmy->m_nId = nSlot;
    pArmy->m_nCivilization = nCivilization;
    pArmy->m_nSideValue = 2;
    pArmy->m_pBattlefield = &m_Field;
    // Set before the loop, because each division's setup copies the army's facing.
    pArmy->m_Facing.SetAngle(fFacing);
    for (size_t i = 0; i < commanders.size(); ++i) {
        CDivSetupInfo setup;
        const int nNumber = static_cast<int>(i);
        setup.m_pFormation =
            m_Formations.GetDivFormations().FindById(nNumber == 0 ? GENERAL_FORMATION : LINE_FORMATION);
        setup.m_pCommander = &MakeCommander(commanders[i].nTroops, commanders[i].nClass);
        setup.m_Facing = pArmy->m_Facing;
        setup.m_ptPosition = CPt2i(nX, FIRST_Y + DIVISION_SPACING * nNumber);
        setup.m_pArmy = pArmy.get();
        pArmy->AddDivision(std::make_unique<CDivision>(nNumber, &m_Field, m_Formations, setup, nullptr));
    }
    // Taken before the move below, which leaves pArmy empty.
    CArmy& army = *pArmy;
    m_Field.AddArmy(std::move(pArmy));
    return army;
}

// Describes a side without creating an army. The commanders still belong to this scenario, so it
// must outlive the info.
void CBattleScenario::MakeArmyInfo(int nSlot, const CPt2i& start, CArmyInfo& info)
{
    const bool bWest = nSlot == 0;
    FillSide(nSlot, start, info);
    const std::vector<SScenarioCommander>& commanders = bWest ? WEST_COMMANDERS : EAST_COMMANDERS;
    for (size_t i = 0; i < commanders.size(); ++i) {
        CPerson& person = MakeCommander(commanders[i].nTroops, commanders[i].nClass);
        person.m_nNationId = bWest ? WEST_CLAN : EAST_CLAN;
        if (bWest && i == 0) person.m_nSpecialAbilities |= MORALE_ABILITY;
        info.m_Persons.Add(&person);
        // The slot stores only the id, so the person also has to be in the info's list for that id
        // to lead anywhere.
        info.SetGeneralId(static_cast<int>(i), person.m_nId);
    }
}

// Fills in what both kinds of army info share. The two sides face each other at 90 and 270
// degrees, as the armies in Build do.
void CBattleScenario::FillSide(int nSlot, const CPt2i& start, CArmyInfo& info)
{
    const bool bWest = nSlot == 0;
    info.m_nArmyFormationID = INFO_ARMY_FORMATION;
    info.m_Facing.SetAngle(bWest ? 90.0f : 270.0f);
    info.m_ptPosition = start;
    info.m_eCivilization = bWest ? 6 : 9;
    info.m_Player.m_nControllerKind = CPlayer::CONTROLLER_COMPUTER;
    // Each of the player numbers 0 to 3 other than the side's own becomes an enemy, not just the
    // opposing slot.
    for (int k = 0; k < 4; ++k)
        if (k != nSlot) info.m_Player.SetRelation(k, CPlayer::RELATION_ENEMY);
}

// Reads the campaign list and picks the first generals of each clan in list order, as many as
// GROWN_DIVISIONS has entries. Returns an empty string on success or the reason, including when a
// clan has too few.
std::string CBattleScenario::LoadGenerals()
{
    m_pCampaigns = std::make_unique<CCampaignDataList>();
    const std::set<int> wanted = {0};
    RECORD_ResetFirstFailure();
    if (!m_pCampaigns->ReadFile(CAMPAIGN_LIST, &wanted)) {
        const std::string& reason = RECORD_GetFirstFailure();
        return std::string("the campaign list '") + CAMPAIGN_LIST + "' is refused: " +
               (reason.empty() ? "it does not read" : reason);
    }
    const CCampaignData* pCampaign = m_pCampaigns->FindByID(0);
    if (pCampaign == nullptr) return std::string("the campaign list '") + CAMPAIGN_LIST + "' holds no campaign 0";
    const size_t nWanted = std::size(GROWN_DIVISIONS);
    for (int nSlot = 0; nSlot < 2; ++nSlot) {
        const int nClan = nSlot == 0 ? WEST_CLAN : EAST_CLAN;
        // The picked pointers lead into the campaign list, which was just replaced, so those from
        // an earlier load must go.
        m_aGenerals[nSlot].clear();
        for (CPerson* pPerson : pCampaign->m_PersonList)
            if (pPerson->m_nNationId == nClan && pPerson->m_nJob == JOB_GENERAL && m_aGenerals[nSlot].size() < nWanted)
                m_aGenerals[nSlot].push_back(pPerson);
        if (m_aGenerals[nSlot].size() < nWanted)
            return "campaign 0 has " + std::to_string(m_aGenerals[nSlot].size()) + " generals of clan " +
                   std::to_string(nClan) + ", not " + std::to_string(nWanted);
    }
    return {};
}

// LoadGenerals has to succeed first; with no generals picked the loop adds nobody. Troops, class
// and ability are written into the campaign's own persons. An army formation other than -1
// replaces the default, but only for the west.
void CBattleScenario::MakeGrownArmyInfo(int nSlot, const CPt2i& start, CArmyInfo& info, int nArmyFormation)
{
    const bool bWest = nSlot == 0;
    FillSide(nSlot, start, info);
    if (bWest && nArmyFormation != -1) info.m_nArmyFormationID = nArmyFormation;
    info.m_nNationID = bWest ? WEST_CLAN : EAST_CLAN;
    const std::vector<SScenarioCommander>& rows = bWest ? WEST_COMMANDERS : EAST_COMMANDERS;
    const std::vector<CPerson*>& generals = m_aGenerals[bWest ? 0 : 1];
    for (size_t i = 0; i < std::size(GROWN_DIVISIONS) && i < generals.size(); ++i) {
        // The line divisions take the rows in turn, the reserves rows 0, 1 and 2.
        const size_t nLine = CArmyFormation::SLOT_COUNT;
        // With four rows, line index 5 wraps to row 1, while the third reserve, at nLine + 2,
        // takes row 2.
        const SScenarioCommander& row = rows[i < nLine ? i % rows.size() : i - nLine];
        CPerson& person = *generals[i];
        person.m_nSoldiers = row.nTroops;
        person.SetUnitType(row.nClass);
        if (bWest && i == 0) person.m_nSpecialAbilities |= MORALE_ABILITY;
        info.m_Persons.Add(&person);
        // The slot comes from the table, whereas MakeArmyInfo uses the loop index itself.
        info.SetGeneralId(GROWN_DIVISIONS[i], person.m_nId);
    }
}

// Any slot other than 0 gets the east's start.
CPt2i CBattleScenario::GetDemoStart(bool bCastle, int nSlot)
{
    return (bCastle ? CASTLE_STARTS : FIELD_STARTS)[nSlot == 0 ? 0 : 1];
}

// Returns null and sets the reason if the generals cannot be loaded; on success the reason is
// empty.
std::unique_ptr<CBattleInfo> CBattleScenario::MakeDemoBattleInfo(bool bCastle, std::string& reason)
{
    // Lives only for this call, so the description must not keep pointers to anything the scenario
    // still owns at the end.
    CBattleScenario scenario;
    reason = scenario.LoadGenerals();
    if (!reason.empty()) return nullptr;
    auto pInfo = std::make_unique<CBattleInfo>();
    pInfo->m_strBattlefieldName = bCastle ? CASTLE_NAME : FIELD_NAME;
    // The terrain id an engagement on the map hands over: the one its name gives.
    CBattlefieldInfo terrain;
    terrain.SetTerrainId(-1, bCastle ? CASTLE_NAME : FIELD_NAME);
    pInfo->m_nTerrainId = terrain.m_nTerrainId;
    pInfo->m_nWeather = DEMO_WEATHER;
    pInfo->m_nGameKind = 0;
    for (int nSlot = 0; nSlot < 2; ++nSlot) {
        CArmyInfo& side = pInfo->m_Sides[nSlot];
        scenario.MakeGrownArmyInfo(nSlot, GetDemoStart(bCastle, nSlot), side);
        // The grown side's generals, but only in the demo battle's divisions.
        const std::set<int> kept(std::begin(DEMO_BATTLE_DIVISIONS), std::end(DEMO_BATTLE_DIVISIONS));
        // Only the slots are emptied with -1; the persons left out stay in the side's list.
        for (int i = 0; i < CArmyInfo::GENERAL_COUNT; ++i)
            if (kept.count(i) == 0) side.SetGeneralId(i, -1);
    }
    // The campaign leaves the list without being freed: the description's persons live in it.
    CCampaignData* pCampaign = scenario.m_pCampaigns->FindByID(0);
    // Must happen before the scenario goes out of scope and takes its campaign list with it. The
    // pointer is fetched first, as the list no longer finds the campaign afterwards.
    scenario.m_pCampaigns->Remove(0, false);
    pCampaign->m_CampaignMonth.SetMonth(DEMO_MONTH);
    pInfo->m_pCampaign = pCampaign;
    return pInfo;
}

// The order carries the formation and facing the division has now, at scheduling, not those it
// will have in nFrame.
void CBattleScenario::ScheduleDivisionOrder(int nSlot, const CDivision& division, int nType, const CPt2i& target,
                                            int nFrame)
{
    auto* pOrder = new COrder(nType, target, division.GetFormationId(), division.GetFacing());
    m_Orders.InsertSorted(new COrderInformation(nSlot, division.m_nNumber, nFrame, pOrder));
}

void CBattleScenario::Build(uint32_t uSeed)
{
    // Orders name absolute frames, so the counter has to start at 0 for frames 1, 400 and 800 to
    // fall where intended.
    B3D_SetFrameCounter(0);
    // Seeded before the armies are made, so that random draws from this stream repeat from here on
    // with the same seed.
    MATH_SeedRandom(RAND_STREAM_MAIN, uSeed);
    // The armies stand evenly about CENTRE_X. The east is placed from nWest, so the gap is exactly
    // ARMY_DISTANCE even if that is odd, and the west's attack targets land on the east's line.
    const int nWest = CENTRE_X - ARMY_DISTANCE / 2;
    m_apArmies[0] = &MakeArmy(0, 6, 90.0f, WEST_COMMANDERS, nWest);
    m_apArmies[1] = &MakeArmy(1, 9, 270.0f, EAST_COMMANDERS, nWest + ARMY_DISTANCE);
    // Each army is entered under its slot in the other, which is possible only once both exist.
    m_apArmies[0]->m_apArmies[1] = m_apArmies[1];
    m_apArmies[1]->m_apArmies[0] = m_apArmies[0];
    // The west attacks the east's line straight ahead; the east defends where it stands.
    for (const auto& pDivision : m_apArmies[0]->GetDivisions())
        ScheduleDivisionOrder(0, *pDivision, ORDER_ATTACK, pDivision->GetPosition() + CPt2i(ARMY_DISTANCE, 0), 1);
    for (const auto& pDivision : m_apArmies[1]->GetDivisions())
        ScheduleDivisionOrder(1, *pDivision, ORDER_DEFENCE, pDivision->GetPosition(), 1);
    // The counts belong to the battle module and not to this object, so figures from an earlier
    // battle would otherwise carry over.
    BATTLE_GetCommandCounts() = SBattleCommandCounts();
    m_nLegs = m_nSteps = m_nUnitOrders = 0;
}

// Takes the number of the frame about to run. If the division is no longer found, its order is
// simply left out.
void CBattleScenario::ScheduleLateOrders(int nNextFrame)
{
    // Orders that name where a division stands when they fall due.
    if (nNextFrame == MOVE_FRAME)
        if (const CDivision* pDivision = m_apArmies[0]->GetDivisionById(2))
            ScheduleDivisionOrder(0, *pDivision, ORDER_MOVE, pDivision->GetPosition() + CPt2i(0, -MOVE_DISTANCE),
                                  MOVE_FRAME);
    if (nNextFrame == REGROUP_FRAME)
        if (const CDivision* pDivision = m_apArmies[1]->GetDivisionById(1))
            ScheduleDivisionOrder(1, *pDivision, ORDER_REGROUP, pDivision->GetPosition(), REGROUP_FRAME);
}

void CBattleScenario::RunFrame()
{
    // The counter still shows the last frame run, hence the 1. The orders must be queued before
    // BATTLE_RunFrame to take effect in the frame they name.
    ScheduleLateOrders(B3D_GetFrameCounter() + 1);
    BATTLE_RunFrame(m_Field, m_Orders);
    const SBattleCommandCounts& counts = BATTLE_GetCommandCounts();
    // Copied rather than added, so the members mirror the module's counts after the latest frame.
    m_nLegs = counts.nLegs;
    m_nSteps = counts.nSteps;
    m_nUnitOrders = counts.nUnitOrders;
}

int CBattleScenario::CountUnits(int nSlot) const
{
    int n = 0;
    for (const CUnit* pUnit : m_Field.GetUnits())
        if (pUnit->m_nArmySlot == nSlot) ++n;
    return n;
}

// Battalions without a division are passed over. The army is matched by the pointer that Build
// stored, not by slot number as in CountUnits.
int CBattleScenario::CountBattalions(int nSlot) const
{
    int n = 0;
    for (const CBattalion* pBattalion : m_Field.GetBattalions())
        if (pBattalion->m_pDivision != nullptr && pBattalion->m_pDivision->m_pArmy == m_apArmies[nSlot]) ++n;
    return n;
}

// Counts either the routed divisions or those in play. These are two separate flags, so the two
// results need not add up to the number of divisions.
int CBattleScenario::CountDivisions(int nSlot, bool bRouted) const
{
    int n = 0;
    for (const CDivision* pDivision : m_Field.GetDivisions())
        if (pDivision->m_pArmy == m_apArmies[nSlot] && (bRouted ? pDivision->m_bRouted : pDivision->m_bInPlay)) ++n;
    return n;
}
