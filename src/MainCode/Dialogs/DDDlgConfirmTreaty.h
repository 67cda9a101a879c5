// CDDDlgConfirmTreaty: a clan's treaty offer to another: a panel per clan (flag, strengths, three strongest
// allies and enemies) and, when a person brings it, his portrait asking whether to accept.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "MainCode/Dialogs/DDDlgConfirm.h"

class CCampaignData;
class CNation;
class CPerson;

constexpr int DIALOG_ID_CONFIRM_TREATY = DIALOG_ID_CONFIRM;

class CDDDlgConfirmTreaty : public CDDDlgConfirm {
public:
    static constexpr int OFFERING_LABEL_ID = 55518;
    static constexpr int RECEIVING_LABEL_ID = 55519;
    static constexpr int RECEIVING_SIDE = 1002;
    static constexpr int PLATE_SET_BASE = 6;
    static constexpr int FLAG_SET_BASE = 25;
    static constexpr int NEGATIVE_FLAG_NUMBER = 62;
    static constexpr int MAX_SHOWN_RELATIONS = 3;
    // Ids are a base plus the object's id: clans up to 500, persons up to 50000.
    static constexpr int MAX_CLAN_ID = 500;
    static constexpr int MAX_PERSON_ID = 50000;
    static constexpr int DECORATION_SET_ID = 50535;
    static constexpr int DECORATION_SPRITE_ID = 52018;
    static constexpr const char* DECORATION_PICTURE = "images\\wrld\\dlgEventWithOptions_DialogRight.bmp";
    static constexpr const char* KEY_ACCEPT_OFFER = "LOCALTEXT_VRS_CONFIRMTREATY_ACCEPT_OFFER";
    // Where the world map puts the offer's question and the answer buttons.
    static constexpr CPt2i QUESTION_POS{145, 20};
    static constexpr CPt2i OK_POS{430, 310};
    static constexpr CPt2i CANCEL_POS{505, 310};
    static constexpr const char* KEY_NONE = "LOCALTEXT_VRS_CONFIRMTREATY_NONE";

    // A clan's sprites and texts in a panel of one side (false: offering, true: receiving); valid only
    // for a clan id within 0..MAX_CLAN_ID.
    struct SClanIds {
        bool bValid = false;
        int nFlagSet = -1;
        int nFlagSprite = -1;
        int nPlateSprite = -1;
        int nNameText = -1;
        int nMilitaryLabel = -1;
        int nMilitaryValue = -1;
        int nEconomyLabel = -1;
        int nEconomyValue = -1;
        int nAlliesLabel = -1;
        int nEnemiesLabel = -1;
        int nNoAllies = -1;
        int nNoEnemies = -1;
    };
    static SClanIds ClanIds(int nClanId, bool bReceiving);
    // The bringer's portrait set, portrait sprite and accept-offer text; valid within 0..MAX_PERSON_ID.
    struct SPersonIds {
        bool bValid = false;
        int nPortraitSet = -1;
        int nPortraitSprite = -1;
        int nAcceptText = -1;
    };
    static SPersonIds PersonIds(int nPersonId);

    // The file ids become the buttons' paths. The campaign gives the clans' relations; null shows the
    // two clans without allies or enemies. The panels are built at once: nothing is kept but ids.
    CDDDlgConfirmTreaty(CPerson* pPerson, CNation* pOffering, CNation* pReceiving, CCampaignData* pCampaign,
                        const CPt2i& pos, const char* pszBackgroundPath, int nOkFileID, int nCancelFileID,
                        const CPt2i& ptText, const CPt2i& ptOk, const CPt2i& ptCancel, const char* pszQuestionKey,
                        bool bCoversParents);

    // The image sets of flags and plates loaded (one per clan and colour shown).
    int CountLoadedPictureSets() const { return m_nLoadedSets; }
    // The text keys shown, in text-id order.
    std::vector<std::string> GetShownKeys() const;

    int m_nOfferingClanId = -1;
    int m_nPlayerClanId = -1;
    int m_nPrimeMinisterId = -1;
    std::string m_strMessageKey;

private:
    void Build(CPerson* pPerson, CNation* pOffering, CNation* pReceiving, CCampaignData* pCampaign);
    void AddClanPanel(CNation& clan, const CPt2i& pt, bool bReceiving, CCampaignData* pCampaign);
    // The clan's flag over its colour plate at the point for the side; the flag's width, 0 without one.
    int AddFlag(const CNation& clan, const CPt2i& pt, bool bReceiving);
    void AddRelationRow(const CNation& clan, int nMask, const CPt2i& pt, int nStep, bool bReceiving,
                        int nNoneTextID, CCampaignData* pCampaign);
    void AddNumber(int nID, const CPt2i& pt, int nValue);
    CTextBlock* AddKeyText(int nID, const char* pszKey, const CPt2i& pt);

    std::map<int, std::string> m_shownKeys;

    int m_nLoadedSets = 0;
};
