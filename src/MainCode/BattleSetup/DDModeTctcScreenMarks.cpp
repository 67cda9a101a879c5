// CDDModeTctc and CDDModeTctcVRS: the marks of the deployment screen's generals (reward stars, strength
// frame and bar), the small sprites' zoom and the hover over the map, and the debug texts.
#include "MainCode/BattleSetup/DDModeTctcVRS.h"

#include <algorithm>
#include <cmath>

#include "Engine/DDImageSet.h"
#include "Engine/DDScene.h"
#include "Engine/DDSprite.h"
#include "Engine/TextBlock.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/DebugPrint.h"

namespace {

constexpr int SET_STRENGTH_FRAME = 2137;
constexpr int SET_STRENGTH_BAR = 2138;
constexpr int SET_MINI_STARS = 2110;
constexpr int HOVER_LAYER = 32667;
constexpr int LAST_SMALL_SPRITE_ID = 88;
constexpr int DEBUG_TEXT_FONT = 0;
const CPt2i MINI_STAR_AT(1, 26);

bool IsSmallSpriteId(int nId)
{
    // Both ends count: LAST_SMALL_SPRITE_ID is itself a small sprite, as in the loop of
    // ShowDivisionLabels.
    return nId >= CDDModeTctc::FIRST_MAP_SPRITE_ID && nId <= LAST_SMALL_SPRITE_ID;
}

CPt2i Centre(const CRect& rc)
{
    return CPt2i((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
}

} // namespace

// Resizes a sprite about its centre. The size comes from the image set's cell and not from the
// present size, so repeated calls do not add up: a cell 48 wide at zoom 0.5 gives 24 however often
// it is called. Neither side falls below 1 pixel.
void CDDModeTctc::SetSpriteZoom(CDDSprite* pSprite, float fZoom)
{
    const CDDImageSet* pSet = pSprite ? pSprite->GetImageSet() : nullptr;
    if (!pSet) return;
    const int nWidth = std::max(1, static_cast<int>(std::lround(pSet->GetCellWidth() * fZoom)));
    const int nHeight = std::max(1, static_cast<int>(std::lround(pSet->GetCellHeight() * fZoom)));
    // At the right size already, nothing is moved, so the halving of odd sizes cannot shift the
    // sprite over repeated calls.
    if (nWidth == pSprite->GetWidth() && nHeight == pSprite->GetHeight()) return;
    const CPt2i centre(pSprite->GetX() + pSprite->GetWidth() / 2, pSprite->GetY() + pSprite->GetHeight() / 2);
    pSprite->SetWidth(nWidth);
    pSprite->SetHeight(nHeight);
    pSprite->SetPosition(centre.x, centre.y, true);
}

// The resting look of a placed general as well as of a dragged one: PlaceDivision and HoverMap
// both use it.
void CDDModeTctc::ShowAsDragged(CDDSprite* pSprite)
{
    if (!pSprite) return;
    pSprite->SetDisabled(true);
    SetSpriteZoom(pSprite, DRAGGED_ZOOM);
    // The children come after the sprite itself, so whatever disabling it did to them, they end up
    // enabled and at full size.
    for (CDDSprite* pChild : pSprite->GetChildren()) {
        pChild->SetDisabled(false);
        SetSpriteZoom(pChild, 1.0f);
    }
}

// With a sprite it sets that sprite's children; with null it calls itself for each small sprite
// found. Children of a hidden sprite stay hidden even when bShow is true.
void CDDModeTctc::ShowDivisionLabels(bool bShow, CDDSprite* pSprite)
{
    if (pSprite) {
        for (CDDSprite* pChild : pSprite->GetChildren()) pChild->SetVisible(bShow && !pSprite->IsHidden());
        return;
    }
    for (int nId = FIRST_MAP_SPRITE_ID; nId <= LAST_SMALL_SPRITE_ID; ++nId)
        if (CDDSprite* pSmall = FindSprite(nId)) ShowDivisionLabels(bShow, pSmall);
}

void CDDModeTctc::ShowRewardStars(CDDSprite* pSprite, int j, const CPerson& person)
{
    const int nStars = person.m_Reward.GetTitleRank();
    if (!pSprite || !GetScene() || nStars < 1) return;
    // The stars are found again by id, so a second call for the same j reuses the sprite instead
    // of making another.
    CDDSprite* pStars = FindSprite(CDDModeTctcVRS::FIRST_MINI_STAR_ID + j);
    if (!pStars)
        pStars = GetScene()->NewSprite1(pSprite, SET_MINI_STARS, CDDModeTctcVRS::FIRST_MINI_STAR_ID + j, MINI_STAR_AT.x,
                                        MINI_STAR_AT.y, 1);
    if (!pStars) return;
    // A mark, not part of the sprite: it shows only while the pointer rests on the sprite.
    pStars->SetKeepsOwnVisibility(true);
    // Rank 1 takes row 0 and rank 5 row 4; higher ranks stay on row 4.
    pStars->SetRow(std::min(nStars - 1, 4));
    pStars->SetVisible(false);
}

// Shows the small sprite under the pointer with its labels and, if it stands in a slot, at full
// size above the others. The other occupants return to their resting look.
void CDDModeTctc::HoverMap(const CPt2i& point)
{
    CDDScene* pScene = GetScene();
    if (!pScene) return;
    const CDDSprite* pHit = pScene->GetSpriteAtPoint(point, true, nullptr);
    // The hit is a const pointer, so the sprite is fetched again by id to be changed. Hits outside
    // the small sprites' range count as no hover.
    CDDSprite* pHovered = pHit && IsSmallSpriteId(pHit->GetID()) ? FindSprite(pHit->GetID()) : nullptr;
    // All labels go off before the hovered sprite's go on; the other way round this call would
    // hide them again.
    ShowDivisionLabels(false, nullptr);
    if (pHovered) ShowDivisionLabels(true, pHovered);
    for (const CTctcSlot& slot : m_Slots) {
        CDDSprite* pOccupant = slot.m_pOccupant;
        if (!pOccupant) continue;
        if (pOccupant == pHovered) {
            pOccupant->SetDisabled(false);
            SetSpriteZoom(pOccupant, 1.0f);
            CentreSprite(pOccupant, Centre(slot.m_rcMarker), HOVER_LAYER);
        } else {
            ShowAsDragged(pOccupant);
            // One layer above its marker, as ApplySlotLayer places it, which undoes the
            // HOVER_LAYER of an earlier hover.
            CentreSprite(pOccupant, Centre(slot.m_rcMarker), slot.m_nLayer + 1);
        }
    }
}

// Picks the bar's row, where row 0 is full strength and the last row is none. With 11 rows, half
// strength gives floor(0.5 * 10 + 0.5) = 5 and so row 11 - 5 - 1 = 5. A share above 1 counts as
// full, and a maximum of 0 as none.
int CDDModeTctcVRS::GetStrengthRow(const CPerson& person, int nRows)
{
    if (nRows < 1) return 0;
    const int nMost = CCastle::GetMaxDivisionSize(person.m_nUnitType);
    const double dShare = nMost > 0 ? std::clamp(double(person.GetSoldierCount()) / nMost, 0.0, 1.0) : 0.0;
    return nRows - static_cast<int>(std::floor(dShare * (nRows - 1) + 0.5)) - 1;
}

// Needs a scene and a portrait. Frame and bar are made once as the portrait's children; later
// calls only set the bar's row anew from the person's soldiers.
void CDDModeTctcVRS::DrawStrength(CDDSprite* pPortrait, int j, const CPerson& person)
{
    CDDScene& scene = *GetScene();
    const int nBottom = pPortrait->GetHeight() - 1;
    if (!FindSprite(FIRST_STRENGTH_FRAME_ID + j))
        scene.NewSprite1(pPortrait, SET_STRENGTH_FRAME, FIRST_STRENGTH_FRAME_ID + j, 0, nBottom, 1);
    CDDSprite* pBar = FindSprite(FIRST_STRENGTH_BAR_ID + j);
    if (!pBar) pBar = scene.NewSprite1(pPortrait, SET_STRENGTH_BAR, FIRST_STRENGTH_BAR_ID + j, 2, nBottom, 2);
    if (!pBar || !pBar->GetImageSet()) return;
    pBar->SetCol(0);
    pBar->SetRow(GetStrengthRow(person, pBar->GetImageSet()->GetRows()));
}

void CDDModeTctcVRS::InitDebugTexts()
{
    CDDScene& scene = *GetScene();
    scene.NewText(WORLD_DEBUG_TEXT_ID, DEBUG_TEXT_FONT, u"Printing World Mode Debug Info to file", CPt2i(300, 10));
    scene.NewText(BATTLE_DEBUG_TEXT_ID, DEBUG_TEXT_FONT, u"Printing Battle Mode Debug Info to file", CPt2i(300, 25));
    // Sets the visibility from the switches at once, so a text whose switch is off does not show
    // from the start.
    ShowDebugTexts();
}

void CDDModeTctcVRS::ShowDebugTexts()
{
    // Pairs each text with the switch that shows it; a further debug text needs only another row
    // here.
    const struct {
        int nId, nSwitch;
    } texts[] = {{WORLD_DEBUG_TEXT_ID, GAME_DEBUG_PRINT_WORLD}, {BATTLE_DEBUG_TEXT_ID, GAME_DEBUG_PRINT_BATTLE}};
    for (const auto& t : texts) {
        CTextBlock* pText = GetScene() ? GetScene()->GetText(t.nId) : nullptr;
        if (!pText) continue;
        if (GAME_IsDebugPrintOn(t.nSwitch)) pText->RemoveFlags(RENDER_FLAG_HIDDEN);
        else pText->AddFlags(RENDER_FLAG_HIDDEN);
    }
}
