// The sprites of the world armies: icon, boat or ship, status indicator, mini-map dot, cell count,
// computer-control marker, selection and event animations; selecting an army.
#include "MainCode/WorldMap/DDModeWrld.h"

#include <algorithm>
#include <cmath>

#include "Engine/DDImageSet.h"
#include "Engine/DDScrollScene.h"
#include "Engine/DDSprite.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/UnitFactors.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/WorldMap/WrldSupply.h"
#include "Math/MathUtil.h"
#include "System/Log.h"

namespace {

// How many armies ahead the frame's refresh asks for an army's lines.
constexpr size_t ARMY_PREFETCH_AHEAD = 4;

// Sprite id bases (army id + base).
constexpr int DOT_BASE = 70195;
constexpr int COUNT_BASE = 50191;
// The army id is added to a base to get a sprite id. The bases of army sprites lie at least 10001
// apart, so ids 0 to 10000 never reach the next range: army 10000 has its marker at 70192, just
// below the cycle button at 70193. A new base must keep that distance.
constexpr int AI_MARK_BASE = 60192;
constexpr int ICON_BASE = 154;
constexpr int INDICATOR_BASE = 10155;
constexpr int BOAT_BASE = 20156;
constexpr int BOAT_INDICATOR_BASE = 30157;
constexpr int SHIP_BASE = 40158;
constexpr int MORALE_UP_UPPER_BASE = 1392297;
constexpr int MORALE_UP_LOWER_BASE = 1402298;
constexpr int MONK_UPPER_BASE = 1412299;
constexpr int MONK_LOWER_BASE = 1422300;
constexpr int DELAY_BASE = 1432339;
constexpr int SELECT_UPPER_BASE = 1442340;
constexpr int SELECT_LOWER_BASE = 1452341;
// The selection pairs are interleaved: upper and lower halves alternate about ten thousand apart,
// and the stride leads to the next pair. For army 5 and pair 2 the upper half is 5 + 1442340 + 2 *
// 20002 = 1482349.
constexpr int SELECT_STRIDE = 20002;
constexpr int ARMY_INDICATOR_BASE = 1522349;
// The land icon's rows: eight headings, then the fortified army.
constexpr int FORTIFIED_ROW = 8;

// Image sets.
constexpr int STATUS_SET = 1176;
constexpr int COUNT_SET = 2369;
constexpr int AI_MARK_SET = 2370;
constexpr int MORALE_UP_UPPER_SET = 152967;
constexpr int MORALE_UP_LOWER_SET = 152968;
constexpr int MONK_UPPER_SET = 153051;
constexpr int MONK_LOWER_SET = 153052;
constexpr int SELECT_UPPER_SET = 152971;
constexpr int SELECT_LOWER_SET = 152972;
constexpr int DELAY_SET = 152970;
constexpr int ARMY_INDICATOR_SET = 153059;
constexpr int DOT_SET_BASE = 2740;
constexpr int SHIP_SET_BASE = 2350;
constexpr int IMPERIAL_BOAT_SET_BASE = 2331;
constexpr int BOAT_SET_BASE = 2312;
constexpr int IMPERIAL_SYMBOL_SET_BASE = 1177;
constexpr int ORDINARY_SYMBOL_OFFSET = 1136;

constexpr int ICON_LAYER_BASE = 18483;
constexpr int DOT_LAYER = 25375;
constexpr int COUNT_LAYER = 25162;
constexpr int CYCLE_BUTTON = 70193;
constexpr int CYCLE_BACK_BUTTON = 70194;
constexpr int STEP_MS = 150;
// New sprites that have no place yet are parked here until a refresh positions them.
const CPt2i OFF_FIELD(-1000, -1000);

// Both ends are inclusive. Code 54 belongs to neither this range nor the coast range, so
// GetArmyPlace treats it as land.
bool IsSeaCode(int nCode) { return nCode >= 55 && nCode <= 59; }
bool IsCoastCode(int nCode) { return nCode >= 42 && nCode <= 53; }

// Accepts null, so the result of a sprite lookup or creation can be passed in directly.
void Show(CDDSprite* pSprite, bool bVisible)
{
    if (pSprite) pSprite->SetVisible(bVisible);
}

// The next column of the sprite's picture, round to the first.
void NextArmyColumn(CDDSprite& sprite)
{
    // At least one column is assumed, which keeps the modulo from dividing by zero; a sprite
    // without an image set ends at column 0.
    const int nColumns = sprite.GetImageSet() ? std::max(sprite.GetImageSet()->GetColumns(), 1) : 1;
    sprite.SetCol((sprite.GetCol() + 1) % nColumns);
}

} // namespace

// Picks the full strength that suits the army's kind and leaves the choice of picture to the
// overload below, which returns the column in x and the row in y.
CPt2i CDDModeWrld::GetStatusIndicatorCell(const CWorldArmy& army)
{
    // A land army is full at 3000; a fleet at sixteen of the largest ship divisions.
    const int nFull = army.m_nKind == CWorldArmy::KIND_LAND
                          ? 3000
                          : static_cast<int>(std::lround(UNITS_GetTypeWeight(8) * CCastle::GetMaxDivisionSize(8) * 16.0));
    return GetStatusIndicatorCell(army.GetStrength(false, false), nFull, army.GetMorale());
}

