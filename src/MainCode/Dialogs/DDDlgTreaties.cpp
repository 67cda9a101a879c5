// CDDDlgTreaties: the player's negotiation with one other clan: a list of options, then questions and
// outcome boxes as its children, one at a time; it closes with the last of them and leaves three results.
#include "MainCode/Dialogs/DDDlgTreaties.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <string>

#include "DataStructures/StringList.h"
#include "Engine/LocalTextManager.h"
#include "Engine/TextBlock.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/Dialogs/DDDlgMessageWithOptions.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/FrontEnd.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/NameLookup.h"
#include "MainCode/Shell/TextFit.h"
#include "Math/RandStream.h"
#include "System/Log.h"

namespace {

// Runs the talks as a chain of child dialogs: Init works out which options the standing of the two
// clans permits and opens the list, then HandleDialogClosing reads the answer of a closed child
// and opens the next one or closes the dialog. m_eQuestion links the two halves: the method that
// opens a child records there what it asks, because several questions share one dialog class. Gold
// demands come from the other clan and leave the player's capital only after a treaty is made. An
// outcome box ends the chain, and the result flags are set in the same step that opens it.
const CPt2i TREATIES_BOX_POS(213, 171);
// Relative to the box's corner, as NewText takes it, while SetPosition takes the sum of both
// points: (213 + 50, 171 + 50) = (263, 221). Init writes that sum out as plain numbers, so moving
// the box or the text here means changing them there too.
const CPt2i TREATIES_TEXT_POS(50, 50);
constexpr const char* TREATIES_ENGAGE_BACKGROUND = "images\\wrld\\dlgEngageArmy_bkgnd.bmp";
constexpr const char* TREATIES_TARGETS_BACKGROUND = "images\\wrld\\dlgEventWithOptions_bkgnd.bmp";
constexpr const char* KEY_MAIN = "LOCALTEXT_VRS_TREATY_MAIN_MESSAGE";
constexpr const char* KEY_FRIENDLINESS = "LOCALTEXT_VRS_TREATY_NATIONFRIENDLINESS";
constexpr const char* KEY_OPTION_PEACE = "LOCALTEXT_VRS_TREATY_OPTION_MAKE_PEACE";
constexpr const char* KEY_OPTION_WAR = "LOCALTEXT_VRS_TREATY_OPTION_DECLARE_WAR";
constexpr const char* KEY_OPTION_BREAK = "LOCALTEXT_VRS_TREATY_OPTION_BREAK_MILITARY";
constexpr const char* KEY_OPTION_JOINT = "LOCALTEXT_VRS_TREATY_OPTION_JOINT_MILITARY_ATTACK";
constexpr const char* KEY_OPTION_SIGN = "LOCALTEXT_VRS_TREATY_OPTION_SIGN_MILITARY";
constexpr const char* KEY_REQUEST_GOLD = "LOCALTEXT_VRS_TREATY_NEGOTIATE_REQUEST_GOLD";
constexpr const char* KEY_PEACE_SUCC = "LOCALTEXT_VRS_TREATY_NEGOTIATE_PEACE_OFFER_SUCC";
constexpr const char* KEY_PEACE_FAIL = "LOCALTEXT_VRS_TREATY_NEGOTIATE_PEACE_OFFER_FAIL";
constexpr const char* KEY_NOT_ENOUGH_GOLD = "LOCALTEXT_VRS_TREATY_NOT_ENOUGH_GOLD";
constexpr const char* KEY_CONFIRM_WAR = "LOCALTEXT_VRS_TREATY_NEGOTIATE_CONFIRM_DECALRE_WAR";
constexpr const char* KEY_WAR_TREATY_MADE = "LOCALTEXT_VRS_TREATY_DECLARE_WAR_WITH_TREATY_MADE";
constexpr const char* KEY_WAR_FRIENDLY = "LOCALTEXT_VRS_TREATY_DECLARE_WAR_WITH_FRIENDLY";
constexpr const char* KEY_WAR_RESULT = "LOCALTEXT_VRS_TREATY_DECLARE_WAR_RESULT";
constexpr const char* KEY_OTHERS_FRIENDLINESS = "LOCALTEXT_VRS_TREATY_OTHER_NATIONS_FRIENDLINESS";
constexpr const char* KEY_CONFIRM_BREAK = "LOCALTEXT_VRS_TREATY_NEGOTIATE_CONFIRM_BREAK_MILIT";
constexpr const char* KEY_CONFIRM_SIGN = "LOCALTEXT_VRS_TREATY_NEGOTIATE_CONFIRM_SIGN_MILITARY";
constexpr const char* KEY_BREAK_RESULT = "LOCALTEXT_VRS_TREATY_NEGOTIATE_BREAK_MILIT_RESULT";
constexpr const char* KEY_SIGN_SUCC = "LOCALTEXT_VRS_TREATY_NEGOTIATE_SIGN_MILIT_SUCC";
constexpr const char* KEY_SIGN_FAIL = "LOCALTEXT_VRS_TREATY_NEGOTIATE_SIGN_MILIT_FAIL";
constexpr const char* KEY_JOINT_FAIL = "LOCALTEXT_VRS_TREATY_JOINT_MILITARY_ATTACK_FAIL";
constexpr const char* KEY_JOINT_REFUSED = "LOCALTEXT_VRS_TREATY_JOINT_MILITARY_ATTACK_FAIL_REFUSED";
constexpr const char* KEY_JOINT_SUCC = "LOCALTEXT_VRS_TREATY_JOINT_MILITARY_ATTACK_SUCC";
constexpr const char* KEY_JOINT_SIGNING_FAIL = "LOCALTEXT_VRS_TREATY_JOINT_MILITARY_ATTACK_SIGNING_FAIL";
constexpr const char* KEY_JOINT_GOLD = "LOCALTEXT_VRS_TREATY_JOINT_MILITARY_ATTACK_REQUEST_GOLD";
constexpr int TREATIES_PEACE_KIND = 4;
constexpr int TREATIES_PEACE_CAUSE = 5;
constexpr int TREATIES_WAR_REASON = 27;
constexpr int TREATIES_BREAK_CAUSE = 21;
constexpr int TREATIES_SHOGUN_CAUSE = 12;
constexpr int TREATIES_SIGN_CAUSE = 14;
constexpr int TREATIES_RECENT_YEARS = 2;
constexpr int TREATIES_AT_WAR_MASK = 1;

// Without a text manager the result is -1, which then travels into the option texts and question
// tags like a real index.
int TreatiesTextIndex(const char* pszKey)
{
    CLocalTextManager* pTexts = GAME_GetTextManager();
    return pTexts ? pTexts->GetTextIndex(pszKey) : -1;
}

// The order of the keys is kept and matters: Ask takes the last one as its question and the first
// of several as the warning above it.
CStringList TreatiesLines(std::initializer_list<const char*> keys)
{
    CStringList lines;
    for (const char* pszKey : keys) lines.AddString(pszKey);
    return lines;
}

// An army of the clan stands on a cell of the other clan's territory.
// The treaties' yes/no question on the background: the key's text at the text point, OK and Cancel below
// it, tagged with the key's text index.
std::unique_ptr<CDDDlgConfirm> TreatiesQuestion(const char* pszBackground, const char* pszKey)
{
    auto pConfirm = std::make_unique<CDDDlgConfirm>(
        TREATIES_BOX_POS, pszBackground, FILE_GetFileName(CDDDlgConfirm::FILEID_YES).c_str(),
        FILE_GetFileName(CDDDlgConfirm::FILEID_NO).c_str(), TREATIES_TEXT_POS, CPt2i(430, 273), CPt2i(505, 273),
        pszKey, false, CDDDlgConfirm::BUTTON_FLAG_OK | CDDDlgConfirm::BUTTON_FLAG_CANCEL, false);
    pConfirm->m_nQuestionTag = TreatiesTextIndex(pszKey);
    return pConfirm;
}

// How far a line below the text stands: its wrapped height and 10 pixels (10 without a text).
int TreatiesBelow(CTextBlock* pAbove)
{
    return pAbove ? GAME_GetTextSize(*pAbove, -1).height + 10 : 10;
}

// Each army's position is turned into a map cell, the cell into the city that the influence map
// names for it, and that city's clan is compared with the territory's clan by address. A cell
// without a city counts as nobody's land. Both m_ArmyList and the armies at home in the castles
// are searched, and the first match ends the search. Without a campaign there is no map to ask, so
// the answer is no.
bool TreatiesArmyInTerritory(const CNation& clan, const CNation& territory, CCampaignData* pCampaign)
{
    if (!pCampaign) return false;
    const auto inside = [&](const CWorldArmy* pArmy) {
        if (!pArmy) return false;
        const CCastle* pCity =
            pCampaign->m_InfluenceMap.GetCityAtCell(pCampaign->m_LandPathMap.WorldToCell(pArmy->GetPosition()), false);
        return pCity && pCity->GetNation() == &territory;
    };
    for (const CWorldArmy* pArmy : clan.m_ArmyList)
        if (inside(pArmy)) return true;
    for (const CCastle* pCastle : clan.m_Castles)
        for (const CWorldArmy* pArmy : pCastle->m_ArmiesHome)
            if (inside(pArmy)) return true;
    return false;
}

} // namespace

