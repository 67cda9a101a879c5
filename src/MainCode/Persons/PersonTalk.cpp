// What a person says: the question and advice lines of the talk page, strategy hints and complaints.
#include "MainCode/Persons/Person.h"

#include <array>
#include <cstdio>

#include "MainCode/Campaign/CampaignServices.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/PersonList.h"
#include "Math/RandStream.h"

namespace {

// Problem bits of the clan (context 2 and 1) and of the castle (context 4).
constexpr int CLAN_CAPITAL_IN_DANGER = 0x800;
constexpr int CLAN_MANY_RIOTS = 0x1000;
constexpr int CLAN_ARMY_LOW_SUPPLY = 0x2000;
constexpr int CLAN_POOR_LOYALTY = 0x4000;
constexpr int CLAN_INCOME_TOO_LOW = 0x8000;
constexpr int CLAN_LOCAL_ARMY_WEAK = 0x10000;
constexpr int CLAN_CENTRAL_ARMY_WEAK = 0x20000;
constexpr int CLAN_PARTY_TOO_POWERFUL = 0x40000;
constexpr int CLAN_PARTY_IN_CONFLICT = 0x80000;
constexpr int CLAN_PEOPLE_UNHAPPY = 0x100000;
constexpr int CLAN_RULER_UNPOPULAR = 0x200000;
constexpr int CLAN_RULER_TRAITORS = 0x400000;
constexpr int CLAN_RULER_NO_SUCCESSOR = 0x800000;

// Context bits can be combined, and the methods below test them in a fixed order. TALK_CLAN leads
// to GetClanQuestionKey, where the armies, income, people, court and personal bits narrow the
// choice.
constexpr int TALK_CLAN_GENERAL = 1;
constexpr int TALK_CLAN = 2;
constexpr int TALK_CASTLE = 4;
constexpr int TALK_PEOPLE = 0x20;
constexpr int TALK_INCOME = 0x40;
constexpr int TALK_ARMIES = 0x80;
constexpr int TALK_COURT = 0x800;
constexpr int TALK_PERSONAL = 0x200;

constexpr const char* GENETIC_ANSWER = "LOCALTEXT_CMN_TALK_A_GENETIC";
constexpr const char* GOOD_DAY = "LOCALTEXT_CMN_TALK_Q_PERSONAL_GOOD_DAY";

struct SProblemText {
    int nBit;
    const char* pszKey;
};

// The order of the entries is also their priority wherever the table is searched without an order
// list: the first entry whose bit is set wins.
constexpr std::array<SProblemText, 13> CLAN_QUESTIONS = {{
    {CLAN_CAPITAL_IN_DANGER, "LOCALTEXT_CMN_TALK_Q_CAPITAL_IN_DANGER"},
    {CLAN_MANY_RIOTS, "LOCALTEXT_CMN_TALK_Q_MANY_RIOTS"},
    {CLAN_ARMY_LOW_SUPPLY, "LOCALTEXT_CMN_TALK_Q_ARMY_LOW_SUPPLY"},
    {CLAN_POOR_LOYALTY, "LOCALTEXT_CMN_TALK_Q_PERSONNEL_POOR_LOYALTY"},
    {CLAN_INCOME_TOO_LOW, "LOCALTEXT_CMN_TALK_Q_INCOME_TOO_LOW"},
    {CLAN_LOCAL_ARMY_WEAK, "LOCALTEXT_CMN_TALK_Q_LOCAL_ARMY_WEAK"},
    {CLAN_CENTRAL_ARMY_WEAK, "LOCALTEXT_CMN_TALK_Q_CENTRAL_ARMY_WEAK"},
    {CLAN_PARTY_TOO_POWERFUL, "LOCALTEXT_CMN_TALK_Q_PARTY_TOO_POWERFUL"},
    {CLAN_PARTY_IN_CONFLICT, "LOCALTEXT_CMN_TALK_Q_PARTY_HAS_CONFLICT"},
    {CLAN_PEOPLE_UNHAPPY, "LOCALTEXT_CMN_TALK_Q_PEOPLE_UNHAPPY"},
    {CLAN_RULER_UNPOPULAR, "LOCALTEXT_CMN_TALK_Q_RULER_LOW_POPULARITY"},
    {CLAN_RULER_TRAITORS, "LOCALTEXT_CMN_TALK_Q_RULER_SURROUNDED_BY_TRAITOR"},
    {CLAN_RULER_NO_SUCCESSOR, "LOCALTEXT_CMN_TALK_Q_RULER_NO_SUCCESSOR"},
}};

// These bits reuse values of the clan list: 0x800 is a spiritual need here but a capital in danger
// there. A problem word therefore makes sense only together with its context. The order is the
// priority here too.
constexpr std::array<SProblemText, 10> CASTLE_QUESTIONS = {{
    {0x10, "LOCALTEXT_CMN_TALK_Q_CASTLE_ARMY_SUPPLY_TOO_LOW"},
    {0x20, "LOCALTEXT_CMN_TALK_Q_CASTLE_ARMY_RESERVE_TOO_LOW"},
    {0x40, "LOCALTEXT_CMN_TALK_Q_CASTLE_PERSONNEL_POOR_LOYALTY"},
    {0x80, "LOCALTEXT_CMN_TALK_Q_CASTLE_INCOME_TOO_LOW"},
    {0x100, "LOCALTEXT_CMN_TALK_Q_CASTLE_NEED_TO_PAY_SALARY"},
    {0x200, "LOCALTEXT_CMN_TALK_Q_CASTLE_PEOPLE_NEED_FOOD"},
    {0x400, "LOCALTEXT_CMN_TALK_Q_CASTLE_PEOPLE_NEED_ENTERTAINMENT"},
    {0x800, "LOCALTEXT_CMN_TALK_Q_CASTLE_PEOPLE_NEED_SPIRITUAL"},
    {0x1000, "LOCALTEXT_CMN_TALK_Q_CASTLE_CULTURE_TOO_LOW"},
    {0x2000, "LOCALTEXT_CMN_TALK_Q_CASTLE_TRADE_TOO_LOW"},
}};

// GetStrategyTalkText picks by position, topic 1 being the first entry, so inserting a line shifts
// the topics after it.
constexpr std::array<const char*, 14> STRATEGY_TOPICS = {
    "LOCALTEXT_CMN_TALK_STRATEGY_BTTL_HQ",
    "LOCALTEXT_CMN_TALK_STRATEGY_BTTL_NUMBERS",
    "LOCALTEXT_CMN_TALK_STRATEGY_REBELS_SELF_GOVERNING",
    "LOCALTEXT_CMN_TALK_STRATEGY_REBELS_STRONG_IMPERIAL_ARMY",
    "LOCALTEXT_CMN_TALK_STRATEGY_BTTL_CHAIN_OF_COMMAND",
    "LOCALTEXT_CMN_TALK_STRATEGY_BTTL_MORALE",
    "LOCALTEXT_CMN_TALK_STRATEGY_BTTL_LAND",
    "LOCALTEXT_CMN_TALK_STRATEGY_BTTL_TRICKY",
    "LOCALTEXT_CMN_TALK_STRATEGY_BTTL_DIVISION_TYPES",
    "LOCALTEXT_CMN_TALK_STRATEGY_DIPLOMACY",
    "LOCALTEXT_CMN_TALK_STRATEGY_ASSASSIN",
    "LOCALTEXT_CMN_TALK_STRATEGY_RIOTING_REDUCE_TAXES",
    "LOCALTEXT_CMN_TALK_STRATEGY_RIOTING_HOST_FESTIVAL",
    "LOCALTEXT_CMN_TALK_STRATEGY_RIOTING_USE_ARMY",
};

// Indexed by m_nRegion - 1. Regions 6 and 9 share a line.
constexpr std::array<const char*, 9> REGION_LINES = {
    "LOCALTEXT_CMN_TALK_GENERAL_ROME",  "LOCALTEXT_CMN_TALK_GENERAL_CARTHAGE", "LOCALTEXT_CMN_TALK_GENERAL_PERSIA",
    "LOCALTEXT_CMN_TALK_GENERAL_EGYPT", "LOCALTEXT_CMN_TALK_GENERAL_INDIA",    "LOCALTEXT_CMN_TALK_GENERAL_CHINA",
    "LOCALTEXT_CMN_TALK_GENERAL_MONGOLIA", "LOCALTEXT_CMN_TALK_GENERAL_GAUL", "LOCALTEXT_CMN_TALK_GENERAL_CHINA",
};

// Indexed directly by the castle's m_nReligion, 0 to 2.
constexpr std::array<const char*, 3> PHILOSOPHY_LINES = {
    "LOCALTEXT_CMN_TALK_PHILOSOPHY_SHINTOISM",
    "LOCALTEXT_CMN_TALK_PHILOSOPHY_AGRAGARIANISM",
    "LOCALTEXT_CMN_TALK_PHILOSOPHY_CHRISTIAN",
};

// The block index of a key; no text (-1) for an empty key.
int TextIndex(const char* pszKey)
{
    if (!pszKey || !*pszKey) return -1;
    return CAMPAIGN_GetTextIndex(pszKey);
}

// The key of the first bit of the list set in the word; null when none is.
template <size_t N>
const char* FirstProblemKey(int nWord, const std::array<SProblemText, N>& table, std::initializer_list<int> order)
{
    // The order list sets the priority and the table only supplies the key. A listed bit without a
    // table entry is passed over and the search goes on.
    for (int nBit : order)
        if (nWord & nBit)
            for (const SProblemText& entry : table)
                if (entry.nBit == nBit) return entry.pszKey;
    return nullptr;
}

// Without an order list, the table's own order decides.
template <size_t N>
const char* FirstProblemKey(int nWord, const std::array<SProblemText, N>& table)
{
    for (const SProblemText& entry : table)
        if (nWord & entry.nBit) return entry.pszKey;
    return nullptr;
}

} // namespace

