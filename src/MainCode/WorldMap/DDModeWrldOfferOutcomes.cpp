// CDDModeWrld: the answers to yes/no questions (clans joining, treaties, marriages, disbanding, the general
// questions), the plundering marshal, a captured city's people, the merchant and the raise of a store.
#include "MainCode/WorldMap/DDModeWrld.h"

#include <memory>
#include <string>
#include <vector>

#include "DataStructures/StringList.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignMath.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/NationList.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/Dialogs/DDDlgConfirmTreaty.h"
#include "MainCode/Dialogs/DDDlgCapturedCity.h"
#include "MainCode/Dialogs/DlgConfirmNationJoinPlayer.h"
#include "MainCode/Dialogs/DlgMarriageProposal.h"
#include "MainCode/Dialogs/DlgPlunderQuestion.h"
#include "MainCode/Dialogs/DlgConfirmRaiseMaxInventory.h"
#include "MainCode/Dialogs/DlgConfirmSpecialItem.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/SpecialItem.h"
#include "MainCode/Persons/SpecialItemList.h"
#include "MainCode/WorldMap/WrldEventForms.h"
#include "System/Log.h"

namespace {

// Carries out the player's answers once a question box on the world map closes.
// HandleQuestionClosing sorts boxes by their type and leaves plain confirm boxes to
// HandlePlainQuestion, while the plunder, captured city, merchant and store boxes have handlers of
// their own. Boxes refer to clans, persons, castles and items mostly by id, so the handlers look
// them up again in the campaign data and log and pass over what is gone. The outcome changes the
// campaign, and many answers then open a further notice.
constexpr int OFFER_OUTCOMES_LOG_DIALOGS = 100;
constexpr const char* OFFER_OUTCOMES_KEY_SURRENDER = "LOCALTEXT_VRS_WRLD_NATION_JOIN_PLAYERS_SURRENDER";
constexpr const char* OFFER_OUTCOMES_KEY_PEACEFULLY = "LOCALTEXT_VRS_WRLD_NATION_JOIN_PLAYERS_PEACEFULLY";
constexpr const char* KEY_MILITARY = "LOCALTEXT_VRS_WRLD_MILITARY_TREATY_OFFER";
constexpr const char* KEY_MILITARY_SHOGUN = "LOCALTEXT_VRS_WRLD_MILITARY_TREATY_OFFER_SHOUGON";
constexpr const char* KEY_POLITICAL = "LOCALTEXT_VRS_WRLD_POLITICAL_TREATY_OFFER";
constexpr const char* KEY_TRADE = "LOCALTEXT_VRS_WRLD_TRADE_TREATY_OFFER";
constexpr const char* KEY_PEACE = "LOCALTEXT_VRS_WRLD_PEACE_TREATY_OFFER";
constexpr const char* KEY_DISBAND = "LOCALTEXT_VRS_WRLD_CONFIRM_DISBAND_ARMY";
// The question and answer stems are completed by the same name, so a box's question leads straight
// to the key of its answer.
const std::string OFFER_OUTCOMES_QUESTION = "LOCALTEXT_VRS_EVENTS_GENERAL_QUESTION_";
const std::string OFFER_OUTCOMES_ANSWER = "LOCALTEXT_VRS_EVENTS_GENERAL_ANSWER_";
const std::string MARRIAGE = "LOCALTEXT_VRS_PALACE_MARRIAGEMODE_";
constexpr const char* OFFER_OUTCOMES_NOTICE_BACKGROUND = "images\\wrld\\dlgDivInfo_bkgnd_DlgNotEnoughGold.bmp";
constexpr const char* BIG_BUBBLE = "images\\wrld\\dlgEventWithOptions_DialogRightBig.bmp";
constexpr int FILEID_MERCHANT_ANSWER = 3723;
constexpr int OFFER_OUTCOMES_RELATION_AT_WAR = 0x1;
constexpr int RELATION_ALLIED = 0x10;
constexpr int OFFER_OUTCOMES_DEATH_CAUSE_CAPTURED = 10;
constexpr int SATISFACTION_CAUSE_CAPTURED = 8;
// The posts of a captured city's government (ruler, governor, ministers, successor).
constexpr int OFFER_OUTCOMES_GOVERNMENT_POSTS = 0x4770;

// A plain question with its notice file ids for yes and no.
struct SPlainQuestion {
    const char* m_pszName;
    int m_nYesFile;
    int m_nNoFile;
};
// The names must match the ends of the question keys, since both the question and its answer key
// are built from them.
const SPlainQuestion PLAIN_QUESTIONS[] = {
    {"CHRISTIANS_MURDERED", 10107, 10108}, {"FREE_TRADE", 10109, 10110}, {"HUNGRY_PEASANTS", 10111, 10112}};

// Returns nothing, which lets the handlers log and leave in a single return statement.
void OfferOutcomesLogGone(const char* pszWhat, int nId)
{
    LOG_Write(OFFER_OUTCOMES_LOG_DIALOGS, "CDDModeWrld::HandleDialogClosing - %s %d no longer exists, passed over\n", pszWhat, nId);
}

// The id is added each time, so a clan refused twice by the same clan holds it twice.
void RememberRefusal(CNation& clan, const CNation& refusing)
{
    clan.m_ReignHistory.m_RefusalList.push_back(refusing.m_nId);
}

// The box the palace's marriage page shows: the lines at (50, 50), its tag known again when it closes.
void ShowMarriageBox(CDDModeWrld& mode, const CStringList& lines)
{
    auto pBox = std::make_unique<CDDDlgClickableImage>(OFFER_OUTCOMES_NOTICE_BACKGROUND, CPt2i(213, 171), lines, CPt2i(50, 50));
    pBox->m_strTag = MARRIAGE + "MARRIAGE_SUCCESSFUL";
    // Zeroed first, so the key is an empty string if no line is written to it. The copy also
    // remains valid while the box is handed over.
    char szFirst[256] = {};
    lines.GetAt(0, szFirst, sizeof szFirst);
    pBox->m_strTextKey = szFirst;
    mode.ShowEventDialog(std::move(pBox), szFirst);
}

// Marries the two and then improves the clans' relation by one step that depends on where it
// stood: war becomes peace, an alliance gains 10, and anything else becomes an alliance.
void AcceptMarriage(CDDModeWrld& mode, CPerson& first, CPerson& second, CNation& a, CNation& b)
{
    // Read before the wedding, so the branch below rests on the relation as it was when the
    // proposal was answered.
    const int nFlag = b.GetRelationFlag(&a);
    CPerson::Marry(&second, &first);
    CStringList lines;
    lines.AddString((MARRIAGE + "MARRIAGE_SUCCESSFUL").c_str());
    lines.AddString((MARRIAGE + "FRIENDLINESS_INCREASED").c_str());
    // War is tested first, so it decides even if the alliance bit were set as well.
    if (nFlag & OFFER_OUTCOMES_RELATION_AT_WAR) {
        lines.AddString((MARRIAGE + "PEACE_OFFER_ACCEPTED").c_str());
        a.MakePeace(&b, 3, nullptr, 1.0, 0);
    } else if (nFlag & RELATION_ALLIED) {
        a.AdjustRelation(&b, 10, 0);
    } else {
        lines.AddString((MARRIAGE + "ALLIANCE_FORMED").c_str());
        // The treaty is signed once from each side, so that both clans hold it.
        a.SignMilitaryTreaty(&b, 11, 1.0, nullptr, 0.0, false);
        b.SignMilitaryTreaty(&a, 11, 1.0, nullptr, 0.0, false);
    }
    ShowMarriageBox(mode, lines);
}

// Costs the clans 10 in relation and may bring war. The player's clan can be on either side of the
// proposal; if it is not a, then b is taken to be the player's.
void RefuseMarriage(CDDModeWrld& mode, CNation& a, CNation& b)
{
    a.AdjustRelation(&b, -10, 0);
    const bool bPlayerIsA = a.m_nId == mode.GetPlayerNationID();
    CNation& other = bPlayerIsA ? b : a;
    CNation& player = bPlayerIsA ? a : b;
    CStringList lines;
    // Tested after the loss of 10 above, so it sees the lowered relation: 39 leads to war and 40
    // does not. Clans already at war are left out, so war isn't declared twice.
    if (other.GetRelation(&player) < 40 && !other.IsAtWarWith(&player)) {
        other.DeclareWar(&player, 28);
        lines.AddString((MARRIAGE + "OTHER_NATION_DECLARES_WAR").c_str());
    }
    RememberRefusal(other, player);
    // Without a declaration of war there is no line to show, and the refusal passes without a box.
    if (lines.GetCount() > 0) ShowMarriageBox(mode, lines);
}

} // namespace