// The clans and the campaign must be in their members before Init runs, since it reads them from
// there. Init can already mark the dialog as closing, so a newly built one may have no child at
// all.
CDDDlgTreaties::CDDDlgTreaties(CNation* pPlayer, CNation* pOther, CPerson* pNegotiator, CCampaignData* pCampaign,
                               const char* pszBackgroundPath, bool bShowMainMessage, bool bHasCancel,
                               const CPt2i& ptOptions)
    : CDDDialog(CPt2i(305, 88), DIALOG_ID_TREATIES, false), m_pNegotiator(pNegotiator), m_pPlayerNation(pPlayer),
      m_pOtherNation(pOther), m_pCampaign(pCampaign)
{
    Init(pszBackgroundPath, bShowMainMessage, bHasCancel, ptOptions);
}

CDDDlgTreaties::~CDDDlgTreaties()
{
    m_JointAttackTargets.Clear(false);
}

const char* CDDDlgTreaties::OptionWord(EOption eOption)
{
    switch (eOption) {
    case EOption::PEACE: return "peace";
    case EOption::WAR: return "war";
    case EOption::BREAK: return "break";
    case EOption::JOINT: return "joint";
    case EOption::SIGN: return "sign";
    }
    return "";
}

// Decides whether a joint attack is offered and which arguments a military treaty is signed with.
// A clan with nobody in charge counts as not led by the shogun.
bool CDDDlgTreaties::IsShogunInCharge() const
{
    const CPerson* pInCharge = m_pPlayerNation->GetPersonInCharge(true);
    return pInCharge && pInCharge->m_nIdentity == SHOGUN_TITLE;
}