// Compares the ruler's spouse id with this person's id, so it is false when there is no nation or
// no ruler.
bool CPerson::IsSpouseOfClanRuler() const
{
    const CNation* pClan = GetNation();
    return pClan && pClan->m_pRuler && pClan->m_pRuler->m_nSpouseId == m_nId;
}

// Reduces a word to a single bit by a fixed priority that mostly rises with the bit value. The
// exceptions are 0x10000000, which moves ahead, and 0x20, which moves far back: 0x60 gives 0x40. A
// word with no listed bit gives 0.
int CPerson::PickFirstProblemFlag(int nWord)
{
    static constexpr std::array<int, 29> ORDER = {
        0x1,      0x2,      0x4,      0x8,       0x10,      0x40,      0x80,      0x100,     0x200,     0x400,
        0x800,    0x1000,   0x2000,   0x4000,    0x8000,    0x10000,   0x20000,   0x40000,   0x80000,   0x100000,
        0x10000000, 0x20,   0x200000, 0x400000,  0x800000,  0x1000000, 0x2000000, 0x4000000, 0x8000000};
    for (int nBit : ORDER)
        if (nWord & nBit) return nBit;
    return 0;
}

// The clan context wins when both are set; with neither, the result is 0. Only the castle choice
// depends on the person's castle.
int CPerson::PickTalkProblemFlag(int nWord, int nContext) const
{
    if (nContext & TALK_CLAN) {
        for (const SProblemText& entry : CLAN_QUESTIONS)
            if (nWord & entry.nBit) return entry.nBit;
        return 0;
    }
    if (!(nContext & TALK_CASTLE)) return 0;
    const CCastle* pCastle = GetCastle();
    const int nPolicy = pCastle ? pCastle->m_nPolicyFlags : 0;
    // Default priority, also used without a castle. The policy bits reorder it, tested as 1, then
    // 4, then 2, and 0x100 leads in each order. For the word 0x210 the default gives 0x200, while
    // policy 1 gives 0x10. Bits outside these seven, such as 0x40, are not picked.
    std::array<int, 7> order = {0x100, 0x200, 0x10, 0x80, 0x400, 0x20, 0x800};
    if (nPolicy & 1)
        order = {0x100, 0x10, 0x20, 0x200, 0x80, 0x400, 0x800};
    else if (nPolicy & 4)
        order = {0x100, 0x200, 0x400, 0x800, 0x80, 0x10, 0x20};
    else if (nPolicy & 2)
        order = {0x100, 0x80, 0x200, 0x400, 0x800, 0x10, 0x20};
    for (int nBit : order)
        if (nWord & nBit) return nBit;
    return 0;
}