// Strength chooses the row, from 0 for full to 9 for under two tenths, and morale chooses the
// column in steps of 20. With 1500 of 3000 and morale 65 the tenths are 5, so the row is 5 and the
// column 3; 2999 of 3000 rounds down to 9 tenths and gives row 1.
CPt2i CDDModeWrld::GetStatusIndicatorCell(int nStrength, int nFullStrength, int nMorale)
{
    // The product is taken in 64 bits so that ten times a large strength cannot overflow. A
    // negative strength counts as zero, and a full strength of zero or less gives no tenths, hence
    // row 9.
    const long long nTenths = nFullStrength > 0 ? static_cast<long long>(std::max(nStrength, 0)) * 10 / nFullStrength : 0;
    const int nRow = nTenths >= 10 ? 0 : nTenths < 2 ? 9 : 10 - static_cast<int>(nTenths);
    const int nColumn = nMorale >= 80 ? 4 : nMorale >= 60 ? 3 : nMorale >= 40 ? 2 : nMorale >= 20 ? 1 : 0;
    return CPt2i(nColumn, nRow);
}

// Builds the sprites for one army, most of them hidden or off the field; PlaceArmySprites and
// StepArmyAnimations position and show them later. RefreshArmy calls this when the army has no
// count sprite yet. The dot, the count, the computer-control marker and the army indicator are
// made only if their id is still free.
void CDDModeWrld::CreateArmySprites(CWorldArmy* pArmy)
{
    auto* pScene = dynamic_cast<CDDScrollScene*>(WorkScene());
    if (!pScene || !pArmy) return;
    const int n = pArmy->m_nId;
    if (n < 0 || n > MAX_ARMY_ID) {
        LOG_Write(LOG_LEVEL_WARNING, "World map: army id %d out of range, no sprites\n", n);
        return;
    }
    // The record is taken again from the scene with the new sprites at its next use.
    SArmySprites& sprites = GetArmySprites(n, *pScene);
    sprites.pScene = nullptr;
    // Zero tells StepArmyAnimations that the selection pairs and the army indicator are hidden,
    // which is how they are created below.
    sprites.anStepTimes = {0, 0};
    const int i = GetClanColorIndex(pArmy->GetNationID());
    if (!pScene->GetSprite(n + DOT_BASE)) pScene->NewScreenSprite1(nullptr, i + DOT_SET_BASE, n + DOT_BASE,
                                                                   OFF_FIELD.x, OFF_FIELD.y, DOT_LAYER);
    // The count sprite also serves as the sign that an army has its sprites: RefreshArmy creates
    // them when it is missing, so it must be made for fleets too.
    for (const auto& [nBase, nSet] : {std::pair{COUNT_BASE, COUNT_SET}, std::pair{AI_MARK_BASE, AI_MARK_SET}})
        if (!pScene->GetSprite(n + nBase))
            Show(pScene->NewFieldSprite1(nSet, n + nBase, OFF_FIELD.x, OFF_FIELD.y, COUNT_LAYER), false);
    const CPt2i pos = pArmy->GetPosition();
    const int nLayer = pos.y + ICON_LAYER_BASE;
    // Any army that is not a land army gets just a ship with its indicator, and none of the
    // animation sprites below. The indicator shares its id base with that of the land icon, since
    // an army has one or the other.
    if (pArmy->m_nKind != CWorldArmy::KIND_LAND) {
        if (CDDSprite* pShip = pScene->NewFieldSprite1(i + SHIP_SET_BASE, n + SHIP_BASE, pos.x, pos.y, nLayer))
            pScene->NewFieldSprite1(pShip, STATUS_SET, n + INDICATOR_BASE, 15, 40, 0);
        return;
    }
    const CCastle* pBase = pArmy->m_pBaseCastle;
    // Without a base castle, or with a castle type below 1, the symbol of type 1 is used.
    const int k = std::max(pBase ? pBase->GetCastleType() : 1, 1);
    // Each castle type takes a block of 18 sets, one per colour index. With colour 2 and type 3
    // the set is 2 + 1177 + 54 = 1233 for an army that serves the clan, and 1233 - 1136 = 97 for
    // one that does not.
    const int nSymbol = i + IMPERIAL_SYMBOL_SET_BASE + 18 * k - (pArmy->m_bServesClan ? 0 : ORDINARY_SYMBOL_OFFSET);
    if (CDDSprite* pIcon = pScene->NewFieldSprite1(nSymbol, n + ICON_BASE, pos.x, pos.y, nLayer))
        pScene->NewFieldSprite1(pIcon, STATUS_SET, n + INDICATOR_BASE, 16, 50, 1);
    const int nBoatSet = i + (pArmy->m_bServesClan ? IMPERIAL_BOAT_SET_BASE : BOAT_SET_BASE);
    CDDSprite* pBoat = pScene->NewFieldSprite1(nBoatSet, n + BOAT_BASE, pos.x, pos.y, nLayer);
    if (!pBoat) return;
    // The boat must start hidden, because PlaceArmySprites reads its visibility to decide how an
    // army on a coast cell looks; a new army there therefore appears with its land icon.
    pBoat->SetVisible(false);
    CDDSprite* pBoatIndicator = pScene->NewFieldSprite1(pBoat, STATUS_SET, n + BOAT_INDICATOR_BASE, 16, 50, 1);
    if (pBoatIndicator) {
        pBoatIndicator->SetKeepsOwnVisibility(true);
        pBoatIndicator->SetVisible(false);
    }
    struct SAnim {
        int nBase;
        int nSet;
        int nLayerOffset;
    };
    // The offsets are relative to the icon's layer: the upper half of a pair goes one below it and
    // the lower half one above, so the icon lies between them.
    const SAnim anims[] = {{MORALE_UP_UPPER_BASE, MORALE_UP_UPPER_SET, -1}, {MORALE_UP_LOWER_BASE, MORALE_UP_LOWER_SET, 1},
                           {MONK_UPPER_BASE, MONK_UPPER_SET, -1},         {MONK_LOWER_BASE, MONK_LOWER_SET, 1},
                           {DELAY_BASE, DELAY_SET, 2}};
    for (const SAnim& anim : anims)
        Show(pScene->NewFieldSprite1(anim.nSet, n + anim.nBase, OFF_FIELD.x, OFF_FIELD.y, nLayer + anim.nLayerOffset),
             false);
    // There is one pair for each result of GetArmyRelation, with j as that result. The image sets
    // advance by two because upper and lower sets alternate: pair 3 uses 152977 and 152978.
    for (int j = 0; j < 4; ++j) {
        Show(pScene->NewFieldSprite1(SELECT_UPPER_SET + 2 * j, n + SELECT_UPPER_BASE + SELECT_STRIDE * j,
                                     OFF_FIELD.x, OFF_FIELD.y, nLayer - 1),
             false);
        Show(pScene->NewFieldSprite1(SELECT_LOWER_SET + 2 * j, n + SELECT_LOWER_BASE + SELECT_STRIDE * j,
                                     OFF_FIELD.x, OFF_FIELD.y, nLayer + 1),
             false);
    }
    if (!pScene->GetSprite(n + ARMY_INDICATOR_BASE))
        Show(pScene->NewFieldSprite1(ARMY_INDICATOR_SET, n + ARMY_INDICATOR_BASE, OFF_FIELD.x, OFF_FIELD.y, nLayer + 1),
             false);
}

