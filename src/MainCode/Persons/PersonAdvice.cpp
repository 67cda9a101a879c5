// What a person advises: the answer lines of the talk page for the clan's and the castle's problems,
// and the strategy hints the campaign still holds.
#include "MainCode/Persons/Person.h"

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignServices.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/PersonList.h"

namespace {

// Turns a talk topic into the index of an answer text. GetAnswerTalkText is the entry: it turns
// away persons who give no advice, then hands the problem bits to the clan's or the castle's
// chooser, according to the context. A chooser returns a text key, which AdviceTextIndex turns
// into an index, or null when it has nothing to say. Null leads to TakeStrategyTalkText, which
// uses up an entry of the order the campaign holds. In both choosers the order of the bit tests is
// the priority: the first test that returns decides.
constexpr int ADVICE_CLAN = 2;
constexpr int ADVICE_CASTLE = 4;
// With one of these context bits set, a clan question that matches no problem bit ends in a
// strategy hint instead of the neutral text.
constexpr int ADVICE_SUBTOPICS = 0x20 | 0x40 | 0x80;
constexpr int ADVICE_CHILD_AGE = 15;
constexpr int ADVICE_EARLY_ADULT_ID = 72;
constexpr int ADVICE_EARLY_ADULT_AGE = 9;

constexpr int MARKET = 1;
constexpr int ARENA = 3;
constexpr int LIBRARY = 4;
constexpr double BUDGET_SHARE = 0.9;
constexpr double FACTOR_WANTED = 1.25;
constexpr double TOLERANCE_HIGH = 0.9;
constexpr double LOW_TAX = 0.05;
constexpr double HIGH_TAX = 0.15;
constexpr int SKILLED_MINISTER = 90;

constexpr const char* NEUTRAL_ADVICE = "LOCALTEXT_CMN_TALK_A_GENETIC";
constexpr const char* REDUCE_NATIONAL_TAX = "LOCALTEXT_CMN_TALK_A_REDUCE_NATIONAL_TAX";
constexpr const char* RAISE_NATIONAL_TAX = "LOCALTEXT_CMN_TALK_A_RAISE_NATIONAL_TAX";
constexpr const char* BUILD_MORE_ARMY = "LOCALTEXT_CMN_TALK_A_ASK_CASTLES_TO_BUILD_MORE_ARMY";
constexpr const char* CASTLE_SECURITY = "LOCALTEXT_CMN_TALK_A_CASTLE_INCREASE_SECURITY_ARMY";
constexpr const char* CASTLE_LOCAL_TAX_UP = "LOCALTEXT_CMN_TALK_A_CASTLE_INCREASE_LOCAL_TAX";
constexpr const char* CASTLE_TRADE = "LOCALTEXT_CMN_TALK_A_CASTLE_INCREASE_TRADE";
constexpr const char* CASTLE_MARKET = "LOCALTEXT_CMN_TALK_A_CASTLE_BUILD_MARKET";
constexpr const char* CASTLE_MARKET_BUDGET = "LOCALTEXT_CMN_TALK_A_CASTLE_INCREASE_MARKET_BUDGET";
constexpr const char* CASTLE_LIBRARY_BUDGET = "LOCALTEXT_CMN_TALK_A_CASTLE_INCREASE_LIBRARY_BUDGET";
constexpr const char* LIBRARY_FOR_SPIRIT = "LOCALTEXT_CMN_TALK_A_CASTLE_BUILD_LIBRARY_FOR_SPIRITUAL";
constexpr const char* PHILOSOPHY_FOR_SPIRIT = "LOCALTEXT_CMN_TALK_A_CASTLE_CHANGE_PHILOSOPHY_FOR_SPIRITUAL";

int AdviceTextIndex(const char* pszKey)
{
    // -1 means no text, the same value GetAnswerTalkText returns when it refuses to answer.
    if (!pszKey || !*pszKey) return -1;
    return CAMPAIGN_GetTextIndex(pszKey);
}

// The philosophy factor of the castle's faith, for production and for the people alike.
double PhilosophyFactor(const CCastle& castle)
{
    return castle.GetReligionFactor();
}

// The minister to replace: one whose political skill is below 90 and below the speaker's.
bool ShouldReplace(const CPerson* pMinister, const CPerson& speaker)
{
    // Both comparisons are strict: a minister at 85 gives way to a speaker at 88, but one at 90
    // stays whatever the speaker's skill. A vacant post (null) yields false, so a true result
    // allows the minister to be dereferenced.
    return pMinister && pMinister->m_nPoliticalSkill < SKILLED_MINISTER &&
           pMinister->m_nPoliticalSkill < speaker.m_nPoliticalSkill;
}

// The prime minister's replacement first, else the other minister's; null when neither is due.
const char* ReplaceMinisterKey(const CNation& clan, const CPerson& speaker, const CPerson* pOther,
                               const char* pszOtherMale, const char* pszOtherFemale)
{
    if (ShouldReplace(clan.m_pPrimeMinister, speaker))
        return clan.m_pPrimeMinister->m_bMale ? "LOCALTEXT_CMN_TALK_A_CASTLE_ASK_REPLACE_PM"
                                              : "LOCALTEXT_CMN_TALK_A_CASTLE_ASK_REPLACE_PM_FEMALE";
    if (ShouldReplace(pOther, speaker)) return pOther->m_bMale ? pszOtherMale : pszOtherFemale;
    return nullptr;
}

} // namespace

