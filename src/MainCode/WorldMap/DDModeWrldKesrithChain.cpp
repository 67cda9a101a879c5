// CDDModeWrld: the event chain of clan 9, run when the player leads it, and the answers to its questions.
#include <vector>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "MainCode/WorldMap/WrldEventForms.h"
#include "MainCode/WorldMap/WrldEventKeys.h"
#include "Math/RandStream.h"
#include "System/Log.h"

namespace {

// Asks up to five yes-or-no questions about clan 9's dealings with its neighbours and carries out
// the answers. A check draws one random number, tests each event's conditions, marks the event as
// asked in m_nClanEventFlagsA and raises the question. When the box closes, one of the two
// handlers finds the event by its question key, runs its answer function and shows the matching
// notice. Answers leave their own bits in m_nClanEventFlagsB, and the return of the hostage
// depends on those left by earlier answers.
constexpr int KESRITH_CHAIN_LOG_EVENTS = 100;
constexpr int KESRITH_CHAIN_CATEGORY = WRLD_EVENT_CATEGORY_KESRITH;
constexpr int CLAN_6 = 6;
constexpr int CLAN_8 = 8;
constexpr int KESRITH_CHAIN_CLAN_9 = 9;
constexpr int KESRITH_CHAIN_CLAN_10 = 10;
constexpr int OLD_RULER = 126;
constexpr int HEIR = 192;
constexpr int SISTER = 525;
constexpr int HOSTAGE = 242;
constexpr int HOSTAGE_FATHER = 526;
constexpr int RULER_10 = 266;
constexpr int RULER_8 = 109;
constexpr int DAUGHTER_8 = 524;
constexpr int LORD_6 = 100;
constexpr int LOYALIST = 203;
// Listed in order of preference for the boy's return: the first one clan 10 still holds is taken.
constexpr int RETURN_CASTLES[] = {14, 15, 16};

// The A bits mark questions already asked, the B bits further down what was answered. The two
// groups reuse the same values, so a bit means something only together with its own word.
constexpr int A_HOSTAGE = 0x1;
constexpr int A_RETURN = 0x2;
constexpr int A_WARNING = 0x8;
constexpr int A_HEIR_WEDDING = 0x10;
constexpr int A_SISTER_WEDDING = 0x20;
constexpr int B_HOSTAGE_TAKEN = 0x1;
constexpr int B_HOSTAGE_KILLED = 0x2;
constexpr int B_HOSTAGE_RETURNED = 0x4;
constexpr int B_WAITED = 0x10;
constexpr int B_HEIR_WED = 0x20;
constexpr int B_SISTER_WED = 0x40;

// The question key serves both as the text to show and as the mark by which the answer finds its
// event again, so no two events may share one.
struct SKesrithChainEvent {
    int m_nBackground;
    const char* m_pszQuestion;
    const char* m_pszYes;
    const char* m_pszNo;
    int m_nYesNotice;
    int m_nNoNotice;
};

// Expands to the question, yes and no keys in the order of the struct's fields. The name must be a
// string literal, since the pieces are joined by the compiler.
#define KESRITH_EVENT(name) \
    "LOCALTEXT_VRS_EVENTS_KESRITH_QUESTION_" name, "LOCALTEXT_VRS_EVENTS_KESRITH_ANSWER_" name "_YES", \
        "LOCALTEXT_VRS_EVENTS_KESRITH_ANSWER_" name "_NO"
const SKesrithChainEvent TAKE_HOSTAGE = {10018, KESRITH_EVENT("TAKE_HOSTAGE"), 10066, 10072};
const SKesrithChainEvent RETURN_HOSTAGE = {10019, KESRITH_EVENT("RETURN_HOSTAGE"), 10067, 10073};
const SKesrithChainEvent GREAT_ARMY = {10021, KESRITH_EVENT("GREAT_ARMY_WARNIING"), 10069, 10075};
const SKesrithChainEvent HEIR_WEDDING = {10022, KESRITH_EVENT("HEIR_WEDDING_ALLIANCE"), 10070, 10076};
const SKesrithChainEvent SISTER_WEDDING = {10023, KESRITH_EVENT("SISTER_WEDDING_ALLIANCE"), 10071, 10077};
#undef KESRITH_EVENT

bool KesrithChainHas(int nWord, int nBit) { return (nWord & nBit) != 0; }
bool Alive(const CPerson* p) { return p && p->m_bAlive; }

// A short-lived view of the mode and campaign, built for a single call. Clans and persons are
// looked up by id each time and may come back null, so callers check them.
struct SKesrith {
    CDDModeWrld& m_Mode;
    CCampaignData& m_Campaign;
    CNation* Clan(int nId) const { return m_Campaign.m_NationList.FindByID(nId); }
    CNation* Player() const { return Clan(m_Campaign.m_nPlayerNationID); }
    CPerson* Person(int nId) const { return m_Campaign.m_PersonList.FindById(nId); }
    bool PlayerRuledBy(int nId) const { return Player() && Player()->m_pRuler && Player()->m_pRuler->m_nId == nId; }
    // Acts on the ruler of the player's clan, whichever clan that is, and does nothing if there is
    // none.
    void AdjustRulerMorals(int nDelta) const
    {
        if (CNation* pPlayer = Player(); pPlayer && pPlayer->m_pRuler) pPlayer->m_pRuler->AdjustMorals(nDelta);
    }
    bool PlayerAtWarWith(int nId) const { return Player() && Clan(nId) && Player()->IsAtWarWith(Clan(nId)); }
    void Ask(const SKesrithChainEvent& event) const
    {
        WRLD_AskEventQuestion(m_Mode, event.m_nBackground, event.m_pszQuestion, KESRITH_CHAIN_CATEGORY);
    }
};

// Go by the bit and not the method's name: a set 0x1 in the value from GetMarriageObstacles counts
// here as leave to marry. A missing person means no.
bool MayMarry(const CPerson* a, const CPerson* b) { return a && b && KesrithChainHas(a->GetMarriageObstacles(b), 0x1); }

// Enters each person in the other's list. Nothing looks for an existing entry, so a second call
// would add a second one.
void Favour(CPerson* a, CPerson* b)
{
    if (!a || !b) return;
    a->m_Memory.m_FavouredIds.push_back(b->m_nId);
    b->m_Memory.m_FavouredIds.push_back(a->m_nId);
}

// Each clan keeps its own view of the other, so a change has to be made from both sides. If either
// clan is gone, neither side changes.
void KesrithChainBothWays(CNation* a, CNation* b, int nChange, int nCode)
{
    if (!a || !b) return;
    a->AdjustRelation(b, nChange, nCode);
    b->AdjustRelation(a, nChange, nCode);
}

// Signs the same terms from each side; with one clan missing nothing is signed.
void SignBoth(CNation* a, CNation* b)
{
    if (!a || !b) return;
    a->SignMilitaryTreaty(b, 15, 1.0, nullptr, 0.0, false);
    b->SignMilitaryTreaty(a, 15, 1.0, nullptr, 0.0, false);
}

// 9-1 and 9-2: the boy of clan 10's ally taken as hostage and his return.
void CheckHostage(const SKesrith& s)
{
    CCampaignData& c = s.m_Campaign;
    const int nYear = c.GetYear();
    const CPerson* pBoy = s.Person(HOSTAGE);
    // Only the taking asks whose son the boy is; his return asks only that he and his father live.
    const bool bFamily = Alive(s.Person(OLD_RULER)) && Alive(pBoy) && Alive(s.Person(HOSTAGE_FATHER)) &&
                         s.PlayerAtWarWith(KESRITH_CHAIN_CLAN_10) && s.PlayerRuledBy(OLD_RULER) &&
                         !s.m_Mode.IsQuietMode();
    // bFamily comes before the look at the boy's father because it also proves that pBoy is not
    // null.
    if (!KesrithChainHas(c.m_nClanEventFlagsA, A_HOSTAGE) && nYear >= 1548 && nYear <= 1550 && bFamily &&
        pBoy->m_nFatherId == HOSTAGE_FATHER) {
        // The bit is set before the question goes out, so the event is asked once whatever the
        // answer.
        c.m_nClanEventFlagsA |= A_HOSTAGE;
        s.Ask(TAKE_HOSTAGE);
    }
    const CCastle* pCapital = s.Player() ? s.Player()->GetCapital() : nullptr;
    // Needs an earlier yes to the taking, and the boy must still be based in the player's capital.
    // A hostage taken in 1548 can be asked about from 1549 to 1556; if he is based elsewhere, the
    // question waits.
    if (!KesrithChainHas(c.m_nClanEventFlagsA, A_RETURN) && KesrithChainHas(c.m_nClanEventFlagsB, B_HOSTAGE_TAKEN) &&
        !KesrithChainHas(c.m_nClanEventFlagsB, B_HOSTAGE_KILLED) && nYear >= 1549 && nYear <= 1556 && bFamily && pCapital &&
        pBoy->m_nBaseCastleId == pCapital->m_nId) {
        c.m_nClanEventFlagsA |= A_RETURN;
        s.Ask(RETURN_HOSTAGE);
    }
}

// 9-3 to 9-5.
void CheckWarningAndWeddings(const SKesrith& s, int nDraw)
{
    CCampaignData& c = s.m_Campaign;
    const bool bQuiet = s.m_Mode.IsQuietMode();
    const CPerson* p266 = s.Person(RULER_10);
    // The chance must exceed the draw of 1 to 100, so a chance of 30 succeeds on draws 1 to 29,
    // and a chance of 1 or less does not succeed at all. Person 266 must also have a world army.
    if (p266 && p266->GetWorldArmy() && !KesrithChainHas(c.m_nClanEventFlagsA, A_WARNING) && c.m_nOkehazamaChance > nDraw &&
        !bQuiet) {
        c.m_nClanEventFlagsA |= A_WARNING;
        s.Ask(GREAT_ARMY);
    }
    CNation* pPlayer = s.Player();
    CNation* p8 = s.Clan(CLAN_8);
    // Open from 1553 with no closing year, as long as persons 126 and 109 live and still rule the
    // player's clan and clan 8. A draw of 30 or more passes, which is 71 of 100. The warning uses
    // the same draw, so with a chance of 30 or less it cannot come up in the same check as a
    // wedding.
    if (!KesrithChainHas(c.m_nClanEventFlagsA, A_HEIR_WEDDING) && c.GetYear() >= 1553 && p8 && pPlayer &&
        MayMarry(s.Person(HEIR), s.Person(DAUGHTER_8)) && Alive(s.Person(OLD_RULER)) && Alive(s.Person(RULER_8)) &&
        !pPlayer->IsMilitaryAlly(p8) && s.PlayerRuledBy(OLD_RULER) && p8->m_pRuler &&
        p8->m_pRuler->m_nId == RULER_8 && nDraw >= 30 && !bQuiet) {
        c.m_nClanEventFlagsA |= A_HEIR_WEDDING;
        s.Ask(HEIR_WEDDING);
    }
    CNation* p6 = s.Clan(CLAN_6);
    // This match is offered while clan 6 is an enemy or could become one, in contrast to the
    // heir's, which asks that no alliance exists yet.
    if (!KesrithChainHas(c.m_nClanEventFlagsA, A_SISTER_WEDDING) && c.GetYear() >= 1564 && p6 && pPlayer &&
        MayMarry(s.Person(LORD_6), s.Person(SISTER)) && (pPlayer->IsValidWarTarget(p6) || pPlayer->IsAtWarWith(p6)) &&
        nDraw >= 30 && !bQuiet) {
        c.m_nClanEventFlagsA |= A_SISTER_WEDDING;
        s.Ask(SISTER_WEDDING);
    }
}

// The residents of clan 9's castles that the warning's answers train, neither out of service nor ninjas.
void TrainClan9(const SKesrith& s, int nDelta)
{
    // Goes by clan 9 itself and not by the player's clan; if the clan is gone, nobody is trained.
    CNation* p9 = s.Clan(KESRITH_CHAIN_CLAN_9);
    if (!p9) return;
    CPersonList residents;
    p9->CollectPersons(residents, false, false, -1, true);
    for (CPerson* pPerson : residents) pPerson->AdjustSecondTraining(nDelta);
}

// Yes moves the boy to clan 9's capital and into clan 9, and costs the player's ruler 5 morals; no
// earns 5 and sets no bit, which also rules out the return question.
void AnswerHostage(const SKesrith& s, bool bYes)
{
    if (bYes) {
        s.m_Campaign.m_nClanEventFlagsB |= B_HOSTAGE_TAKEN;
        CPerson* pBoy = s.Person(HOSTAGE);
        if (pBoy && s.Clan(KESRITH_CHAIN_CLAN_9)) {
            WRLD_MovePerson(pBoy, s.Clan(KESRITH_CHAIN_CLAN_9)->GetCapital(), true);
            pBoy->SetNation(KESRITH_CHAIN_CLAN_9);
        }
    }
    s.AdjustRulerMorals(bYes ? -5 : 5);
}

// Yes sends the boy home, no has him killed. The morals move by 15, three times as far as at the
// taking, down for yes and up for no.
void AnswerReturn(const SKesrith& s, bool bYes)
{
    CCampaignData& c = s.m_Campaign;
    CNation* p10 = s.Clan(KESRITH_CHAIN_CLAN_10);
    CPerson* pBoy = s.Person(HOSTAGE);
    if (bYes) {
        c.m_nClanEventFlagsB |= B_HOSTAGE_RETURNED;
        CCastle* pTarget = nullptr;
        // The test for an empty pTarget keeps the first match: if clan 10 has lost castle 14 but
        // holds 15 and 16, the boy goes to 15. Clan 10's capital is the fallback.
        for (int nId : RETURN_CASTLES)
            if (CCastle* pCastle = c.m_CastleList.FindByID(nId);
                !pTarget && pCastle && pCastle->GetNationID() == KESRITH_CHAIN_CLAN_10)
                pTarget = pCastle;
        if (!pTarget && p10) pTarget = p10->GetCapital();
        if (pBoy) {
            WRLD_MovePerson(pBoy, pTarget, true);
            pBoy->SetNation(KESRITH_CHAIN_CLAN_10);
        }
        Favour(s.Person(HEIR), pBoy);
        s.AdjustRulerMorals(-15);
        return;
    }
    c.m_nClanEventFlagsB |= B_HOSTAGE_KILLED;
    CNation* p9 = s.Clan(KESRITH_CHAIN_CLAN_9);
    // The declaration comes from clan 10 and is left out when the war is already on.
    if (p10 && p9 && !p10->IsAtWarWith(p9)) p10->DeclareWar(p9, 22);
    if (pBoy) pBoy->Die(10, -1, true);
    s.AdjustRulerMorals(15);
}

// No records the wait and takes 10 off the training of clan 9's people. Yes adds 20, then breaks
// up clan 10's armies and kills person 266; if clan 10 no longer exists, it stops after the
// training.
void AnswerWarning(const SKesrith& s, bool bYes)
{
    if (!bYes) {
        s.m_Campaign.m_nClanEventFlagsB |= B_WAITED;
        TrainClan9(s, -10);
        return;
    }
    TrainClan9(s, 20);
    if (!s.Clan(KESRITH_CHAIN_CLAN_10)) return;
    // The ids are gathered first so that Disband does not run while the army list is being walked.
    // Each army is then looked up again, and one that has vanished is skipped.
    std::vector<int> armyIds;
    for (const CWorldArmy* pArmy : s.m_Campaign.m_ArmyList)
        if (pArmy && pArmy->GetNationID() == KESRITH_CHAIN_CLAN_10) armyIds.push_back(pArmy->m_nId);
    for (int nId : armyIds)
        if (CWorldArmy* pArmy = s.m_Campaign.m_ArmyList.FindByID(nId)) pArmy->Disband(0.05, true, 9);
    if (CPerson* p266 = s.Person(RULER_10)) p266->Die(10, -1, true);
}

// A refusal costs 50 in relations between clans 8 and 9. Consent brings the marriage, mutual
// favour between the heir and his wife's ruler, treaties and a gain of 50.
void AnswerHeirWedding(const SKesrith& s, bool bYes)
{
    if (!bYes) {
        KesrithChainBothWays(s.Clan(CLAN_8), s.Clan(KESRITH_CHAIN_CLAN_9), -50, 8);
        return;
    }
    s.m_Campaign.m_nClanEventFlagsB |= B_HEIR_WED;
    CPerson* pHeir = s.Person(HEIR);
    CPerson* pFather = s.Person(RULER_8);
    CPerson::Marry(pHeir, s.Person(DAUGHTER_8));
    Favour(pHeir, pFather);
    // The treaty joins the clans these two persons belong to now, whereas the relations below go
    // by the fixed ids 9 and 8.
    if (pHeir && pFather) SignBoth(pHeir->GetNation(), pFather->GetNation());
    KesrithChainBothWays(s.Clan(KESRITH_CHAIN_CLAN_9), s.Clan(CLAN_8), 50, 1);
}

// Here consent binds clan 6 to the player's clan, while a refusal sours relations with clan 9.
// Person 203 pays or gains as well: 30 loyalty lost on yes, 100 gained on no.
void AnswerSisterWedding(const SKesrith& s, bool bYes)
{
    CPerson* pLoyalist = s.Person(LOYALIST);
    if (!bYes) {
        KesrithChainBothWays(s.Clan(CLAN_6), s.Clan(KESRITH_CHAIN_CLAN_9), -50, 8);
        if (pLoyalist) pLoyalist->AdjustLoyalty(100);
        return;
    }
    s.m_Campaign.m_nClanEventFlagsB |= B_SISTER_WED;
    SignBoth(s.Player(), s.Clan(CLAN_6));
    KesrithChainBothWays(s.Clan(CLAN_6), s.Player(), 50, 1);
    Favour(s.Person(HEIR), s.Person(LORD_6));
    CPerson::Marry(s.Person(LORD_6), s.Person(SISTER));
    if (pLoyalist) pLoyalist->AdjustLoyalty(-30);
}

// Runs the branch whose question the box shows, then the notice, which therefore appears after the
// effects are in place. A box with some other question changes nothing.
void KesrithChainAnswer(const SKesrith& s, const CDDDlgConfirm& box, bool bYes)
{
    using FAnswer = void (*)(const SKesrith&, bool);
    const std::pair<const SKesrithChainEvent*, FAnswer> branches[] = {{&TAKE_HOSTAGE, AnswerHostage},
                                                          {&RETURN_HOSTAGE, AnswerReturn},
                                                          {&GREAT_ARMY, AnswerWarning},
                                                          {&HEIR_WEDDING, AnswerHeirWedding},
                                                          {&SISTER_WEDDING, AnswerSisterWedding}};
    for (const auto& [pEvent, answer] : branches) {
        if (!WRLD_BoxAsks(box, pEvent->m_pszQuestion)) continue;
        answer(s, bYes);
        WRLD_ShowEventNotice(s.m_Mode, bYes ? pEvent->m_nYesNotice : pEvent->m_nNoNotice,
                             bYes ? pEvent->m_pszYes : pEvent->m_pszNo);
        return;
    }
}

} // namespace