void CDDDlgTreaties::Init(const char* pszBackgroundPath, bool bShowMainMessage, bool bHasCancel,
                          const CPt2i& ptOptions)
{
    // A clan cannot negotiate with itself, so equal pointers close the dialog as well, but only a
    // missing clan is logged as an error. The later methods dereference both pointers on the
    // strength of this check and the one in HandleDialogClosing.
    if (!m_pPlayerNation || !m_pOtherNation || m_pPlayerNation == m_pOtherNation) {
        if (!m_pPlayerNation || !m_pOtherNation) LOG_Write(LOG_LEVEL_ERROR, "CDDDlgTreaties: a clan is missing\n");
        SetClosing(true);
        return;
    }
    CNation& player = *m_pPlayerNation;
    CNation& other = *m_pOtherNation;
    CIntList texts;
    // War is looked up from both sides. Peace is offered only if both say they are at war, and war
    // only if neither does; when the two disagree, the list gets neither option.
    const bool bPlayerAtWar = player.IsAtWarWith(&other), bOtherAtWar = other.IsAtWarWith(&player);
    if (bPlayerAtWar && bOtherAtWar) {
        m_options.push_back(EOption::PEACE);
        texts.push_back(TreatiesTextIndex(KEY_OPTION_PEACE));
    } else if (!bPlayerAtWar && !bOtherAtWar) {
        m_options.push_back(EOption::WAR);
        texts.push_back(TreatiesTextIndex(KEY_OPTION_WAR));
    }
    if (player.HasMilitaryTreatyWith(&other)) {
        m_options.push_back(EOption::BREAK);
        texts.push_back(TreatiesTextIndex(KEY_OPTION_BREAK));
        // A joint attack needs a treaty to build on, the shogun in charge and at least one clan
        // the player is at war with. The targets are collected and sorted here once, and
        // AskTargets later walks the same list.
        if (IsShogunInCharge() && m_pCampaign) {
            m_pCampaign->m_NationList.GetNationsWithRelation(m_JointAttackTargets, &player, TREATIES_AT_WAR_MASK);
            m_JointAttackTargets.Sort();
            if (m_JointAttackTargets.size() > 0) {
                m_options.push_back(EOption::JOINT);
                texts.push_back(TreatiesTextIndex(KEY_OPTION_JOINT));
            }
        }
    } else {
        m_options.push_back(EOption::SIGN);
        texts.push_back(TreatiesTextIndex(KEY_OPTION_SIGN));
    }
    const std::string background =
        pszBackgroundPath ? pszBackgroundPath : FILE_GetFileName(OPTIONS_BACKGROUND_FILEID);
    const CPt2i ptStart = ptOptions == CPt2i(-1, -1) ? CPt2i(275, 275) : ptOptions;
    auto pList = std::make_unique<CDDDlgMessageWithOptions>(
        TREATIES_BOX_POS, bShowMainMessage ? KEY_MAIN : nullptr, texts, background.c_str(), ptStart, 10, nullptr, 10,
        CPt2i(453, 308), CPt2i(533, 308), bHasCancel, 195, CPt2i(-1, -1));
    pList->m_nQuestionTag = TreatiesTextIndex(KEY_MAIN);
    int nBelow = 0;
    if (CTextBlock* pMessage = pList->GetFirstTextItem()) {
        if (!bShowMainMessage) pMessage->SetText(u"");
        pMessage->SetPosition(263, 221);
        nBelow = GAME_GetTextSize(*pMessage, -1).height + 10;
    }
    // NewText wants an offset from the box, so the box's corner is subtracted from the message's
    // position. A message 40 pixels high gives nBelow = 50 and puts the label at (50, 100) in the
    // box; without a message block it sits at (50, 50).
    const CPt2i ptLabel(263 - TREATIES_BOX_POS.x, 221 - TREATIES_BOX_POS.y + nBelow);
    CTextBlock* pLabel = pList->NewText(FRIENDLINESS_LABEL_ID, FRONTEND_GetTextBlock(KEY_FRIENDLINESS), ptLabel);
    const int nLabelWidth = pLabel ? GAME_GetTextSize(*pLabel, -1).width : 0;
    // Copying the label's block gives the value the label's look before its own text is set, for
    // example "57 / 100". It stands 10 pixels to the right of the label's measured width.
    CTextBlock value;
    if (pLabel) value.CopyFrom(*pLabel);
    const std::string text = std::to_string(player.GetRelation(&other)) + " / 100";
    value.SetText(text.c_str());
    pList->NewText(FRIENDLINESS_VALUE_ID, &value, CPt2i(ptLabel.x + nLabelWidth + 10, ptLabel.y));
    m_eQuestion = EQuestion::OPTIONS;
    SetChildDialog(std::move(pList));
}

