// CDDModeWrld: the map's markers: city overlay bars, fire, alarm marks, the selection ring, army delays,
// the movement and defence radius pools and the planned path.
#include "MainCode/WorldMap/DDModeWrld.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "DataStructures/PathMapInformation.h"
#include "Engine/DDDialog.h"
#include "Engine/DDImageSet.h"
#include "Engine/DDRenderObject.h"
#include "Engine/DDScrollScene.h"
#include "Engine/DDSprite.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/CastleList.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Campaign/WrldInfluenceMap.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/WorldMap/WrldCastleFlags.h"
#include "System/Log.h"

namespace {

// Above the game's log threshold: lines that reach "result.txt" in every game, for whoever follows its play.
constexpr int RADIUS_PLAY_LOG = LOG_LEVEL_ERROR + 1;

// Drives the marks on the world map mostly by looking up sprites the scene already holds by id and
// changing their cell, place, layer and visibility; the route lines alone are created and deleted
// here. City marks run from RefreshCityMarks through each city's fire and alarm, while the overlay
// bars follow the kind chosen by the overlay buttons. The radius methods fill fixed pools of
// markers from the front and hide the rest. Between calls the class keeps the overlay kind, a time
// and a shown flag per army, and the number of route lines, which ClearPathLines needs to remove
// them.
constexpr int OVERLAY_NONE = 4;
constexpr int OVERLAY_LEVEL_STEP = 500;
constexpr int OVERLAY_LEVEL_MAX = 6;
// Both layers are added to the city's y, so a city with a larger y gets a higher layer. At y 200
// the fire lies on 18983 and the marks on 18883.
constexpr int FIRE_LAYER = 18783;
constexpr int MARK_LAYER = 18683;
constexpr int DELAY_STEP_MS = 100;
// Compared with whole-number costs, so cells costing up to 3 pass and a cell costing 4 does not.
constexpr double DEFENCE_REACH = 3.8;
constexpr int OWN_CASTLE_REACH = 40;
constexpr int SEA_CODE_FIRST = 55, SEA_CODE_LAST = 59;
// The route lines: the planned path while the current-path button is on, then the preview under the pointer,
// each in one colour as far as the army's movement points reach and another beyond.
constexpr int CURRENT_PATH_BUTTON = 50167, MARKERS_MOVE_BUTTON = 50159;
constexpr int PATH_LINE_LAYER = 18433;
constexpr uint32_t PLANNED_WITHIN = 0x006400, PLANNED_BEYOND = 0x464646;
constexpr uint32_t PREVIEW_WITHIN = 0x00FF00, PREVIEW_BEYOND = 0x000000;

struct SOverlayButton {
    int nId;
    int nKind;
};
// The kind is also the row of the bar's image. Kind 2 (gold) is handled by GetOverlayLevel but has
// no button in this table.
const SOverlayButton OVERLAY_BUTTONS[] = {{50179, 0}, {50180, 1}, {50181, 3}};

// The city's fire flag (the castle's second stored flag, clear in a new castle; the first is set) and
// its supplies (the stores' food, resource kind 5, whose limit and production the supplies row shows).
bool IsBurning(const CCastle& city)
{
    return city.m_bFlagB != 0;
}

int Supplies(const CCastle& city)
{
    return city.m_Resource.m_nFoodInventory;
}

// Compares squared distances, so no root is needed and the limit itself counts: a castle 24 across
// and 32 down gives 576 + 1024 = 1600, exactly 40 * 40, and is near. The products are formed in 64
// bits so that far points can't overflow.
bool HasOwnCastleNear(const CCastleList& castles, int nClanId, const CPt2i& point)
{
    for (const CCastle* pCastle : castles) {
        if (!pCastle || pCastle->GetNationID() != nClanId) continue;
        const int64_t dx = pCastle->GetPosition().x - point.x, dy = pCastle->GetPosition().y - point.y;
        if (dx * dx + dy * dy <= int64_t(OWN_CASTLE_REACH) * OWN_CASTLE_REACH) return true;
    }
    return false;
}

// The armies that may threaten a point of the army's reach: its clan's enemies on the same kind of cell
// (land or sea). Sorted out once, so that each point asks only their reach.
std::vector<const CWorldArmy*> PossibleThreats(const CWorldArmy& army, const CWorldArmyList& armies)
{
    std::vector<const CWorldArmy*> threats;
    const CNation* pClan = army.GetNation();
    // An army without a clan has no enemies to look for, so its list is empty and none of its
    // cells is marked as threatened.
    if (!pClan) return threats;
    const bool bMarked = army.IsOnMarkedCell();
    for (const CWorldArmy* pOther : armies) {
        if (!pOther || pOther == &army) continue;
        const CNation* pOtherClan = pOther->GetNation();
        // Enmity is read from the other clan's list, not from this army's own. The pointers
        // collected are borrowed from the army list and serve only for the drawing at hand.
        if (pOtherClan && pOtherClan->m_Enemies.Contains(pClan->m_nId) && pOther->IsOnMarkedCell() == bMarked)
            threats.push_back(pOther);
    }
    return threats;
}

// Turns an amount into a bar column: 0 to 499 gives 1, 500 gives 2, and 2500 or more stays at 6.
// Column 0 needs an amount of -500 or less, as the division rounds towards zero.
int StepLevel(int nAmount)
{
    return std::clamp(nAmount / OVERLAY_LEVEL_STEP + 1, 0, OVERLAY_LEVEL_MAX);
}

// Moves on one column and wraps to 0 after the last. A sprite without an image set, or with no
// columns, counts as having one, so the remainder never divides by zero.
void StepCell(CDDSprite& sprite)
{
    const int nColumns = sprite.GetImageSet() ? std::max(1, sprite.GetImageSet()->GetColumns()) : 1;
    sprite.SetCol((sprite.GetCol() + 1) % nColumns);
}

} // namespace

