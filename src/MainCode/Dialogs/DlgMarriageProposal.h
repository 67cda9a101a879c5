// CDlgMarriageProposal: the question whether a man and a woman of two clans marry: both portraits, each
// clan's banner, castle count, three foremost allies and enemies, and how friendly the clans are. OK or Y
// accepts; Cancel or N refuses.
#pragma once

#include <memory>

#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/Dialogs/EventBoxKit.h"

class CCampaignData;
class CNation;
class CNationList;
class CPerson;

constexpr int DIALOG_ID_MARRIAGE_PROPOSAL = DIALOG_ID_CONFIRM;

class CDlgMarriageProposal : public CDDDlgConfirm {
public:
    static constexpr const char* BACKGROUND = "images\\wrld\\dlg_marriage_interface.BMP";
    static constexpr const char* KEY_OFFER = "LOCALTEXT_VRS_WRLD_MARRIAGE_OFFER";
    static constexpr const char* KEY_CONFIRM = "LOCALTEXT_VRS_PALACE_MARRIAGEMODE_CONFIRM_MARRIAGE";
    // The question's text id (the base puts it under its own id first).
    static constexpr int QUESTION_TEXT_ID = 10;
    static constexpr int LISTED = 3;
    // Banner ids are clan id + base: clans of a greater id are left out of the lists (logged).
    static constexpr int LAST_CLAN_ID = 500;

    // Both persons' clans must be in the campaign: New checks them.
    CDlgMarriageProposal(CPerson& husband, CPerson& wife, int nValue, const char* pszQuestionKey,
                         const char* pszBackgroundPath, const CNationList& clans);
    // Null when a person's clan is not in the campaign (logged).
    static std::unique_ptr<CDlgMarriageProposal> New(CPerson& husband, CPerson& wife, int nValue,
                                                     const char* pszQuestionKey, const CCampaignData& campaign);

    // The clan's first three clans of the relation flag (16 allies, 1 enemies) after sorting.
    static void Foremost(const CNationList& clans, const CNation& clan, int nFlag, CNationList& out);

    int m_nManId = -1;
    int m_nWomanId = -1;
    int m_nValue = 0;
    int m_nFriendliness = 50;
    CDlgShownKeys m_ShownKeys;

private:
    void AddRow(const CNationList& row, int x, int y, int nFlagSpriteBase, int nPlateSpriteBase);
    // A clan's flag (layer 10) over its colour plate (layer 9) at the point; the flag sprite, null without one.
    const CDDSprite* AddBanner(const CNation& clan, int nFlagSprite, int nPlateSprite, int x, int y);
};
