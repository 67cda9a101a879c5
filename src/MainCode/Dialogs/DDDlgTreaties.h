// CDDDlgTreaties: the player's negotiation with one other clan: a list of options, then questions and
// outcome boxes as its children, one at a time; it closes with the last of them and leaves three results.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Engine/DDDialog.h"
#include "MainCode/Campaign/NationList.h"

class CCampaignData;
class CNation;
class CPerson;
class CStringList;

constexpr int DIALOG_ID_TREATIES = 52;

class CDDDlgTreaties : public CDDDialog {
public:
    // What an option of the main list offers.
    enum class EOption { PEACE, WAR, BREAK, JOINT, SIGN };
    // The question the open child asks.
    enum class EQuestion { NONE, OPTIONS, TARGETS, PEACE_GOLD, WAR, MILITARY, JOINT_GOLD, OUTCOME };

    static constexpr int MAX_TARGETS = 10;
    static constexpr int NEGOTIATOR_JOB_FLAG = 8;
    static constexpr int SHOGUN_TITLE = 1;
    static constexpr int FRIENDLINESS_LABEL_ID = 44;
    static constexpr int FRIENDLINESS_VALUE_ID = 45;
    static constexpr int AMOUNT_TEXT_ID = 6;
    static constexpr int OUTCOME_BACKGROUND_FILEID = 3723;
    static constexpr int OPTIONS_BACKGROUND_FILEID = 3457;
    static constexpr const char* KEY_PREFIX = "LOCALTEXT_VRS_TREATY_";

    // A null background takes the option list's own; options at (-1, -1) start at (275, 275). The campaign
    // resolves clan ids (the joint attack's targets).
    CDDDlgTreaties(CNation* pPlayer, CNation* pOther, CPerson* pNegotiator, CCampaignData* pCampaign,
                   const char* pszBackgroundPath, bool bShowMainMessage, bool bHasCancel, const CPt2i& ptOptions);
    ~CDDDlgTreaties() override;

    // The negotiation: what the closing child answered decides the next child or the end.
    int HandleDialogClosing(CDDDialog* pChild) override;

    const std::vector<EOption>& GetOptions() const { return m_options; }
    // "peace", "war", "break", "joint" or "sign".
    static const char* OptionWord(EOption eOption);
    EQuestion GetQuestion() const { return m_eQuestion; }
    // The clan ids the target list offers, in its order.
    const std::vector<int>& GetTargetIds() const { return m_targetIds; }
    // The keys of the last outcome box (empty before one).
    const std::vector<std::string>& GetOutcomeKeys() const { return m_outcomeKeys; }

    uint8_t m_bNegotiatorLost = 0;
    uint8_t m_bNegotiatorUsed = 0;
    uint8_t m_bTreatyChanged = 0;
    CPerson* m_pNegotiator = nullptr;
    CNation* m_pPlayerNation = nullptr;
    CNation* m_pOtherNation = nullptr;
    CCampaignData* m_pCampaign = nullptr;
    CNationList m_JointAttackTargets;

private:
    void Init(const char* pszBackgroundPath, bool bShowMainMessage, bool bHasCancel, const CPt2i& ptOptions);
    void Choose(EOption eOption);
    void OfferPeace();
    void AskWar();
    void AskTargets();
    void TakeTarget(int nChosen);
    void PayAndMakePeace();
    void DeclareWar();
    void ChangeMilitaryTreaty();
    void SignJointAttack(CNation* pTarget, int nGold);
    // A question with the amount 10 pixels under it.
    void AskGold(const char* pszKey, int nGold, EQuestion eQuestion);
    void Ask(const CStringList& lines, EQuestion eQuestion);
    void ShowOutcome(const CStringList& keys);
    void ShowOutcome(const char* pszKey);
    void TestNegotiator();
    bool IsShogunInCharge() const;
    // The player's capital's gold, 0 without a capital.
    int GetCapitalGold() const;
    // Takes the gold from the player's capital; a capital never holds less than nothing.
    void PayFromCapital(int nGold);

    std::vector<EOption> m_options;
    std::vector<int> m_targetIds;
    std::vector<std::string> m_outcomeKeys;
    EQuestion m_eQuestion = EQuestion::NONE;
    int m_nJointGold = 0;
    int m_nJointTargetId = -1;
};