int CDDDlgTreaties::HandleDialogClosing(CDDDialog* pChild)
{
    // The question is copied and cleared before anything else, because the handlers below open the
    // next child and store its question in m_eQuestion. Clearing it after them would wipe that new
    // value, and the next answer would be taken for no question at all.
    const EQuestion eAsked = m_eQuestion;
    m_eQuestion = EQuestion::NONE;
    if (!pChild || !m_pPlayerNation || !m_pOtherNation) {
        SetClosing(true);
        return 0;
    }
    if (const auto* pConfirm = dynamic_cast<const CDDDlgConfirm*>(pChild)) {
        // A no to whichever question was asked ends the whole negotiation; it does not lead back
        // to the option list.
        if (!pConfirm->m_bAnswerYes) {
            SetClosing(true);
            return 0;
        }
        switch (eAsked) {
        case EQuestion::PEACE_GOLD: PayAndMakePeace(); break;
        case EQuestion::WAR: DeclareWar(); break;
        case EQuestion::MILITARY: ChangeMilitaryTreaty(); break;
        case EQuestion::JOINT_GOLD: {
            CNation* pTarget = m_pCampaign ? m_pCampaign->m_NationList.FindByID(m_nJointTargetId) : nullptr;
            // The price and target come from the members that TakeTarget filled, and the target is
            // looked up again by id now that the player has agreed. Having exactly the price is
            // enough: 50 gold pays for 50. Too little gold is reported before a vanished target
            // is.
            if (GetCapitalGold() < m_nJointGold) {
                ShowOutcome(KEY_NOT_ENOUGH_GOLD);
            } else if (!pTarget) {
                LOG_Write(LOG_LEVEL_ERROR, "CDDDlgTreaties: the joint attack's target clan %d is gone\n",
                          m_nJointTargetId);
                ShowOutcome(KEY_JOINT_SIGNING_FAIL);
            } else {
                SignJointAttack(pTarget, m_nJointGold);
            }
            break;
        }
        default: SetClosing(true); break;
        }
        return 0;
    }
    if (const auto* pList = dynamic_cast<const CDDDlgMessageWithOptions*>(pChild)) {
        const int nChosen = pList->m_nChosenOption;
        if (!pList->m_bOk) {
            // Line numbers start at 1, so with three options 1 to 3 are valid and map to indexes 0
            // to 2. The target list does its own range check in TakeTarget.
            SetClosing(true);
        } else if (eAsked == EQuestion::OPTIONS && nChosen >= 1 && nChosen <= static_cast<int>(m_options.size())) {
            Choose(m_options[static_cast<size_t>(nChosen - 1)]);
        } else if (eAsked == EQuestion::TARGETS) {
            TakeTarget(nChosen);
        } else {
            LOG_Write(LOG_LEVEL_ERROR, "CDDDlgTreaties: option %d is not offered\n", nChosen);
            SetClosing(true);
        }
        return 0;
    }
    // An outcome box (or anything else) ends the negotiation.
    SetClosing(true);
    return 0;
}

