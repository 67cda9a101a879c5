// CDDDlgBattleReport: the outcome of a battle settled by formula, told from the player's side.
#include "MainCode/Dialogs/DDDlgBattleReport.h"

#include <algorithm>

#include "Engine/DDSprite.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Campaign/WorldArmyList.h"
#include "MainCode/Shell/FileDefs.h"
#include "System/Log.h"

namespace {

// Builds the battle report in its constructor: the outcome is copied into the members, then the
// flag backgrounds, the rows of figures, the army panels and the title are added. Side 0 is the
// player and side 1 the enemy throughout, and that index picks the column. Figures have fixed ids,
// while a panel's ids are the army's id plus an offset, which is why army ids are limited. The
// copied members stay behind for whoever reads the result afterwards.
constexpr int REPORT_VALUE_FONT = 28;
constexpr int REPORT_LABEL_X[2] = {40, 330};
constexpr int REPORT_VALUE_X[2] = {220, 510};
constexpr int REPORT_FLAG_LAYER = 32667;

struct SReportRow {
    int y;
    const char* pszKey;
};
constexpr SReportRow REPORT_ROWS[3] = {
    {70, "LOCALTEXT_VRS_WRLD_BATTLE_RESULT_EFFICIENCY"},
    {90, "LOCALTEXT_VRS_WRLD_BATTLE_RESULT_BEGINNING_ARMY_STRENGTH"},
    {110, "LOCALTEXT_VRS_WRLD_BATTLE_RESULT_ENDING_ARMY_STRENGTH"},
};
constexpr int REPORT_ROW_FIRST_ID = 7005;

} // namespace

CDDDlgBattleReport::CDDDlgBattleReport() : CDDDlgClickableImage("", CPt2i(213, 171))
{
    SetDialogID(DIALOG_ID_BATTLE_REPORT);
}

CDDDlgBattleReport::CDDDlgBattleReport(bool bVictory, const CPt2i& pos, double dEfficiencyA, double dEfficiencyB,
                                       const CWorldArmy* pArmy, const CWorldArmyList& sideA,
                                       const CWorldArmyList& sideB, const CUIntMap& killed, int nStartStrengthA,
                                       int nStartStrengthB, int nEndStrengthA, int nEndStrengthB,
                                       int nBackgroundFileId)
    : CDDDlgClickableImage(nBackgroundFileId, pos)
{
    SetDialogID(DIALOG_ID_BATTLE_REPORT);
    m_bPlayerWon = bVictory;
    m_dEfficiencyA = dEfficiencyA;
    m_dEfficiencyB = dEfficiencyB;
    // Has to be set before the panels are built, since AddArmyPanel reads the losses from the
    // member.
    m_TroopsLost = killed;
    m_anFigures[0] = nStartStrengthA;
    m_anFigures[1] = nStartStrengthB;
    m_anFigures[2] = nEndStrengthA;
    m_anFigures[3] = nEndStrengthB;
    m_nBackgroundFileId = nBackgroundFileId;
    m_strBackground = FILE_GetFileName(nBackgroundFileId);
    // Every army of the side is noted here, also those that get no panel below.
    for (const CWorldArmy* p : sideA)
        if (p) m_PlayerArmyIds.push_back(p->m_nId);
    for (const CWorldArmy* p : sideB)
        if (p) m_EnemyArmyIds.push_back(p->m_nId);

    // Loaded ahead of the panels, because AddArmyPanel fetches a clan's background from these sets
    // and leaves it out when the set is not found.
    BOX_LoadFlagBackgrounds(*this, COLOUR_SET_BASE);
    AddFigures();
    const CWorldArmyList* apSides[2] = {&sideA, &sideB};
    for (int nSide = 0; nSide < 2; ++nSide) {
        int nPanel = 0;
        for (const CWorldArmy* p : *apSides[nSide]) {
            if (!p) continue;
            // Null entries do not use up a place, so the first two real armies are shown, at y 150
            // and 200. An army that AddArmyPanel leaves out still takes its place.
            if (nPanel == PANELS_PER_SIDE) break;
            AddArmyPanel(*p, CPt2i(REPORT_LABEL_X[nSide], 150 + 50 * nPanel));
            ++nPanel;
        }
    }
    // Only a defeat can go untitled, and only with an army of that one kind; a null army still
    // gets the title.
    if (bVictory || !pArmy || pArmy->m_nKind != UNTITLED_DEFEAT_KIND)
        BOX_AddKeyText(*this, m_Keys, TITLE_TEXT_ID,
                       bVictory ? "LOCALTEXT_VRS_WRLD_BATTLE_RESULT_VICTORY" : "LOCALTEXT_VRS_WRLD_BATTLE_RESULT_DEFEAT",
                       CPt2i(40, 30));
}

