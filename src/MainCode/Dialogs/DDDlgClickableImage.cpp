// CDDDlgClickableImage: the campaign message box: a picture, texts, maybe a portrait and an icon; a click closes it.
#include "MainCode/Dialogs/DDDlgClickableImage.h"

#include <cstring>
#include <string>

#include "DataStructures/StrUtil.h"
#include "DataStructures/StringList.h"
#include "Engine/TextBlock.h"
#include "MainCode/Dialogs/DialogKit.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/FrontEnd.h"
#include "MainCode/Shell/Portraits.h"
#include "MainCode/Shell/TextFit.h"
#include "Math/IntList.h"
#include "Platform/MessageCodes.h"
#include "System/Log.h"

namespace {

// Builds a message box from a background, text blocks and optional portrait and icon sprites, then
// decides in its message handler which input closes it. The constructors hand over to the one
// taking a background path, or start the base dialog and set the background afterwards, and then
// add their content. The person and the icon path are shared fields that have to be filled before
// the methods that draw them run. The closing and pass-on flags are read anew for each message, so
// an opener can change them after construction.
const CPt2i DEFAULT_TEXT_POINT(5, 20);

// Replaces only the exact pair (-1, -1); a point such as (-1, 40) is used as given.
CPt2i TextPoint(const CPt2i& pt)
{
    return pt == CPt2i(-1, -1) ? DEFAULT_TEXT_POINT : pt;
}

} // namespace

CDDDlgClickableImage::CDDDlgClickableImage(int nBackgroundFileID, const CPt2i& pos)
    : CDDDlgClickableImage(FILE_GetFileName(nBackgroundFileID).c_str(), pos)
{
}

CDDDlgClickableImage::CDDDlgClickableImage(const char* pszBackgroundPath, const CPt2i& pos)
    : CDDDialog(pszBackgroundPath, pos, -1, DIALOG_ID_CLICKABLE_IMAGE, false)
{
}

CDDDlgClickableImage::CDDDlgClickableImage(int nBackgroundFileID, const CPt2i& pos, const CPt2i& ptPortrait,
                                           CPerson* pPerson, const char* pszTextKey, const CPt2i& ptText)
    : CDDDlgClickableImage(FILE_GetFileName(nBackgroundFileID).c_str(), pos, ptPortrait, pPerson, pszTextKey, ptText)
{
}

CDDDlgClickableImage::CDDDlgClickableImage(int nBackgroundFileID, const CPt2i& pos, const CPt2i& ptPortrait,
                                           CPerson* pPerson, int nTextIndex, const CPt2i& ptText)
    : CDDDlgClickableImage(FILE_GetFileName(nBackgroundFileID).c_str(), pos)
{
    // A delegating constructor cannot initialise members itself, so the person is assigned here.
    // It has to come before the next call, since AddPortrait reads the field and draws nothing
    // while it is null.
    m_pPerson = pPerson;
    AddPortraitAndText(ptPortrait, nTextIndex, ptText);
}

CDDDlgClickableImage::CDDDlgClickableImage(const char* pszBackgroundPath, const CPt2i& pos, const CPt2i& ptPortrait,
                                           CPerson* pPerson, const char* pszTextKey, const CPt2i& ptText)
    : CDDDlgClickableImage(pszBackgroundPath, pos)
{
    m_pPerson = pPerson;
    AddPortraitAndText(ptPortrait, pszTextKey, ptText);
}

CDDDlgClickableImage::CDDDlgClickableImage(const CPt2i& pos, const char* pszBackgroundPath, const char* pszTextKey,
                                           const CPt2i& ptText, bool bCoversParents)
    : CDDDialog("", pos, -1, DIALOG_ID_CLICKABLE_IMAGE, bCoversParents)
{
    // The class name pins the call to this class's version, as an override in a derived class
    // cannot run while the base part is being built.
    CDDDlgClickableImage::SetTextAndBackground(pszBackgroundPath, pszTextKey, ptText);
}

CDDDlgClickableImage::CDDDlgClickableImage(const char* pszBackgroundPath, const char* pszIconPath, const CPt2i& pos,
                                           const CPt2i& ptIcon, const CPt2i& ptPortrait, const CPt2i& ptText,
                                           const char* pszTextKey, CPerson* pPerson)
    : CDDDlgClickableImage(pszBackgroundPath, pos)
{
    m_pPerson = pPerson;
    // At most 255 characters are copied, and strncpy adds no terminator to a longer path. The
    // array starts zeroed and its last byte is not written, so the path always ends there.
    std::strncpy(m_szIconPath, pszIconPath ? pszIconPath : "", sizeof(m_szIconPath) - 1);
    AddIconPortraitAndText(pszTextKey, ptPortrait, ptIcon, ptText);
}