// Returns the army's record of sprite pointers and looks the sprites up by id only when the record
// belongs to another scene or was marked stale with a null scene. Sprites the scene does not have
// are stored as null, so users of the record test each pointer. The id must not be negative, which
// RefreshArmy and CreateArmySprites check first.
CDDModeWrld::SArmySprites& CDDModeWrld::TakeArmySprites(int nArmyId, CDDScene& scene)
{
    const auto i = static_cast<size_t>(nArmyId);
    // Growing the array may move the records, so a reference from an earlier call must not be used
    // after a call with a higher id.
    if (i >= m_ArmySprites.size()) m_ArmySprites.resize(i + 1);
    SArmySprites& sprites = m_ArmySprites[i];
    if (sprites.pScene == &scene) return sprites;
    const int n = nArmyId;
    sprites.pScene = &scene;
    // Makes the next refresh place the sprites at least once, even if the army's look has not
    // changed.
    sprites.bAtRest = false;
    sprites.pDot = scene.GetSprite(n + DOT_BASE);
    sprites.pCount = scene.GetSprite(n + COUNT_BASE);
    sprites.pAiMark = scene.GetSprite(n + AI_MARK_BASE);
    sprites.pIcon = scene.GetSprite(n + ICON_BASE);
    sprites.pIndicator = scene.GetSprite(n + INDICATOR_BASE);
    sprites.pBoat = scene.GetSprite(n + BOAT_BASE);
    sprites.pBoatIndicator = scene.GetSprite(n + BOAT_INDICATOR_BASE);
    sprites.pShip = scene.GetSprite(n + SHIP_BASE);
    const int anMarkBases[] = {MORALE_UP_UPPER_BASE, MORALE_UP_LOWER_BASE, MONK_UPPER_BASE, MONK_LOWER_BASE};
    for (size_t k = 0; k < 4; ++k) sprites.apMarks[k] = scene.GetSprite(n + anMarkBases[k]);
    sprites.pDelay = scene.GetSprite(n + DELAY_BASE);
    for (int j = 0; j < 4; ++j) {
        sprites.apSelect[j][0] = scene.GetSprite(n + SELECT_UPPER_BASE + SELECT_STRIDE * j);
        sprites.apSelect[j][1] = scene.GetSprite(n + SELECT_LOWER_BASE + SELECT_STRIDE * j);
    }
    sprites.pArmyIndicator = scene.GetSprite(n + ARMY_INDICATOR_BASE);
    // The heading is recovered from the row the icon shows. The fortified row 8 holds no heading,
    // so it falls back to row 0.
    const int nRow = sprites.pIcon ? sprites.pIcon->GetRow() : 0;
    sprites.nHeadingRow = nRow >= 0 && nRow < FORTIFIED_ROW ? nRow : 0;
    return sprites;
}