// The result is the column of the city's status bar, and -1 means that no bar is shown.
// OVERLAY_NONE matches no case and so reaches -1 by the default branch.
int CDDModeWrld::GetOverlayLevel(const CCastle& city, int nKind, int nPlayerClanId)
{
    const int nFlags = city.m_nPolicyFlags;
    switch (nKind) {
    case 0:
        return StepLevel(Supplies(city));
    case 1:
        // The order of these tests decides the column. Since 0x80000 has returned already, the
        // next line in effect asks for 0x100000: a player's city with neither bit gives 0, while
        // flags 0x100002 skip that line and give 4. Among the low bits the smallest wins, and
        // column 2 is never returned.
        if (nFlags & 0x80000) return 1;
        if ((nFlags & 0x180000) == 0 && city.GetNationID() == nPlayerClanId) return 0;
        if (nFlags & 1) return 3;
        if (nFlags & 2) return 4;
        if (nFlags & 4) return 5;
        return 6;
    case 2:
        return StepLevel(city.m_Resource.m_nGold);
    case 3:
        return StepLevel(city.m_Resource.GetTroopStrength(true, false, city.GetCastleType()));
    default:
        return -1;
    }
}

void CDDModeWrld::OnOverlayButton(CDDSprite* pButton)
{
    const SOverlayButton* pHit = nullptr;
    for (const SOverlayButton& button : OVERLAY_BUTTONS)
        if (pButton && pButton->GetID() == button.nId) pHit = &button;
    if (!pHit || !GetScene()) {
        LOG_Write(LOG_LEVEL_WARNING, "CDDModeWrld::OnOverlayButton: not an overlay button\n");
        return;
    }
    // Column 0 is a raised button and 1 a pressed one. The state must be read before the loop
    // below raises every button, this one included; otherwise a second click could not switch the
    // overlay off.
    const bool bPressed = pButton->GetCol() == 0;
    for (const SOverlayButton& button : OVERLAY_BUTTONS)
        if (CDDSprite* pOther = GetScene()->GetSprite(button.nId)) pOther->SetCol(0);
    pButton->SetCol(bPressed ? 1 : 0);
    m_nCityOverlayType = bPressed ? pHit->nKind : OVERLAY_NONE;
    ShowCityOverlays(m_nCityOverlayType);
}

// A city the player does not know is still passed on, with OVERLAY_NONE, so that a bar left from
// before is hidden.
void CDDModeWrld::ShowCityOverlays(int nKind)
{
    if (!m_pCampaignData) return;
    const CNation* pPlayer = m_pCampaignData->m_NationList.FindByID(GetPlayerNationID());
    for (CCastle* pCity : m_pCampaignData->m_CastleList)
        if (pCity) ShowCityOverlay(pCity, pCity->IsKnownToNation(pPlayer) ? nKind : OVERLAY_NONE);
}

