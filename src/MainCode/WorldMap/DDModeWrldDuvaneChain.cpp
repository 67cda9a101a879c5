// CDDModeWrld: the event chain of clan 22, run when the player leads it, and the answers to its questions.
#include <algorithm>
#include <utility>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "MainCode/WorldMap/WrldEventForms.h"
#include "MainCode/WorldMap/WrldEventKeys.h"
#include "Math/RandStream.h"
#include "System/Log.h"

namespace {

// Runs a chain of story events in two halves. CheckForDuvaneClanEvents tests years, strengths,
// relations and persons, marks an event in the campaign's flag words and opens its question box.
// When that box closes, the Yes or No handler passes it to Answer, which finds the event by its
// question key, runs the answer function and shows the notice. Between the halves, the state lives
// in the campaign data and the box. The checks look at the player's clan while the answers change
// clan 22, so the chain fits only a campaign whose player leads clan 22.
constexpr int LOG_EVENTS = 100;
constexpr int CATEGORY = WRLD_EVENT_CATEGORY_DUVANE;
constexpr int CLAN_11 = 11;
constexpr int CLAN_12 = 12;
constexpr int CLAN_14 = 14;
constexpr int CLAN_22 = 22;
constexpr int FOUNDER = 495;
constexpr int SON_A = 293;
constexpr int SON_B = 505;
constexpr int RULER_16 = 387;
constexpr int PORT_COST = 1000;

// The A_ and B_ bits belong to two different words: 0x8 in word A says the port question was
// asked, in word B that it was answered with yes.
constexpr int A_PORT = 0x8;
constexpr int A_ALLIANCE = 0x10;
constexpr int A_ADOPT_A = 0x20;
constexpr int B_SHELTERED = 0x1;
constexpr int B_HELPED = 0x2;
constexpr int B_PORT = 0x8;
constexpr int B_ALLIED = 0x10;
constexpr int B_ADOPTED_A = 0x20;
// Unlike the B_ bits above, this one and the next mark an event as started, not an answer as
// accepted.
constexpr int B_ADOPT_B = 0x80;
constexpr int B_CONFLICT = 0x200;

// The question's key is also the event's identity: Answer finds the event by it when the box
// closes, so no two events may share one.
struct SEvent {
    int m_nBackground;
    const char* m_pszQuestion;
    const char* m_pszYes;
    const char* m_pszNo;
    int m_nYesNotice;
    int m_nNoNotice;
};

const SEvent SHELTER = {WRLD_FILEID_DUVANE_SHELTER_QUESTION, WRLD_KEY_DUVANE_SHELTER_QUESTION,
                        WRLD_KEY_DUVANE_SHELTER_YES, WRLD_KEY_DUVANE_SHELTER_NO, 10078, 10084};
const SEvent HELP = {WRLD_FILEID_DUVANE_HELP_QUESTION, WRLD_KEY_DUVANE_HELP_QUESTION, WRLD_KEY_DUVANE_HELP_YES,
                     WRLD_KEY_DUVANE_HELP_NO, 10079, 10085};
const SEvent PORT = {10034, "LOCALTEXT_VRS_EVENTS_DUVANE_QUESTION_REVITALIZING_SEAPORT_KASHIWAZAKI",
                     "LOCALTEXT_VRS_EVENTS_DUVANE_ANSWER_REVITALIZING_SEAPORT_KASHIWAZAKI_YES",
                     "LOCALTEXT_VRS_EVENTS_DUVANE_ANSWER_REVITALIZING_SEAPORT_KASHIWAZAKI_NO", 10080, 10086};
const SEvent ALLIANCE = {10035, "LOCALTEXT_VRS_EVENTS_DUVANE_QUESTION_ALLIANCE_AGAINST_CLAN_12",
                         "LOCALTEXT_VRS_EVENTS_DUVANE_ANSWER_ALLIANCE_AGAINST_CLAN_12_YES",
                         "LOCALTEXT_VRS_EVENTS_DUVANE_ANSWER_ALLIANCE_AGAINST_CLAN_12_NO", 10081, 10087};
const SEvent ADOPT_A = {10036, "LOCALTEXT_VRS_EVENTS_DUVANE_QUESTION_ADOPT_ELDER_SON",
                        "LOCALTEXT_VRS_EVENTS_DUVANE_ANSWER_ADOPT_ELDER_SON_YES",
                        "LOCALTEXT_VRS_EVENTS_DUVANE_ANSWER_ADOPT_ELDER_SON_NO", 10082, 10088};
const SEvent ADOPT_B = {10037, "LOCALTEXT_VRS_EVENTS_DUVANE_QUESTION_ADOPT_YOUNGER_SON",
                        "LOCALTEXT_VRS_EVENTS_DUVANE_ANSWER_ADOPT_YOUNGER_SON_YES",
                        "LOCALTEXT_VRS_EVENTS_DUVANE_ANSWER_ADOPT_YOUNGER_SON_NO", 10083, 10089};
const char* const KEY_CONFLICT = "LOCALTEXT_VRS_EVENTS_DUVANE_INFO_SUCCESSOR_CONFLICT";
constexpr int FILEID_CONFLICT = 10103;

bool Has(int nWord, int nBit) { return (nWord & nBit) != 0; }

// A short-lived view of the mode and campaign, made anew for each check and each answer. Its
// look-ups run afresh on every call and can give null, so a result must be tested before it is
// dereferenced.
struct SDuvane {
    CDDModeWrld& m_Mode;
    CCampaignData& m_Campaign;
    CNation* Clan(int nId) const { return m_Campaign.m_NationList.FindByID(nId); }
    CNation* Player() const { return Clan(m_Campaign.m_nPlayerNationID); }
    CPerson* Person(int nId) const { return m_Campaign.m_PersonList.FindById(nId); }
    // Player() is tested too: otherwise a person with no clan would count as the player's when the
    // player's clan is not found, as null equals null.
    bool OfPlayer(const CPerson* p) const { return p && Player() && p->GetNation() == Player(); }
    void AdjustRulerMorals(int nDelta) const
    {
        if (CNation* pPlayer = Player(); pPlayer && pPlayer->m_pRuler) pPlayer->m_pRuler->AdjustMorals(nDelta);
    }
    void Ask(const SEvent& event) const
    {
        WRLD_AskEventQuestion(m_Mode, event.m_nBackground, event.m_pszQuestion, CATEGORY);
    }
    CCastle* Capital22() const { return Clan(CLAN_22) ? Clan(CLAN_22)->GetCapital() : nullptr; }
};

void BothWays(CNation* a, CNation* b, int nChange, int nCode)
{
    if (!a || !b) return;
    a->AdjustRelation(b, nChange, nCode);
    b->AdjustRelation(a, nChange, nCode);
}

// 22-1 to 22-4.
void CheckQuestions(const SDuvane& s)
{
    // Each flag is set before its question is asked, so a question comes once whatever the answer.
    // The tests are independent, and one call can open several boxes.
    CCampaignData& c = s.m_Campaign;
    const int nYear = c.GetYear();
    CNation* pPlayer = s.Player();
    const CCastle* pCapital = pPlayer ? pPlayer->GetCapital() : nullptr;
    if (!Has(c.m_nClanEventFlagsA, A_PORT) && nYear >= 1562 && pCapital &&
        pCapital->m_Resource.m_nGold >= PORT_COST) {
        c.m_nClanEventFlagsA |= A_PORT;
        s.Ask(PORT);
    }
    CNation* p11 = s.Clan(CLAN_11);
    CNation* p12 = s.Clan(CLAN_12);
    const CPerson* pSonA = s.Person(SON_A);
    // With castle strengths of 3 for clan 11, 5 for clan 12 and 4 for the player the question can
    // be asked; with the player at 3 it cannot, since both clan 12 and the player must be stronger
    // than clan 11.
    if (!Has(c.m_nClanEventFlagsA, A_ALLIANCE) && nYear >= 1569 && nYear <= 1572 && p11 && p12 && pSonA &&
        pSonA->IsAdult() && p12->IsAtWarWith(p11) && pPlayer && p11->GetCastleStrength() < p12->GetCastleStrength() &&
        p11->GetCastleStrength() < pPlayer->GetCastleStrength()) {
        c.m_nClanEventFlagsA |= A_ALLIANCE;
        s.Ask(ALLIANCE);
    }
    // A_ALLIANCE says only that the alliance was proposed, so a refusal does not by itself rule
    // the adoption out. The relation must exceed 70; exactly 70 is not enough.
    if (!Has(c.m_nClanEventFlagsA, A_ADOPT_A) && Has(c.m_nClanEventFlagsA, A_ALLIANCE) && nYear >= 1570 && p11 &&
        pPlayer && pPlayer->GetRelation(p11) > 70 && pSonA && pSonA->m_bAlive && s.OfPlayer(pSonA)) {
        c.m_nClanEventFlagsA |= A_ADOPT_A;
        s.Ask(ADOPT_A);
    }
    if (!Has(c.m_nClanEventFlagsB, B_ADOPT_B) && nYear >= 1564 && s.OfPlayer(s.Person(SON_B))) {
        c.m_nClanEventFlagsB |= B_ADOPT_B;
        s.Ask(ADOPT_B);
    }
}

bool IsRivalSon(const SDuvane& s, const CPerson* p)
{
    // The ruler must be left out, because the conflict begins only when he is himself a son of the
    // founder.
    return s.OfPlayer(p) && p->m_nFatherId == FOUNDER && !p->IsRuler();
}

// 22-5: a son of the founder rules; the most popular person's standing goes to a rival son.
void CheckSuccessionConflict(const SDuvane& s)
{
    CCampaignData& c = s.m_Campaign;
    CNation* pPlayer = s.Player();
    if (Has(c.m_nClanEventFlagsB, B_CONFLICT) || !pPlayer || !pPlayer->m_pRuler ||
        pPlayer->m_pRuler->m_nFatherId != FOUNDER || !s.OfPlayer(s.Person(SON_A)))
        return;
    // Set before the early return below, so the conflict is used up even when no popular person is
    // found; it then passes without a notice.
    c.m_nClanEventFlagsB |= B_CONFLICT;
    CPersonList popular;
    pPlayer->GetMostPopularPersons(popular, 1, 1, true, true);
    const CPerson* pMostPopular = popular.PopFront();
    if (!pMostPopular) return;
    // Son A comes first; son B is tried only when A does not qualify, for example because A rules.
    CPerson* pRival = IsRivalSon(s, s.Person(SON_A)) ? s.Person(SON_A) : nullptr;
    if (!pRival && IsRivalSon(s, s.Person(SON_B))) pRival = s.Person(SON_B);
    if (pRival) {
        pRival->m_nPopularity = pMostPopular->m_nPopularity;
        pRival->m_nLoyalty = 25;
    }
    CPersonList lords;
    pPlayer->CollectGovernors(lords);
    // A lord with a steadiness of 80 loses 20 points of loyalty, one with 100 loses none. This
    // happens even if no rival was found.
    for (CPerson* pLord : lords) pLord->AdjustLoyalty(-(100 - pLord->m_nSteadiness));
    WRLD_ShowEventNotice(s.m_Mode, FILEID_CONFLICT, KEY_CONFLICT, 0, true);
}

// Each answer returns whether its notice is shown.
bool AnswerShelter(const SDuvane& s, bool bYes)
{
    if (!bYes) return true;
    s.m_Campaign.m_nClanEventFlagsB |= B_SHELTERED;
    s.AdjustRulerMorals(15);
    CPerson* pFounder = s.Person(FOUNDER);
    CPerson* pFallen = s.Person(RULER_16);
    // The flag and the morals stay changed when someone is missing; only the move, the identities,
    // the name and the notice are left out.
    if (!pFounder || !pFallen || !s.Clan(CLAN_22)) return false;
    WRLD_MovePerson(pFallen, s.Capital22(), false);
    pFallen->m_nIdentity = 7;
    pFounder->m_nIdentity = 3;
    pFallen->GiveFamilyNameTo(pFounder);
    return true;
}

bool AnswerHelp(const SDuvane& s, bool bYes)
{
    CNation* p22 = s.Clan(CLAN_22);
    CNation* p12 = s.Clan(CLAN_12);
    if (!bYes) {
        if (p22 && p12) p22->AdjustRelation(p12, 10, 11);
        return true;
    }
    s.m_Campaign.m_nClanEventFlagsB |= B_HELPED;
    if (CNation* p14 = s.Clan(CLAN_14); p14 && p14->m_pRuler) WRLD_MovePerson(p14->m_pRuler, s.Capital22(), false);
    s.AdjustRulerMorals(5);
    BothWays(p22, p12, -20, 8);
    return true;
}

bool AnswerPort(const SDuvane& s, bool bYes)
{
    if (!bYes) return true;
    s.m_Campaign.m_nClanEventFlagsB |= B_PORT;
    if (CCastle* pCapital = s.Capital22()) {
        CCastleResource& r = pCapital->m_Resource;
        // The gold may have been spent since the question: the treasury does not go below nothing.
        r.m_nGold = std::max(0, r.m_nGold - PORT_COST);
        r.m_nRifleInventory += 80;
        r.m_nRifleMaxInventory += 80;
        r.m_dRifleProductionRate += 5.0;
    }
    return true;
}

bool AnswerAlliance(const SDuvane& s, bool bYes)
{
    CNation* p22 = s.Clan(CLAN_22);
    CNation* p11 = s.Clan(CLAN_11);
    CNation* p12 = s.Clan(CLAN_12);
    if (!bYes) {
        // A refusal shifts only clan 22's own views, up towards clan 12 and down towards clan 11;
        // no change is made to how those two see clan 22.
        if (p22 && p12) p22->AdjustRelation(p12, 10, 16);
        if (p22 && p11) p22->AdjustRelation(p11, -10, 16);
        return true;
    }
    s.m_Campaign.m_nClanEventFlagsB |= B_ALLIED;
    BothWays(p22, p11, 30, 1);
    if (p22 && p11) p22->SignMilitaryTreaty(p11, 15, 1.0, nullptr, 0.0, false);
    BothWays(p22, p12, -30, 16);
    WRLD_MovePerson(s.Person(SON_A), s.Capital22(), true);
    return true;
}

// Returns false, which suppresses the notice, if the founder or the son is not found; neither
// person is changed then.
bool Adopt(const SDuvane& s, int nSonId)
{
    CPerson* pFounder = s.Person(FOUNDER);
    CPerson* pSon = s.Person(nSonId);
    if (!pFounder || !pSon) return false;
    pFounder->GiveFamilyNameTo(pSon);
    pSon->AdoptAdultGivenName();
    pSon->AdjustLoyalty(100);
    return true;
}

bool AnswerAdoptA(const SDuvane& s, bool bYes)
{
    if (!bYes) {
        s.m_Campaign.m_bAdoptionRefused1 = 1;
        return true;
    }
    s.m_Campaign.m_nClanEventFlagsB |= B_ADOPTED_A;
    return Adopt(s, SON_A);
}

bool AnswerAdoptB(const SDuvane& s, bool bYes)
{
    if (!bYes) {
        s.m_Campaign.m_bAdoptionRefused2 = 1;
        return true;
    }
    // No bit records this acceptance; B_ADOPT_B was already set when the question was asked.
    return Adopt(s, SON_B);
}

// Finds the event whose question the box shows and runs its answer function. A box matching no row
// has no effect, so a new event needs a row here as well as its SEvent.
void Answer(const SDuvane& s, const CDDDlgConfirm& box, bool bYes)
{
    using FAnswer = bool (*)(const SDuvane&, bool);
    const std::pair<const SEvent*, FAnswer> branches[] = {{&SHELTER, AnswerShelter},   {&HELP, AnswerHelp},
                                                          {&PORT, AnswerPort},         {&ALLIANCE, AnswerAlliance},
                                                          {&ADOPT_A, AnswerAdoptA},    {&ADOPT_B, AnswerAdoptB}};
    for (const auto& [pEvent, answer] : branches) {
        if (!WRLD_BoxAsks(box, pEvent->m_pszQuestion)) continue;
        // A false result means a person or clan the answer needs was not found, so there is
        // nothing to announce.
        if (answer(s, bYes))
            WRLD_ShowEventNotice(s.m_Mode, bYes ? pEvent->m_nYesNotice : pEvent->m_nNoNotice,
                                 bYes ? pEvent->m_pszYes : pEvent->m_pszNo);
        return;
    }
}

} // namespace

