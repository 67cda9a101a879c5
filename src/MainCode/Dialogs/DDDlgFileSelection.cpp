// CDDDlgFileSelection: the files of one folder and extension, eight rows at a time: picked, drawn or cancelled.
#include "MainCode/Dialogs/DDDlgFileSelection.h"

#include <cstring>
#include <string>

#include "DataStructures/StrUtil.h"
#include "Engine/DDCmb.h"
#include "Engine/DDScene.h"
#include "Engine/TextBlock.h"
#include "MainCode/Dialogs/DialogKit.h"
#include "MainCode/Shell/FileDefs.h"
#include "Math/RandStream.h"
#include "Platform/FileSystem.h"
#include "Platform/MessageCodes.h"
#include "System/Log.h"

namespace {

// Lets the player choose a file from a folder, either by picking a row or by a random draw. Init
// creates the buttons, ListFiles collects the names and BuildEntries makes one hidden button per
// name, of which ScrollTo shows eight at a time. A name's place in m_lstNames and its sprite id
// always differ by FIRST_ENTRY_ID, and selection and scrolling both depend on that. A mouse press
// highlights a button or selects a row, and the release acts on it, leaving the outcome in m_bOk,
// m_bRandom and m_szResult.
constexpr int FILEID_SCROLL_UP = 300;
constexpr int FILEID_SCROLL_DOWN = 299;
constexpr int FILEID_OK = 215;
constexpr int FILEID_CANCEL = 216;
const CPt2i FIRST_ROW(34, 54);
const CPt2i LABEL_OFFSET(4, 2);
constexpr int ENTRY_LAYER = 2;
constexpr int LABEL_LAYER = 3;

} // namespace

CDDDlgFileSelection::CDDDlgFileSelection(const CPt2i& pos, const CTextBlock* pTitle, const char* pszFolder,
                                         const char* pszExtension, bool bKeepExtension)
    : CDDDialog(pos, DIALOG_ID_FILE_SELECTION, false), m_ptPosition(pos)
{
    Init(pTitle, pszFolder, pszExtension, bKeepExtension);
}

void CDDDlgFileSelection::Init(const CTextBlock* pTitle, const char* pszFolder, const char* pszExtension,
                               bool bKeepExtension)
{
    NewBackground("Images\\cmn\\dlgFileSel_bkgnd.bmp");
    NewText(TITLE_TEXT_ID, pTitle, CPt2i(34, 35));
    NewCmb3(FILE_GetFileName(FILEID_SCROLL_UP).c_str(), SCROLL_UP_ID, SCROLL_UP_ID, 637, 55, 2, true);
    NewCmb3(FILE_GetFileName(FILEID_SCROLL_DOWN).c_str(), SCROLL_DOWN_ID, SCROLL_DOWN_ID, 637, 240, 2, true);
    m_pRandomButton =
        NewCmb3("images\\cmn\\cmn_btn_randomReplay.bmp", RANDOM_BUTTON_ID, RANDOM_BUTTON_ID, 480, 286, 1, true);
    m_pOkButton = NewCmb3(FILE_GetFileName(FILEID_OK).c_str(), OK_BUTTON_ID, OK_BUTTON_ID, 560, 286, -1, true);
    m_pCancelButton =
        NewCmb3(FILE_GetFileName(FILEID_CANCEL).c_str(), CANCEL_BUTTON_ID, CANCEL_BUTTON_ID, 640, 286, -1, true);
    // The names must be listed before BuildEntries, which makes one button for each of them.
    ListFiles(pszFolder, pszExtension, bKeepExtension);
    BuildEntries(pTitle);
}