int CPerson::GetStrategyTalkText(int nTopic)
{
    // The check keeps the index inside the table; topics such as 0 and 15 get the back-to-work
    // line.
    if (nTopic < 1 || nTopic > static_cast<int>(STRATEGY_TOPICS.size()))
        return TextIndex("LOCALTEXT_CMN_TALK_Q_PERSONAL__BACK_TO_WORK");
    return TextIndex(STRATEGY_TOPICS[nTopic - 1]);
}

// One draw chooses among twelve cases. Most are fixed lines; 10 depends on the person's region, 11
// on the castle's religion and 12 on the clan ruler.
const char* CPerson::GetPersonalTalkKey() const
{
    const int nDraw = MATH_RandInt(1, 12, RAND_STREAM_MAIN);
    switch (nDraw) {
        case 1: return "";
        case 2: return "LOCALTEXT_CMN_TALK_Q_PERSONAL_AT_YOUR_SERVICE";
        case 3: return "LOCALTEXT_CMN_TALK_Q_PERSONAL_BORING";
        case 4: return GOOD_DAY;
        case 5: return "LOCALTEXT_CMN_TALK_Q_PERSONAL_YES";
        case 6: return "LOCALTEXT_CMN_TALK_Q_PERSONAL_HOST_FESTIVAL";
        case 7: return "LOCALTEXT_CMN_TALK_Q_PERSONAL_FROWN";
        case 8: return "LOCALTEXT_CMN_TALK_Q_PERSONAL_POWERFUL";
        case 9: return "LOCALTEXT_CMN_TALK_Q_PERSONAL_NOTHING_NEW";
        case 10:
            // The range check guards the table index; other regions fall back to the good-day
            // line.
            return m_nRegion >= 1 && m_nRegion <= 9 ? REGION_LINES[m_nRegion - 1] : GOOD_DAY;
        case 11: {
            const CCastle* pCastle = GetCastle();
            // Without a castle the -1 fails the range check below and the generic answer is used.
            const int nReligion = pCastle ? pCastle->m_nReligion : -1;
            return nReligion >= 0 && nReligion <= 2 ? PHILOSOPHY_LINES[nReligion] : GENETIC_ANSWER;
        }
        default: break;
    }
    // Only draw 12 gets here. The lines concern the ruler's marriage and age, not the speaker's
    // own.
    const CNation* pClan = GetNation();
    const CPerson* pRuler = pClan ? pClan->m_pRuler : nullptr;
    if (!pRuler) return GOOD_DAY;
    // An id of 0 or less counts as having no spouse. This is tested before the age, so an
    // unmarried ruler over 60 gets the single line.
    if (pRuler->m_nSpouseId <= 0) return "LOCALTEXT_CMN_TALK_Q_PERSONAL_HAVING_FUN_BEING_SINGLE";
    if (pRuler->GetAge(GetCampaignYear()) > 60) return "LOCALTEXT_CMN_TALK_Q_PERSONAL_WATCH_THE_WEATHER";
    return GOOD_DAY;
}