// The first type that matches takes the box, and a box of none of these types is passed over
// without effect.
void CDDModeWrld::HandleQuestionClosing(CDDDialog& dialog)
{
    if (!m_pCampaignData) return;
    CCampaignData& campaign = *m_pCampaignData;
    if (const auto* pJoin = dynamic_cast<const CDlgConfirmNationJoinPlayer*>(&dialog)) {
        // A missing key becomes an empty string, as a std::string must not be built from null; it
        // then matches neither of the two keys.
        const std::string key = pJoin->m_pszKey ? pJoin->m_pszKey : "";
        // A no simply ends here: unlike a refused treaty or marriage, it is not entered in the
        // clan's refusals.
        if (!pJoin->m_bAnswerYes || (key != OFFER_OUTCOMES_KEY_SURRENDER && key != OFFER_OUTCOMES_KEY_PEACEFULLY)) return;
        CNation* pPlayer = campaign.m_NationList.FindByID(GetPlayerNationID());
        CNation* pClan = campaign.m_NationList.FindByID(pJoin->m_nClanId);
        // Names the id that was not found: if the joining clan is there, it must be the player's
        // that is missing.
        if (!pPlayer || !pClan) return OfferOutcomesLogGone("clan", pClan ? GetPlayerNationID() : pJoin->m_nClanId);
        ProcessNationAnnexation(pPlayer, pClan);
    } else if (const auto* pTreaty = dynamic_cast<const CDDDlgConfirmTreaty*>(&dialog)) {
        CNation* pFirst = campaign.m_NationList.FindByID(pTreaty->m_nOfferingClanId);
        CNation* pSecond = campaign.m_NationList.FindByID(pTreaty->m_nPlayerClanId);
        if (!pFirst || !pSecond) return OfferOutcomesLogGone("clan", pFirst ? pTreaty->m_nPlayerClanId : pTreaty->m_nOfferingClanId);
        // Not checked for null, so a treaty is still signed when its envoy can't be found.
        CPerson* pEnvoy = campaign.m_PersonList.FindById(pTreaty->m_nPrimeMinisterId);
        const std::string& key = pTreaty->m_strMessageKey;
        if (!pTreaty->m_bAnswerYes) {
            // The offering clan remembers who turned it down. Nothing else changes, so the
            // influence map needs no update.
            RememberRefusal(*pFirst, *pSecond);
            return;
        }
        if (key == KEY_MILITARY || key == KEY_MILITARY_SHOGUN)
            pFirst->SignMilitaryTreaty(pSecond, 14, 1.0, pEnvoy, 0.0, key == KEY_MILITARY_SHOGUN);
        else if (key == KEY_POLITICAL)
            pFirst->SignPoliticalTreaty(pSecond, 1.0, pEnvoy);
        else if (key == KEY_TRADE)
            pFirst->SignTradeTreaty(pSecond, 1.0, pEnvoy);
        else if (key == KEY_PEACE)
            pFirst->MakePeace(pSecond, 5, pEnvoy, 1.0, 0);
        else
            return;
        // Reached only after a treaty or peace was signed; an unknown key has returned by now.
        UpdateInfluenceMap();
    } else if (const auto* pProposal = dynamic_cast<const CDlgMarriageProposal*>(&dialog)) {
        CPerson* pFirst = campaign.m_PersonList.FindById(pProposal->m_nManId);
        CPerson* pSecond = campaign.m_PersonList.FindById(pProposal->m_nWomanId);
        CNation* pA = pFirst ? pFirst->GetNation() : nullptr;
        CNation* pB = pSecond ? pSecond->GetNation() : nullptr;
        // A person who is gone and one without a clan count alike, since either way there are no
        // two clans to deal with.
        if (!pA || !pB) return OfferOutcomesLogGone("person or clan of person", pA ? pProposal->m_nWomanId : pProposal->m_nManId);
        if (pProposal->m_bAnswerYes)
            AcceptMarriage(*this, *pFirst, *pSecond, *pA, *pB);
        else
            RefuseMarriage(*this, *pA, *pB);
    } else if (auto* pBox = dynamic_cast<CDDDlgConfirm*>(&dialog)) {
        HandlePlainQuestion(*pBox);
    }
}