void CDDDlgFileSelection::ListFiles(const char* pszFolder, const char* pszExtension, bool bKeepExtension)
{
    const std::string folder = pszFolder ? pszFolder : "", extension = pszExtension ? pszExtension : "";
    const bool bEndsWithSlash = !folder.empty() && (folder.back() == '\\' || folder.back() == '/');
    // Adds a backslash only when the folder doesn't end in a slash of either kind: "Replays" with
    // "rep" gives "Replays\*.rep".
    const std::string pattern = folder + (bEndsWithSlash ? "" : "\\") + "*." + extension;
    // One more than the extension, for the dot.
    const size_t nSuffix = extension.size() + 1;
    for (std::string name : PLAT_FindFiles(pattern.c_str())) {
        // "battle.rep" has 10 characters and a suffix of 4, leaving "battle". A name no longer
        // than the suffix is kept whole, so it can't become empty.
        if (!bKeepExtension && name.size() > nSuffix) name.resize(name.size() - nSuffix);
        // Measured after the extension is cut, since this is the text m_szResult must hold: at
        // most 259 characters and the closing zero.
        if (name.size() >= RESULT_SIZE) {
            LOG_Write(LOG_LEVEL_ERROR, "CDDDlgFileSelection: %s left out: the name is longer than %d characters\n",
                      name.c_str(), RESULT_SIZE - 1);
            continue;
        }
        // Stops the listing altogether, whereas a name that is too long is merely skipped.
        if (m_lstNames.GetCount() == MAX_ENTRIES) {
            LOG_Write(LOG_LEVEL_ERROR, "CDDDlgFileSelection: %s and later files left out (at most %d)\n",
                      name.c_str(), MAX_ENTRIES);
            break;
        }
        m_lstNames.AddString(name.c_str());
    }
}

void CDDDlgFileSelection::BuildEntries(const CTextBlock* pTitle)
{
    // Set even for an empty folder, so that OnRelease works out a first index of 0.
    m_nFirstVisible = FIRST_ENTRY_ID;
    if (m_lstNames.GetCount() == 0) return;
    // One picture serves every entry: it is decoded once however many files there are.
    CDDImageSet* pSet = NewImageSet("Images\\cmn\\dlgFileSel_btn_entrySel.bmp", ENTRY_SET_ID, 1, 2, true);
    CTextBlock label;
    if (pTitle) label.CopyFrom(*pTitle);
    int k = 0;
    for (const auto& name : m_lstNames) {
        // Every entry is created at the first row's place and hidden below; ScrollTo moves it to
        // its real row when it comes into view.
        CDDCmb* pEntry = NewCmb1(pSet, EntrySpriteID(k), FIRST_ROW.x, FIRST_ROW.y, ENTRY_LAYER);
        if (pEntry) {
            label.SetText(name.c_str());
            auto pLabel = CDDScene::MakeTextBlock(k + 1, &label, LABEL_OFFSET);
            pLabel->SetLayer(LABEL_LAYER);
            pEntry->SetLabels(std::move(pLabel), nullptr);
            pEntry->SetHover(false);
            pEntry->SetVisible(false);
        }
        // Counts even when no button was made, so later sprite ids still match their names' places
        // in the list.
        ++k;
    }
    // Nothing is visible until this call shows the first rows.
    ScrollTo(FIRST_ENTRY_ID);
}

// Keeps no bounds of its own: OnRelease checks that there is another row before it asks for a
// step.
void CDDDlgFileSelection::ScrollTo(int nFirst)
{
    // The old rows are hidden while m_nFirstVisible still names them; changing it first would
    // leave the row that scrolls out on screen.
    for (int r = 0; r < ROWS; ++r)
        if (CDDSprite* pEntry = GetSprite(m_nFirstVisible + r)) pEntry->SetVisible(false);
    m_nFirstVisible = nFirst;
    for (int r = 0; r < ROWS; ++r) {
        CDDSprite* pEntry = GetSprite(m_nFirstVisible + r);
        // With fewer than eight files, the ids past the last entry have no sprite and their rows
        // stay blank.
        if (!pEntry) continue;
        // Sprite positions include the dialog's own corner, so it is added to the row's offset:
        // row 3 lies 54 + 3 * 25 = 129 pixels below the top.
        pEntry->SetPosition(GetRect().left + FIRST_ROW.x, GetRect().top + FIRST_ROW.y + ROW_HEIGHT * r);
        pEntry->SetVisible(true);
    }
}

void CDDDlgFileSelection::OnPress(const CPt2i& pt)
{
    // A press on OK or Cancel leaves the selection alone, otherwise OK would have nothing to
    // return. A press anywhere else, scroll and random buttons included, starts by clearing it.
    if (m_lstNames.GetCount() > 0 && !DLG_IsOnButton(m_pOkButton, pt) && !DLG_IsOnButton(m_pCancelButton, pt)) {
        m_nSelected = -1;
        // Only the eight shown rows: a later entry is hidden and must not be picked.
        for (int nID = m_nFirstVisible; nID < m_nFirstVisible + ROWS; ++nID) {
            CDDSprite* pSprite = GetSprite(nID);
            if (!pSprite) continue;
            auto* pEntry = static_cast<CDDCmb*>(pSprite);
            const bool bHit = pEntry->ContainsPoint(pt, true);
            // Also switches off the highlight of the shown rows that weren't hit, so at most the
            // pressed row stays marked.
            pEntry->SetHover(bHit);
            if (bHit) m_nSelected = nID;
        }
    }
    // The highlight set here is what OnRelease checks to know that the press began on that button.
    for (int nID : {SCROLL_UP_ID, SCROLL_DOWN_ID, RANDOM_BUTTON_ID, OK_BUTTON_ID, CANCEL_BUTTON_ID}) {
        CDDSprite* pSprite = GetSprite(nID);
        if (pSprite) DLG_HighlightWhenOn(static_cast<CDDCmb*>(pSprite), pt);
    }
}

