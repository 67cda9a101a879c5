// CDDDlgBattleReport: the outcome of a battle settled by formula, told from the player's side: the title, the
// efficiency and strength of both sides and a panel per army (at most two a side); armies kept by id.
#pragma once

#include <string>
#include <vector>

#include "DataStructures/UIntMap.h"
#include "MainCode/Dialogs/BoxTexts.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"

class CWorldArmy;
class CWorldArmyList;

constexpr int DIALOG_ID_BATTLE_REPORT = 11;

class CDDDlgBattleReport : public CDDDlgClickableImage {
public:
    static constexpr int TITLE_TEXT_ID = 7017;
    static constexpr int COLOUR_SET_BASE = 10;
    static constexpr int PANELS_PER_SIDE = 2;
    // An army panel's ids: the army's id plus these.
    static constexpr int FLAG_SET_OFFSET = 29;
    static constexpr int FLAG_SPRITE_OFFSET = 1511;
    static constexpr int FLAG_BACK_OFFSET = 10;
    static constexpr int TOTAL_LABEL_OFFSET = 1001;
    static constexpr int TOTAL_VALUE_OFFSET = 2502;
    static constexpr int KILLED_LABEL_OFFSET = 4003;
    static constexpr int KILLED_VALUE_OFFSET = 5504;
    // Army ids above this would run into the next range of ids: their panels are left out (logged).
    static constexpr int MAX_ARMY_ID = 1500;
    // A world army of this kind that lost gets no title.
    static constexpr int UNTITLED_DEFEAT_KIND = 2;

    // An empty report (no pictures, no texts) that its opener fills by hand.
    CDDDlgBattleReport();
    // Side A is the player's side; the killed map holds each army's troops lost (absent: 0).
    CDDDlgBattleReport(bool bVictory, const CPt2i& pos, double dEfficiencyA, double dEfficiencyB,
                       const CWorldArmy* pArmy, const CWorldArmyList& sideA, const CWorldArmyList& sideB,
                       const CUIntMap& killed, int nStartStrengthA, int nStartStrengthB, int nEndStrengthA,
                       int nEndStrengthB, int nBackgroundFileId);

    // The army panel's ids: -1 beyond the range of army ids.
    static int PanelID(int nArmyId, int nOffset);
    // The army is on the side that won (by id; false for null).
    bool IsOnWinningSide(const CWorldArmy* pArmy) const;
    const CBoxKeys& GetKeys() const { return m_Keys; }

    // What the world map reads back on closing. The armies by id: those gone by then are passed over.
    std::vector<int> m_PlayerArmyIds;
    std::vector<int> m_EnemyArmyIds;
    CUIntMap m_TroopsLost;   // army id -> troops lost
    bool m_bPlayerWon = false;
    bool m_bPlayerAttacked = false;
    // The player's army was on screen when the report opened.
    bool m_bPlayerArmyInView = false;
    // 1 for a battle at a castle.
    int m_nEngagementKind = -1;
    int m_nCastleId = -1;
    int m_nDefenderLeaderId = -1;
    int m_nPlayerFirstArmyId = -1;
    double m_dPlayerLoss = 0.0;
    double m_dEnemyLoss = 0.0;
    double m_dEfficiencyA = 0.0;
    double m_dEfficiencyB = 0.0;
    // Starting and remaining strengths of the player's side and the enemy, in soldiers of a middling leader.
    int m_anFigures[4] = {};
    int m_nBackgroundFileId = -1;
    std::string m_strBackground;

private:
    void AddFigures();
    void AddArmyPanel(const CWorldArmy& army, const CPt2i& pt);

    CBoxKeys m_Keys;
};
