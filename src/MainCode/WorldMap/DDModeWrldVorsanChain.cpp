// CDDModeWrld: the event chain of clan 12, run when the player leads it, and the answers to its questions.
#include <string>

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

// Runs a chain of story questions and applies the player's answers. CheckForVorsanClanEvents makes
// one draw and calls three checks, which test the campaign's two event words, mark an event as
// raised and then ask its question. When the box closes, the yes or no handler recognises the
// question by its text key and changes clans, persons and further bits, which open later events.
// Sparing the double, for instance, leads to the question of his rule once the old ruler is gone,
// and a yes there fixes the year in which the death comes out.
constexpr int VORSAN_CHAIN_LOG_EVENTS = 100;
constexpr int VORSAN_CHAIN_CATEGORY = WRLD_EVENT_CATEGORY_VORSAN;
constexpr int VORSAN_CHAIN_CLAN_10 = 10;
constexpr int VORSAN_CHAIN_CLAN_11 = 11;
constexpr int VORSAN_CHAIN_CLAN_12 = 12;
constexpr int VORSAN_CHAIN_CLAN_22 = 22;
constexpr int VORSAN_CHAIN_RULER_10 = 266;
constexpr int BRIDE = 528;
constexpr int VORSAN_CHAIN_HEIR = 339;
constexpr int VORSAN_CHAIN_OLD_RULER = 312;
constexpr int DUVANE_A = 505;
constexpr int DUVANE_B = 293;

// Bits of the two chain words.
constexpr int A_BODY_DOUBLE_RULES = 0x1;
// Bits of word A note that a question has been put; word B also keeps what came of the answers.
// Both words belong to the campaign data, so renumbering a bit would change the meaning of words
// already set.
constexpr int A_HEIR_REBELS = 0x4;
constexpr int A_BODY_DOUBLE_FOUND = 0x8;
constexpr int A_SICKNESS = 0x10;
constexpr int VORSAN_CHAIN_A_ALLIANCE = 0x20;
// Set when the question is put, whatever the answer; the question of the heir's rebellion waits
// for it.
constexpr int B_ALLIANCE_RAISED = 0x1;
constexpr int B_DOUBLE_SPARED = 0x4;
constexpr int B_ALLIANCE_MADE = 0x8;
constexpr int B_DOUBLE_RULES = 0x10;
constexpr int B_DEATH_REVEALED = 0x40;
constexpr int B_ALLIES_CHOSEN = 0x80;
constexpr int B_DUVANE_HEIR_ROSE = 0x400;

struct SVorsanChainEvent {
    // Also the event's identity: the answer handlers compare it with the closing box, so no two
    // events may share a key.
    const char* m_pszQuestion;
    const char* m_pszYes;
    const char* m_pszNo;
};

const SVorsanChainEvent BODY_DOUBLE_RULES = {"LOCALTEXT_VRS_EVENTS_VORSAN_QUESTION_USE_BODY_DOUBLE",
                                  "LOCALTEXT_VRS_EVENTS_VORSAN_ANSWER_USE_BODY_DOUBLE_YES",
                                  "LOCALTEXT_VRS_EVENTS_VORSAN_ANSWER_USE_BODY_DOUBLE_NO"};
const SVorsanChainEvent VORSAN_CHAIN_ALLIANCE = {"LOCALTEXT_VRS_EVENTS_VORSAN_QUESTION_ALLIANCE_OF_THREE_CLANS",
                         "LOCALTEXT_VRS_EVENTS_VORSAN_ANSWER_ALLIANCE_OF_THREE_CLANS_YES",
                         "LOCALTEXT_VRS_EVENTS_VORSAN_ANSWER_ALLIANCE_OF_THREE_CLANS_NO"};
const SVorsanChainEvent HEIR_REBELS = {"LOCALTEXT_VRS_EVENTS_VORSAN_QUESTION_HEIR_REBELS",
                            "LOCALTEXT_VRS_EVENTS_VORSAN_ANSWER_HEIR_REBELS_YES",
                            "LOCALTEXT_VRS_EVENTS_VORSAN_ANSWER_HEIR_REBELS_NO"};