// Records how the dialog ended and marks it for closing. OnRelease writes m_szResult after this
// call, so the object must still be alive when it returns.
void CDDDlgFileSelection::Close(bool bOk, bool bRandom)
{
    m_bOk = bOk ? 1 : 0;
    m_bRandom = bRandom ? 1 : 0;
    SetClosing(true);
}

void CDDDlgFileSelection::PickAtRandom()
{
    // Cleared first, so a draw from an empty list returns an empty name.
    m_szResult[0] = 0;
    const int nCount = m_lstNames.GetCount();
    if (nCount == 0) return;
    // One draw of 1..count; name n - 1 so that every name is as likely.
    const int n = MATH_RandInt(1, nCount, 0);
    m_lstNames.GetAt(n - 1, m_szResult, sizeof(m_szResult));
}

void CDDDlgFileSelection::OnRelease(const CPt2i& pt)
{
    const int nCount = m_lstNames.GetCount();
    // Turns the top row's sprite id into its place in the list, which can be compared with the
    // file count.
    const int nFirstIndex = m_nFirstVisible - FIRST_ENTRY_ID;
    for (int nID : {SCROLL_UP_ID, SCROLL_DOWN_ID}) {
        auto* pButton = static_cast<CDDCmb*>(GetSprite(nID));
        if (!pButton || !DLG_IsHighlightedButton(pButton)) continue;
        if (pButton->ContainsPoint(pt, true) && nCount > ROWS) {
            if (nID == SCROLL_UP_ID && nFirstIndex > 0) ScrollTo(m_nFirstVisible - 1);
            // Stops when the last file is in the bottom row: with 10 files the top index goes no
            // further than 2, as 2 + 8 is no longer below 10.
            if (nID == SCROLL_DOWN_ID && nFirstIndex + ROWS < nCount) ScrollTo(m_nFirstVisible + 1);
        }
        // Runs wherever the mouse was released, so a press dragged off the button doesn't leave it
        // highlighted.
        pButton->SetHover(false);
    }
    // A button acts only if it was both pressed and released on; a release after a press elsewhere
    // does nothing.
    if (DLG_IsHighlightedButton(m_pRandomButton) && DLG_IsOnButton(m_pRandomButton, pt)) {
        Close(false, true);
        PickAtRandom();
    } else if (DLG_IsHighlightedButton(m_pOkButton) && DLG_IsOnButton(m_pOkButton, pt)) {
        Close(true, false);
        m_szResult[0] = 0;
        // OK without a picked row still closes with m_bOk set, but with an empty name. Otherwise
        // sprite id 7 returns the name at index 2.
        if (m_nSelected >= FIRST_ENTRY_ID)
            m_lstNames.GetAt(m_nSelected - FIRST_ENTRY_ID, m_szResult, sizeof(m_szResult));
    } else if (DLG_IsHighlightedButton(m_pCancelButton) && DLG_IsOnButton(m_pCancelButton, pt)) {
        Close(false, false);
        m_szResult[0] = 0;
    }
    DLG_ShowNormal(m_pOkButton);
    DLG_ShowNormal(m_pCancelButton);
}

MSG_RESULT CDDDlgFileSelection::SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam,
                                                      MSG_LPARAM lParam, bool& bPassOn)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDDlgFileSelection::HandleMessage\n");
    bPassOn = false;
    const CPt2i pt(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
    if (nMessage == MSG_LBUTTONDOWN) OnPress(pt);
    if (nMessage == MSG_LBUTTONUP) OnRelease(pt);
    // The base class gets every message, including the clicks handled above, and receives bPassOn
    // by reference after it was set to false.
    return CDDDialog::SpecificHandleMessage(hWnd, nMessage, wParam, lParam, bPassOn);
}