void CDDModeWrld::ShowCityOverlay(CCastle* pCity, int nKind)
{
    if (!pCity || !m_pCampaignData) return;
    const CNation* pPlayer = m_pCampaignData->m_NationList.FindByID(GetPlayerNationID());
    // Asked again here because this method can also be called for a single city, without the check
    // in ShowCityOverlays.
    if (!pCity->IsKnownToNation(pPlayer)) nKind = OVERLAY_NONE;
    // The production and army status markers give way first, even if the city turns out to have no
    // status bar.
    for (int nBase : {CITY_PRODUCTION_BASE, CITY_ARMY_STATUS_BASE})
        if (CDDSprite* pMarker = GetCitySprite(pCity->m_nId, nBase)) pMarker->SetVisible(false);
    CDDSprite* pBar = GetCitySprite(pCity->m_nId, CITY_STATUS_BASE);
    if (!pBar) return;
    const int nLevel = GetOverlayLevel(*pCity, nKind, GetPlayerNationID());
    if (nLevel < 0) {
        pBar->SetVisible(false);
        return;
    }
    pBar->SetRow(nKind);
    pBar->SetCol(nLevel);
    pBar->SetVisible(true);
    pBar->SetLayer(pCity->GetPosition().y + MARK_LAYER);
}

// The cell advances on each call, burning or not, and no time is checked here, so the caller sets
// the pace of the flames.
void CDDModeWrld::StepCityFire(CCastle* pCity)
{
    CDDSprite* pFire = pCity ? GetCitySprite(pCity->m_nId, CITY_FIRE_BASE) : nullptr;
    if (!pFire) return;
    StepCell(*pFire);
    pFire->SetVisible(IsBurning(*pCity));
    pFire->SetLayer(pCity->GetPosition().y + FIRE_LAYER);
}

// Picks one row for both the map mark and its minimap twin. Row 1 (a resident with mark bit 2)
// beats row 0 (a resident with bit 1), which beats row 2 (a notice about the city); with none of
// them, or in another clan's city, both marks are hidden.
void CDDModeWrld::UpdateCityAlarm(CCastle* pCity)
{
    if (!pCity) return;
    CDDSprite* pMark = GetCitySprite(pCity->m_nId, CITY_ALARM_BASE);
    CDDSprite* pMini = GetCitySprite(pCity->m_nId, CITY_MINI_ALARM_BASE);
    // The two marks change together: if either sprite is missing, the other is left as it is.
    if (!pMark || !pMini) return;
    if (pCity->GetNationID() != GetPlayerNationID()) {
        pMark->SetVisible(false);
        pMini->SetVisible(false);
        return;
    }
    StepCell(*pMark);
    StepCell(*pMini);
    int nRow = -1;
    bool bAny = false;
    // Persons' records lie apart in memory: the mark of a resident a few places on is asked for early.
    constexpr size_t AHEAD = 8;
    const std::vector<CPerson*>& residents = pCity->m_Residents.GetFlat();
    for (size_t i = 0; i < residents.size(); ++i) {
        if (i + AHEAD < residents.size() && residents[i + AHEAD]) __builtin_prefetch(&residents[i + AHEAD]->m_nAIMarks);
        const CPerson* pPerson = residents[i];
        if (!pPerson || (pPerson->m_nAIMarks & 3) == 0) continue;
        bAny = true;
        // Row 0 is settled only after the walk, so the order of the residents doesn't matter:
        // marks 1, 2, 1 give row 1.
        if (pPerson->m_nAIMarks & 2) nRow = 1;
    }
    if (nRow < 0 && bAny) nRow = 0;
    // The notices are searched only when no resident has raised a mark.
    if (nRow < 0)
        for (const auto& pNotice : m_MarkerList)
            if (pNotice && pNotice->m_nEventCategory == pCity->m_nId) nRow = 2;
    if (nRow < 0) {
        pMark->SetVisible(false);
        pMini->SetVisible(false);
        return;
    }
    pMark->SetRow(nRow);
    pMini->SetRow(nRow);
    pMark->SetVisible(true);
    pMini->SetVisible(m_bShowMinimapAlerts);
    pMark->SetLayer(pCity->GetPosition().y + MARK_LAYER);
}