const SVorsanChainEvent BODY_DOUBLE_FOUND = {"LOCALTEXT_VRS_EVENTS_VORSAN_QUESTION_BODY_DOUBLE",
                                  "LOCALTEXT_VRS_EVENTS_VORSAN_ANSWER_BODY_DOUBLE_YES",
                                  "LOCALTEXT_VRS_EVENTS_VORSAN_ANSWER_BODY_DOUBLE_NO"};
const SVorsanChainEvent SICKNESS = {"LOCALTEXT_VRS_EVENTS_VORSAN_QUESTION_SICKNESS_RETURN_TO_CAPITAL",
                         "LOCALTEXT_VRS_EVENTS_VORSAN_ANSWER_SICKNESS_RETURN_TO_CAPITAL_YES",
                         "LOCALTEXT_VRS_EVENTS_VORSAN_ANSWER_SICKNESS_RETURN_TO_CAPITAL_NO"};
const SVorsanChainEvent CHOOSE_ALLY = {"LOCALTEXT_VRS_EVENTS_VORSAN_QUESTION_CHOOSE_BETWEEN_ALLIES",
                            "LOCALTEXT_VRS_EVENTS_VORSAN_ANSWER_CHOOSE_BETWEEN_ALLIES_YES",
                            "LOCALTEXT_VRS_EVENTS_VORSAN_ANSWER_CHOOSE_BETWEEN_ALLIES_NO"};
const char* const KEY_WEDDING = "LOCALTEXT_VRS_EVENTS_VORSAN_INFO_HEIR_WEDDING";
const char* const KEY_DEATH_REVEALED = "LOCALTEXT_VRS_EVENTS_VORSAN_INFO_OLD_RULER_DEATH_REVEALED";

bool VorsanChainHas(int nWord, int nBit) { return (nWord & nBit) != 0; }
// Accepts null, so the result of a lookup by id can be passed in directly.
bool VorsanChainAlive(const CPerson* p) { return p && p->m_bAlive; }
bool AliveRuler(const CPerson* p) { return VorsanChainAlive(p) && p->IsRuler(); }

// What the check and the handlers look up; found again at each use, as answers may remove them.
struct SVorsan {
    // Borrowed, so an SVorsan must not outlive the campaign it was made for.
    CCampaignData& m_Campaign;
    CNation* Clan(int nId) const { return m_Campaign.m_NationList.FindByID(nId); }
    CNation* Player() const { return Clan(m_Campaign.m_nPlayerNationID); }
    CPerson* Person(int nId) const { return m_Campaign.m_PersonList.FindById(nId); }
    void AdjustRulerMorals(int nDelta) const
    {
        if (CNation* pPlayer = Player(); pPlayer && pPlayer->m_pRuler) pPlayer->m_pRuler->AdjustMorals(nDelta);
    }
};

bool AnyAlliance(CNation& a, CNation& b, CNation& c)
{
    // The three pairs are each asked from both sides, so an alliance known to one side alone
    // counts too.
    return a.IsMilitaryAlly(&b) || a.IsMilitaryAlly(&c) || c.IsMilitaryAlly(&a) || c.IsMilitaryAlly(&b) ||
           b.IsMilitaryAlly(&a) || b.IsMilitaryAlly(&c);
}

bool VorsanChainMayMarry(const CPerson* pMan, const CPerson* pWoman)
{
    // Bit 0x1 being set is what permits the marriage; a result of 0 refuses it.
    return pMan && pWoman && VorsanChainHas(pMan->GetMarriageObstacles(pWoman), 0x1);
}