// Armies, income and people each search their own short list and return at once, even when it
// holds no match, so court problems do not come up there. The two CLAN_PARTY bits are in none of
// these lists.
const char* CPerson::GetClanQuestionKey(int nWord, int nContext) const
{
    if (nContext & TALK_ARMIES) {
        const char* pszKey = FirstProblemKey(nWord, CLAN_QUESTIONS,
                                             {CLAN_CAPITAL_IN_DANGER, CLAN_MANY_RIOTS, CLAN_ARMY_LOW_SUPPLY,
                                              CLAN_CENTRAL_ARMY_WEAK, CLAN_LOCAL_ARMY_WEAK});
        return pszKey ? pszKey : "";
    }
    if (nContext & TALK_INCOME) {
        const char* pszKey = FirstProblemKey(nWord, CLAN_QUESTIONS, {CLAN_INCOME_TOO_LOW});
        return pszKey ? pszKey : "";
    }
    if (nContext & TALK_PEOPLE) {
        const char* pszKey = FirstProblemKey(nWord, CLAN_QUESTIONS, {CLAN_PEOPLE_UNHAPPY, CLAN_RULER_UNPOPULAR});
        return pszKey ? pszKey : "";
    }
    // Without a narrower topic the general list goes first and the court list below serves as
    // fallback; with TALK_COURT only the court list is searched. If both income and loyalty are
    // poor, the plain clan context speaks of income and the court context of loyalty.
    if (!(nContext & TALK_COURT)) {
        if (nContext & TALK_PERSONAL) return GetPersonalTalkKey();
        const char* pszKey = FirstProblemKey(
            nWord, CLAN_QUESTIONS,
            {CLAN_CAPITAL_IN_DANGER, CLAN_MANY_RIOTS, CLAN_ARMY_LOW_SUPPLY, CLAN_CENTRAL_ARMY_WEAK,
             CLAN_LOCAL_ARMY_WEAK, CLAN_INCOME_TOO_LOW, CLAN_PEOPLE_UNHAPPY, CLAN_RULER_UNPOPULAR});
        if (pszKey) return pszKey;
    }
    const char* pszKey =
        FirstProblemKey(nWord, CLAN_QUESTIONS, {CLAN_RULER_TRAITORS, CLAN_RULER_NO_SUCCESSOR, CLAN_POOR_LOYALTY});
    return pszKey ? pszKey : "";
}

