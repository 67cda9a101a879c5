// Pieces the world's event boxes share: key texts that remember their keys, figures, banners and names.
#include "MainCode/Dialogs/EventBoxKit.h"

#include <cstdio>

#include "Engine/DDDialog.h"
#include "Engine/DDSprite.h"
#include "Engine/LocalTextManager.h"
#include "Engine/TextBlock.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/NameLookup.h"
#include "MainCode/Shell/Portraits.h"
#include "MainCode/Shell/TextFit.h"
#include "Platform/MessageCodes.h"
#include "System/Log.h"

namespace {

// Builds the common parts of the event boxes: texts from keys, numbers, banners and local names.
// The creating functions add their pieces to the dialog passed in, and DLG_NewKeyText also notes
// the key in the box's CDlgShownKeys. The measuring functions accept null, so a caller can pass on
// the result of a creation that failed and get 0. The name functions go through the text manager
// and give an empty string when there is none.
std::u16string EventBoxBlockText(const CTextBlock* pBlock)
{
    return pBlock && pBlock->GetText() ? std::u16string(pBlock->GetText()) : std::u16string();
}

} // namespace

// A std::map iterates in ascending key order, so no sort is needed.
std::vector<std::string> CDlgShownKeys::InIdOrder() const
{
    std::vector<std::string> keys;
    keys.reserve(m_keys.size());
    for (const auto& [nID, key] : m_keys) keys.push_back(key);
    return keys;
}

const std::string& CDlgShownKeys::At(int nTextID) const
{
    // The function returns a reference, so an unknown id needs a string that outlives the call.
    static const std::string s_none;
    const auto it = m_keys.find(nTextID);
    return it == m_keys.end() ? s_none : it->second;
}

std::string DLG_PlatePath(int nColour)
{
    // snprintf cuts a longer path at 127 characters and the terminator instead of writing past the
    // buffer.
    char szPath[128];
    std::snprintf(szPath, sizeof szPath, "images\\cmn\\nationflags\\cmn_btn_NationFlagBkgnd%sMini.bmp",
                  GAME_GetColourName(nColour));
    return szPath;
}

std::string DLG_FlagPath(int nFlag)
{
    char szPath[128];
    // The precision pads with zeros to three digits: flag 7 gives "007" and flag 62 gives "062".
    std::snprintf(szPath, sizeof szPath, "images\\cmn\\nationflags\\cmn_btn_NationFlag%.3d.bmp", nFlag);
    return szPath;
}

CTextBlock* DLG_NewKeyText(CDDDialog& dialog, CDlgShownKeys& keys, int nID, const char* pszKey, const CPt2i& pos)
{
    CLocalTextManager* pTexts = GAME_GetTextManager();
    CTextBlock* pTemplate = nullptr;
    if (pTexts) {
        // Checked first so that an unknown key leaves a log line and no text. Callers must
        // therefore expect null even though the dialog itself is fine.
        if (!pTexts->HasTextKey(pszKey)) {
            LOG_Write(LOG_LEVEL_BAD_INPUT, "Event box %d: no text of the key %s: text %d left out\n", dialog.GetDialogID(),
                      pszKey ? pszKey : "(none)", nID);
            return nullptr;
        }
        pTemplate = pTexts->GetTextBlockByTag(pszKey);
    }
    CTextBlock* pText = dialog.NewText(nID, pTemplate, pos);
    // Noted only after the text was made, so the list never names a key whose text is absent from
    // the box.
    if (pText) keys.Note(nID, pszKey);
    return pText;
}

CTextBlock* DLG_NewNumberText(CDDDialog& dialog, int nID, int nValue, int nFont, const CPt2i& pos)
{
    // Sixteen characters hold any 32-bit int: "-2147483648" needs 11 and the terminator.
    char szText[16];
    std::snprintf(szText, sizeof szText, "%d", nValue);
    const std::string text(szText);
    return DLG_NewPlainText(dialog, nID, std::u16string(text.begin(), text.end()), nFont, pos);
}

CTextBlock* DLG_NewPlainText(CDDDialog& dialog, int nID, const std::u16string& text, int nFont, const CPt2i& pos)
{
    return dialog.NewText(nID, nFont, text.c_str(), pos);
}

std::u16string DLG_Number(int n)
{
    char szText[16];
    std::snprintf(szText, sizeof szText, "%d", n);
    const std::string text(szText);
    // Copying character by character widens correctly because the text holds only ASCII digits and
    // perhaps a minus sign.
    return std::u16string(text.begin(), text.end());
}

CTextBlock* DLG_NewTitleAndValue(CDDDialog& dialog, CDlgShownKeys& keys, int nTitleID, const char* pszKey,
                                 int nValueID, const std::u16string& value, const CPt2i& pos)
{
    CTextBlock* pTitle = DLG_NewKeyText(dialog, keys, nTitleID, pszKey, pos);
    const int nWidth = DLG_TextWidthOf(pTitle);
    // A title at x 50 and 80 wide puts the value at 50 + 80 + 5 = 135. With width 0 the gap is
    // dropped too and the value takes x 50.
    DLG_NewPlainText(dialog, nValueID, value, 28, CPt2i(pos.x + (nWidth > 0 ? nWidth + 5 : 0), pos.y));
    return pTitle;
}