// A land army answers with its boat and a fleet with its ship, whether shown or hidden. Other
// kinds ask for id -1, which no army sprite can have, since army ids start at 0 and the bases are
// positive.
CDDSprite* CDDModeWrld::GetArmyShipSprite(CWorldArmy* pArmy) const
{
    if (!pArmy || !GetScene()) return nullptr;
    if (pArmy->m_nKind == CWorldArmy::KIND_LAND) return GetScene()->GetSprite(pArmy->m_nId + BOAT_BASE);
    if (pArmy->m_nKind == CWorldArmy::KIND_FLEET) return GetScene()->GetSprite(pArmy->m_nId + SHIP_BASE);
    return GetScene()->GetSprite(-1);
}

// Marks all records as stale, so that TakeArmySprites looks the sprites up again. It compares
// scenes by address, so a new scene created at the address of an old one would otherwise pass for
// the old one and leave dead pointers in use.
void CDDModeWrld::ForgetArmySprites()
{
    for (SArmySprites& sprites : m_ArmySprites) sprites.pScene = nullptr;
}

// Removes the army's sprites from the scene along with what refers to them: the cached record, the
// engagement animation's data and the selection. Land and fleet ids are all tried, whatever the
// kind of the army.
void CDDModeWrld::DeleteArmySprites(CWorldArmy* pArmy)
{
    CDDScene* pScene = WorkScene();
    if (!pScene || !pArmy || pArmy->m_nId < 0 || pArmy->m_nId > MAX_ARMY_ID) return;
    const int n = pArmy->m_nId;
    // The indicators go with their icons.
    for (int nBase : {ICON_BASE, BOAT_BASE, SHIP_BASE, DOT_BASE, COUNT_BASE,
                      AI_MARK_BASE, MORALE_UP_UPPER_BASE, MORALE_UP_LOWER_BASE, MONK_UPPER_BASE, MONK_LOWER_BASE,
                      DELAY_BASE, ARMY_INDICATOR_BASE})
        pScene->DeleteSprite(n + nBase, true);
    for (int j = 0; j < 4; ++j)
        for (int nBase : {SELECT_UPPER_BASE, SELECT_LOWER_BASE}) pScene->DeleteSprite(n + nBase + SELECT_STRIDE * j, true);
    // The cached pointers now refer to deleted sprites, so the record must be looked up anew
    // before its next use.
    if (static_cast<size_t>(n) < m_ArmySprites.size()) m_ArmySprites[static_cast<size_t>(n)].pScene = nullptr;
    m_EngagementAnim.ForgetArmy(n);
    if (m_pSelectedArmy == pArmy) m_pSelectedArmy = nullptr;
}

// True for an army based in the selected city, provided the city belongs to the player's nation or
// the player has a spy there. It controls the blinking mini-map dot and the army indicator, and it
// keeps the army from counting as at rest.
bool CDDModeWrld::IsArmyOfSelectedCityVisible(const CWorldArmy* pArmy) const
{
    if (!pArmy || !pArmy->m_pBaseCastle || pArmy->m_pBaseCastle->m_nId != m_nSelectedCityId) return false;
    const CCastle& castle = *pArmy->m_pBaseCastle;
    const CNation* pPlayer = m_pCampaignData ? m_pCampaignData->m_NationList.FindByID(GetPlayerNationID()) : nullptr;
    return castle.m_nNationId == GetPlayerNationID() || (pPlayer && castle.HasSpyFromNation(pPlayer));
}

// Places one army at once, outside the frame's refresh. It does not skip armies at rest, and it
// reads the cell from the campaign's index instead of the frame's list, which may be out of date
// after a move. A null heading keeps the last one.
void CDDModeWrld::UpdateArmySprites(CWorldArmy* pArmy, const int* pnHeading)
{
    auto* pScene = dynamic_cast<CDDScrollScene*>(WorkScene());
    if (!pScene || !pArmy || !m_pCampaignData) return;
    RefreshArmy(*pScene, *pArmy, pnHeading, false);
}

// The frame's pass over all armies. ListArmyCells has to run first, because RefreshArmy takes the
// cell counts from its list here.
void CDDModeWrld::RefreshArmySprites()
{
    CDDScene* pScene = WorkScene();
    if (!m_bScreenStarted || !pScene || !m_pCampaignData) return;
    auto* pScroll = dynamic_cast<CDDScrollScene*>(pScene);
    const auto nNow = static_cast<uint32_t>(m_nLogicalTime);
    ListArmyCells();
    // The armies lie apart in memory: the two lines the refresh reads of an army a few places ahead are asked
    // for early.
    const CWorldArmyList& armies = m_pCampaignData->m_ArmyList;
    // This iterator starts four places ahead and advances with the loop, so each step asks for the
    // army four places on. With four armies or fewer it is at the end from the start and nothing
    // is requested.
    auto itAhead = armies.begin();
    for (size_t n = 0; n < ARMY_PREFETCH_AHEAD && itAhead != armies.end(); ++n) ++itAhead;
    for (CWorldArmy* pArmy : armies) {
        if (itAhead != armies.end()) {
            if (const CWorldArmy* pAhead = *itAhead) {
                __builtin_prefetch(&pAhead->m_nId);
                __builtin_prefetch(&pAhead->m_Position);
            }
            ++itAhead;
        }
        if (!pArmy) continue;
        if (pScroll) RefreshArmy(*pScroll, *pArmy, nullptr, true);
        // Its waiting mark, while the army is at hand: one that waits no longer and whose mark was hidden is
        // passed over without a call.
        const auto i = static_cast<size_t>(pArmy->m_nId);
        // A negative id turns into a huge index here, so the size test comes out true and the
        // array is not read.
        if (i >= m_ArmyDelayShown.size() || m_ArmyDelayShown[i] || pArmy->m_dDelay >= 1.0) StepArmyDelay(pArmy);
        if (!m_ArmyAnimListA.empty())
            m_EngagementAnim.StepArmyAnimA(*pScene, m_ArmyAnimListA, m_bEndTurnInProgress, *pArmy, nNow);
        if (!m_ArmyAnimListB.empty()) m_EngagementAnim.StepArmyAnimB(*pScene, m_ArmyAnimListB, *pArmy, nNow);
    }
}

