// CDDModeWrld: what the closing of a message box, an event's options, the assassination request and the fear and
// development offers does; the effect of an event answer on an army.
#include "MainCode/WorldMap/DDModeWrld.h"

#include <memory>
#include <string>

#include "Engine/LocalTextManager.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/EventDefinition.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/DlgAssassinationRequest.h"
#include "MainCode/Dialogs/DlgCastleTakenTactic.h"
#include "MainCode/Dialogs/DlgConfirmDevAbility.h"
#include "MainCode/Dialogs/DlgConfirmTacticAbility.h"
#include "MainCode/Dialogs/DlgEventWithOptions.h"
#include "MainCode/Dialogs/DlgTacticAbilityFailure.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FrontEnd.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/NameLookup.h"
#include "Math/RandStream.h"
#include "System/Log.h"

namespace {

// Applies what follows when the player closes a box on the campaign map. The boxes carry ids and
// answers, so the handlers look persons, castles and armies up again in the campaign data and drop
// the answer if one is gone. Event answers form a loop: HandleEventOptionsClosing runs the chosen
// option's actions and shows the result in a box, and HandleMessageBoxClosing takes the next event
// when that box closes. m_bEventBoxShown ties the two together. A failed fear attempt ends in
// ApplyEventArmyEffect, which turns effect bits into losses, death or delay.
constexpr int LOG_DIALOGS = 100;
// The box that reports a person's and a castle's problems.
constexpr int PROBLEMS_BOX = 38;
constexpr const char* KEY_MORALE_BOOST = "LOCALTEXT_VRS_WRLD_SPEC_ABILITY_MORALE_BOOST";
constexpr const char* TAG_MARRIAGE = "LOCALTEXT_VRS_PALACE_MARRIAGEMODE_MARRIAGE_SUCCESSFUL";
constexpr const char* DIALOG_OUTCOMES_NOTICE_BACKGROUND = "images\\wrld\\dlgDivInfo_bkgnd_DlgNotEnoughGold.bmp";
constexpr const char* BUBBLE = "images\\wrld\\dlgEventWithOptions_DialogRight.bmp";
constexpr const char* KEY_DEVELOPED = "LOCALTEXT_VRS_WRLD_SPEC_ABILITY_DEVELOPMENT_PERFORMED";
constexpr const char* KEY_TAKEN_BY_FEAR = "LOCALTEXT_VRS_DLGCASTLETAKENTACTIC_SURRENDER";
constexpr const char* KEY_FEAR_FAILED = "LOCALTEXT_VRS_DLGTACTICABILITYFAILURE_MAIN_MSG";
// The failure's effect on the army, and its box's result line.
constexpr int FEAR_FAILURE_EFFECT = 4;
// Event answer effects on an army.
constexpr int EFFECT_LEADER_DIES = 2;
constexpr int EFFECT_TROOPS_LOST = 4;
constexpr int EFFECT_DELAYED = 8;
// The limit is exclusive: an army of 299 soldiers is disbanded, one of 300 takes losses instead.
constexpr int DISBAND_BELOW_TROOPS = 300;
constexpr int DEATH_CAUSE_EVENT = 10;
// Event messages: the result of option k is kind 3 + k, the mandatory action kind 7.
constexpr int MESSAGE_KIND_OPTION_RESULT = 3;
// Options 1 to 3 give kinds 4 to 6. Results must stay below this number, because the text key is
// later chosen by comparing the kind with it.
constexpr int MESSAGE_KIND_MANDATORY = 7;

void LogGone(const char* pszWhat, int nId)
{
    LOG_Write(LOG_DIALOGS, "CDDModeWrld::HandleDialogClosing - %s %d no longer exists, passed over\n", pszWhat, nId);
}

// A box with the person's portrait beside the bubble and the key's text, as the ability notices show it.
std::unique_ptr<CDDDlgClickableImage> NewPersonNotice(const char* pszKey, CPerson* pPerson)
{
    auto pNotice = std::make_unique<CDDDlgClickableImage>(DIALOG_OUTCOMES_NOTICE_BACKGROUND, BUBBLE, CPt2i(213, 171), CPt2i(0, 0),
                                                          CPt2i(50, 200), CPt2i(50, 50), pszKey, pPerson);
    // The box may wait in the queue: it keeps no pointer to the person.
    pNotice->m_pPerson = nullptr;
    pNotice->m_nEventTextIndex = CDDModeWrld::GetEventTextIndex(pszKey);
    return pNotice;
}

} // namespace

