// CDDDlgWrldCommandBttle: the player chooses to command an engagement in person and with which of his (or a
// friend's) armies: both sides' armies with flag, troops, leadership, morale and strength; armies kept by id.
#pragma once

#include <vector>

#include "MainCode/Dialogs/BoxTexts.h"
#include "MainCode/Dialogs/DDDlgConfirm.h"

class CCastle;
class CNation;
class CWorldArmy;
class CWorldArmyList;

constexpr int DIALOG_ID_COMMAND_BATTLE = 8;

class CDDDlgWrldCommandBttle : public CDDDlgConfirm {
public:
    static constexpr int KIND_ENGAGEMENT = 3;
    static constexpr int FILEID_BACKGROUND = 3457;
    static constexpr int COLOUR_SET_BASE = 6;
    // An army entry's ids: the army's id plus these.
    static constexpr int FLAG_SET_OFFSET = 25;
    static constexpr int FLAG_SPRITE_OFFSET = 1507;
    static constexpr int FLAG_BACK_OFFSET = 6;
    static constexpr int TROOPS_TEXT_OFFSET = 6;
    static constexpr int LEADERSHIP_LABEL_OFFSET = 1507;
    static constexpr int LEADERSHIP_VALUE_OFFSET = 3008;
    static constexpr int MORALE_LABEL_OFFSET = 4509;
    static constexpr int MORALE_VALUE_OFFSET = 6010;
    static constexpr int STRENGTH_LABEL_OFFSET = 7511;
    static constexpr int STRENGTH_VALUE_OFFSET = 9012;
    // Army ids above this would run into the next range of ids: their entries are left out (logged).
    static constexpr int MAX_ARMY_ID = 1500;

    // The question by text index; the castle may be null; the leader id is kept unless the chosen army
    // belongs to the castle's clan.
    CDDDlgWrldCommandBttle(const CPt2i& pos, const CNation* pPlayerNation, const CWorldArmyList& sideA,
                           const CWorldArmyList& sideB, int nTextIndex, const CCastle* pCastle, int nLeaderId,
                           int nButtonFlags);

    // The entry's id for the army: -1 beyond the range of army ids.
    static int EntryID(int nArmyId, int nOffset);
    // The army whose flag the sprite id is: -1 for any other id.
    static int ArmyOfFlag(int nSpriteID);
    const CBoxKeys& GetKeys() const { return m_Keys; }

    MSG_RESULT SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM lParam,
                                     bool& bPassOn) override;

    // The answer (m_bAnswerYes: command the battle in person) and the army chosen (-1: none).
    int m_nSelectedArmy = -1;
    int m_nPlayerClanId = -1;
    // The two sides as the engagement found them, by id: armies gone by the answer are passed over.
    std::vector<int> m_AttackerIds;
    std::vector<int> m_DefenderIds;
    int m_nCastleId = -1;
    // The owner's leader, or the chosen army's leader when that army is of the castle's clan.
    int m_nLeaderId = -1;
    int m_nKind = KIND_ENGAGEMENT;
    // The army whose step met the enemy (-1: none).
    int m_nArmyId = -1;

private:
    struct SEntry {
        int nArmyId;
        int nClanId;
        int nLeaderId;
        bool bSelectable;
    };
    void AddArmyEntry(const CWorldArmy& army, const CPt2i& pt, bool bSelected, bool bSelectable);
    const SEntry* FindEntry(int nArmyId) const;
    void ShowSelected(int nArmyId, int nCell);
    void Select(const SEntry& entry);

    std::vector<SEntry> m_Entries;
    int m_nCastleClanId = -1;
    CBoxKeys m_Keys;
};