void CDDDlgTreaties::Choose(EOption eOption)
{
    switch (eOption) {
    case EOption::PEACE: OfferPeace(); break;
    case EOption::WAR: AskWar(); break;
    case EOption::BREAK:
    case EOption::SIGN:
        // Signing and breaking share one question value. The treaty's present state picks the text
        // here and is read again in ChangeMilitaryTreaty to pick the action.
        Ask(TreatiesLines({m_pPlayerNation->HasMilitaryTreatyWith(m_pOtherNation) ? KEY_CONFIRM_BREAK
                                                                                  : KEY_CONFIRM_SIGN}),
            EQuestion::MILITARY);
        break;
    case EOption::JOINT: AskTargets(); break;
    }
}

// Because a missing capital counts as 0 gold, a positive demand then ends in the not-enough-gold
// box instead of a treaty.
int CDDDlgTreaties::GetCapitalGold() const
{
    const CCastle* pCapital = m_pPlayerNation->GetCapital();
    return pCapital ? pCapital->m_Resource.m_nGold : 0;
}

void CDDDlgTreaties::PayFromCapital(int nGold)
{
    CCastle* pCapital = m_pPlayerNation->GetCapital();
    if (!pCapital) {
        LOG_Write(LOG_LEVEL_ERROR, "CDDDlgTreaties: clan %d has no capital to pay %d gold from\n",
                  m_pPlayerNation->m_nId, nGold);
        return;
    }
    int& nStock = pCapital->m_Resource.m_nGold;
    if (nStock < nGold)
        LOG_Write(LOG_LEVEL_WARNING, "CDDDlgTreaties: the capital holds %d of the %d gold demanded: it gives all\n",
                  nStock, nGold);
    // The inner max keeps the upper bound from falling below 0, since std::clamp requires its low
    // bound not to exceed its high one. With 30 in stock and 50 demanded, 30 is taken and 0
    // remains; a negative amount takes nothing, so the stock cannot grow here.
    nStock -= std::clamp(nGold, 0, std::max(nStock, 0));
}

// Either turns the offer into a question about gold, which PayAndMakePeace takes up after a yes,
// or tries to make peace at once.
void CDDDlgTreaties::OfferPeace()
{
    CNation& player = *m_pPlayerNation;
    CNation& other = *m_pOtherNation;
    const int nDemand = other.GetGoldDemand(&player);
    const double dChance =
        other.GetChanceOfSigningTreatySuccessfully(&player, TREATIES_PEACE_KIND, player.GetPersonInCharge(true), 0.0,
                                                   nullptr);
    const int nRoll = MATH_RandInt(1, 100, RAND_STREAM_MAIN);
    // The chance is doubled and turned into a percentage: 0.25 gives 50, so a roll of 50 asks for
    // gold and 51 does not. From a chance of 0.5 upwards the threshold is at least 100, and a
    // positive demand leads to the question on each roll.
    if (nDemand > 0 && nRoll <= static_cast<int>(dChance * 2 * 100)) {
        AskGold(KEY_REQUEST_GOLD, nDemand, EQuestion::PEACE_GOLD);
        return;
    }
    if (other.MakePeace(&player, TREATIES_PEACE_CAUSE, m_pNegotiator, -1.0, 0.0)) {
        ShowOutcome(KEY_PEACE_SUCC);
        player.m_Enemies.Remove(other.m_nId);
        other.m_Enemies.Remove(player.m_nId);
        PayFromCapital(nDemand);
        m_bTreatyChanged = 1;
    } else {
        ShowOutcome(KEY_PEACE_FAIL);
        TestNegotiator();
        m_bTreatyChanged = 0;
    }
}