// Makes sure the army has sprites, works out its look, and places and steps the sprites unless
// nothing can have changed. The look and the rest state are stored at the end for the next frame's
// comparison.
void CDDModeWrld::RefreshArmy(CDDScrollScene& scene, CWorldArmy& army, const int* pnHeading, bool bSkipAtRest)
{
    const int n = army.m_nId;
    if (n < 0 || n > MAX_ARMY_ID) {
        LOG_Write(LOG_LEVEL_WARNING, "World map: army id %d out of range, no sprites\n", n);
        return;
    }
    // An army without a count sprite is new to this scene: its reach and supply path are computed
    // before its sprites are made. If the count sprite is still missing afterwards, the army is
    // left for a later refresh.
    if (!GetArmySprites(n, scene).pCount) {
        if (army.m_pGrid) m_Geography.FloodReach(army, *army.m_pGrid);
        m_Geography.ComputeSupplyPath(army);
        CreateArmySprites(&army);
        if (!GetArmySprites(n, scene).pCount) return;
    }
    // The record is fetched after the creation, which marks it stale and may have enlarged the
    // array.
    SArmySprites& sprites = GetArmySprites(n, scene);
    const SArmyLook look = GetArmyLook(army, bSkipAtRest, sprites.place);
    // A given heading counts as movement, so the frame after it still places the army once more.
    const bool bAtRest = !pnHeading && IsArmyAtRest(army);
    // The army must have been at rest at the previous refresh as well. When it has just come to
    // rest, one more pass runs, in which StepArmyAnimations hides what was showing, such as the
    // indicator after its city is deselected.
    if (bSkipAtRest && bAtRest && sprites.bAtRest && sprites.restLook == look) return;
    PlaceArmySprites(scene, army, sprites, look, pnHeading);
    StepArmyAnimations(army, sprites);
    sprites.bAtRest = bAtRest;
    sprites.restLook = look;
}

// Copies cell, army count and first place from the campaign's index into an array by army id, so
// that GetArmyLook needs no map search.
void CDDModeWrld::ListArmyCells()
{
    // The list stands while the index is unchanged: a map of armies at rest reads no cell a frame.
    const uint64_t nRevision = m_pCampaignData->GetArmyCellRevision();
    if (nRevision == m_nArmyCellsRevision) return;
    m_nArmyCellsRevision = nRevision;
    // Raising the stamp invalidates all older entries without clearing the array; an army that is
    // no longer in any cell keeps an old stamp and is not matched.
    ++m_nArmyCellStamp;
    for (const auto& [nCell, pList] : m_pCampaignData->m_ArmiesByCell) {
        const int nCount = static_cast<int>(pList->size());
        const CWorldArmy* pFirst = pList->GetFirst();
        for (const CWorldArmy* pArmy : *pList) {
            if (!pArmy || pArmy->m_nId < 0 || pArmy->m_nId > MAX_ARMY_ID) continue;
            const auto i = static_cast<size_t>(pArmy->m_nId);
            if (i >= m_ArmyCells.size()) m_ArmyCells.resize(i + 1);
            m_ArmyCells[i] = {nCell, nCount, pArmy == pFirst, m_nArmyCellStamp};
        }
    }
}

// Returns the army's cell and ground, from the stored record while its inputs are unchanged: the
// position, the army's grid and its stamp, the land map's stamp and the stamp of the cell codes.
// Anything new that the result depends on must join this comparison, or the army will keep an
// outdated ground.
const CDDModeWrld::SArmySprites::SPlace& CDDModeWrld::GetArmyPlace(const CWorldArmy& army,
                                                                   SArmySprites::SPlace& place) const
{
    const CPathMapInformation& land = m_pCampaignData->m_LandPathMap;
    const CWrldInfluenceMap& codes = m_pCampaignData->m_InfluenceMap;
    const CPathMapInformation* pGrid = army.m_pGrid;
    const uint64_t nGridStamp = pGrid ? pGrid->GetCostGridStamp() : 0;
    if (place.bKnown && place.pos == army.GetPosition() && place.pGrid == pGrid && place.nGridStamp == nGridStamp &&
        place.nLandStamp == land.GetCostGridStamp() && place.nCodeStamp == codes.GetCodeStamp())
        return place;
    place.pos = army.GetPosition();
    place.pGrid = pGrid;
    place.nGridStamp = nGridStamp;
    place.nLandStamp = land.GetCostGridStamp();
    place.nCodeStamp = codes.GetCodeStamp();
    place.nCell = army.GetCellIndex();
    const int nCode = codes.GetCellCode(land.WorldToCell(place.pos));
    // Code 57 gives 2 for sea, 45 gives 1 for coast, and 54 gives 0 for land.
    place.nGround = IsSeaCode(nCode) ? 2 : IsCoastCode(nCode) ? 1 : 0;
    place.bKnown = true;
    return place;
}