void CDDModeWrld::UpdateCitySelectionRing()
{
    CDDScene* pScene = GetScene();
    if (!pScene || !m_pCampaignData) return;
    const CCastle* pCity = m_pCampaignData->m_CastleList.FindByID(m_nSelectedCityId);
    const CDDSprite* pIcon = pCity ? GetCitySprite(pCity->m_nId, CWrldCastleFlags::ICON_BASE) : nullptr;
    // Stays -1 without a selected city or its icon, and then the loop below hides all six rings.
    int nRing = -1;
    if (pCity && pIcon) {
        const int nPlayer = GetPlayerNationID();
        const CNation* pPlayerClan = m_pCampaignData->m_NationList.FindByID(nPlayer);
        const int nOwner = pCity->GetNationID();
        // For their own cities, player clans 12, 9 and 22 have rings 3, 4 and 5. In the other
        // cases alliance is asked before war, and ring 2 takes whatever is left.
        if (nOwner == nPlayer && (nPlayer == 12 || nPlayer == 9 || nPlayer == 22))
            nRing = nPlayer == 12 ? 3 : nPlayer == 9 ? 4 : 5;
        else if (pPlayerClan && pPlayerClan->IsMilitaryAlly(pCity->GetNation()))
            nRing = 0;
        else if (pPlayerClan && pPlayerClan->IsAtWarWith(pCity->GetNation()))
            nRing = 1;
        else
            nRing = 2;
    } else {
        m_nLastAnimTime = 0;
    }
    for (int j = 0; j < 6; ++j) {
        CDDSprite* pRing = pScene->GetSprite(SELECTION_RING_FIRST + j);
        if (!pRing) continue;
        if (j != nRing) {
            pRing->SetVisible(false);
            continue;
        }
        // The icon can't be null here: a ring number of 0 or more is set only when the icon was
        // found. One layer less puts the ring just under it.
        pRing->SetLayer(pIcon->GetLayer() - 1);
        // Centred across the icon, with the ring's top 30 below the icon's middle. An icon at x
        // 100, 40 wide, and a ring 60 wide give 100 + 20 - 30 = 90.
        pRing->SetPosition(pIcon->GetX() + pIcon->GetWidth() / 2 - pRing->GetWidth() / 2,
                           pIcon->GetY() + pIcon->GetHeight() / 2 + 30);
        StepCell(*pRing);
        pRing->SetVisible(true);
    }
}

// Steps an army's delay mark at most once per DELAY_STEP_MS of logical time, by a clock kept for
// each army under its id.
void CDDModeWrld::StepArmyDelay(CWorldArmy* pArmy)
{
    if (!pArmy || !GetScene()) return;
    // The id becomes an index and sets the size of both vectors, so a negative or huge one must
    // stop here.
    if (pArmy->m_nId < 0 || pArmy->m_nId > MAX_ARMY_ID) {
        LOG_Write(LOG_LEVEL_WARNING, "CDDModeWrld: army %d lies outside 0 to %d: no sprite\n", pArmy->m_nId,
                  MAX_ARMY_ID);
        return;
    }
    const size_t nIndex = static_cast<size_t>(pArmy->m_nId);
    if (m_ArmyDelayTimes.size() <= nIndex) {
        // A new entry starts one step in the past, so an army first seen at time 0 isn't held back
        // (0 + 100 is not below 100). It also starts as shown, so that a mark left visible is
        // hidden once.
        m_ArmyDelayTimes.resize(nIndex + 1, -DELAY_STEP_MS);
        m_ArmyDelayShown.resize(nIndex + 1, 1);
    }
    if (m_nLogicalTime - m_ArmyDelayTimes[nIndex] < DELAY_STEP_MS) return;
    // An army that waits no longer and whose mark was hidden is passed without looking the mark up: the
    // map's many armies at rest cost no sprite search a frame.
    if (pArmy->m_dDelay < 1.0 && !m_ArmyDelayShown[nIndex]) return;
    CDDSprite* pDelay = GetScene()->GetSprite(pArmy->m_nId + ARMY_DELAY_BASE);
    if (!pDelay) return;
    if (pArmy->m_dDelay < 1.0) {
        pDelay->SetVisible(false);
        // The time is left alone on hiding, so a delay that starts again shows its mark on the
        // next call.
        m_ArmyDelayShown[nIndex] = 0;
        return;
    }
    StepCell(*pDelay);
    pDelay->SetVisible(true);
    m_ArmyDelayShown[nIndex] = 1;
    m_ArmyDelayTimes[nIndex] = m_nLogicalTime;
}

