// Texts of the campaign's boxes by key, the keys shown remembered by text id, and the clan flags.
#include "MainCode/Dialogs/BoxTexts.h"

#include <cstdio>

#include "Engine/DDDialog.h"
#include "Engine/LocalTextManager.h"
#include "Engine/TextBlock.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "System/Log.h"

namespace {

// Helpers that put texts and flag pictures into a dialog. Key texts are looked up in the game's
// text manager and their keys noted in the caller's map; numbers are formatted into a small
// buffer, widened and handed to the dialog with a font.
constexpr int BOX_COLOUR_COUNT = 18;
constexpr int BOX_NO_FLAG = 62;

std::u16string BoxWide(const char* psz)
{
    std::u16string text;
    // The cast keeps bytes above 127 positive: where char is signed, 0xE9 would otherwise become
    // 0xFFE9 instead of 0x00E9.
    for (; *psz; ++psz) text.push_back(static_cast<unsigned char>(*psz));
    return text;
}

} // namespace

CTextBlock* BOX_AddKeyText(CDDDialog& dialog, CBoxKeys& keys, int nID, const char* pszKey, const CPt2i& pt)
{
    CLocalTextManager* pTexts = GAME_GetTextManager();
    // A missing text manager or a null key yields 0, and so takes the same logged path as an
    // unknown key.
    const int nIndex = pTexts && pszKey ? pTexts->GetTextIndex(pszKey) : 0;
    if (nIndex <= 0) {
        LOG_Write(10, "box text %d: the key \"%s\" names no text; nothing shown\n", nID, pszKey ? pszKey : "");
        return nullptr;
    }
    CTextBlock* pText = dialog.NewText(nID, pTexts->GetTextBlock(nIndex), pt);
    // The key is noted only once the text exists, and replaces one noted earlier under the same
    // id.
    if (pText) keys[nID] = pszKey;
    return pText;
}

CTextBlock* BOX_AddIntText(CDDDialog& dialog, int nID, int nFont, const char* pszFormat, int nValue,
                           const CPt2i& pt)
{
    char sz[64];
    // The format must take exactly one int. Output beyond 63 characters is cut off.
    std::snprintf(sz, sizeof(sz), pszFormat, nValue);
    return dialog.NewText(nID, nFont, BoxWide(sz).c_str(), pt);
}

CTextBlock* BOX_AddRealText(CDDDialog& dialog, int nID, int nFont, const char* pszFormat, double dValue,
                            const CPt2i& pt)
{
    char sz[64];
    std::snprintf(sz, sizeof(sz), pszFormat, dValue);
    return dialog.NewText(nID, nFont, BoxWide(sz).c_str(), pt);
}

std::string BOX_FlagPath(int nFlagNumber)
{
    char sz[96];
    // The number is padded to three digits: 7 gives NationFlag007, a negative one NationFlag062.
    std::snprintf(sz, sizeof(sz), "images\\cmn\\nationflags\\cmn_btn_NationFlag%.3d.bmp",
                  nFlagNumber < 0 ? BOX_NO_FLAG : nFlagNumber);
    return sz;
}

void BOX_LoadFlagBackgrounds(CDDDialog& dialog, int nFirstSetID)
{
    // Takes 18 ids in a row: a first id of 10 fills sets 10 to 27, which the dialog must leave
    // free.
    for (int nColour = 0; nColour < BOX_COLOUR_COUNT; ++nColour) {
        char sz[128];
        std::snprintf(sz, sizeof(sz), "images\\cmn\\nationflags\\cmn_btn_NationFlagBkgnd%sMini.bmp",
                      GAME_GetColourName(nColour));
        dialog.NewImageSet(sz, nFirstSetID + nColour, 1, 2, false);
    }
}