void CDDModeWrld::CheckForDuvaneClanEvents()
{
    LOG_Write(LOG_EVENTS, "Entering CDDModeWrld::CheckForDuvaneClanEvents()\n");
    // The draw moves the main random stream on even in quiet mode; without it, later draws from
    // that stream would give other numbers.
    MATH_RandInt(1, 100, RAND_STREAM_MAIN);
    if (m_pCampaignData && !m_bQuietMode) {
        const SDuvane s{*this, *m_pCampaignData};
        CheckQuestions(s);
        CheckSuccessionConflict(s);
    }
    LOG_Write(LOG_EVENTS, "Exiting CDDModeWrld::CheckForDuvaneClanEvents()\n");
}

// The Yes and No handlers differ only in the flag they pass on; which event is meant comes from
// the box itself.
void CDDModeWrld::HandleEventDlgConfirmClosingDuvaneClanAnwerWasYes(CDDDlgConfirm* pBox)
{
    LOG_Write(LOG_EVENTS, "Entering CDDModeWrld::HandleEventDlgConfirmClosingDuvaneClanAnwerWasYes()\n");
    if (pBox && m_pCampaignData) Answer(SDuvane{*this, *m_pCampaignData}, *pBox, true);
    LOG_Write(LOG_EVENTS, "Exiting CDDModeWrld::HandleEventDlgConfirmClosingDuvaneClanAnwerWasYes()\n");
}

void CDDModeWrld::HandleEventDlgConfirmClosingDuvaneClanAnwerWasNo(CDDDlgConfirm* pBox)
{
    LOG_Write(LOG_EVENTS, "Entering CDDModeWrld::HandleEventDlgConfirmClosingDuvaneClanAnwerWasNo()\n");
    if (pBox && m_pCampaignData) Answer(SDuvane{*this, *m_pCampaignData}, *pBox, false);
    LOG_Write(LOG_EVENTS, "Exiting CDDModeWrld::HandleEventDlgConfirmClosingDuvaneClanAnwerWasNo()\n");
}