// The scene must exist; both radius methods check it before they call.
void CDDModeWrld::PlaceMarker(int nId, const CPt2i& point, int nColumn)
{
    CDDSprite* pMarker = GetScene()->GetSprite(nId);
    if (!pMarker) return;
    // Centred by the size it is drawn at.
    const auto half = [pMarker](int n) { return static_cast<int>(std::lround(n * pMarker->GetZoom())) / 2; };
    pMarker->SetPosition(point.x - half(pMarker->GetWidth()), point.y - half(pMarker->GetHeight()));
    pMarker->SetCol(nColumn);
    pMarker->SetVisible(true);
}

// Draws one marker for each cell of the army's reach map that its range covers, and returns how
// many were used. A missing or fortified army returns 0 before any marker is touched.
int CDDModeWrld::ShowMovementRadius(CWorldArmy* pArmy)
{
    if (!pArmy || pArmy->m_bFortified || !GetScene() || !m_pCampaignData) return 0;
    CCampaignData& campaign = *m_pCampaignData;
    const CPathMapInformation& grid = campaign.m_LandPathMap;
    const double dRange = pArmy->m_dFortifyProgress;   // the army's movement range
    const std::vector<const CWorldArmy*> threats = PossibleThreats(*pArmy, campaign.m_ArmyList);
    int nUsed = 0;
    for (const auto& [nCell, nValue] : pArmy->m_ReachMap) {
        // The pool is fixed, so cells found after it is used up get no marker.
        if (nUsed >= RANGE_MARKER_COUNT) break;
        // A reach map value carries the cost in its masked bits; the other bits must be cut off
        // before the comparison.
        if ((static_cast<uint32_t>(nValue) & REACH_COST_MASK) > dRange) continue;
        const CPt2i point = grid.CellIndexToWorld(static_cast<int>(nCell));
        // Column 9 is the ordinary cell. Column 0 marks a cell that a possible threat can reach
        // or, for an army that is not a fleet, a land cell near a castle of its own clan.
        int nColumn = 9;
        if (std::any_of(threats.begin(), threats.end(),
                        [&point](const CWorldArmy* pOther) { return pOther->IsWithinReach(point); }))
            nColumn = 0;
        else if (pArmy->m_nKind != CWorldArmy::KIND_FLEET) {
            const int nCode = campaign.m_InfluenceMap.GetCellCode(grid.WorldToCell(point));
            const bool bSea = nCode >= SEA_CODE_FIRST && nCode <= SEA_CODE_LAST;
            if (!bSea && HasOwnCastleNear(campaign.m_CastleList, pArmy->GetNationID(), point)) nColumn = 0;
        }
        PlaceMarker(RANGE_MARKER_FIRST + nUsed++, point, nColumn);
    }
    // Markers are used without gaps, so everything from nUsed on is left over from an earlier,
    // larger radius and has to be hidden.
    for (int n = nUsed; n < RANGE_MARKER_COUNT; ++n)
        if (CDDSprite* pMarker = GetScene()->GetSprite(RANGE_MARKER_FIRST + n)) pMarker->SetVisible(false);
    LOG_Write(RADIUS_PLAY_LOG, "CDDModeWrld: movement radius of army %d drawn: %d markers\n", pArmy->m_nId, nUsed);
    return nUsed;
}

// Walks the same reach map as ShowMovementRadius, but with a fixed reach, a pool of its own and
// one column for all cells, so both radii can be on show together.
int CDDModeWrld::ShowDefenseRadius(CWorldArmy* pArmy)
{
    if (!pArmy || pArmy->m_bFortified || !GetScene() || !m_pCampaignData) return 0;
    const CPathMapInformation& grid = m_pCampaignData->m_LandPathMap;
    int nUsed = 0;
    for (const auto& [nCell, nValue] : pArmy->m_ReachMap) {
        if (nUsed >= DEFENCE_MARKER_COUNT) break;
        if ((static_cast<uint32_t>(nValue) & REACH_COST_MASK) > DEFENCE_REACH) continue;
        PlaceMarker(DEFENCE_MARKER_FIRST + nUsed++, grid.CellIndexToWorld(static_cast<int>(nCell)), 2);
    }
    for (int n = nUsed; n < DEFENCE_MARKER_COUNT; ++n)
        if (CDDSprite* pMarker = GetScene()->GetSprite(DEFENCE_MARKER_FIRST + n)) pMarker->SetVisible(false);
    return nUsed;
}