void DLG_NewBanner(CDDDialog& dialog, int nColour, int nFlag, const SDlgBannerIds& ids, const CPt2i& pos,
                   bool bNoFlagAs62)
{
    dialog.NewSprite3(DLG_PlatePath(nColour).c_str(), ids.nPlateSet, ids.nPlateSprite, 1, 2, pos.x, pos.y,
                      ids.nPlateLayer, false);
    // Flag -1 becomes 62 when bNoFlagAs62 is set; otherwise -1 goes into the path as it is. Zero
    // and above are never changed.
    const int nShown = nFlag < 0 && bNoFlagAs62 ? DLG_NO_FLAG : nFlag;
    dialog.NewSprite3(DLG_FlagPath(nShown).c_str(), ids.nFlagSet, ids.nFlagSprite, 1, 2, pos.x, pos.y, ids.nFlagLayer,
                      false);
}

int DLG_FlagWidth(const CDDDialog& dialog, int nFlagSprite)
{
    // Looks the sprite up by id, so the banner has to be made before its width is asked for.
    const CDDSprite* pFlag = dialog.GetSprite(nFlagSprite);
    return pFlag ? pFlag->GetWidth() : 0;
}

std::u16string DLG_ClanName(const CNation* pClan)
{
    return pClan ? DLG_ClanNameOf(pClan->m_strName.GetBuffer()) : std::u16string();
}

std::u16string DLG_ClanNameOf(const std::string& name)
{
    CLocalTextManager* pTexts = GAME_GetTextManager();
    return pTexts ? GAME_GetClanNameText(name.c_str(), *pTexts) : std::u16string();
}

void DLG_ShowClanName(CDDDialog& dialog, int nTextId, const CNation& clan)
{
    DLG_ShowClanName(dialog, nTextId, DLG_ClanName(&clan));
}

void DLG_ShowClanName(CDDDialog& dialog, int nTextId, const std::u16string& name)
{
    // Changes an existing text only; if the dialog has none of this id, nothing happens.
    if (CTextBlock* pText = dialog.GetText(nTextId)) pText->SetText(name.c_str());
}

std::u16string DLG_CityName(const CCastle* pCastle)
{
    return pCastle ? DLG_CityNameOf(pCastle->GetName().GetBuffer()) : std::u16string();
}

std::u16string DLG_CityNameOf(const std::string& name)
{
    CLocalTextManager* pTexts = GAME_GetTextManager();
    // Goes in two steps, from the name to its text index and from there to the block, whose text
    // is copied out. A missing block or text gives an empty name.
    return pTexts ? EventBoxBlockText(pTexts->GetTextBlock(GAME_GetCityNameTextIndex(name.c_str(), *pTexts)))
                  : std::u16string();
}

std::u16string DLG_PersonName(const CPerson& person)
{
    CLocalTextManager* pTexts = GAME_GetTextManager();
    std::u16string name;
    if (pTexts) GAME_GetLocalPersonName(person.m_szFullName, person, *pTexts, name);
    return name;
}

int DLG_TextHeight(const CTextBlock* pText)
{
    // The cast is needed because GAME_GetTextSize takes a non-const block, while the layout code
    // holds const pointers.
    return pText ? GAME_GetTextSize(*const_cast<CTextBlock*>(pText), -1).height : 0;
}

int DLG_TextWidthOf(const CTextBlock* pText)
{
    return pText ? GAME_GetTextSize(*const_cast<CTextBlock*>(pText), -1).width : 0;
}

void DLG_HideDivisionIcon(CDDDialog& dialog, int nIconSpriteBase)
{
    // The icon's sprite id is the base plus PORTRAIT_ICON_GRADE, so the base must be the one the
    // portrait was made with.
    CDDSprite* pIcon = dialog.GetSprite(nIconSpriteBase + PORTRAIT_ICON_GRADE);
    if (!pIcon) return;
    pIcon->SetKeepsOwnVisibility(true);
    pIcon->SetVisible(false);
}

CDlgLeftClickReport::CDlgLeftClickReport(const char* pszBackgroundPath, int nDialogID)
    : CDDDialog(pszBackgroundPath, CPt2i(213, 171), -1, nDialogID, false)
{
}

MSG_RESULT CDlgLeftClickReport::SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam,
                                                      MSG_LPARAM lParam, bool& bPassOn)
{
    // Set before the base call, which gets the same reference and can still change it.
    bPassOn = false;
    // Closing is only marked here; the click still goes on to the base class like any other
    // message.
    if (nMessage == MSG_LBUTTONDOWN) SetClosing(true);
    return CDDDialog::SpecificHandleMessage(hWnd, nMessage, wParam, lParam, bPassOn);
}