// Tries the disbanding question first, then the table of plain questions, and last the event
// boxes, which are known by their flag. A box that fits none of them is ignored.
void CDDModeWrld::HandlePlainQuestion(CDDDlgConfirm& box)
{
    const bool bYes = box.m_bAnswerYes != 0;
    if (WRLD_BoxAsks(box, KEY_DISBAND)) {
        // The box holds no army here: the one disbanded is the army selected at the moment of
        // closing, and with none selected nothing happens.
        if (bYes && m_pSelectedArmy) DisbandArmy(m_pSelectedArmy);
        return;
    }
    for (const SPlainQuestion& question : PLAIN_QUESTIONS) {
        if (!WRLD_BoxAsks(box, (OFFER_OUTCOMES_QUESTION + question.m_pszName).c_str())) continue;
        // For FREE_TRADE and a yes this gives LOCALTEXT_VRS_EVENTS_GENERAL_ANSWER_FREE_TRADE_YES,
        // shown with file id 10109; a no ends in _NO and takes 10110.
        const std::string key = OFFER_OUTCOMES_ANSWER + question.m_pszName + (bYes ? "_YES" : "_NO");
        WRLD_ShowEventNotice(*this, bYes ? question.m_nYesFile : question.m_nNoFile, key.c_str());
        return;
    }
    if (!box.m_bEventFlag) return;
    if (bYes)
        HandleEventDlgConfirmClosingAnwerWasYes(&box);
    else
        HandleEventDlgConfirmClosingAnwerWasNo(&box);
}

