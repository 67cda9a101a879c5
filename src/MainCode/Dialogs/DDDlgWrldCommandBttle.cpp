// CDDDlgWrldCommandBttle: the player chooses to command an engagement in person and with which army.
#include "MainCode/Dialogs/DDDlgWrldCommandBttle.h"

#include "Engine/DDSprite.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/UnitFactors.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Campaign/WorldArmyList.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FileDefs.h"
#include "Math/MathUtil.h"
#include "Platform/MessageCodes.h"
#include "System/Log.h"

namespace {

// Builds a yes/no box that lists the armies of both sides in two columns and lets a click on a
// flag choose the army to command. The constructor decides which side stands on the left,
// preselects its first army and draws every entry through AddArmyEntry. Each entry's sprites and
// texts get ids computed from the army's id, so a clicked sprite can be turned back into an army.
// The handler, Select and ShowSelected then work on those ids and the stored entries alone,
// without touching the army objects again.
constexpr int COMMAND_VALUE_FONT = 28;
constexpr int COMMAND_FLAG_LAYER = 32667;
constexpr int COMMAND_ROW_GAP = 20;
constexpr int COMMAND_VALUE_SHIFT = 130;
constexpr int COMMAND_ARMY_GAP = 90;

// The player's own clan counts as friendly without asking IsFriendlyWith. A null player or a
// negative clan id is friendly to nobody, so such an army cannot be selected.
bool CommandSideIsFriendly(const CNation* pPlayer, int nClanId)
{
    return pPlayer && nClanId >= 0 && (nClanId == pPlayer->m_nId || pPlayer->IsFriendlyWith(nClanId));
}

} // namespace

CDDDlgWrldCommandBttle::CDDDlgWrldCommandBttle(const CPt2i& pos, const CNation* pPlayerNation,
                                               const CWorldArmyList& sideA, const CWorldArmyList& sideB,
                                               int nTextIndex, const CCastle* pCastle, int nLeaderId,
                                               int nButtonFlags)
    : CDDDlgConfirm(pos, FILE_GetFileName(FILEID_BACKGROUND).c_str(), FILE_GetFileName(FILEID_YES).c_str(),
                    FILE_GetFileName(FILEID_NO).c_str(), CPt2i(44, 40), CPt2i(453, 308), CPt2i(533, 308), nTextIndex,
                    -1, -1, -1, -1, nButtonFlags, false),
      m_nPlayerClanId(pPlayerNation ? pPlayerNation->m_nId : -1), m_nCastleId(pCastle ? pCastle->m_nId : -1),
      m_nLeaderId(nLeaderId), m_nCastleClanId(pCastle ? pCastle->GetNationID() : -1)
{
    SetDialogID(DIALOG_ID_COMMAND_BATTLE);
    for (const CWorldArmy* p : sideA)
        if (p) m_AttackerIds.push_back(p->m_nId);
    for (const CWorldArmy* p : sideB)
        if (p) m_DefenderIds.push_back(p->m_nId);
    // The colour sets must be loaded before the entries are built, because AddArmyEntry looks them
    // up with GetImageSet and leaves the background out when it finds none.
    BOX_LoadFlagBackgrounds(*this, COLOUR_SET_BASE);

    const CWorldArmy* pFirstA = sideA.GetFirst();
    // Only the first army of side A is tested. When it is missing or not friendly, side B takes
    // the left column without a test of its own.
    const bool bAIsPlayers = pFirstA && CommandSideIsFriendly(pPlayerNation, pFirstA->GetNationID());
    const CWorldArmyList& players = bAIsPlayers ? sideA : sideB;
    const CWorldArmyList& others = bAIsPlayers ? sideB : sideA;
    if (const CWorldArmy* pFirst = players.GetFirst()) {
        // Set before the columns are built, since the loop below compares each army with it to
        // draw the chosen one highlighted.
        m_nSelectedArmy = pFirst->m_nId;
        if (pCastle && m_nCastleClanId == pFirst->GetNationID() && pFirst->GetLeader())
            m_nLeaderId = pFirst->GetLeader()->m_nId;
    }
    const CWorldArmyList* apColumns[2] = {&players, &others};
    for (int nColumn = 0; nColumn < 2; ++nColumn) {
        int y = 90;
        // A null army takes no space, while one that AddArmyEntry refuses for its id still moves y
        // on and leaves a gap. Entries start at y 90, 180, 270 and so on.
        for (const CWorldArmy* p : *apColumns[nColumn]) {
            if (!p) continue;
            AddArmyEntry(*p, CPt2i(nColumn == 0 ? 60 : 270, y), p->m_nId == m_nSelectedArmy,
                         CommandSideIsFriendly(pPlayerNation, p->GetNationID()));
            y += COMMAND_ARMY_GAP;
        }
    }
}