// Popping changes the campaign: the entry is gone for whoever asks next, so call this once per
// answer given. With no campaign or an empty order the neutral text is returned and nothing is
// used up.
int CPerson::TakeStrategyTalkText()
{
    if (!m_pCampaign || m_pCampaign->m_RandomOrder.empty()) return AdviceTextIndex(NEUTRAL_ADVICE);
    return GetStrategyTalkText(m_pCampaign->m_RandomOrder.PopFront());
}

// Needs a nation, which GetAnswerTalkText has checked. The tests run from the lowest bit up, so
// 0x1000 and 0x8000 together are answered for 0x1000. Null asks the caller for a strategy hint.
const char* CPerson::GetClanAdviceKey(int nWord, int nContext) const
{
    const CNation& clan = *GetNation();
    const double r = clan.m_dTaxRate;
    // A speaker at 30 or below does not answer this bit, and the higher bits still get their turn.
    if ((nWord & 0x800) && m_nTrait5 > 30) return "LOCALTEXT_CMN_TALK_A_CALL_LOCAL_ARMIES_TO_HELP_CAPITAL";
    if (nWord & 0x1000) return "LOCALTEXT_CMN_TALK_A_SEND_ARMIES_TO_STOP_REVOLTING";
    if (nWord & 0x2000) return "LOCALTEXT_CMN_TALK_A_INCREASE_ARMY_SUPPLIES";
    if (nWord & 0x4000) {
        if (m_nTrait3 <= 49 && m_nTrait5 <= 49) return "LOCALTEXT_CMN_TALK_A_EXECUTE_UNLOYAL_PERSONS";
        return m_nSteadiness > 49 ? "LOCALTEXT_CMN_TALK_A_TRY_TO_SATISFY_PERSONNEL_DEMANDS"
                                  : "LOCALTEXT_CMN_TALK_A_GIVE_GIFT_FOR_TEMP_LOYALTY";
    }
    if (nWord & 0x8000) {
        if (m_nTrait5 <= 29) return "LOCALTEXT_CMN_TALK_A_INCREASE_BUDGET_IN_MARKET";
        // The conjunction is evaluated before the conditional: both the trait and a national tax
        // above 0.05 are needed to advise a cut, so a tax already at 0.05 is not advised down.
        return m_nTrait3 > 50 && r > LOW_TAX ? REDUCE_NATIONAL_TAX : "LOCALTEXT_CMN_TALK_A_LEAVE_GOLD_FOR_PEOPLE_TO_INVEST";
    }
    if (nWord & 0x10000) return m_nTrait5 < 50 && r > LOW_TAX ? REDUCE_NATIONAL_TAX : BUILD_MORE_ARMY;
    if (nWord & 0x20000) {
        const CCastle* pCapital = clan.GetCapital();
        // Building is advised when the capital can raise an army and the total strength is below
        // 2500. A missing capital, a failed check or a strength of 2500 and more all lead to the
        // tax advice.
        if (!pCapital || !pCapital->CanRaiseArmy(pCapital->m_nArmyPolicy, GetTraitFactor(), 700))
            return RAISE_NATIONAL_TAX;
        return clan.m_ArmyList.GetTotalStrength(true, true) >= 2500 ? RAISE_NATIONAL_TAX
                                                                     : "LOCALTEXT_CMN_TALK_A_BUILD_MORE_IMPERIAL_ARMIES";
    }
    // These two bits return the neutral text even under a subtopic context, so they do not use up
    // a strategy hint.
    if (nWord & (0x40000 | 0x80000)) return NEUTRAL_ADVICE;
    if (nWord & 0x100000) {
        if (m_nAmbition <= 49) return "LOCALTEXT_CMN_TALK_A_MAKE_MORE_ARENA";
        return m_nTrait6 < 51 ? BUILD_MORE_ARMY : "LOCALTEXT_CMN_TALK_A_CHANGE_TO_A_HAPPIER_PHILOSOPHY";
    }
    if (nWord & 0x200000) return GetUnpopularRulerAdviceKey(clan);
    if (nWord & 0x400000) return "LOCALTEXT_CMN_TALK_A_EXECUTE_UNLOYAL_PALACE_PERSONNEL";
    return (nContext & ADVICE_SUBTOPICS) ? nullptr : NEUTRAL_ADVICE;
}