// Gathers all that decides the still picture of an army, so that RefreshArmy can compare it with
// the last one. A change that should redraw a resting army has to show up in this structure.
CDDModeWrld::SArmyLook CDDModeWrld::GetArmyLook(const CWorldArmy& army, bool bCellsListed,
                                                SArmySprites::SPlace& place) const
{
    SArmyLook look;
    look.pos = army.GetPosition();
    const SArmySprites::SPlace& where = GetArmyPlace(army, place);
    const int nCell = where.nCell;
    const auto i = static_cast<size_t>(army.m_nId);
    const SArmyCellEntry* pEntry = bCellsListed && i < m_ArmyCells.size() ? &m_ArmyCells[i] : nullptr;
    // The cell is compared as well as the stamp, because the army's position can already lie in
    // another cell than the one it was listed under.
    if (pEntry && pEntry->nStamp == m_nArmyCellStamp && pEntry->nCell == nCell) {
        look.nCellCount = pEntry->nCount;
        look.bFirst = pEntry->bFirst;
    } else {
        // The cell's list, read in place: the refresh allocates nothing.
        const auto itCell = m_pCampaignData->m_ArmiesByCell.find(nCell);
        const CWorldArmyList* pCell = itCell != m_pCampaignData->m_ArmiesByCell.end() ? itCell->second.get() : nullptr;
        look.nCellCount = pCell ? static_cast<int>(pCell->size()) : 0;
        // An army whose cell has no list, or an empty one, counts as first, so that it still shows
        // its icon.
        look.bFirst = !pCell || pCell->empty() || pCell->GetFirst() == &army;
    }
    look.bAiMark = army.m_bAutomatic && army.GetNationID() == GetPlayerNationID();
    look.bFortified = army.m_bFortified;
    // Fleets keep the default, since PlaceArmySprites uses the ground for land armies alone.
    if (army.m_nKind == CWorldArmy::KIND_LAND) look.nGround = where.nGround;
    // Only the first army of a cell shows its status; the others' strength is not summed.
    if (look.bFirst) look.statusCell = GetStatusIndicatorCell(army);
    return look;
}

// At rest means that nothing on the army needs a step per frame. Fleets never qualify, because
// their picture advances at each placement; a selected, waiting or animated army, or one of the
// visible selected city, does not either. A new animation must be added here, or it will freeze on
// resting armies.
bool CDDModeWrld::IsArmyAtRest(const CWorldArmy& army) const
{
    return army.m_nKind == CWorldArmy::KIND_LAND && m_pSelectedArmy != &army && army.m_dDelay < 1.0 &&
           !IsArmyOfSelectedCityVisible(&army) && (m_ArmyAnimListA.empty() || !m_ArmyAnimListA.Contains(&army)) &&
           (m_ArmyAnimListB.empty() || !m_ArmyAnimListB.Contains(&army));
}

// The result is an index into the selection pairs: 0 for the player's own nation, 1 for an ally, 2
// for neither, 3 for an enemy. Alliance is tested before war, and an unknown player or nation
// gives 2.
int CDDModeWrld::GetArmyRelation(const CWorldArmy& army) const
{
    if (army.GetNationID() == GetPlayerNationID()) return 0;
    const CNation* pPlayer = m_pCampaignData->m_NationList.FindByID(GetPlayerNationID());
    const CNation* pClan = army.GetNation();
    if (pPlayer && pClan && pPlayer->IsMilitaryAlly(pClan)) return 1;
    if (pPlayer && pClan && pPlayer->IsAtWarWith(pClan)) return 3;
    return 2;
}