// Each offset opens a block of 1501 ids, for army ids 0 to 1500. Flag backgrounds use sprite ids 6
// to 1506 and flags 1507 to 3007, so the blocks meet without overlapping. Raising MAX_ARMY_ID
// means spacing the offsets further apart.
int CDDDlgWrldCommandBttle::EntryID(int nArmyId, int nOffset)
{
    return nArmyId >= 0 && nArmyId <= MAX_ARMY_ID ? nArmyId + nOffset : -1;
}

// Reverses the flag offset: sprite 1519 gives army 12. The background of the same army has sprite
// id 18, which gives -1489 and so -1.
int CDDDlgWrldCommandBttle::ArmyOfFlag(int nSpriteID)
{
    const int nArmyId = nSpriteID - FLAG_SPRITE_OFFSET;
    return nArmyId >= 0 && nArmyId <= MAX_ARMY_ID ? nArmyId : -1;
}

void CDDDlgWrldCommandBttle::AddArmyEntry(const CWorldArmy& army, const CPt2i& pt, bool bSelected,
                                          bool bSelectable)
{
    const int nId = army.m_nId;
    // Offset 0 makes EntryID a plain range check. It comes before anything is stored, so a refused
    // army can be neither seen nor clicked.
    if (EntryID(nId, 0) < 0) {
        LOG_Write(10, "CDDDlgWrldCommandBttle: army %d lies beyond the panel's ids; its entry is left out\n", nId);
        return;
    }
    const CNation* pClan = army.GetNation();
    const CPerson* pLeader = army.GetLeader();
    // Enemy armies are stored too, with bSelectable false; the click handler checks that flag. A
    // leaderless army keeps leader id -1.
    m_Entries.push_back({nId, army.GetNationID(), pLeader ? pLeader->m_nId : -1, bSelectable});
    // Flag and background use the same cell numbers, 1 for chosen and 0 for not, and ShowSelected
    // later switches both together.
    const int nCell = bSelected ? 1 : 0;
    CDDSprite* pFlag = NewSprite3(BOX_FlagPath(pClan ? pClan->m_nFlagNumber : -1).c_str(), nId + FLAG_SET_OFFSET,
                                  nId + FLAG_SPRITE_OFFSET, 1, 2, pt.x, pt.y, COMMAND_FLAG_LAYER, false);
    if (pFlag) pFlag->SetCol(nCell);
    const int nColour = pClan ? pClan->m_nColourId : -1;
    // The clan's colour lies one layer under the flag. An army without a clan has colour -1 and
    // gets no background.
    if (CDDImageSet* pBack = nColour >= 0 ? GetImageSet(COLOUR_SET_BASE + nColour) : nullptr)
        if (CDDSprite* pSprite = NewSprite2(pBack, nId + FLAG_BACK_OFFSET, pt.x, pt.y, COMMAND_FLAG_LAYER - 1))
            pSprite->SetCol(nCell);
    // Without a flag sprite the texts start 15 pixels right of the entry's own x.
    const int x = pt.x + (pFlag ? pFlag->GetWidth() : 0) + 15;
    BOX_AddIntText(*this, nId + TROOPS_TEXT_OFFSET, COMMAND_VALUE_FONT, "%d", army.GetTroopCount(-1), CPt2i(x, pt.y));
    const float fFactor = UNITS_GetDefaultPersonFactor();
    // Strength is shown in units of the default person factor: 250 at a factor of 2.5 reads 100. A
    // factor of zero or less shows 0 instead of dividing by it.
    const int nStrength =
        fFactor > 0.0f ? MATH_RoundF(static_cast<float>(army.GetStrength(true, true)) / fFactor) : 0;
    struct SRow {
        int nLabel;
        int nValue;
        const char* pszKey;
        int nFigure;
    };
    const SRow rows[3] = {
        {LEADERSHIP_LABEL_OFFSET, LEADERSHIP_VALUE_OFFSET, "LOCALTEXT_VRS_WRLD_CMMD_BTTL_LEADERSHIP_BONUS",
         pLeader ? pLeader->m_nLeadership : 0},
        {MORALE_LABEL_OFFSET, MORALE_VALUE_OFFSET, "LOCALTEXT_VRS_WRLD_CMMD_BTTL_MORALE_EFF", army.GetMorale()},
        {STRENGTH_LABEL_OFFSET, STRENGTH_VALUE_OFFSET, "LOCALTEXT_VRS_WRLD_CMMD_BTTL_OVERALL_STRENGTH", nStrength},
    };
    // The troop count stands on the entry's first line and the three rows follow at 20 pixel
    // steps. An entry at y 90 has rows at 110, 130 and 150, clear of the next entry at 180.
    int y = pt.y;
    for (const SRow& row : rows) {
        y += COMMAND_ROW_GAP;
        BOX_AddKeyText(*this, m_Keys, nId + row.nLabel, row.pszKey, CPt2i(x, y));
        BOX_AddIntText(*this, nId + row.nValue, COMMAND_VALUE_FONT, "%d", row.nFigure,
                       CPt2i(x + COMMAND_VALUE_SHIFT, y));
    }
}