// The demand is fetched from the other clan again, not remembered from the question. Too little
// gold ends the talks before MakePeace is called, so neither the negotiator nor the treaty flag is
// touched.
void CDDDlgTreaties::PayAndMakePeace()
{
    CNation& player = *m_pPlayerNation;
    CNation& other = *m_pOtherNation;
    const int nDemand = other.GetGoldDemand(&player);
    if (GetCapitalGold() < nDemand) {
        ShowOutcome(KEY_NOT_ENOUGH_GOLD);
        return;
    }
    if (other.MakePeace(&player, TREATIES_PEACE_CAUSE, m_pNegotiator, 1.0, 0.0)) {
        ShowOutcome(KEY_PEACE_SUCC);
        // Each clan is struck from the other's enemy list, so that the two lists stay in step.
        // This happens only after MakePeace has succeeded; a refusal leaves both lists as they
        // were.
        player.m_Enemies.Remove(other.m_nId);
        other.m_Enemies.Remove(player.m_nId);
        PayFromCapital(nDemand);
        m_bTreatyChanged = 1;
    } else {
        ShowOutcome(KEY_PEACE_FAIL);
        TestNegotiator();
        m_bTreatyChanged = 0;
    }
}

void CDDDlgTreaties::AskWar()
{
    CNation& player = *m_pPlayerNation;
    CNation& other = *m_pOtherNation;
    // Without a military treaty, an army of the other clan on the player's land makes the war a
    // plain matter, and neither warning is shown. Otherwise a treaty from the last
    // TREATIES_RECENT_YEARS is warned about first and friendliness only if there was none, so at
    // most one warning precedes the question.
    bool bPlain = false;
    if (!player.HasMilitaryTreatyWith(&other)) bPlain = TreatiesArmyInTerritory(other, player, m_pCampaign);
    if (!bPlain && player.HasRecentMilitaryTreaty(&other, TREATIES_RECENT_YEARS))
        Ask(TreatiesLines({KEY_WAR_TREATY_MADE, KEY_CONFIRM_WAR}), EQuestion::WAR);
    else if (!bPlain && player.IsFriendlyWith(&other))
        Ask(TreatiesLines({KEY_WAR_FRIENDLY, KEY_CONFIRM_WAR}), EQuestion::WAR);
    else
        Ask(TreatiesLines({KEY_CONFIRM_WAR}), EQuestion::WAR);
}

// The call reports through bOthersChanged whether to add the line about the other clans'
// friendliness. There is no failing branch: the treaty flag is set whatever the call does, and the
// negotiator is put to the test each time.
void CDDDlgTreaties::DeclareWar()
{
    bool bOthersChanged = false;
    m_pPlayerNation->DeclareWar(m_pOtherNation, TREATIES_WAR_REASON, nullptr, &bOthersChanged, nullptr);
    if (bOthersChanged)
        ShowOutcome(TreatiesLines({KEY_WAR_RESULT, KEY_OTHERS_FRIENDLINESS}));
    else
        ShowOutcome(KEY_WAR_RESULT);
    TestNegotiator();
    m_bTreatyChanged = 1;
}

void CDDDlgTreaties::ChangeMilitaryTreaty()
{
    CNation& player = *m_pPlayerNation;
    CNation& other = *m_pOtherNation;
    if (player.HasMilitaryTreatyWith(&other)) {
        player.BreakMilitaryTreaty(&other, TREATIES_BREAK_CAUSE, 0, true);
        ShowOutcome(KEY_BREAK_RESULT);
        TestNegotiator();
        m_bTreatyChanged = 1;
        // Done after BreakMilitaryTreaty, so that an entry for this pair does not remain in either
        // clan's list once the break is through.
        player.m_BrokenMilitaryTreaties.Remove(other.m_nId);
        other.m_BrokenMilitaryTreaties.Remove(player.m_nId);
        return;
    }
    const bool bShogun = IsShogunInCharge();
    if (player.SignMilitaryTreaty(&other, bShogun ? TREATIES_SHOGUN_CAUSE : TREATIES_SIGN_CAUSE, bShogun ? 1.0 : -1.0,
                                  m_pNegotiator, 0.0, bShogun)) {
        ShowOutcome(KEY_SIGN_SUCC);
        // After a signed treaty the negotiator is marked as used directly, without the roll in
        // TestNegotiator that could lose him. A refusal does go through that roll.
        if (m_pNegotiator && (m_pNegotiator->m_nJob & NEGOTIATOR_JOB_FLAG)) m_bNegotiatorUsed = 1;
        m_bTreatyChanged = 1;
    } else {
        ShowOutcome(KEY_SIGN_FAIL);
        TestNegotiator();
        m_bTreatyChanged = 0;
    }
}

