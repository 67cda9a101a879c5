// CDlgHelp: a screen's help as full-screen pages: the first slides in with a sound, buttons leaf, a click closes.
#include "MainCode/Dialogs/DlgHelp.h"

#include <algorithm>
#include <string>

#include "Engine/DDCmb.h"
#include "Engine/DDScene.h"
#include "Engine/TextBlock.h"
#include "Fonts/FontManager.h"
#include "Fonts/GameFont.h"
#include "MainCode/Dialogs/DialogKit.h"
#include "MainCode/Shell/FrontEnd.h"
#include "MainCode/Shell/GameDefs.h"
#include "Platform/FileSystem.h"
#include "Platform/MessageCodes.h"
#include "System/Log.h"

namespace {

// Runs a set of help pages, one visible at a time. The constructor loads them and notes the time;
// SpecificAction then moves the first page in from the left by the time passed, and
// SpecificHandleMessage leafs or closes. Page i is sprite i, so m_nCurrentPage is a sprite id as
// well, and m_nLoadedPages bounds the leafing. The help kind is an index into these names, which
// begin the picture files' names.
constexpr const char* PAGE_NAMES[] = {"wrld_mode_pg", "palace_mode_pg", "city_mode_pg", "tctc_mode_pg",
                                      "bttl_mode_pg"};
const CPt2i HOTKEY_POINT(911, 3);
const CPt2i PREV_BUTTON_POINT(-11, 728);

// The key's label on the button's cell: a label without a width of its own is as wide as the cell
// (so that a centred one is centred on it), and its line lies in the cell's middle.
std::unique_ptr<CTextBlock> ButtonLabel(const char* pszKey, const CDDCmb& button)
{
    std::unique_ptr<CTextBlock> pLabel = FRONTEND_MakeLabel(pszKey, 0, CPt2i(0, 0));
    if (pLabel->GetWidth() <= 0) pLabel->SetWidth(button.GetWidth());
    const CGameFont* pFont = pLabel->GetFont() >= 0 ? g_FontManager.GetFont(pLabel->GetFont()) : nullptr;
    if (pFont) pLabel->SetPosition(0, std::max(0, (button.GetHeight() - int(pFont->GetLineHeight())) / 2));
    return pLabel;
}

} // namespace

CDlgHelp::CDlgHelp(int nHelpKind) : CDDDialog(CPt2i(0, 0), DIALOG_ID_HELP, false), m_nHelpKind(nHelpKind)
{
    BuildPages();
    // The time is taken after the pages are loaded, so slow loading does not use up the slide.
    m_nOpenedAt = Now();
}

const char* CDlgHelp::GetPageName(int nHelpKind)
{
    // A kind outside the table gives null; BuildPages then logs it and loads no pages.
    return nHelpKind >= 0 && nHelpKind < int(std::size(PAGE_NAMES)) ? PAGE_NAMES[nHelpKind] : nullptr;
}

void CDlgHelp::BuildPages()
{
    const char* pszName = GetPageName(m_nHelpKind);
    if (!pszName) {
        LOG_Write(LOG_LEVEL_ERROR, "CDlgHelp: help kind %d has no pages\n", m_nHelpKind);
        return;
    }
    const std::string prefix = std::string(GAME_GetDataPrefix()) + "images\\help\\" + pszName;
    // The search only counts the files; their names are then put together from 1 upwards, so the
    // numbering must have no gaps. Three files are taken to be pages 1, 2 and 3 and become sprites
    // 0, 1 and 2.
    m_nPageCount = static_cast<int>(PLAT_FindFiles((prefix + "*.jpg").c_str()).size());
    m_nLoadedPages = std::min(m_nPageCount, MAX_PAGES);
    for (int i = 0; i < m_nLoadedPages; ++i) {
        const std::string path = prefix + std::to_string(i + 1) + ".jpg";
        CDDSprite* pPage = NewSprite3(path.c_str(), i, i, 1, 1, 0, 0, PAGE_LAYER, false);
        if (!pPage) continue;
        if (i > 0) {
            pPage->SetVisible(false);
            continue;
        }
        // The first page starts SLIDE_TIME pixels left of its place, as the slide moves it one
        // pixel for each unit of Now().
        pPage->SetPosition(-SLIDE_TIME, 0);
        auto pHotkey = CDDScene::MakeTextBlock(HOTKEY_TEXT_ID, FRONTEND_GetTextBlock("LOCALTEXT_VRS_HELP_HOTKEY"),
                                               HOTKEY_POINT);
        pHotkey->SetLayer(TOP_LAYER);
        pPage->SetLabel(std::move(pHotkey));
    }
    if (m_nLoadedPages > 1) BuildButtons();
}