// Who is speaking comes before what is wrong: children up to 14 and the ruler's spouse get lines
// of their own whatever the context. After that, clan, castle, general and personal contexts are
// tried in that order.
int CPerson::GetQuestionTalkText(int nWord, int nContext)
{
    const int nAge = GetAge(GetCampaignYear());
    if (nAge >= 0 && nAge <= 3) return TextIndex("LOCALTEXT_CMN_TALK_BABY_INFANT");
    if (nAge >= 4 && nAge <= 12) return TextIndex("LOCALTEXT_CMN_TALK_BABY_NON_TEEN");
    if (nAge >= 13 && nAge <= 14) return TextIndex("LOCALTEXT_CMN_TALK_BABY_TEEN");
    if (IsSpouseOfClanRuler()) {
        char szKey[40];
        // The prefix is 26 characters, so with one digit and the terminator it fits the buffer.
        // LOCALTEXT_CMN_TALK_SPOUSE_1 to _5 must all exist as texts.
        std::snprintf(szKey, sizeof szKey, "LOCALTEXT_CMN_TALK_SPOUSE_%d", MATH_RandInt(1, 5, RAND_STREAM_MAIN));
        return TextIndex(szKey);
    }
    if (nContext & TALK_CLAN) return TextIndex(GetClanQuestionKey(nWord, nContext));
    if (nContext & TALK_CASTLE) {
        // Takes the first match in table order and does not look at the castle policy, unlike
        // PickTalkProblemFlag.
        const char* pszKey = FirstProblemKey(nWord, CASTLE_QUESTIONS);
        return TextIndex(pszKey ? pszKey : GENETIC_ANSWER);
    }
    if (nContext & TALK_CLAN_GENERAL) {
        // Searches the whole clan table, so the party problems can be voiced here.
        const char* pszKey = FirstProblemKey(nWord, CLAN_QUESTIONS);
        return TextIndex(pszKey ? pszKey : GENETIC_ANSWER);
    }
    if (nContext & TALK_PERSONAL) return TextIndex(GetPersonalTalkKey());
    return TextIndex(GOOD_DAY);
}

// Besides choosing the text it records the complaint in the person's memory, so each call has a
// lasting effect.
int CPerson::GetComplaintText(int nWord)
{
    const char* pszKey = "LOCALTEXT_VRS_CMN_TALK_C_GENETIC_COMPLAIN";
    // Each branch cuts the word down to the one bit being voiced, so memory holds just that
    // complaint. With 0x200800, only 0x200000 is recorded. If none of the three bits is set, the
    // whole word is recorded with the generic line.
    if (nWord & 0x200000) {
        nWord = 0x200000;
        pszKey = "LOCALTEXT_VRS_EVENTS_GENERAL_INFO_EVIL_FACTOR_COMPLAIN";
    } else if (nWord & 0x800) {
        nWord = 0x800;
        pszKey = "LOCALTEXT_VRS_CMN_TALK_C_NOT_ENOUGH_REWARD";
    } else if (nWord & 0x10000000) {
        nWord = 0x10000000;
        pszKey = "LOCALTEXT_CMN_TALK_C_WEAK_RULER";
    }
    m_Memory.AddComplaint(nWord, 6);
    return TextIndex(pszKey);
}