void CDDDlgTreaties::AskTargets()
{
    std::vector<const CTextBlock*> names;
    // The list is handed pointers to these blocks, so they must not move while more are added. A
    // deque keeps its elements in place when it grows at the end, whereas a vector could
    // reallocate and leave the earlier pointers dangling.
    std::deque<CTextBlock> shownNames; // the blocks of the names, given the names as shown
    m_targetIds.clear();
    for (CNation* pTarget : m_JointAttackTargets) {
        // Null entries are skipped and do not count towards the limit of MAX_TARGETS, because the
        // size of m_targetIds is what is compared.
        if (static_cast<int>(m_targetIds.size()) == MAX_TARGETS) break;
        if (!pTarget) continue;
        m_targetIds.push_back(pTarget->m_nId);
        CLocalTextManager* pTexts = GAME_GetTextManager();
        const std::string name = pTarget->GetName().GetText();
        const CTextBlock* pBlock = pTexts ? pTexts->GetTextBlock(GAME_GetNameTextIndex(name.c_str())) : nullptr;
        if (pBlock) {
            CTextBlock& shown = shownNames.emplace_back();
            shown.CopyFrom(*pBlock);
            shown.SetText(GAME_GetClanNameText(name.c_str(), *pTexts).c_str());
            pBlock = &shown;
        }
        // A name without a text block is still added, as a null pointer. Leaving it out would
        // shift the later names against m_targetIds, and a click would pick the wrong clan.
        names.push_back(pBlock);
    }
    auto pList = std::make_unique<CDDDlgMessageWithOptions>(
        CPt2i(330, 80), KEY_OPTION_JOINT, names, TREATIES_TARGETS_BACKGROUND, CPt2i(350, 150), 10, nullptr, 5,
        CPt2i(-1, -1), CPt2i(-1, -1), true, 195, CPt2i(-1, -1));
    pList->m_nQuestionTag = TreatiesTextIndex(KEY_OPTION_JOINT);
    m_eQuestion = EQuestion::TARGETS;
    SetChildDialog(std::move(pList));
}

void CDDDlgTreaties::TakeTarget(int nChosen)
{
    if (nChosen < 1 || nChosen > static_cast<int>(m_targetIds.size())) {
        LOG_Write(LOG_LEVEL_ERROR, "CDDDlgTreaties: target %d is not offered\n", nChosen);
        SetClosing(true);
        return;
    }
    const int nTargetId = m_targetIds[static_cast<size_t>(nChosen - 1)];
    CNation* pTarget = m_pCampaign ? m_pCampaign->m_NationList.FindByID(nTargetId) : nullptr;
    if (!pTarget) {
        LOG_Write(LOG_LEVEL_ERROR, "CDDDlgTreaties: the target clan %d is gone\n", nTargetId);
        SetClosing(true);
        return;
    }
    int nGold = 0, nReason = 0;
    // The other clan's answer has three outcomes: a refusal shows a two-line box, consent with no
    // price signs at once, and consent with a price of 1 or more asks the player first. For that
    // last case the price and the target's id are kept in members until HandleDialogClosing gets
    // the yes.
    if (!m_pOtherNation->AnswerJointAttackRequest(m_pPlayerNation, nTargetId, nGold, nReason)) {
        ShowOutcome(TreatiesLines({KEY_JOINT_FAIL, KEY_JOINT_REFUSED}));
        return;
    }
    if (nGold < 1) {
        SignJointAttack(pTarget, 0);
        return;
    }
    m_nJointGold = nGold;
    m_nJointTargetId = nTargetId;
    AskGold(KEY_JOINT_GOLD, nGold, EQuestion::JOINT_GOLD);
}

// Gold is taken only after the signing succeeds. A failure costs nothing, leaves the treaty flag
// unchanged and does not test the negotiator, unlike a refused peace.
void CDDDlgTreaties::SignJointAttack(CNation* pTarget, int nGold)
{
    if (m_pPlayerNation->SignJointAttack(m_pOtherNation, 1.0, m_pNegotiator, pTarget)) {
        PayFromCapital(nGold);
        ShowOutcome(KEY_JOINT_SUCC);
        m_bTreatyChanged = 1;
    } else {
        ShowOutcome(KEY_JOINT_SIGNING_FAIL);
    }
}