// Applies the look to the sprites. Of the armies sharing a cell, just the first shows its icon,
// status and count, while each keeps its own mini-map dot.
void CDDModeWrld::PlaceArmySprites(CDDScrollScene& scene, CWorldArmy& army, SArmySprites& sprites,
                                   const SArmyLook& look, const int* pnHeading)
{
    const CPt2i pos = look.pos;
    const int nCount = look.nCellCount;
    const bool bFirst = look.bFirst;
    if (CDDSprite* pCount = sprites.pCount) {
        pCount->SetPosition(pos.x + 12, pos.y + 20, true);
        // Column 0 stands for two armies: five give column 3, and twelve or more stay at column 9.
        // For a single army the sprite is hidden below.
        pCount->SetCol(std::clamp(nCount - 2, 0, 9));
        pCount->SetVisible(nCount > 1 && bFirst);
    }
    if (CDDSprite* pMark = sprites.pAiMark) {
        pMark->SetPosition(pos.x + 30, pos.y + 15, true);
        pMark->SetVisible(look.bAiMark);
        if (look.bAiMark) pMark->SetCol(0);
    }
    const bool bFleet = army.m_nKind != CWorldArmy::KIND_LAND;
    CDDSprite* pIcon = bFleet ? sprites.pShip : sprites.pIcon;
    if (!bFleet) {
        CDDSprite* pLand = pIcon;
        CDDSprite* pBoat = sprites.pBoat;
        // This must be read before any sprite is switched. On a coast cell the army keeps the form
        // it had: one coming from the sea stays a boat, one coming from land keeps its land icon.
        const bool bBoatShowing = pBoat && !pBoat->IsHidden();
        const bool bOnSea = look.nGround == 2 || (look.nGround == 1 && bBoatShowing);
        pIcon = bOnSea ? pBoat : pLand;
        Show(bOnSea ? pLand : pBoat, false);
        Show(bOnSea ? sprites.pIndicator : sprites.pBoatIndicator, false);
        if (pIcon && pIcon == pLand) {
            // Degrees are rounded to one of eight headings, and the double modulo brings negative
            // values into 0 to 7: 350 rounds to 8 and becomes 0, while -90 gives -2 and becomes 6.
            // The row is remembered, so it returns when the army is no longer fortified.
            if (pnHeading) sprites.nHeadingRow = ((static_cast<int>(std::lround(*pnHeading / 45.0)) % 8) + 8) % 8;
            pIcon->SetRow(look.bFortified ? FORTIFIED_ROW : sprites.nHeadingRow);
        }
    } else if (pIcon) {
        pIcon->SetRow(0);
        const int nColumns = pIcon->GetImageSet() ? std::max(pIcon->GetImageSet()->GetColumns(), 1) : 1;
        // A fleet moves on one column per call, without the step time used elsewhere, and stands
        // at column 0 while selected.
        pIcon->SetCol(m_pSelectedArmy == &army ? 0 : (pIcon->GetCol() + 1) % nColumns);
    }
    if (pIcon) {
        pIcon->SetPosition(pos.x, pos.y, true);
        // The layer follows the field's y, so it must be set again whenever the army moves.
        pIcon->SetLayer(pos.y + ICON_LAYER_BASE);
        pIcon->SetVisible(bFirst);
        if (CDDSprite* pStatus = bFleet || pIcon == sprites.pIcon ? sprites.pIndicator : sprites.pBoatIndicator) {
            if (bFirst) {
                pStatus->SetCol(look.statusCell.x);
                pStatus->SetRow(look.statusCell.y);
            }
            pStatus->SetVisible(bFirst);
        }
    }
    if (CDDSprite* pDot = sprites.pDot) {
        const CPt2i mini = scene.MiniMapToScreen(scene.FieldToMiniMap(pos));
        pDot->SetPosition(mini.x, mini.y, true);
        if (!bFleet) {
            // The dot of an army of the visible selected city blinks, switching when the frame
            // counter is 7. For other land armies it is set visible, which also restores a dot
            // left hidden when the blinking ends.
            if (!IsArmyOfSelectedCityVisible(&army))
                pDot->SetVisible(true);
            else if (m_nFrameCounter == 7)
                pDot->SetVisible(pDot->IsHidden());
        }
    }
}

void CDDModeWrld::StepArmyAnimations(CWorldArmy& army, SArmySprites& sprites)
{
    if (army.m_nKind != CWorldArmy::KIND_LAND) return;
    // Only the sprites that show are placed and stepped: the marks while the army's animations run, the
    // delay while it waits, the selection pair while it is selected, the indicator while its city is;
    // so the refresh of many armies touches few sprites.
    const CPt2i pos = army.GetPosition();
    if (m_ArmyAnimListA.Contains(&army) || m_ArmyAnimListB.Contains(&army))
        for (CDDSprite* pMark : sprites.apMarks)
            if (pMark) pMark->SetPosition(pos.x + 8, pos.y - 2, true);
    if (sprites.pDelay && army.m_dDelay >= 1.0) sprites.pDelay->SetPosition(pos.x + 8, pos.y - 40, true);
    // A step time of 0 stands for pairs that are all hidden; a shown one is at least 1.
    auto& times = sprites.anStepTimes;
    if (m_pSelectedArmy == &army) {
        const int nRelation = GetArmyRelation(army);
        // Both halves of the pair use this one decision and so stay in step. After a step at 1000
        // the next comes at 1150 or later; a time of 0 steps at once.
        const bool bStep = m_nLogicalTime - times[0] >= STEP_MS || times[0] == 0;
        if (bStep) times[0] = std::max(m_nLogicalTime, 1);
        for (CDDSprite* pSelect : sprites.apSelect[nRelation]) {
            if (!pSelect) continue;
            pSelect->SetPosition(pos.x + 8, pos.y - 2, true);
            if (bStep) NextArmyColumn(*pSelect);
            pSelect->SetVisible(true);
        }
        // The pairs of the other relations stay hidden (a clan's relation to the player may have changed).
        for (int j = 0; j < 4; ++j)
            if (j != nRelation)
                for (CDDSprite* pSelect : sprites.apSelect[j]) Show(pSelect, false);
    } else {
        // The pairs are hidden once, at the first pass after the selection ends; the time is then
        // 0 and later passes skip the loop.
        if (times[0] != 0)
            for (auto& pair : sprites.apSelect)
                for (CDDSprite* pSelect : pair) Show(pSelect, false);
        times[0] = 0;
        if (sprites.pIcon) sprites.pIcon->SetCol(0);
    }
    CDDSprite* pIndicator = sprites.pArmyIndicator;
    if (!pIndicator) return;
    if (!IsArmyOfSelectedCityVisible(&army)) {
        if (times[1] != 0) pIndicator->SetVisible(false);
        times[1] = 0;
        return;
    }
    pIndicator->SetPosition(pos.x + 8, pos.y - 40, true);
    pIndicator->SetVisible(true);
    if (m_nLogicalTime - times[1] >= STEP_MS || times[1] == 0) {
        times[1] = std::max(m_nLogicalTime, 1);
        NextArmyColumn(*pIndicator);
    }
}

