// CDlgStrongestNations: the heading and a banner and name per listed clan.
#include "MainCode/Dialogs/DlgStrongestNations.h"

#include "Engine/DDSprite.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/NationList.h"
#include "System/Log.h"

// Lists clans below a heading, one row each with colour plate, flag and name. The constructor
// walks the list in its given order and derives the sprite and text ids from the clan id, so that
// id must stay within the range it checks. HeadingKey picks the heading, and any kind other than 1
// or 2 gets the military one.
const char* CDlgStrongestNations::HeadingKey(int nKind)
{
    switch (nKind) {
    case 1:
        return "LOCALTEXT_VRS_WRLD_NATION_STRONGEST_CULTURE";
    case 2:
        return "LOCALTEXT_VRS_WRLD_NATION_STRONGEST_ECONOMY";
    default:
        return "LOCALTEXT_VRS_WRLD_NATION_STRONGEST_MILITARY";
    }
}

CDlgStrongestNations::CDlgStrongestNations(const CNationList& clans, int nKind)
    : CDDDlgClickableImage(BACKGROUND, CPt2i(213, 171))
{
    DLG_NewKeyText(*this, m_ShownKeys, 0, HeadingKey(nKind), CPt2i(50, 30));
    // The plates of the colours the listed clans wear, each loaded once as the image set of its colour.
    int y = 65;
    for (const CNation* pClan : clans) {
        if (!pClan) continue;
        const int nId = pClan->m_nId;
        // The limit keeps the sprite ids apart: plates use 0 to 500 and flags 501 to 1001. Clan
        // 500 has plate 500 and flag 1001.
        if (nId < 0 || nId > LAST_CLAN_ID) {
            LOG_Write(LOG_LEVEL_BAD_INPUT, "Strongest clans: clan id %d lies outside 0..%d: left out\n", nId, LAST_CLAN_ID);
            continue;
        }
        const int nColour = pClan->m_nColourId;
        // A second clan of the same colour finds the set already loaded. A colour outside 0 to 17
        // gets no plate, but the flag and name still appear.
        CDDImageSet* pPlate = nColour >= 0 && nColour < COLOURS ? GetImageSet(nColour) : nullptr;
        if (!pPlate && nColour >= 0 && nColour < COLOURS)
            pPlate = NewImageSet(DLG_PlatePath(nColour).c_str(), nColour, 1, 2, false);
        if (pPlate) NewSprite2(pPlate, nId, 75, y, 9);
        const int nFlag = pClan->m_nFlagNumber < 0 ? DLG_NO_FLAG : pClan->m_nFlagNumber;
        const CDDSprite* pFlag = NewSprite3(DLG_FlagPath(nFlag).c_str(), nId + FLAG_SET_BASE, nId + FLAG_SPRITE_BASE,
                                            1, 2, 75, y, 10, false);
        const int nWidth = pFlag ? pFlag->GetWidth() : 0;
        // Text 0 is the heading, hence nId + 1. Beside a flag 40 wide the name starts at 75 + 40 +
        // 20 = 135.
        DLG_NewPlainText(*this, nId + 1, DLG_ClanName(pClan), 28, CPt2i(75 + nWidth + 20, y + 5));
        y += 30 + nWidth;
    }
}