// The limit of 1500 keeps the text ids apart: total labels take 1001 to 2501, total values 2502 to
// 4002, killed labels 4003 to 5503 and killed values 5504 to 7004, right below the first figure at
// 7005.
int CDDDlgBattleReport::PanelID(int nArmyId, int nOffset)
{
    return nArmyId >= 0 && nArmyId <= MAX_ARMY_ID ? nArmyId + nOffset : -1;
}

bool CDDDlgBattleReport::IsOnWinningSide(const CWorldArmy* pArmy) const
{
    if (!pArmy) return false;
    // The lists hold ids noted when the report was built, so an army that joined a side later is
    // not found.
    const std::vector<int>& winners = m_bPlayerWon ? m_PlayerArmyIds : m_EnemyArmyIds;
    return std::find(winners.begin(), winners.end(), pArmy->m_nId) != winners.end();
}

void CDDDlgBattleReport::AddFigures()
{
    const double adEfficiency[2] = {m_dEfficiencyA, m_dEfficiencyB};
    for (int nRow = 0; nRow < 3; ++nRow) {
        // Each row takes four ids, two labels and then two values: the last row has 7013 to 7016,
        // just under the title's 7017.
        const int nFirst = REPORT_ROW_FIRST_ID + 4 * nRow;
        for (int nSide = 0; nSide < 2; ++nSide) {
            const CPt2i ptLabel(REPORT_LABEL_X[nSide], REPORT_ROWS[nRow].y);
            const CPt2i ptValue(REPORT_VALUE_X[nSide], REPORT_ROWS[nRow].y);
            BOX_AddKeyText(*this, m_Keys, nFirst + nSide, REPORT_ROWS[nRow].pszKey, ptLabel);
            if (nRow == 0)
                BOX_AddRealText(*this, nFirst + 2 + nSide, REPORT_VALUE_FONT, "%.2f", adEfficiency[nSide], ptValue);
            else
                BOX_AddIntText(*this, nFirst + 2 + nSide, REPORT_VALUE_FONT, "%d",
                               m_anFigures[2 * (nRow - 1) + nSide], ptValue);
        }
    }
}

void CDDDlgBattleReport::AddArmyPanel(const CWorldArmy& army, const CPt2i& pt)
{
    const int nId = army.m_nId;
    // Tested before anything is added, so a refused army leaves no partial panel.
    if (PanelID(nId, 0) < 0) {
        LOG_Write(10, "CDDDlgBattleReport: army %d lies beyond the report's ids; its panel is left out\n", nId);
        return;
    }
    // Starts at 0, which stands for an army without an entry in the map.
    int32_t nKilled = 0;
    m_TroopsLost.Lookup(static_cast<uint32_t>(nId), nKilled);
    const CNation* pClan = army.GetNation();
    const int nColour = pClan ? pClan->m_nColourId : -1;
    // Without a clan the negative number selects the no-flag picture, and the colour of -1 skips
    // the background. Flag sets start at 29, clear of the colour sets 10 to 27; flag sprites start
    // at 1511, just past the highest background sprite, 1510.
    CDDSprite* pFlag = NewSprite3(BOX_FlagPath(pClan ? pClan->m_nFlagNumber : -1).c_str(), nId + FLAG_SET_OFFSET,
                                  nId + FLAG_SPRITE_OFFSET, 1, 2, pt.x, pt.y, REPORT_FLAG_LAYER, false);
    if (CDDImageSet* pBack = nColour >= 0 ? GetImageSet(COLOUR_SET_BASE + nColour) : nullptr)
        NewSprite2(pBack, nId + FLAG_BACK_OFFSET, pt.x, pt.y, REPORT_FLAG_LAYER - 1);
    // The texts start 15 to the right of the flag: one 40 wide at x 40 puts the labels at 95 and
    // the values at 175. Without a flag the width counts as 0.
    const int x = pt.x + (pFlag ? pFlag->GetWidth() : 0) + 15;
    const int y = pt.y - 5;
    BOX_AddKeyText(*this, m_Keys, nId + TOTAL_LABEL_OFFSET, "LOCALTEXT_VRS_WRLD_BATTLE_RESULT_TOTAL", CPt2i(x, y));
    // The losses are added back to the army's present count to show its size before the battle:
    // 300 left and 120 killed give 420.
    BOX_AddIntText(*this, nId + TOTAL_VALUE_OFFSET, REPORT_VALUE_FONT, "%d", army.GetTroopCount(-1) + nKilled,
                   CPt2i(x + 80, y));
    BOX_AddKeyText(*this, m_Keys, nId + KILLED_LABEL_OFFSET, "LOCALTEXT_VRS_WRLD_BATTLE_RESULT_KILLED",
                   CPt2i(x, y + 20));
    BOX_AddIntText(*this, nId + KILLED_VALUE_OFFSET, REPORT_VALUE_FONT, "%d", nKilled, CPt2i(x + 80, y + 20));
}