// Peace with each partner it is at war with, a treaty with each it has none with, then the relations
// in their own order.
void Befriend(CNation& clan, CNation* pFirst, CNation* pSecond, CNation* pRelFirst, CNation* pRelSecond)
{
    // War is ended with both partners before a treaty with either is considered. Callers pass only
    // clans they have found.
    for (CNation* pOther : {pFirst, pSecond})
        if (clan.IsAtWarWith(pOther)) clan.MakePeace(pOther, 1, nullptr, 1.0, 0.0);
    for (CNation* pOther : {pFirst, pSecond})
        if (!clan.IsMilitaryAlly(pOther)) clan.SignMilitaryTreaty(pOther, 15, 1.0, nullptr, 0.0, false);
    // Applied whether or not peace or a treaty was needed, so clans already allied gain the 70
    // too.
    for (CNation* pOther : {pRelFirst, pRelSecond}) clan.AdjustRelation(pOther, 70, 11);
}

void VorsanChainBothWays(CNation& a, CNation& b, int nChange, int nCode)
{
    // Each clan adjusts its own view of the other, so a mutual change takes two calls.
    a.AdjustRelation(&b, nChange, nCode);
    b.AdjustRelation(&a, nChange, nCode);
}

// 12-7's answers: side with the friend (treaties from both sides, relations +70) against the other (-30).
void ChooseAlly(const SVorsan& s, int nFriendId, int nOtherId)
{
    CNation* p12 = s.Clan(VORSAN_CHAIN_CLAN_12);
    CNation* pFriend = s.Clan(nFriendId);
    CNation* pOther = s.Clan(nOtherId);
    // With a clan missing nothing changes, yet the answer handler still shows its notice.
    if (!p12 || !pFriend || !pOther) return;
    p12->SignMilitaryTreaty(pFriend, 15, 1.0, nullptr, 0.0, false);
    pFriend->SignMilitaryTreaty(p12, 15, 1.0, nullptr, 0.0, false);
    VorsanChainBothWays(*p12, *pFriend, 70, 11);
    VorsanChainBothWays(*pOther, *p12, -30, 11);
}

// 12-1 and 12-2.
void CheckDoubleAndAlliance(CDDModeWrld& mode)
{
    CCampaignData& c = *mode.GetCampaignData();
    const SVorsan s{c};
    // The old ruler must be gone from the person list; an entry marked dead is not enough. In
    // quiet mode the bit stays clear, so the question can still come later.
    if (VorsanChainHas(c.m_nClanEventFlagsB, B_DOUBLE_SPARED) && !s.Person(VORSAN_CHAIN_OLD_RULER) &&
        !VorsanChainHas(c.m_nClanEventFlagsA, A_BODY_DOUBLE_RULES) && !mode.IsQuietMode()) {
        // Set before asking, so the next check does not raise the question again.
        c.m_nClanEventFlagsA |= A_BODY_DOUBLE_RULES;
        WRLD_AskEventQuestion(mode, 10025, BODY_DOUBLE_RULES.m_pszQuestion, VORSAN_CHAIN_CATEGORY);
    }
    CNation* pPlayer = s.Player();
    CNation* p11 = s.Clan(VORSAN_CHAIN_CLAN_11);
    CNation* p10 = s.Clan(VORSAN_CHAIN_CLAN_10);
    const int nYear = c.GetYear();
    // Open from 1553 to 1558 inclusive, and only while no two of the three clans are allied, the
    // heir and the bride may marry, and persons 312 and 266 are living rulers.
    if (!VorsanChainHas(c.m_nClanEventFlagsA, VORSAN_CHAIN_A_ALLIANCE) && !VorsanChainHas(c.m_nClanEventFlagsB, B_ALLIANCE_RAISED) && pPlayer && p11 &&
        p10 && !AnyAlliance(*pPlayer, *p11, *p10) && VorsanChainMayMarry(s.Person(VORSAN_CHAIN_HEIR), s.Person(BRIDE)) &&
        AliveRuler(s.Person(VORSAN_CHAIN_OLD_RULER)) && AliveRuler(s.Person(VORSAN_CHAIN_RULER_10)) && nYear >= 1553 && nYear <= 1558 &&
        !mode.IsQuietMode()) {
        c.m_nClanEventFlagsA |= VORSAN_CHAIN_A_ALLIANCE;
        c.m_nClanEventFlagsB |= B_ALLIANCE_RAISED;
        WRLD_AskEventQuestion(mode, 10026, VORSAN_CHAIN_ALLIANCE.m_pszQuestion, VORSAN_CHAIN_CATEGORY);
    }
}