void CDDModeWrld::HandlePlunderClosing(const CDlgPlunderQuestion& dialog)
{
    if (!m_pCampaignData) return;
    // For this box the event category carries the marshal's id.
    const int nMarshalId = dialog.m_nEventCategory;
    const CPerson* pMarshal = m_pCampaignData->m_PersonList.FindById(nMarshalId);
    if (!pMarshal) return OfferOutcomesLogGone("marshal", nMarshalId);
    // A marshal who is the clan's ruler gets no notice, whatever the answer was.
    if (pMarshal->IsRuler()) {
        LOG_Write(OFFER_OUTCOMES_LOG_DIALOGS, "CDDModeWrld::HandleDialogClosing - marshal %d is the clan's ruler, passed over\n",
                  nMarshalId);
        return;
    }
    const bool bYes = dialog.m_bAnswerYes != 0;
    const std::string key = OFFER_OUTCOMES_ANSWER + (bYes ? "PLUNDERING_ARMY_YES" : "PLUNDERING_ARMY_NO");
    WRLD_ShowEventNotice(*this, bYes ? 10105 : 10106, key.c_str());
}

// Applies the chosen fate to the residents first, then to the clans' relations and the ruler's
// morals. Option 1 kills all residents, option 2 only those in government posts, and option 3
// none.
void CDDModeWrld::HandleCapturedCityClosing(const CDDDlgCapturedCity& dialog)
{
    if (!m_pCampaignData || !dialog.m_bOk) return;
    CCampaignData& campaign = *m_pCampaignData;
    CCastle* pCastle = campaign.m_CastleList.FindByID(dialog.m_nCastleId);
    if (!pCastle) return OfferOutcomesLogGone("castle", dialog.m_nCastleId);
    const int nOption = dialog.m_nChosenOption;
    // The option also indexes the two tables below as nOption - 1, so anything outside 1 to 3 must
    // stop here.
    if (nOption < 1 || nOption > 3) return;
    // A death may take a spouse of the household with it: the walk holds ids, never pointers.
    std::vector<int> residents;
    for (const CPerson* pPerson : pCastle->m_Residents)
        if (pPerson) residents.push_back(pPerson->m_nId);
    for (int nId : residents) {
        CPerson* pPerson = campaign.m_PersonList.FindById(nId);
        // Looked up afresh for each id, because an earlier death in this loop may have removed,
        // killed or moved the person since the list was made.
        if (!pPerson || !pPerson->m_bAlive || pPerson->GetCastle() != pCastle) continue;
        const bool bPost = (pPerson->m_nJob & OFFER_OUTCOMES_GOVERNMENT_POSTS) != 0;
        if (nOption == 1 || (nOption == 2 && bPost)) {
            pPerson->Die(OFFER_OUTCOMES_DEATH_CAUSE_CAPTURED, -1, true);
            continue;
        }
        // A resident with a post gets this far only under option 3, as options 1 and 2 have dealt
        // with such persons above.
        if (nOption == 3 && bPost && (pPerson->m_nJob & JOB_RULER))
            pCastle->AppointGovernor(pPerson, JOB_RULER, JOB_GENERAL, pCastle);
        // Under option 2 only residents without a post are left, and they lose 25. Under option 3
        // a post holder loses 10 and anyone else 5.
        pPerson->AdjustSatisfaction(nOption == 2 ? -25 : bPost ? -10 : -5, SATISFACTION_CAUSE_CAPTURED);
    }
    // One entry per option: killing everyone costs 5 in relation and 5 in the ruler's morals,
    // while sparing everyone leaves relations as they are and adds 1 to morals.
    static const int RELATION_CHANGE[] = {-5, -2, 0};
    static const int MORALS_CHANGE[] = {-5, -3, 1};
    CNation* pPlayer = campaign.m_NationList.FindByID(GetPlayerNationID());
    // By now the residents have met their fate; without the player's clan only the relations and
    // morals are left out.
    if (!pPlayer) return;
    // A copy of the campaign's list, so adding the allies does not change the list itself.
    CNationList witnesses(campaign.m_NationList);
    CNationList allies;
    campaign.m_NationList.GetNationsWithRelation(allies, pPlayer, RELATION_ALLIED);
    witnesses.AddList(allies);
    for (CNation* pWitness : witnesses)
        if (pWitness) pWitness->AdjustRelation(pPlayer, RELATION_CHANGE[nOption - 1], 0);
    if (pPlayer->m_pRuler) pPlayer->m_pRuler->AdjustMorals(MORALS_CHANGE[nOption - 1]);
}