void CDDModeWrld::HandleMessageBoxClosing(const CDDDlgClickableImage& box)
{
    // This part runs whatever the box was, and even without a campaign. The flag is cleared first,
    // since the next event may open a box and set it again; clearing it afterwards would break the
    // chain.
    if (m_bEventBoxShown) {
        m_bEventBoxShown = false;
        if (m_MessageQueue.empty()) TriggerNextEvent();
    }
    if (box.m_nIdentifier == PROBLEMS_BOX || !m_pCampaignData) return;
    if (box.m_strTextKey.find(KEY_MORALE_BOOST) != std::string::npos) {
        CWorldArmy* pArmy = m_pCampaignData->m_ArmyList.FindByID(box.m_nArmyId);
        if (!pArmy) {
            LogGone("army", box.m_nArmyId);
            return;
        }
        m_bEndTurnInProgress = false;
        if (!m_ArmyAnimListA.Contains(pArmy)) m_ArmyAnimListA.Add(pArmy);
    } else if (box.m_strTag == TAG_MARRIAGE) {
        UpdateInfluenceMap();
    }
}

// The result or mandatory-action message is shown in a box of its own; its closing takes the next event,
// so that the chain of pending events goes on.
void CDDModeWrld::HandleEventOptionsClosing(const CDlgEventWithOptions& dialog)
{
    if (!m_pCampaignData || !m_pCurrentEvent) {
        LOG_Write(LOG_DIALOGS, "CDDModeWrld::HandleDialogClosing - no current event for the options box\n");
        return;
    }
    const int nDefinitionId = m_pCurrentEvent->m_nDefinitionId;
    const CEventDefinition* pDefinition = m_pCampaignData->m_EventDatabase.m_Definitions.FindById(nDefinitionId);
    if (!pDefinition) {
        LogGone("event definition", nDefinitionId);
        return;
    }
    // Options count from 1, so option 2 reads index 1 of the action and result arrays. An
    // unanswered box or a number out of range falls through to the mandatory action.
    const int k = dialog.m_nChosenOption;
    int nKind = -1;
    if (pDefinition->m_nOptionCount >= 1 && dialog.m_bAnswered && k >= 1 && k <= CEventDefinition::MAX_OPTIONS) {
        for (int32_t nAction : pDefinition->m_anOptionActions[k - 1]) {
            if (nAction == -1) break;
            RunEventAction(nAction);
        }
        if (!pDefinition->HasOptionResult(k)) {
            // With no result text there is no box whose closing could take the next event, so it
            // is taken here.
            TriggerNextEvent();
            return;
        }
        nKind = MESSAGE_KIND_OPTION_RESULT + k;
    } else if (pDefinition->HasMandatoryAction()) {
        nKind = MESSAGE_KIND_MANDATORY;
    }
    if (nKind < 0) return;
    // The placeholders must hold this event's values before ExpandPlaceholders puts them into the
    // text.
    FillEventPlaceholders();
    std::u16string message;
    if (CLocalTextManager* pTexts = GAME_GetTextManager())
        message = m_pCampaignData->m_EventDatabase.ExpandPlaceholders(GAME_GetEventText(nKind, nDefinitionId, *pTexts));
    auto pBox = std::make_unique<CDDDlgClickableImage>(DIALOG_OUTCOMES_NOTICE_BACKGROUND, CPt2i(213, 171));
    pBox->NewText(CDDDlgClickableImage::TEXT_ID, 0, message.c_str(), CPt2i(50, 50));
    // Set before the box is shown, so that HandleMessageBoxClosing recognises its closing and goes
    // on to the next event.
    m_bEventBoxShown = true;
    // k - 1 is a valid index here: an option kind is set only after k has passed the range check.
    const std::string key = nKind == MESSAGE_KIND_MANDATORY ? pDefinition->m_strMandatoryAction.GetBuffer()
                                                            : pDefinition->m_astrOptionResults[k - 1].GetBuffer();
    pBox->m_strTextKey = key;
    ShowEventDialog(std::move(pBox), key.c_str());
}