// 12-3 to 12-6.
void CheckRulerEvents(CDDModeWrld& mode, int nDraw)
{
    CCampaignData& c = *mode.GetCampaignData();
    const SVorsan s{c};
    CNation* pPlayer = s.Player();
    CNation* p10 = s.Clan(VORSAN_CHAIN_CLAN_10);
    CPerson* pHeir = s.Person(VORSAN_CHAIN_HEIR);
    CPerson* pBride = s.Person(BRIDE);
    CPerson* pOld = s.Person(VORSAN_CHAIN_OLD_RULER);
    // Follows the alliance question: the heir has to be married to the bride, which is read from
    // his side only, while the player's clan is not allied to clan 10.
    if (!VorsanChainHas(c.m_nClanEventFlagsA, A_HEIR_REBELS) && VorsanChainHas(c.m_nClanEventFlagsB, B_ALLIANCE_RAISED) && VorsanChainAlive(pHeir) &&
        VorsanChainAlive(pBride) && AliveRuler(pOld) && AliveRuler(s.Person(VORSAN_CHAIN_RULER_10)) && pPlayer && p10 &&
        !pPlayer->IsMilitaryAlly(p10) && pHeir->m_nSpouseId == BRIDE && !mode.IsQuietMode()) {
        c.m_nClanEventFlagsA |= A_HEIR_REBELS;
        WRLD_AskEventQuestion(mode, 10027, HEIR_REBELS.m_pszQuestion, VORSAN_CHAIN_CATEGORY);
    }
    // nDraw runs from 1 to 100, so below 10 is a chance of 9 in 100 at each check from 1549 on,
    // until the question is put.
    if (!VorsanChainHas(c.m_nClanEventFlagsA, A_BODY_DOUBLE_FOUND) && pPlayer && AliveRuler(pOld) && c.GetYear() >= 1549 &&
        nDraw < 10 && !mode.IsQuietMode()) {
        c.m_nClanEventFlagsA |= A_BODY_DOUBLE_FOUND;
        WRLD_AskEventQuestion(mode, 10028, BODY_DOUBLE_FOUND.m_pszQuestion, VORSAN_CHAIN_CATEGORY);
    }
    const int nMonth = c.m_CampaignMonth.GetMonth();
    // Open in months 1 to 3 only, to a ruler of at least 50 who commands an army. Outside these
    // the bit stays clear, so a later year can still raise it.
    if (!VorsanChainHas(c.m_nClanEventFlagsA, A_SICKNESS) && pOld && pOld->GetAge(PERSON_CURRENT_YEAR) >= 50 &&
        pOld->IsRuler() && pOld->IsArmyCommander() && nMonth >= 1 && nMonth <= 3 && !mode.IsQuietMode()) {
        c.m_nClanEventFlagsA |= A_SICKNESS;
        WRLD_AskEventQuestion(mode, 10029, SICKNESS.m_pszQuestion, VORSAN_CHAIN_CATEGORY);
    }
    // The year must match exactly: a yes given in 1573 stored 1576, and a check made during 1576
    // reveals the death.
    if (VorsanChainHas(c.m_nClanEventFlagsB, B_DOUBLE_RULES) && !VorsanChainHas(c.m_nClanEventFlagsB, B_DEATH_REVEALED) &&
        c.GetYear() == c.m_nClanEventYear) {
        // The death becomes known even in quiet mode; only the notice is lost then.
        c.m_nClanEventFlagsB |= B_DEATH_REVEALED;
        if (pPlayer) pPlayer->HalveSecondTraining();
        if (!mode.IsQuietMode()) WRLD_ShowEventNotice(mode, 10030, KEY_DEATH_REVEALED, VORSAN_CHAIN_CATEGORY, true);
    }
}