const char* CPerson::GetUnpopularRulerAdviceKey(const CNation& clan) const
{
    // Enemies are looked at before the speaker's own steadiness, so in wartime even a steady
    // speaker gives this answer.
    if (!clan.m_Enemies.empty()) return "LOCALTEXT_CMN_TALK_A_ASK_RULE_TO_LEAD_AN_ARMY";
    if (m_nSteadiness > 49) return NEUTRAL_ADVICE;
    CPersonList popular;
    clan.GetMostPopularPersons(popular, 5, 3, true, true);
    const CPerson* pTop = popular.empty() ? nullptr : *popular.begin();
    // The rival is named when his loyalty is no higher than the speaker's; a tie still names him.
    // An empty list or a null first entry gives the neutral text.
    if (!pTop || pTop->m_nLoyalty > m_nLoyalty) return NEUTRAL_ADVICE;
    return pTop->m_bMale ? "LOCALTEXT_CMN_TALK_A_KILL_THE_POPULAR_GUY" : "LOCALTEXT_CMN_TALK_A_KILL_THE_POPULAR_FEMALE";
}

// Needs the speaker's nation. Blocks 0x200, 0x400, 0x800 and 0x1000 can fall through to later
// bits; the others return once entered. The result is null when no entered block finds something
// to advise.
const char* CPerson::GetCastleAdviceKey(const CCastle& castle, int nWord) const
{
    const CNation& clan = *GetNation();
    const double r = clan.m_dTaxRate;
    const double dLocal = castle.m_dTaxShare;
    const bool bTolerant = castle.GetTaxTolerance() > TOLERANCE_HIGH;
    // One factor of the faith serves production and the people.
    const double dPeople = PhilosophyFactor(castle);
    if (nWord & 0x200) {
        // The heavier tax is blamed first: local 0.20 with national 0.18 blames the local one,
        // local 0.16 with national 0.20 goes on to the national one.
        if (dLocal > HIGH_TAX && dLocal > r) return "LOCALTEXT_CMN_TALK_A_CASTLE_REDUCE_LOCAL_TAX";
        if (r > HIGH_TAX) return "LOCALTEXT_CMN_TALK_A_CASTLE_REDUCE_NATIONAL_TAX";
        if (!castle.HasSecurityArmy()) return CASTLE_SECURITY;
        if (castle.CanBuild(LIBRARY)) return "LOCALTEXT_CMN_TALK_A_CASTLE_BUILD_LIBRARY_FOR_PRODUCTION";
        if (dPeople < FACTOR_WANTED) return "LOCALTEXT_CMN_TALK_A_CASTLE_CHANGE_PHILOSOPHY_FOR_PRODUCTION";
    }
    if (nWord & 0x10) return "LOCALTEXT_CMN_TALK_A_CASTLE_INCREASE_SUPPLY";
    if (nWord & 0x20) return "LOCALTEXT_CMN_TALK_A_CASTLE_INCREASE_RESERVE";
    if (nWord & 0x100) return bTolerant ? CASTLE_LOCAL_TAX_UP : "LOCALTEXT_CMN_TALK_A_CASTLE_ASK_AID_FROM_CAPITAL";
    if (nWord & 0x80) {
        if (bTolerant && castle.m_nLoyalty > 50) return CASTLE_LOCAL_TAX_UP;
        // If a market can be built, the choice is between building it and saving for it. Gold
        // equal to the cost is not enough, because the comparison is strict.
        if (castle.CanBuild(MARKET))
            return castle.GetProjectCost(MARKET) < castle.m_Resource.m_nGold ? CASTLE_MARKET
                                                                              : "LOCALTEXT_CMN_TALK_A_CASTLE_REDUCE_EXPENSE";
        if (clan.GetRating(5) < 0.5) {
            const char* pszKey = ReplaceMinisterKey(clan, *this, clan.m_pEconomicMinister,
                                                    "LOCALTEXT_CMN_TALK_A_CASTLE_ASK_REPLACE_EM",
                                                    "LOCALTEXT_CMN_TALK_A_CASTLE_ASK_REPLACE_EM_FEMALE");
            // With the rating below 0.5 but no minister due for replacement, trade is advised
            // without looking at the market's budget.
            return pszKey ? pszKey : CASTLE_TRADE;
        }
        return castle.IsBudgetBelow(MARKET, BUDGET_SHARE) ? CASTLE_MARKET_BUDGET : CASTLE_TRADE;
    }
    if (nWord & 0x400) {
        if (castle.CanBuild(ARENA)) return "LOCALTEXT_CMN_TALK_A_CASTLE_BUILD_ARENA";
        if (castle.IsBudgetBelow(ARENA, BUDGET_SHARE)) return "LOCALTEXT_CMN_TALK_A_CASTLE_INCREASE_ARENA_BUDGET";
        // When this is true and the loyalty is 50 or more, the block gives no answer and the later
        // bits are tested. For example, trait 40, policy bit 4 clear and loyalty 60 go on to
        // 0x800.
        const bool bOnToSpiritual = m_nTrait3 <= 50 && !(castle.m_nPolicyFlags & 4);
        if (bOnToSpiritual && castle.m_nLoyalty <= 49) return CASTLE_SECURITY;
        if (!bOnToSpiritual) {
            if (dPeople < FACTOR_WANTED) return castle.CanBuild(LIBRARY) ? LIBRARY_FOR_SPIRIT : PHILOSOPHY_FOR_SPIRIT;
            if (castle.m_nLoyalty <= 49) return CASTLE_SECURITY;
        }
    }
    if (nWord & 0x800) {
        if (castle.CanBuild(LIBRARY)) return LIBRARY_FOR_SPIRIT;
        // A factor of exactly 1.25 satisfies neither this test nor the next one, which leaves the
        // loyalty check.
        if (dPeople > FACTOR_WANTED && castle.IsBudgetBelow(LIBRARY, BUDGET_SHARE)) return CASTLE_LIBRARY_BUDGET;
        if (!(castle.m_nPolicyFlags & 1) && dPeople < FACTOR_WANTED) return PHILOSOPHY_FOR_SPIRIT;
        if (castle.m_nLoyalty <= 49) return CASTLE_SECURITY;
    }
    if (nWord & 0x1000) {
        if (castle.CanBuild(LIBRARY)) return "LOCALTEXT_CMN_TALK_A_CASTLE_BUILD_LIBRARY_FOR_CULTURE";
        if (castle.IsBudgetBelow(LIBRARY, BUDGET_SHARE)) return CASTLE_LIBRARY_BUDGET;
        if (clan.GetRating(4) < 0.5)
            if (const char* pszKey = ReplaceMinisterKey(clan, *this, clan.m_pCultureMinister,
                                                        "LOCALTEXT_CMN_TALK_A_CASTLE_ASK_REPLACE_CM",
                                                        "LOCALTEXT_CMN_TALK_A_CASTLE_ASK_REPLACE_CM_FEMALE"))
                return pszKey;
    }
    if (nWord & 0x2000) {
        if (castle.CanBuild(MARKET)) return CASTLE_MARKET;
        return castle.IsBudgetBelow(MARKET, BUDGET_SHARE) ? CASTLE_MARKET_BUDGET : CASTLE_TRADE;
    }
    return nullptr;
}

