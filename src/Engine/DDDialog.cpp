// CDDDialog: construction, frame step, tooltips, mouse messages, hit test and render list.
#include "Engine/DDDialog.h"

#include <algorithm>

#include "Platform/Clock.h"
#include "System/Log.h"

namespace {

constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
constexpr int TOOLTIP_GAP_BELOW = 25;

// One clock shared by all dialogs, so SetClock affects those already open as well.
CDDDialog::ClockFunction s_pfnClock = PLAT_GetTickCount;

} // namespace

CDDDialog::CDDDialog(const char* pszBackgroundPath, const CPt2i& pos, int nBaseLayer, int nDialogID, bool bFullScreen)
{
    InitDialog(pszBackgroundPath, pos, nBaseLayer, nDialogID, bFullScreen);
}

CDDDialog::CDDDialog(const CPt2i& pos, int nDialogID, bool bFullScreen)
{
    InitDialog("", pos, -1, nDialogID, bFullScreen);
}

CDDDialog::~CDDDialog()
{
    // The order matters: the button list holds bare pointers to sprites, so it is emptied only
    // after it has served to remove them, and the sprites go before the image sets they were built
    // on.
    m_pBackground.reset();
    m_pChild.reset();
    m_pShownTooltip = nullptr;
    for (CDDCmb* pButton : m_buttons) m_sprites.Remove(pButton);
    m_buttons.Clear();
    m_sprites.Clear();
    m_imageSets.Clear();
    m_textBlocks.Clear();
}

void CDDDialog::SetClock(ClockFunction pfnClock)
{
    // A null function restores the platform clock, so Now always has something to call.
    s_pfnClock = pfnClock ? pfnClock : PLAT_GetTickCount;
}

uint32_t CDDDialog::Now()
{
    return s_pfnClock();
}

void CDDDialog::InitDialog(const char* pszBackgroundPath, const CPt2i& pos, int nBaseLayer, int nDialogID,
                           bool bFullScreen)
{
    m_nBaseLayer = nBaseLayer == -1 ? 0 : nBaseLayer;
    m_nDialogID = nDialogID;
    m_bFullScreen = bFullScreen;
    m_bClosing = false;
    m_bModal = true;
    m_pBackground.reset();
    m_pChild.reset();
    m_imageFolder = "images/dialogs/";
    m_pShownTooltip = nullptr;
    m_nTooltipTime = 0;
    m_bTooltipPlaced = false;
    m_nButtonDowns = m_nButtonUps = 0;
    m_nFirstDownTime = 0;
    m_bHasFirstUpSprite = false;
    // The empty rectangle has to be set before NewBackground, which gives it the picture's size;
    // set afterwards, it would wipe that size out.
    m_rect = CRect(pos.x, pos.y, pos.x, pos.y);
    if (pszBackgroundPath && *pszBackgroundPath) NewBackground(pszBackgroundPath);
}

int CDDDialog::HandleDialogClosing(CDDDialog*)
{
    return 0;
}

void CDDDialog::OnDoubleClick(CDDSprite*) {}

int CDDDialog::SetChildDialog(std::unique_ptr<CDDDialog> pChild)
{
    m_pChild = std::move(pChild);
    return 0;
}

int CDDDialog::GetPortraitIndex(const char* pszPath)
{
    int32_t nIndex = 0;
    if (m_pathIndexes.Lookup(pszPath, nIndex)) return nIndex;
    // The count before the insertion is the next free index: the first path gets 0, the second 1,
    // and a repeated path gets its earlier number from Lookup.
    nIndex = m_pathIndexes.GetCount();
    m_pathIndexes.Set(pszPath, nIndex);
    return nIndex;
}

bool CDDDialog::RenumberText(int nID, int nNewID)
{
    // Equal ids also end here, because nNewID is then taken by the text itself.
    if (!m_textBlocks.Find(nID) || m_textBlocks.Find(nNewID)) return false;
    // The block is taken out before its id changes and is then added again, so that the map files
    // it under the new id.
    std::unique_ptr<CTextBlock> pText = m_textBlocks.Remove(nID);
    pText->SetID(nNewID);
    return m_textBlocks.Add(std::move(pText)) != nullptr;
}