// 12-7: the new clan is founded before the question, so it exists whatever the answer.
void CheckAllyChoice(CDDModeWrld& mode)
{
    CCampaignData& c = *mode.GetCampaignData();
    const SVorsan s{c};
    CNation* pPlayer = s.Player();
    CNation* p11 = s.Clan(VORSAN_CHAIN_CLAN_11);
    CNation* p22 = s.Clan(VORSAN_CHAIN_CLAN_22);
    CPerson* pA = s.Person(DUVANE_A);
    CPerson* pB = s.Person(DUVANE_B);
    // Both persons must belong to clan 22, and the player must hold a treaty with clan 11. A
    // failed test leaves the bit clear, so the choice is tried again at the next check.
    if (VorsanChainHas(c.m_nClanEventFlagsB, B_ALLIES_CHOSEN) || !VorsanChainHas(c.m_nClanEventFlagsB, B_DUVANE_HEIR_ROSE) || !pPlayer ||
        !p11 || !p22 || !pA || !pB || pA->GetNation() != p22 || pB->GetNation() != p22 || mode.IsQuietMode() ||
        !pPlayer->HasMilitaryTreatyWith(p11))
        return;
    CPerson* pRival = nullptr;
    // The rival is whichever of the two does not rule and might rebel. As the clan has one ruler,
    // at most one of these lines applies.
    if (p22->m_pRuler == pA && pB->MightRebel(100)) pRival = pB;
    if (p22->m_pRuler == pB && pA->MightRebel(100)) pRival = pA;
    if (!pRival) return;
    // Guards the founding as well as the question; without it a later check could split the clan
    // again.
    c.m_nClanEventFlagsB |= B_ALLIES_CHOSEN;
    mode.CreateNewNationWithRuler(pRival, 0, 0, CMyString(""), -1);
    WRLD_AskEventQuestion(mode, 10031, CHOOSE_ALLY.m_pszQuestion, VORSAN_CHAIN_CATEGORY);
}

// Finds the event by its question key and applies the yes; a box with some other question changes
// nothing.
void AnswerYes(CDDModeWrld& mode, const CDDDlgConfirm& box)
{
    CCampaignData& c = *mode.GetCampaignData();
    const SVorsan s{c};
    if (WRLD_BoxAsks(box, HEIR_REBELS.m_pszQuestion)) {
        // The bride may go with the heir (a household spouse dies with him): each is found again by id.
        if (s.Person(VORSAN_CHAIN_HEIR) && s.Person(BRIDE)) {
            s.Person(VORSAN_CHAIN_HEIR)->Die(8, -1, true);
            if (CPerson* pBride = s.Person(BRIDE)) pBride->Die(8, -1, true);
            // The morals fall only if both persons were found, while the notice is shown in either
            // case.
            s.AdjustRulerMorals(-10);
        }
        WRLD_ShowEventNotice(mode, 10053, HEIR_REBELS.m_pszYes);
    } else if (WRLD_BoxAsks(box, SICKNESS.m_pszQuestion)) {
        if (CPerson* pOld = s.Person(VORSAN_CHAIN_OLD_RULER))
            if (CWorldArmy* pArmy = pOld->GetWorldArmy()) pArmy->Disband(0.0, false, 9);
        WRLD_ShowEventNotice(mode, 10055, SICKNESS.m_pszYes);
    } else if (WRLD_BoxAsks(box, BODY_DOUBLE_FOUND.m_pszQuestion)) {
        WRLD_ShowEventNotice(mode, 10059, BODY_DOUBLE_FOUND.m_pszYes);
        s.AdjustRulerMorals(-2);
    } else if (WRLD_BoxAsks(box, VORSAN_CHAIN_ALLIANCE.m_pszQuestion)) {
        CNation* p10 = s.Clan(VORSAN_CHAIN_CLAN_10);
        CNation* p11 = s.Clan(VORSAN_CHAIN_CLAN_11);
        CNation* p12 = s.Clan(VORSAN_CHAIN_CLAN_12);
        if (p10 && p11 && p12) {
            c.m_nClanEventFlagsB |= B_ALLIANCE_MADE;
            // Each call covers one clan's own side, so all three are needed for treaties and
            // relations to run both ways.
            Befriend(*p10, p11, p12, p11, p12);
            Befriend(*p11, p12, p10, p10, p12);
            Befriend(*p12, p11, p10, p10, p11);
        }
        WRLD_ShowEventNotice(mode, 10058, VORSAN_CHAIN_ALLIANCE.m_pszYes);
        WRLD_QueueEventNotice(mode, 10052, KEY_WEDDING);
        // This marriage is what the question of the heir's rebellion later tests through his
        // spouse id.
        if (s.Person(VORSAN_CHAIN_HEIR) && s.Person(BRIDE)) CPerson::Marry(s.Person(VORSAN_CHAIN_HEIR), s.Person(BRIDE));
    } else if (WRLD_BoxAsks(box, BODY_DOUBLE_RULES.m_pszQuestion)) {
        c.m_nClanEventFlagsB |= B_DOUBLE_RULES;
        // Sets the delay before the death is revealed; CheckRulerEvents waits for this very year.
        c.m_nClanEventYear = c.GetYear() + 3;
        WRLD_ShowEventNotice(mode, 10054, BODY_DOUBLE_RULES.m_pszYes);
    } else if (WRLD_BoxAsks(box, CHOOSE_ALLY.m_pszQuestion)) {
        // The friend comes first, then the clan turned against; AnswerNo passes the same two the
        // other way round.
        ChooseAlly(s, VORSAN_CHAIN_CLAN_22, VORSAN_CHAIN_CLAN_11);
        WRLD_ShowEventNotice(mode, 10057, CHOOSE_ALLY.m_pszYes);
    }
}