// Each way out after the first check shows one notice, all with the same file id; only the text
// key tells them apart.
void CDDModeWrld::HandleMerchantClosing(const CDlgConfirmSpecialItem& dialog)
{
    if (!m_pCampaignData) return;
    const std::string no = OFFER_OUTCOMES_ANSWER + "SPECIAL_ITEM_MERCHANT_NO";
    if (!dialog.m_bAnswerYes) {
        WRLD_ShowEventNotice(*this, FILEID_MERCHANT_ANSWER, no.c_str());
        return;
    }
    CNation* pPlayer = m_pCampaignData->m_NationList.FindByID(GetPlayerNationID());
    CCastle* pCapital = pPlayer ? pPlayer->GetCapital() : nullptr;
    // No capital counts as too little gold. Gold equal to the price is enough and leaves 0.
    if (!pCapital || pCapital->m_Resource.m_nGold < dialog.m_nPrice) {
        const std::string key = OFFER_OUTCOMES_ANSWER + "SPECIAL_ITEM_MERCHANT_NOT_ENOUGH_GOLD";
        WRLD_ShowEventNotice(*this, FILEID_MERCHANT_ANSWER, key.c_str());
        return;
    }
    // The item is looked up before any gold moves, so one that is gone costs the player nothing.
    if (CSpecialItem* pItem = m_pCampaignData->m_SpecialItemList.FindById(dialog.m_nItemId)) {
        pItem->GiveToNation(pPlayer->m_nId);
        const int nLeft = pCapital->m_Resource.m_nGold - dialog.m_nPrice;
        pCapital->m_Resource.m_nGold = nLeft < 0 ? 0 : nLeft;
        pItem->m_bAvailable = 1;
    } else {
        OfferOutcomesLogGone("special item", dialog.m_nItemId);
    }
    const std::string yes = OFFER_OUTCOMES_ANSWER + "SPECIAL_ITEM_MERCHANT_YES";
    WRLD_ShowEventNotice(*this, FILEID_MERCHANT_ANSWER, yes.c_str());
}