void CDlgHelp::BuildButtons()
{
    const std::string path = std::string(GAME_GetDataPrefix()) + "images\\menu\\menu_btn_ToCLoad.bmp";
    CDDImageSet* pSet = NewImageSet(path.c_str(), BUTTON_SET_ID, 1, 2, false);
    const CDDSprite* pFirst = GetSprite(0);
    // By now the first page has been moved to its starting place on the left, so the Next button
    // begins at the same offset and SpecificAction carries it along.
    const int nPageX = pFirst ? pFirst->GetX() : 0;
    if (CDDCmb* pPrev = NewCmb1(pSet, PREV_BUTTON_ID, PREV_BUTTON_POINT.x, PREV_BUTTON_POINT.y, TOP_LAYER)) {
        pPrev->SetLabels(ButtonLabel("LOCALTEXT_VRS_HELP_PREV_PG_UP", *pPrev),
                         ButtonLabel("LOCALTEXT_VRS_HELP_PREV_PG_DN", *pPrev));
        // Nothing comes before the first page, so Prev appears only after leafing forward.
        pPrev->SetVisible(false);
    }
    if (CDDCmb* pNext = NewCmb1(pSet, NEXT_BUTTON_ID, nPageX + NEXT_BUTTON_DX, BUTTON_Y, TOP_LAYER))
        pNext->SetLabels(ButtonLabel("LOCALTEXT_VRS_HELP_NEXT_PG_UP", *pNext),
                         ButtonLabel("LOCALTEXT_VRS_HELP_NEXT_PG_DN", *pNext));
}

CDDCmb* CDlgHelp::GetButton(int nID) const
{
    CDDSprite* pSprite = GetSprite(nID);
    // Pages and buttons share one id space, so the flag is tested before the cast.
    return pSprite && pSprite->HasFlags(RENDER_FLAG_BUTTON) ? static_cast<CDDCmb*>(pSprite) : nullptr;
}

bool CDlgHelp::IsShownButtonAt(int nID, const CPt2i& pt) const
{
    const CDDCmb* pButton = GetButton(nID);
    return pButton && !pButton->IsHidden() && pButton->ContainsPoint(pt, true);
}

void CDlgHelp::SpecificAction()
{
    CDDSprite* pPage = GetSprite(0);
    if (!m_bSlidIn && pPage) {
        // Arrival takes two passes: one sets x to 0 and plays the sound, the next finds the page
        // in place and sets m_bSlidIn, which lets a click close the box.
        if (pPage->GetX() >= 0) {
            m_bSlidIn = true;
        } else {
            const uint32_t t = Now() - m_nOpenedAt;
            // If SLIDE_TIME were 1000, t = 250 would give x = -750. From SLIDE_TIME on x is 0, so
            // a late call cannot carry the page past its place.
            pPage->SetX(t < uint32_t(SLIDE_TIME) ? int(t) - SLIDE_TIME : 0);
            if (t >= uint32_t(SLIDE_TIME) && !m_bSoundPlayed) {
                FRONTEND_PlaySound(ARRIVAL_SOUND, ARRIVAL_SOUND_ID);
                m_bSoundPlayed = true;
            }
            if (CDDCmb* pNext = GetButton(NEXT_BUTTON_ID)) pNext->SetX(pPage->GetX() + NEXT_BUTTON_DX);
        }
    }
    CDDDialog::SpecificAction();
}

// Swaps which page is visible. The callers keep nPage within the loaded pages and look after the
// buttons.
void CDlgHelp::ShowPage(int nPage)
{
    if (CDDSprite* pOld = GetSprite(m_nCurrentPage)) pOld->SetVisible(false);
    m_nCurrentPage = nPage;
    if (CDDSprite* pNew = GetSprite(m_nCurrentPage)) pNew->SetVisible(true);
}

MSG_RESULT CDlgHelp::SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam,
                                           MSG_LPARAM lParam, bool& bPassOn)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDlgHelp::HandleMessage\n");
    bPassOn = false;
    const CPt2i pt(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
    CDDCmb* pNext = GetButton(NEXT_BUTTON_ID);
    CDDCmb* pPrev = GetButton(PREV_BUTTON_ID);
    if (nMessage == MSG_MOUSEMOVE) {
        for (CDDCmb* pButton : {pNext, pPrev})
            if (pButton && !pButton->IsHidden()) pButton->SetHover(pButton->ContainsPoint(pt, true));
    } else if (nMessage == MSG_KEYDOWN && (wParam & 0xFF) == VK_ESCAPE) {
        SetClosing(true);
    } else if (nMessage == MSG_LBUTTONDOWN) {
        // Leafing stays within the pages that were loaded.
        if (IsShownButtonAt(NEXT_BUTTON_ID, pt) && m_nCurrentPage + 1 < m_nLoadedPages) {
            // m_nCurrentPage is still the page being left: with 3 pages, leaving page 1 gives 1 +
            // 2 >= 3, so Next goes as the last page comes up. pNext needs no null test, since
            // IsShownButtonAt has just found that button.
            if (m_nCurrentPage + 2 >= m_nLoadedPages) pNext->SetVisible(false);
            ShowPage(m_nCurrentPage + 1);
            if (pPrev) pPrev->SetVisible(true);
        } else if (IsShownButtonAt(PREV_BUTTON_ID, pt) && m_nCurrentPage > 0) {
            // Going back from page 1 leads to page 0, where Prev has nothing left to show.
            if (m_nCurrentPage <= 1) pPrev->SetVisible(false);
            ShowPage(m_nCurrentPage - 1);
            if (pNext) pNext->SetVisible(true);
        } else if (m_bSlidIn || m_nLoadedPages == 0) {
            // Without pages nothing slides in: the first click closes.
            SetClosing(true);
        }
    }
    return CDDDialog::SpecificHandleMessage(hWnd, nMessage, wParam, lParam, bPassOn);
}