// The pointer leads into m_Entries and holds only while no entry is added; the constructor adds
// them all.
const CDDDlgWrldCommandBttle::SEntry* CDDDlgWrldCommandBttle::FindEntry(int nArmyId) const
{
    for (const SEntry& entry : m_Entries)
        if (entry.nArmyId == nArmyId) return &entry;
    return nullptr;
}

void CDDDlgWrldCommandBttle::ShowSelected(int nArmyId, int nCell)
{
    // Without this check the id -1 would reach sprite 1506, which is the flag background of army
    // 1500.
    if (EntryID(nArmyId, 0) < 0) return;
    if (CDDSprite* pFlag = GetSprite(nArmyId + FLAG_SPRITE_OFFSET)) pFlag->SetCol(nCell);
    if (CDDSprite* pBack = GetSprite(nArmyId + FLAG_BACK_OFFSET)) pBack->SetCol(nCell);
}

void CDDDlgWrldCommandBttle::Select(const SEntry& entry)
{
    // The old flag is reset while m_nSelectedArmy still names it. Clicking the chosen army again
    // clears and then restores its highlight.
    ShowSelected(m_nSelectedArmy, 0);
    m_nSelectedArmy = entry.nArmyId;
    ShowSelected(m_nSelectedArmy, 1);
    // The castle id is checked first because without a castle m_nCastleClanId is -1, which would
    // match an army that has no clan.
    if (m_nCastleId >= 0 && m_nCastleClanId == entry.nClanId) m_nLeaderId = entry.nLeaderId;
}

MSG_RESULT CDDDlgWrldCommandBttle::SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam,
                                                         MSG_LPARAM lParam, bool& bPassOn)
{
    if (nMessage == MSG_LBUTTONDOWN) {
        const CPt2i pt(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
        const CDDSprite* pHit = GetSpriteAtPoint(pt, true);
        const int nArmyId = pHit ? ArmyOfFlag(pHit->GetID()) : -1;
        if (const SEntry* pEntry = nArmyId >= 0 ? FindEntry(nArmyId) : nullptr; pEntry && pEntry->bSelectable)
            Select(*pEntry);
    }
    // The base class gets every message, including a click that chose an army, so its own handling
    // goes on working.
    return CDDDlgConfirm::SpecificHandleMessage(hWnd, nMessage, wParam, lParam, bPassOn);
}