void CDDModeWrld::CheckForKesrithClanEvents()
{
    LOG_Write(KESRITH_CHAIN_LOG_EVENTS, "Entering CDDModeWrld::CheckForKesrithClanEvents()\n");
    // Drawn before the campaign is checked, so every call takes one number from the main stream.
    // Moving it into the condition would shift later draws from that stream.
    const int nDraw = MATH_RandInt(1, 100, RAND_STREAM_MAIN);
    if (m_pCampaignData) {
        const SKesrith s{*this, *m_pCampaignData};
        CheckHostage(s);
        CheckWarningAndWeddings(s, nDraw);
    }
    LOG_Write(KESRITH_CHAIN_LOG_EVENTS, "Exiting CDDModeWrld::CheckForKesrithClanEvents()\n");
}

// Both handlers differ just in the answer they pass on. Without a box or campaign data they write
// their log lines and do nothing else.
void CDDModeWrld::HandleEventDlgConfirmClosingKesrithClanAnwerWasYes(CDDDlgConfirm* pBox)
{
    LOG_Write(KESRITH_CHAIN_LOG_EVENTS, "Entering CDDModeWrld::HandleEventDlgConfirmClosingKesrithClanAnwerWasYes()\n");
    if (pBox && m_pCampaignData) KesrithChainAnswer(SKesrith{*this, *m_pCampaignData}, *pBox, true);
    LOG_Write(KESRITH_CHAIN_LOG_EVENTS, "Exiting CDDModeWrld::HandleEventDlgConfirmClosingKesrithClanAnwerWasYes()\n");
}

void CDDModeWrld::HandleEventDlgConfirmClosingKesrithClanAnwerWasNo(CDDDlgConfirm* pBox)
{
    LOG_Write(KESRITH_CHAIN_LOG_EVENTS, "Entering CDDModeWrld::HandleEventDlgConfirmClosingKesrithClanAnwerWasNo()\n");
    if (pBox && m_pCampaignData) KesrithChainAnswer(SKesrith{*this, *m_pCampaignData}, *pBox, false);
    LOG_Write(KESRITH_CHAIN_LOG_EVENTS, "Exiting CDDModeWrld::HandleEventDlgConfirmClosingKesrithClanAnwerWasNo()\n");
}