// Ends the old selection completely before starting the new one, also when the same army is
// selected again. With a null army it stops after the clearing, which is how DeselectArmy works.
void CDDModeWrld::SelectArmy(CWorldArmy* pArmy, bool bCentreView, bool bShowPath, bool bShowMoveRadius,
                             bool bShowDefenseRadius, bool bUpdateSupply)
{
    CDDScene* pScene = WorkScene();
    m_ptPreviewCell = CPt2i(-1, -1);
    if (CWorldArmy* pOld = m_pSelectedArmy) {
        // The pointer is cleared before the update, so that the old army is placed as unselected
        // and its selection pair disappears immediately.
        m_pSelectedArmy = nullptr;
        UpdateArmySprites(pOld, nullptr);
        pOld->m_PointsA.clear();
        HideRangeMarkers();
        HideRouteMarkers();
        ClearPathLines();
        m_bArmyMoveMode = false;
        if (pScene) CWrldSupply::ShowSupplyLine(*pScene, nullptr, m_bShowSupplyLine, m_nPathDotCount2);
    }
    // The cycle buttons are hidden first and come back below only if the new army shares its cell.
    if (pScene)
        for (int nId : {CYCLE_BUTTON, CYCLE_BACK_BUTTON}) Show(pScene->GetSprite(nId), false);
    if (!pArmy || !m_pCampaignData) return;
    m_pSelectedArmy = pArmy;
    UpdateArmySprites(pArmy, nullptr);
    m_nTargetId = pArmy->m_nId;
    if (!pArmy->m_bFortified && bShowPath) ShowPlannedPath(pArmy);
    if (bUpdateSupply && pArmy->m_pBaseCastle) {
        CWrldSupply::ComputeCastleSupply(*m_pCampaignData, *pArmy->m_pBaseCastle);
        if (pScene) CWrldSupply::ShowSupplyLine(*pScene, pArmy, m_bShowSupplyLine, m_nPathDotCount2);
    }
    // A fortified army gets neither radius, just as it gets no planned path above.
    if (!pArmy->m_bFortified) {
        if (bShowMoveRadius) ShowMovementRadius(pArmy);
        if (bShowDefenseRadius) ShowDefenseRadius(pArmy);
    }
    const int nCell = pArmy->GetCellIndex();
    const auto it = m_pCampaignData->m_ArmiesByCell.find(nCell);
    if (it != m_pCampaignData->m_ArmiesByCell.end() && it->second->size() > 1) {
        if (pScene)
            for (int nId : {CYCLE_BUTTON, CYCLE_BACK_BUTTON}) Show(pScene->GetSprite(nId), true);
        // The order within the cell decides which army is first and shows its icon, so all armies
        // of the cell are placed again after this call. The iterator is used once more below, so
        // the call must leave the cell's entry in the index.
        m_pCampaignData->CycleArmiesInCell(nCell, pArmy, false);
        for (CWorldArmy* pOther : *it->second) UpdateArmySprites(pOther, nullptr);
    }
    if (bCentreView)
        if (auto* pScroll = dynamic_cast<CDDScrollScene*>(pScene)) pScroll->CenterOn(pArmy->GetPosition());
}

void CDDModeWrld::DeselectArmy()
{
    SelectArmy(nullptr, false, false, false, false, false);
}

int CDDModeWrld::CountOfficeCandidates(const CCastle* pCastle) const
{
    if (!pCastle) return 0;
    int nCount = 0;
    for (const CPerson* pPerson : pCastle->m_Residents)
        if (pPerson && pPerson->CanHoldOffice()) ++nCount;
    return nCount;
}

// Tells whether the land icon, the boat or the ship is showing. An army that is not first in its
// cell has them hidden and gives false, although its other sprites may be visible.
bool CDDModeWrld::IsArmySpriteShown(const CWorldArmy* pArmy) const
{
    const CDDScene* pScene = GetScene();
    if (!pArmy || !pScene || pArmy->m_nId < 0 || pArmy->m_nId > MAX_ARMY_ID) return false;
    for (int nBase : {ICON_BASE, BOAT_BASE, SHIP_BASE}) {
        const CDDSprite* pSprite = pScene->GetSprite(pArmy->m_nId + nBase);
        if (pSprite && !pSprite->IsHidden()) return true;
    }
    return false;
}