CDDSprite* CDDDialog::GetSpriteAtPoint(const CPt2i& pt, bool bIgnoreTransparency) const
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDDialog::GetSpriteAtPoint(%d, %d, %s)\n", pt.x, pt.y,
              bIgnoreTransparency ? "true" : "false");
    CDDSprite* pResult = nullptr;
    for (const auto& [nID, pSprite] : m_sprites) {
        if (pSprite->IsHidden() || !pSprite->ContainsPoint(pt, bIgnoreTransparency)) continue;
        // A sprite replaces the current result only when that result is drawn before it, so the
        // one drawn last, on top, remains.
        if (!pResult || CDDRenderObject::DrawsBefore(pResult, pSprite.get())) pResult = pSprite.get();
    }
    return pResult;
}

void CDDDialog::BuildRenderList()
{
    // The list holds bare pointers, so it must be rebuilt after a listed object is deleted and
    // before it is used again.
    m_renderList.clear();
    for (const auto& [nID, pSprite] : m_sprites)
        if (!pSprite->IsHidden()) m_renderList.push_back(pSprite.get());
    if (m_pShownTooltip && !m_pShownTooltip->IsHidden()) m_renderList.push_back(m_pShownTooltip);
    for (const auto& [nID, pBlock] : m_textBlocks)
        if (!pBlock->IsHidden()) m_renderList.push_back(pBlock.get());
    std::sort(m_renderList.begin(), m_renderList.end(), CDDRenderObject::DrawsBefore);
}

void CDDDialog::Action()
{
    if (m_pChild) {
        m_pChild->Action();
        if (m_pChild->IsClosing()) {
            // The child is moved out of m_pChild before the handler runs, so the handler may set a
            // new child without deleting the one it was passed. The closed dialog lives until the
            // end of this block.
            std::unique_ptr<CDDDialog> pChild = std::move(m_pChild);
            HandleDialogClosing(pChild.get());
        } else if (m_pChild->IsModal()) {
            // An open modal child stops this dialog's own step, so its tooltips and hover states
            // stand still; a modeless child lets both run.
            return;
        }
    }
    UpdateTooltip();
    SpecificAction();
}

void CDDDialog::HideTooltip()
{
    if (m_pShownTooltip) m_pShownTooltip->AddFlags(RENDER_FLAG_HIDDEN);
}

void CDDDialog::UpdateTooltip()
{
    const CDDSprite* pHit = GetSpriteAtPoint(m_ptMouse, false);
    if (!pHit) {
        HideTooltip();
        m_pShownTooltip = nullptr;
    } else if (pHit->GetTooltip() != m_pShownTooltip) {
        // The mouse has reached a sprite with another tooltip: the old one is hidden, and the
        // delay and the placing start afresh.
        HideTooltip();
        m_pShownTooltip = pHit->GetTooltipEnabled() ? pHit->GetTooltip() : nullptr;
        m_nTooltipTime = Now();
        m_bTooltipPlaced = false;
    } else if (!pHit->GetTooltipEnabled()) {
        HideTooltip();
        m_pShownTooltip = nullptr;
    }
    // The unsigned difference stays right when the millisecond counter wraps: from 0xFFFFFF00 to
    // 0x00000300 it is 1024, which is above 999, so the tooltip shows.
    if (m_pShownTooltip && Now() - m_nTooltipTime > TOOLTIP_DELAY) {
        if (!m_bTooltipPlaced) PlaceTooltip();
        m_pShownTooltip->RemoveFlags(RENDER_FLAG_HIDDEN);
    }
}