CDDDlgClickableImage::CDDDlgClickableImage(const char* pszBackgroundPath, const CPt2i& pos,
                                           const CIntList& textIndices, const CPt2i& ptStart)
    : CDDDlgClickableImage(pszBackgroundPath, pos)
{
    CDDDlgClickableImage::AddTextLinesById(textIndices, ptStart);
}

CDDDlgClickableImage::CDDDlgClickableImage(const char* pszBackgroundPath, const CPt2i& pos,
                                           const CStringList& textKeys, const CPt2i& ptStart)
    : CDDDlgClickableImage(pszBackgroundPath, pos)
{
    CDDDlgClickableImage::AddTextLinesByKey(textKeys, ptStart);
}

int CDDDlgClickableImage::SetTextAndBackground(const char* pszBackgroundPath, const char* pszTextKey,
                                               const CPt2i& ptText)
{
    NewBackground(pszBackgroundPath);
    NewText(TEXT_ID, FRONTEND_GetTextBlock(pszTextKey), TextPoint(ptText));
    // A std::string must not be assigned a null pointer, so a missing key is kept as the empty
    // string.
    m_strTextKey = pszTextKey ? pszTextKey : "";
    return 0;
}

int CDDDlgClickableImage::AddMeasuredLine(int nID, const CTextBlock* pBlock, const CPt2i& pt)
{
    CTextBlock* pText = NewText(nID, pBlock, pt);
    // A line that could not be made counts as height 0, so the next one moves down by the gap
    // alone.
    return pText ? GAME_GetTextSize(*pText, -1).height : 0;
}

int CDDDlgClickableImage::AddTextLinesByKey(const CStringList& textKeys, const CPt2i& ptStart)
{
    int y = ptStart.y;
    char szKey[256];
    for (int i = 0; i < textKeys.GetCount(); ++i) {
        if (!textKeys.GetAt(i, szKey, sizeof(szKey))) continue;
        y += AddMeasuredLine(i, FRONTEND_GetTextBlock(szKey), CPt2i(ptStart.x, y)) + KEY_LINE_GAP;
    }
    return 0;
}

int CDDDlgClickableImage::AddTextLinesById(const CIntList& textIndices, const CPt2i& ptStart)
{
    int y = ptStart.y, i = 0;
    for (int nIndex : textIndices) {
        if (nIndex != -1) y += AddMeasuredLine(i, DLG_GetTextBlock(nIndex), CPt2i(ptStart.x, y)) + INDEX_LINE_GAP;
        ++i;
    }
    return 0;
}

void CDDDlgClickableImage::AddPortrait(const CPt2i& ptPortrait)
{
    if (m_pPerson)
        GAME_NewPersonPortraitSprite(*this, *m_pPerson, ptPortrait, PORTRAIT_ID, PORTRAIT_ID, PORTRAIT_ICON_BASE,
                                     PORTRAIT_ICON_BASE);
}

void CDDDlgClickableImage::AddPortraitAndText(const CPt2i& ptPortrait, const char* pszTextKey, const CPt2i& ptText)
{
    AddPortrait(ptPortrait);
    // Without a key the box keeps its portrait but gets no text, and m_strTextKey stays as it was.
    if (!pszTextKey) return;
    m_strTextKey = pszTextKey;
    CTextBlock* pText = NewText(TEXT_ID, FRONTEND_GetTextBlock(pszTextKey), TextPoint(ptText));
    // Only this key brings the second label, placed by the measured height of the main text.
    // ShowUnitsLost looks that label up by its id and does nothing for other messages.
    if (pText && std::strcmp(pszTextKey, MONK_ATTACK_KEY) == 0) {
        const int h = GAME_GetTextSize(*pText, -1).height;
        NewText(UNITS_LOST_TEXT_ID, FRONTEND_GetTextBlock(MONK_UNITS_LOST_KEY), CPt2i(135, h + 5));
    }
}

// A text given by index leaves m_strTextKey alone, so code that recognises a box by its key cannot
// find this one that way.
void CDDDlgClickableImage::AddPortraitAndText(const CPt2i& ptPortrait, int nTextIndex, const CPt2i& ptText)
{
    AddPortrait(ptPortrait);
    if (nTextIndex != -1) NewText(TEXT_ID, DLG_GetTextBlock(nTextIndex), TextPoint(ptText));
}