void CDDModeWrld::ShowPlannedPath(CWorldArmy* pArmy)
{
    // Comes before the checks, so a call with no army simply removes the lines. It also frees the
    // ids, which start at 0 again below.
    ClearPathLines();
    CDDScene* pScene = WorkScene();
    if (!pArmy || !pScene || !pArmy->m_pGrid) return;
    int nLines = 0;
    if (SpriteColumn(CURRENT_PATH_BUTTON) == 1)
        DrawPathLines(*pScene, *pArmy, pArmy->m_Path, GetTurnReach(*pArmy), PLANNED_WITHIN, PLANNED_BEYOND, nLines);
    // nLines runs on from the planned path, so the preview takes the ids after it and both share
    // the one limit. The preview is drawn whether or not the path button is pressed.
    DrawPathLines(*pScene, *pArmy, pArmy->m_PointsA, GetTurnReach(*pArmy, SpriteColumn(MARKERS_MOVE_BUTTON) == 1),
                  PREVIEW_WITHIN, PREVIEW_BEYOND, nLines);
    m_nPathDotCount = nLines;
}

void CDDModeWrld::DrawPathLines(CDDScene& scene, const CWorldArmy& army, const CPt2iList& path, double dReach,
                                uint32_t nWithin, uint32_t nBeyond, int& nLines)
{
    const CPathMapInformation& grid = *army.m_pGrid;
    // The first line starts where the army stands, not at the first point of the path.
    CPt2i previous = army.m_Position;
    // Within: where the army's walk this turn takes it.
    double dTotal = 0.0;
    for (const CPt2i& point : path) {
        if (nLines >= PATH_LINE_COUNT) return;
        // The colour follows the running total, not the single step. With a reach of 5 and steps
        // of 2, 2 and 2 the totals are 2, 4 and 6, so the third line has the colour for beyond.
        dTotal += grid.GetStepCost(grid.WorldToCell(point), grid.WorldToCell(previous));
        if (CDDLine* pLine = scene.NewLine(nLines, previous, point, dTotal <= dReach ? nWithin : nBeyond,
                                           PATH_LINE_LAYER))
            pLine->AddFlags(RENDER_FLAG_FIELD);
        // Counts up even if no line was made, so the ids stay in step with the points and
        // ClearPathLines covers all of them.
        ++nLines;
        previous = point;
    }
}

void CDDModeWrld::ClearPathLines()
{
    if (CDDScene* pScene = WorkScene())
        for (int n = 0; n < m_nPathDotCount; ++n) pScene->DeleteLine(n, true);
    m_nPathDotCount = 0;
}

// Stops at the first castle or army with a different clan id. Without campaign data the answer is
// false.
bool CDDModeWrld::IsAnyOtherClanPresent(int nClanId) const
{
    if (!m_pCampaignData) return false;
    for (const CCastle* pCity : m_pCampaignData->m_CastleList)
        if (pCity && pCity->GetNationID() != nClanId) return true;
    for (const CWorldArmy* pArmy : m_pCampaignData->m_ArmyList)
        if (pArmy && pArmy->GetNationID() != nClanId) return true;
    return false;
}

// Each call moves the cities' flames and alarm marks on by one cell; nothing happens until the
// screen has started.
void CDDModeWrld::RefreshCityMarks()
{
    if (!m_bScreenStarted || !m_pCampaignData) return;
    for (CCastle* pCity : m_pCampaignData->m_CastleList) {
        if (!pCity) continue;
        StepCityFire(pCity);
        UpdateCityAlarm(pCity);
    }
}

void CDDModeWrld::SelectCity(int nCityId)
{
    SetSelectedCity(m_pCampaignData ? m_pCampaignData->m_CastleList.FindByID(nCityId) : nullptr);
}

void CDDModeWrld::SelectArmy(int nArmyId)
{
    SelectArmy(m_pCampaignData ? m_pCampaignData->m_ArmyList.FindByID(nArmyId) : nullptr, false, false, true, false,
               false);
}