void CDDModeWrld::HandleAssassinationClosing(const CDlgAssassinationRequest& dialog)
{
    if (!dialog.m_bAnswerYes || !m_pCampaignData) return;
    LOG_Write(LOG_DIALOGS, "Handling assassination attempt: Trying to assassinate ruler\n");
    CPerson* pPerson = m_pCampaignData->m_PersonList.FindById(dialog.m_nPersonId);
    if (!pPerson) {
        LogGone("person", dialog.m_nPersonId);
        return;
    }
    HandleAssassinationAttempt(pPerson);
}

// Settles an attempt to take a castle by fear. Either outcome queues a box; success hands the
// castle to the person's clan, failure costs the person's army troops.
void CDDModeWrld::HandleFearRequestClosing(const CDlgConfirmTacticAbility& dialog)
{
    if (!m_pCampaignData) return;
    CPerson* pPerson = m_pCampaignData->m_PersonList.FindById(dialog.m_nPersonId);
    CCastle* pCastle = m_pCampaignData->m_CastleList.FindByID(dialog.m_nCastleId);
    if (!pPerson || !pCastle) {
        LogGone(pPerson ? "castle" : "person", pPerson ? dialog.m_nCastleId : dialog.m_nPersonId);
        return;
    }
    if (!dialog.m_bAnswerYes) return;
    // The person may have no army. Success then passes a null leader, and failure has no further
    // effect, since ApplyEventArmyEffect returns on a null army.
    CWorldArmy* pArmy = m_pCampaignData->m_ArmyList.FindByPerson(pPerson->m_nId);
    if (TacticAbilitySucceeds(pCastle)) {
        QueueEventDialog(std::make_unique<CDlgCastleTakenTactic>(pCastle, pPerson), KEY_TAKEN_BY_FEAR);
        ChangeCityClan(pCastle, pPerson->m_nNationId, true, false, pArmy ? pArmy->GetLeader() : nullptr);
        return;
    }
    QueueEventDialog(std::make_unique<CDlgTacticAbilityFailure>(pPerson, FEAR_FAILURE_EFFECT),
                     KEY_FEAR_FAILED);
    ApplyEventArmyEffect(FEAR_FAILURE_EFFECT, pArmy, pPerson);
}

void CDDModeWrld::HandleDevelopmentOfferClosing(const CDlgConfirmDevAbility& dialog)
{
    if (!m_pCampaignData) return;
    CPerson* pPerson = m_pCampaignData->m_PersonList.FindById(dialog.m_nPersonId);
    if (!pPerson) {
        LogGone("person", dialog.m_nPersonId);
        return;
    }
    if (!dialog.m_bAnswerYes) return;
    // The price is the one the dialog offered; it is not worked out again at closing.
    pPerson->UseCastleBoostAbility(dialog.m_nCost);
    QueueEventDialog(NewPersonNotice(KEY_DEVELOPED, pPerson), KEY_DEVELOPED);
}

// The bits are tested in order and the first one found decides: 6 (2 + 4) kills the leader and
// spares the troops, 4 takes troops, 8 delays. Without an army nothing happens, not even the
// leader's death.
void CDDModeWrld::ApplyEventArmyEffect(int nFlags, CWorldArmy* pArmy, CPerson* pPerson)
{
    if (!pArmy) return;
    if (nFlags & EFFECT_LEADER_DIES) {
        if (!pPerson) return;
        pPerson->SetSoldierCount(1);
        pPerson->Die(DEATH_CAUSE_EVENT, -1, true);
    } else if (nFlags & EFFECT_TROOPS_LOST) {
        if (pArmy->GetSoldierTotal() < DISBAND_BELOW_TROOPS) {
            DisbandArmy(pArmy);
            return;
        }
        // A roll of 37 gives a fraction of 0.37; a roll of 100 gives 1.0.
        const double dFraction = MATH_RandInt(1, 100, RAND_STREAM_MAIN) * 0.01;
        pArmy->ApplyLosses(dFraction, 0);
    } else if (nFlags & EFFECT_DELAYED) {
        pArmy->m_dFortifyProgress = 0.0;
        pArmy->m_nFortifyCountdown = MATH_RandInt(0, 1, RAND_STREAM_MAIN);
    }
}