void AnswerNo(CDDModeWrld& mode, const CDDDlgConfirm& box)
{
    CCampaignData& c = *mode.GetCampaignData();
    const SVorsan s{c};
    if (WRLD_BoxAsks(box, HEIR_REBELS.m_pszQuestion)) {
        CNation* p10 = s.Clan(VORSAN_CHAIN_CLAN_10);
        CPerson* pHeir = s.Person(VORSAN_CHAIN_HEIR);
        CPerson* pBride = s.Person(BRIDE);
        if (p10 && pHeir && pBride) {
            CCastle* pCapital = p10->GetCapital();
            if (pCapital) pCapital->AppointGeneral(pHeir);
            // Read before SendPersonTo and set again afterwards, so the bride keeps her job
            // through the move.
            const int nJob = pBride->m_nJob;
            if (CCastle* pHome = pHeir->GetCastle(); pHome && pCapital)
                pHome->SendPersonTo(pBride, pCapital, CPt2i(-1000, -1000), true);
            pBride->SetJobFlag(nJob);
            // Both change clan after the bride has been sent, and do so even when clan 10 has no
            // capital.
            pHeir->SetNation(VORSAN_CHAIN_CLAN_10);
            pBride->SetNation(VORSAN_CHAIN_CLAN_10);
            s.AdjustRulerMorals(10);
        }
        WRLD_ShowEventNotice(mode, 10060, HEIR_REBELS.m_pszNo);
    } else if (WRLD_BoxAsks(box, BODY_DOUBLE_FOUND.m_pszQuestion)) {
        // Opens the way to the question of the double's rule once the old ruler is gone.
        c.m_nClanEventFlagsB |= B_DOUBLE_SPARED;
        WRLD_ShowEventNotice(mode, 10061, BODY_DOUBLE_FOUND.m_pszNo);
    } else if (WRLD_BoxAsks(box, SICKNESS.m_pszQuestion)) {
        // Keeps the ruler's age at the time of the refusal, for instance 53.
        if (CPerson* pOld = s.Person(VORSAN_CHAIN_OLD_RULER)) pOld->m_nSpareSkill5 = pOld->GetAge(PERSON_CURRENT_YEAR);
        WRLD_ShowEventNotice(mode, 10062, SICKNESS.m_pszNo);
    } else if (WRLD_BoxAsks(box, VORSAN_CHAIN_ALLIANCE.m_pszQuestion)) {
        CNation* p10 = s.Clan(VORSAN_CHAIN_CLAN_10);
        CNation* p11 = s.Clan(VORSAN_CHAIN_CLAN_11);
        CNation* p12 = s.Clan(VORSAN_CHAIN_CLAN_12);
        if (p10 && p11 && p12) {
            // Clan 12 loses 30 with each of the others in both directions; clans 10 and 11 keep
            // their relation to each other.
            VorsanChainBothWays(*p10, *p12, -30, 1);
            VorsanChainBothWays(*p11, *p12, -30, 1);
        }
        WRLD_ShowEventNotice(mode, 10095, VORSAN_CHAIN_ALLIANCE.m_pszNo);
    } else if (WRLD_BoxAsks(box, BODY_DOUBLE_RULES.m_pszQuestion)) {
        // The cost comes at once here; a yes puts the same call off to the stored year.
        if (CNation* p12 = s.Clan(VORSAN_CHAIN_CLAN_12)) p12->HalveSecondTraining();
        WRLD_ShowEventNotice(mode, 10063, BODY_DOUBLE_RULES.m_pszNo);
    } else if (WRLD_BoxAsks(box, CHOOSE_ALLY.m_pszQuestion)) {
        ChooseAlly(s, VORSAN_CHAIN_CLAN_11, VORSAN_CHAIN_CLAN_22);
        WRLD_ShowEventNotice(mode, 10065, CHOOSE_ALLY.m_pszNo);
    }
}

} // namespace