void CDDDlgTreaties::AskGold(const char* pszKey, int nGold, EQuestion eQuestion)
{
    auto pConfirm = TreatiesQuestion(TREATIES_ENGAGE_BACKGROUND, pszKey);
    CTextBlock* pQuestion = pConfirm->GetText(CDDDlgConfirm::QUESTION_TEXT_ID);
    CTextBlock amount;
    // The amount is shown in the question's own style. If the question has no text block, the
    // amount keeps a default block's style and stands only 10 pixels below the text point.
    if (pQuestion) amount.CopyFrom(*pQuestion);
    amount.SetText(std::to_string(nGold).c_str());
    const CPt2i ptAmount(TREATIES_TEXT_POS.x, TREATIES_TEXT_POS.y + TreatiesBelow(pQuestion));
    pConfirm->NewText(AMOUNT_TEXT_ID, &amount, ptAmount);
    m_eQuestion = eQuestion;
    SetChildDialog(std::move(pConfirm));
}

// An empty list, or a last key that cannot be read into the 128-character buffer, closes the
// dialog, as there would be nothing to answer. The question is built first because szKey is then
// reused for the warning.
void CDDDlgTreaties::Ask(const CStringList& lines, EQuestion eQuestion)
{
    char szKey[128] = {};
    const int nLast = lines.GetCount() - 1;
    if (nLast < 0 || !lines.GetAt(nLast, szKey, sizeof szKey)) {
        SetClosing(true);
        return;
    }
    // The question is the last line; a warning above it moves it down.
    auto pConfirm = TreatiesQuestion(FILE_GetFileName(CDDDlgConfirm::FILEID_BACKGROUND).c_str(), szKey);
    if (nLast > 0 && lines.GetAt(0, szKey, sizeof szKey)) {
        // The id after AMOUNT_TEXT_ID keeps the warning apart from an amount. With a warning 40
        // pixels high, the question moves to y = 171 + 50 + 50 = 271.
        CTextBlock* pWarning = pConfirm->NewText(AMOUNT_TEXT_ID + 1, FRONTEND_GetTextBlock(szKey), TREATIES_TEXT_POS);
        if (CTextBlock* pQuestion = pConfirm->GetText(CDDDlgConfirm::QUESTION_TEXT_ID))
            pQuestion->SetPosition(TREATIES_BOX_POS.x + TREATIES_TEXT_POS.x,
                                   TREATIES_BOX_POS.y + TREATIES_TEXT_POS.y + TreatiesBelow(pWarning));
    }
    m_eQuestion = eQuestion;
    SetChildDialog(std::move(pConfirm));
}

void CDDDlgTreaties::ShowOutcome(const char* pszKey)
{
    ShowOutcome(TreatiesLines({pszKey}));
}

// The keys are also kept in m_outcomeKeys, replacing those of an earlier box, so the outcome can
// still be read from outside. When this box closes, HandleDialogClosing recognises neither a
// question nor a list and ends the talks.
void CDDDlgTreaties::ShowOutcome(const CStringList& keys)
{
    m_outcomeKeys.clear();
    char szKey[128];
    for (int i = 0; i < keys.GetCount(); ++i)
        if (keys.GetAt(i, szKey, sizeof szKey)) m_outcomeKeys.push_back(szKey);
    auto pBox = std::make_unique<CDDDlgClickableImage>(FILE_GetFileName(OUTCOME_BACKGROUND_FILEID).c_str(),
                                                       TREATIES_BOX_POS, keys, TREATIES_TEXT_POS);
    if (!m_outcomeKeys.empty()) pBox->m_strTextKey = m_outcomeKeys.front();
    m_eQuestion = EQuestion::OUTCOME;
    SetChildDialog(std::move(pBox));
}

// Only a negotiator with the NEGOTIATOR_JOB_FLAG bit in his job is at stake: a job value of 12
// contains the 8, a value of 4 does not. He then ends up as either lost or used, decided by the
// other clan's roll.
void CDDDlgTreaties::TestNegotiator()
{
    if (!m_pNegotiator || !(m_pNegotiator->m_nJob & NEGOTIATOR_JOB_FLAG)) return;
    if (m_pOtherNation->RollNinjaReception(m_pPlayerNation, m_pNegotiator))
        m_bNegotiatorLost = 1;
    else
        m_bNegotiatorUsed = 1;
}