// Returns a text index, or -1 when the person has no nation, is too young or is the spouse of the
// clan's ruler. If both context bits are set, the clan's answer wins.
int CPerson::GetAnswerTalkText(int nWord, int nContext)
{
    const CNation* pClan = GetNation();
    if (!pClan) return -1;
    const int nAge = GetAge(GetCampaignYear());
    // At age 12 the person with id 72 already answers, while others are refused until 15.
    if (nAge < (m_nId == ADVICE_EARLY_ADULT_ID ? ADVICE_EARLY_ADULT_AGE : ADVICE_CHILD_AGE)) return -1;
    if (IsSpouseOfClanRuler()) return -1;
    if (nContext & ADVICE_CLAN) {
        const char* pszKey = GetClanAdviceKey(nWord, nContext);
        return pszKey ? AdviceTextIndex(pszKey) : TakeStrategyTalkText();
    }
    if (nContext & ADVICE_CASTLE) {
        CCastle* pCastle = GetCastle();
        if (!pCastle) return TakeStrategyTalkText();
        // Without a given problem one is picked from the castle's current flags. The bits of a
        // given word are used as they stand.
        if (nWord == 0) nWord = PickTalkProblemFlag(pCastle->GetProblemFlags(this, 0), nContext);
        const char* pszKey = GetCastleAdviceKey(*pCastle, nWord);
        return pszKey ? AdviceTextIndex(pszKey) : TakeStrategyTalkText();
    }
    return TakeStrategyTalkText();
}