// The capital's gold is what the offer was measured against, so the capital pays: no castle's gold
// falls below 0.
void CDDModeWrld::HandleStoreRaiseClosing(const CDlgConfirmRaiseMaxInventory& dialog)
{
    if (!m_pCampaignData) return;
    CPerson* pPerson = m_pCampaignData->m_PersonList.FindById(dialog.m_nPersonId);
    if (!pPerson) return OfferOutcomesLogGone("person", dialog.m_nPersonId);
    const bool bRuler = pPerson->IsRuler();
    // The stem is completed by the outcome, and for a ruler a yes or no has its own text: a
    // ruler's paid yes ends in RAISE_MAX_INVENTORY_YES_RULER. Too little gold has one text for
    // everybody.
    std::string key = OFFER_OUTCOMES_ANSWER + "RAISE_MAX_INVENTORY_";
    if (!dialog.m_bAnswerYes) {
        key += bRuler ? "NO_RULER" : "NO";
    } else {
        CNation* pPlayer = m_pCampaignData->m_NationList.FindByID(GetPlayerNationID());
        CCastle* pCapital = pPlayer ? pPlayer->GetCapital() : nullptr;
        // A cost equal to the gold is accepted, so the subtraction below reaches 0 at the lowest.
        if (!pCapital || pCapital->m_Resource.m_nGold < dialog.m_nCost) {
            key += "NOT_ENOUGH_MONEY";
        } else {
            key += bRuler ? "YES_RULER" : "YES";
            pCapital->m_Resource.m_nGold -= dialog.m_nCost;
            CCastle* pCastle = pPerson->GetCastle();
            // The person's own castle gains the room, though the capital pays. The pointer leads
            // into that castle's stores, so writing through it raises the limit itself; it is null
            // if the person has no castle or the kind has no store.
            int* pnCapacity = pCastle ? pCastle->m_Resource.GetMaxInventoryOfKind(dialog.m_nKind) : nullptr;
            if (pnCapacity) {
                *pnCapacity = CAMPAIGN_AddClamped(*pnCapacity, dialog.m_nAmount);
            } else {
                LOG_Write(OFFER_OUTCOMES_LOG_DIALOGS, "CDDModeWrld::HandleDialogClosing - no store of kind %d at person %d's "
                                       "castle, nothing raised\n", dialog.m_nKind, pPerson->m_nId);
            }
            // The status area of the city on show takes the new figures (the capital's gold).
            if (m_pSelectedCity && (m_pSelectedCity == pCastle || m_pSelectedCity == pCapital))
                ShowCityStatus(m_pSelectedCity);
        }
    }
    auto pNotice = std::make_unique<CDDDlgClickableImage>(OFFER_OUTCOMES_NOTICE_BACKGROUND, BIG_BUBBLE, CPt2i(213, 171), CPt2i(0, 0),
                                                          CPt2i(30, 180), CPt2i(165, 50), key.c_str(), pPerson);
    // Cleared before the box is handed over, so it doesn't keep a pointer to a person who may be
    // gone by the time it closes.
    pNotice->m_pPerson = nullptr;
    // Must be set before the next line, which moves the box away and leaves pNotice empty.
    pNotice->m_nEventTextIndex = GetEventTextIndex(key.c_str());
    ShowEventDialog(std::move(pNotice), key.c_str());
}