void CDDDlgClickableImage::ShowUnitsLost(int nLost)
{
    CTextBlock* pLabel = GetText(UNITS_LOST_TEXT_ID);
    if (!pLabel) return;
    CTextBlock number;
    // The number starts as a copy of the label and then has its text replaced, so that it takes
    // over what the label's block carries.
    number.CopyFrom(*pLabel);
    number.SetText(STR_ToWideString(std::to_string(nLost)).c_str());
    // The label's position includes the box's own corner, while NewText takes a point within the
    // box, so the corner is subtracted first. With the box at 213, the label at 348 and 90 wide, x
    // is 348 - 213 + 90 + 6 = 231.
    const int x = pLabel->GetX() - GetRect().left + GAME_GetTextSize(*pLabel, -1).width + UNITS_LOST_NUMBER_GAP;
    NewText(UNITS_LOST_NUMBER_ID, &number, CPt2i(x, pLabel->GetY() - GetRect().top));
}

std::unique_ptr<CDDDlgClickableImage> CDDDlgClickableImage::MakeMonkAttack(CPerson* pLeader, int nLost)
{
    auto pBox = std::make_unique<CDDDlgClickableImage>(MONK_BOX_FILE_ID, CPt2i(213, 171), CPt2i(50, 70), pLeader,
                                                       MONK_ATTACK_KEY, CPt2i(135, 70));
    // Has to follow the construction, which creates the label that the number is placed beside.
    pBox->ShowUnitsLost(nLost);
    return pBox;
}

void CDDDlgClickableImage::AddIconPortraitAndText(const char* pszTextKey, const CPt2i& ptPortrait,
                                                  const CPt2i& ptIcon, const CPt2i& ptText)
{
    // Reads m_szIconPath, so the path must already have been copied into the field when this
    // method is called.
    m_pIconSprite = NewSprite3(m_szIconPath, ICON_ID, ICON_ID, 1, 1, ptIcon.x, ptIcon.y, -1, false);
    AddPortrait(ptPortrait);
    m_strTextKey = pszTextKey ? pszTextKey : "";
    if (CTextBlock* pText = NewText(TEXT_ID, FRONTEND_GetTextBlock(pszTextKey), TextPoint(ptText)))
        pText->SetLayer(TOP_LAYER);
}

MSG_RESULT CDDDlgClickableImage::SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam,
                                                       MSG_LPARAM lParam, bool& bPassOn)
{
    bPassOn = false;
    // This flag outranks the others: while it is set, no message closes the box, not even Escape.
    if (m_bPassAllInput) {
        bPassOn = true;
        return PLAT_DefWindowProc(hWnd, nMessage, wParam, lParam);
    }
    const bool bPress = nMessage == MSG_LBUTTONDOWN || nMessage == MSG_RBUTTONDOWN;
    // With outside clicks passed on, everything except a left or right press goes on as well, key
    // presses included, so the key test below is reached only without this flag.
    if (m_bPassOutsideClicks && !bPress) {
        bPassOn = true;
        return PLAT_DefWindowProc(hWnd, nMessage, wParam, lParam);
    }
    // The point is unpacked for every message but means something only for mouse messages; bInside
    // is used for presses alone.
    const CPt2i pt(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
    const CRect& rect = GetRect();
    // Edges count as inside.
    const bool bInside = pt.x >= rect.left && pt.x <= rect.right && pt.y >= rect.top && pt.y <= rect.bottom;
    if (bPress && m_bPassOutsideClicks && !bInside) {
        bPassOn = true;
        return PLAT_DefWindowProc(hWnd, nMessage, wParam, lParam);
    }
    bool bClose = false;
    // Escape needs no flag; other keys need m_bCloseOnAnyKey.
    if (nMessage == MSG_KEYDOWN) bClose = m_bCloseOnAnyKey || wParam == VK_ESCAPE;
    // The first flag is on by default and closes on a left click anywhere. To demand a click
    // inside, clear it and set m_bCloseOnLeftClickInside.
    if (nMessage == MSG_LBUTTONDOWN) bClose = m_bCloseOnLeftClick || (m_bCloseOnLeftClickInside && bInside);
    if (nMessage == MSG_RBUTTONDOWN) bClose = m_bCloseOnRightClick;
    if (bClose) SetClosing(true);
    return CDDDialog::SpecificHandleMessage(hWnd, nMessage, wParam, lParam, bPassOn);
}