void CDDModeWrld::CheckForVorsanClanEvents()
{
    LOG_Write(VORSAN_CHAIN_LOG_EVENTS, "Entering CDDModeWrld::CheckForVorsanClanEvents()\n");
    // Drawn on each call, even without campaign data or when the one event that uses it is past,
    // so the main stream moves on by this number regardless.
    const int nDraw = MATH_RandInt(1, 100, RAND_STREAM_MAIN);
    if (m_pCampaignData) {
        CheckDoubleAndAlliance(*this);
        CheckRulerEvents(*this, nDraw);
        CheckAllyChoice(*this);
    }
    LOG_Write(VORSAN_CHAIN_LOG_EVENTS, "Exiting CDDModeWrld::CheckForVorsanClanEvents()\n");
}

void CDDModeWrld::HandleEventDlgConfirmClosingVorsanClanAnwerWasYes(CDDDlgConfirm* pBox)
{
    LOG_Write(VORSAN_CHAIN_LOG_EVENTS, "Entering CDDModeWrld::HandleEventDlgConfirmClosingVorsanClanAnwerWasYes()\n");
    // AnswerYes uses the box and the campaign untested, so both are tested here; with either
    // missing, only the log lines are written.
    if (pBox && m_pCampaignData) AnswerYes(*this, *pBox);
    LOG_Write(VORSAN_CHAIN_LOG_EVENTS, "Exiting CDDModeWrld::HandleEventDlgConfirmClosingVorsanClanAnwerWasYes()\n");
}

void CDDModeWrld::HandleEventDlgConfirmClosingVorsanClanAnwerWasNo(CDDDlgConfirm* pBox)
{
    LOG_Write(VORSAN_CHAIN_LOG_EVENTS, "Entering CDDModeWrld::HandleEventDlgConfirmClosingVorsanClanAnwerWasNo()\n");
    // AnswerNo dereferences both in the same way, so neither may be null.
    if (pBox && m_pCampaignData) AnswerNo(*this, *pBox);
    LOG_Write(VORSAN_CHAIN_LOG_EVENTS, "Exiting CDDModeWrld::HandleEventDlgConfirmClosingVorsanClanAnwerWasNo()\n");
}