void CDDDialog::PlaceTooltip()
{
    const int nWidth = m_pShownTooltip->GetWidth(), nHeight = m_pShownTooltip->GetHeight();
    int x = m_ptMouse.x;
    // A tooltip that would cross the right edge is moved to the left of the mouse: at x 1000 with
    // width 100 it starts at 900.
    if (x + nWidth > SCREEN_WIDTH) x -= nWidth;
    if (x < 0) x = 0;
    int y = m_ptMouse.y - nHeight;
    // With no room above the mouse the tooltip goes below it: at y 10 with height 20, y becomes 10
    // + 20 + 25 = 55.
    if (y < 0) y = m_ptMouse.y + nHeight + TOOLTIP_GAP_BELOW;
    if (y > SCREEN_HEIGHT) y = 0;
    m_pShownTooltip->SetPosition(x, y);
    m_bTooltipPlaced = true;
}

void CDDDialog::SpecificAction()
{
    if (Now() - m_nFirstDownTime > DOUBLE_CLICK_TIME) m_nButtonDowns = m_nButtonUps = 0;
    for (CDDCmb* pButton : m_buttons) {
        if (pButton->IsDisabled()) continue;
        // Leaving a button resets it even while the mouse button is held. Inside, only the normal
        // column changes to hover, so a pressed column is not overwritten on the next frame.
        if (!pButton->ContainsPoint(m_ptMouse, false))
            pButton->SetPressed(false);
        else if (pButton->GetCol() == BUTTON_COLUMN_NORMAL)
            pButton->SetHover(true);
    }
}

MSG_RESULT CDDDialog::HandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM lParam,
                                    bool& bPassOn)
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CDDDiaglog::HandleMessage\n");
    // The position is kept before the child sees the message, so it stays current for this dialog
    // even when the child consumes the move.
    if (nMessage == MSG_MOUSEMOVE) m_ptMouse = CPt2i(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
    if (m_pChild) {
        const MSG_RESULT result = m_pChild->HandleMessage(hWnd, nMessage, wParam, lParam, bPassOn);
        // The child's answer is final unless it sets bPassOn; the base SpecificHandleMessage
        // clears it, so a child that uses that version consumes every message.
        if (!bPassOn) return result;
    }
    return SpecificHandleMessage(hWnd, nMessage, wParam, lParam, bPassOn);
}

MSG_RESULT CDDDialog::SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam,
                                            MSG_LPARAM lParam, bool& bPassOn)
{
    bPassOn = false;
    const CPt2i pt(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
    if (nMessage == MSG_LBUTTONDOWN) {
        if (m_nButtonDowns == 0) {
            // The time-out runs from the first press, not from the release.
            m_nFirstDownTime = Now();
            m_nButtonDowns = 1;
        } else if (m_nButtonDowns == 1) {
            m_nButtonDowns = 2;
        }
        for (CDDCmb* pButton : m_buttons)
            if (!pButton->IsDisabled() && pButton->ContainsPoint(pt, false)) pButton->SetPressed(true);
    } else if (nMessage == MSG_LBUTTONUP) {
        CDDSprite* pSprite = GetSpriteAtPoint(pt, false);
        // The first release only remembers the sprite's id. The second reports a double click if
        // it hits a sprite with the same id: releases at 80 and 300 ms after the first press
        // qualify, while one on another sprite just resets the counts.
        if (m_nButtonUps == 0) {
            m_nButtonUps = 1;
            m_bHasFirstUpSprite = pSprite != nullptr;
            m_nFirstUpSpriteID = pSprite ? pSprite->GetID() : 0;
        } else if (m_nButtonUps == 1) {
            m_nButtonDowns = m_nButtonUps = 0;
            if (m_bHasFirstUpSprite && pSprite && pSprite->GetID() == m_nFirstUpSpriteID) OnDoubleClick(pSprite);
            m_bHasFirstUpSprite = false;
        }
        for (CDDCmb* pButton : m_buttons)
            if (!pButton->IsDisabled() && pButton->ContainsPoint(pt, false)) pButton->SetPressed(false);
    }
    return PLAT_DefWindowProc(hWnd, nMessage, wParam, lParam);
}
