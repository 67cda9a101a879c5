// The table of the game's fonts: ids 0 to 30, their names and the paths of their two files.
#include "Fonts/FontNames.h"

namespace {

// An entry's position is its font id, and both paths are built from its name, so moving or
// renaming an entry changes the files an id leads to. An entry too many does not compile, but one
// too few leaves a null at the end, which then reads as an unknown id.
const char* const s_fontNames[FONT_COUNT] = {
    "Default",           "MenuUp",
    "MenuDown",          "ExitUp",
    "ExitDn",            "ExitTitle",
    "CMenuDesc",         "CMenuTitle",
    "CMenuDescSubtitle", "CMenuOKCancel",
    "TctcOKCancel",      "WrldDefaultTitle",
    "BttlPanelTabLabelUp", "BttlPanelTabLabelDn",
    "CLoadSlotNameDn",   "CLoadSlotNameUp",
    "CLoadSlotNameGreyedOut", "OptionsSlotNameDn",
    "OptionsSlotNameUp", "OptionsSlotNameGreyedOut",
    "Tooltip",           "PalaceDefault",
    "New_FontDef",       "Talk_Dialog",
    "MultiplayChatYellow", "MultiplayChatRed",
    "MultiplayChatWhite", "DialogText11",
    "BookAntiqua_italic", "CmpgnEnd",
    "Portrait",
};

} // namespace

const char* FONT_GetFontName(int nFontID)
{
    // Both bounds are tested before indexing: 30 gives "Portrait", while -1 and 31 give null.
    return nFontID >= 0 && nFontID < FONT_COUNT ? s_fontNames[nFontID] : nullptr;
}

std::string FONT_GetPicturePath(int nFontID)
{
    const char* pszName = FONT_GetFontName(nFontID);
    // The null test must come first, since adding a null pointer to a std::string is undefined.
    return pszName ? std::string("images\\cmn\\fonts\\cmn_anim_EnglishFont") + pszName + ".bmp" : std::string();
}

std::string FONT_GetLookupPath(int nFontID)
{
    const char* pszName = FONT_GetFontName(nFontID);
    return pszName ? std::string("data\\cmn\\fonts\\cmn_data_EnglishFont") + pszName + ".luf" : std::string();
}
