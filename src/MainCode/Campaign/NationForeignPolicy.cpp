// CNation: the computer clan's foreign policy of the turn: war targets, joint attacks, wars, peace,
// military treaties and marriages, or the offer it makes the player instead.
#include <algorithm>
#include <vector>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignMath.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "Math/RandStream.h"
#include "System/Log.h"

namespace {
// Runs one clan's diplomacy for the turn as a fixed chain of steps that share an
// SForeignPolicyTurn. A step returns 0 to let the next one run, or a nonzero code that ends the
// turn with a question for the player. Against other clans the steps act directly, and so they do
// against the player when bForce is set. Treaties, peace, marriages and joint attacks draw on a
// common budget of actions, while declarations of war do not. Later steps depend on the ranking,
// the aggression and the facing flag worked out earlier.
constexpr int MASK_WAR = 1;
constexpr int MASK_HOSTILE = 2;
constexpr int MASK_HOSTILE_OR_NEUTRAL = 6;
constexpr int MASK_ALLY = 16;
// This is 1 + 2 + 4 + 8 + 16 + 64, leaving out bit 32.
constexpr int MASK_NEIGHBOURS = 95;
// This is 2 + 4 + 8 + 64, so the war bit 1 and the ally bit 16 are left out.
constexpr int MASK_TREATY_PARTNERS = 78;
constexpr int POLICY_REACH = 2500;
// The KIND values are indexes into m_anCastleStrength and results of GetRelationKind, not bits;
// they must not be mixed with the masks above.
constexpr int KIND_AT_WAR = 0;
constexpr int KIND_SELF = 5;

// Each of these formats must take exactly three ints, in the order code, own id, other clan's id,
// because Leave passes them blindly to the log. They differ only in the text.
const char* const LEAVE_PLAYER =
    "Leaving CNation::AI_SetForeignPolicy(), returning %d; this->GetID() = %d, pPlayerNation->GetID = %d:\n";
const char* const LEAVE_FIRST =
    "Leaving CNation::AI_SetForeignPolicy(), returning %d; this->GetID() = %d, pNationMilitary1st->GetID = %d:\n";
const char* const LEAVE_TARGET =
    "Leaving CNation::AI_SetForeignPolicy(), returning %d; this->GetID() = %d, pTargetNation->GetID = %d:\n";
const char* const LEAVE_ENEMY =
    "Leaving CNation::AI_SetForeignPolicy(), returning %d; this->GetID() = %d, pTargetEnemyNation->GetID = %d:\n";
const char* const LEAVE_WEAKEST =
    "Leaving CNation::AI_SetForeignPolicy(), returning %d; this->GetID() = %d, pWeakestEnemy->GetID = %d:\n";
const char* const LEAVE_ENEMY_1 =
    "Leaving CNation::AI_SetForeignPolicy(), returning %d (1); this->GetID() = %d, pTargetEnemyNation->GetID = %d:\n";
const char* const LEAVE_ENEMY_2 =
    "Leaving CNation::AI_SetForeignPolicy(), returning %d (2); this->GetID() = %d, pTargetEnemyNation->GetID = %d:\n";
const char* const LEAVE_END =
    "Leaving CNation::AI_SetForeignPolicy(), returning %d (3); this->GetID() = %d, pPlayerNation->GetID = %d:\n";

// Rulers who keep an old enemy in mind: ruler id, remembered person id.
constexpr int STANDING_ENEMIES[][2] = {{495, 312}, {284, 387}, {312, 495}};

// A missing person counts as an average one with 50, so the formulas below also work for a clan
// without a ruler.
int Trait(const CPerson* pPerson, int CPerson::*pTrait)
{
    return pPerson ? pPerson->*pTrait : 50;
}

// A separate working copy that TakeLast and TakeFirst can use up without touching the clan list it
// came from.
std::vector<CNation*> ToVector(const CNationList& list)
{
    return std::vector<CNation*>(list.begin(), list.end());
}

// The list must not be empty, as back() is undefined then; the callers test for that in their loop
// conditions. The same holds for TakeFirst.
CNation* TakeLast(std::vector<CNation*>& list)
{
    CNation* pLast = list.back();
    list.pop_back();
    return pLast;
}

CNation* TakeFirst(std::vector<CNation*>& list)
{
    CNation* pFirst = list.front();
    list.erase(list.begin());
    return pFirst;
}

CNation* OwnerOf(const CCastle* pCastle)
{
    return pCastle ? pCastle->GetNation() : nullptr;
}

// The first three of the clans in the stable order by castle strength, strongest first (each goes
// before the first of a smaller strength), without sorting the whole list.
void RankByCastleStrength(const CNationList& clans, CNation* (&apRanked)[3])
{
    // Strengths 10, 30, 30, 20 for clans A, B, C, D give B, C, D: C stops behind B because equals
    // are passed over, and D pushes A out. Slots beyond the number of clans are not written, so
    // the caller must hand in an array of nulls.
    int nRanked = 0;
    for (CNation* pClan : clans) {
        const int nStrength = pClan->GetCastleStrength();
        int i = 0;
        while (i < nRanked && apRanked[i]->GetCastleStrength() >= nStrength) ++i;
        if (i >= 3) continue;
        // The shift starts at index 2 at most, so a full ranking loses its third entry and nothing
        // is written past the array.
        for (int j = std::min(nRanked, 2); j > i; --j) apRanked[j] = apRanked[j - 1];
        apRanked[i] = pClan;
        nRanked = std::min(nRanked + 1, 3);
    }
}

// The second-spouse flag of the person record.
bool IsSecondSpouse(const CPerson* pPerson)
{
    return pPerson->m_bSpareFlag2 != 0;
}
} // namespace

// The turn's working state of one clan's foreign policy.
struct CNation::SForeignPolicyTurn {
    // The threshold falls as m_nTrait2 rises: 100 gives 0.2, 50 or no ruler gives 0.7, and 0 gives
    // 1.2. A treaty or peace is concluded only when its chance lies above this value.
    SForeignPolicyTurn(CCampaignData& data, bool bForceFlag, int* pnOutReason, CPerson* pR)
        : campaign(data), bForce(bForceFlag), pnReason(pnOutReason), pRuler(pR),
          pPlayer(data.m_NationList.FindByID(data.m_nPlayerNationID)),
          dThreshold(0.2 + (100 - Trait(pR, &CPerson::m_nTrait2)) * 0.01)
    {
    }

    CCampaignData& campaign;
    bool bForce;
    // Written without a null test throughout the steps, so it must point to a valid int;
    // AI_SetForeignPolicy puts a local one in place of a null.
    int* pnReason;
    CPerson* pRuler;
    CNation* pPlayer;
    double dThreshold;
    // The budget for the turn. A joint attack costs one even when SignJointAttack fails; an offer
    // of peace, treaty or marriage costs one only when it is carried out.
    int nActions = 3;
    CNationList hostile;
    CNationList allies;
    int nOwnStrength = 0;
    int nAlliedStrength = 0;
    CNation* apRanked[3] = {};
    // Set by FaceDominantClan when the clan is already at war with a dominant clan that has more
    // castles. It then stops AttackWeakNeighbour and makes SeekPeace readier to settle with the
    // other enemies.
    bool bFacing = false;
    // The upper bar for the draw in AttackWeakNeighbour; it stays 0 until AI_SetForeignPolicy has
    // ranked the clans.
    int nAggression = 0;

    // The null test matters when there is no player clan, since a null pOther would otherwise
    // equal a null pPlayer.
    bool AsksPlayer(const CNation* pOther) const { return pOther && pOther == pPlayer && !bForce; }
    int PlayerId() const { return pPlayer ? pPlayer->m_nId : -1; }
};

namespace {
// Ends the operation with an answer for the world map.
int Leave(const char* pszFormat, int nCode, int nOwnId, const CNation* pOther)
{
    LOG_Write(25, pszFormat, nCode, nOwnId, pOther ? pOther->m_nId : -1);
    return nCode;
}
} // namespace

void CNation::RememberStandingEnemies()
{
    if (!m_pRuler) return;
    CIntList& enemies = m_pRuler->m_Memory.m_DisfavouredIds;
    for (const auto& pair : STANDING_ENEMIES)
        if (m_pRuler->m_nId == pair[0] && enemies.Contains(pair[1]))
            enemies.push_back(pair[1]);
}

void CNation::FavourClanTwo(CPerson* pRuler)
{
    const CNationList& clans = m_pCampaign->m_NationList;
    const CNation* pClan9 = clans.FindByID(9);
    CNation* pClan2 = clans.FindByID(2);
    // Applies only to clan 4, and only once clan 9 holds at least four castles. It costs no action
    // and asks no chance, so it works outside the ordinary budget.
    if (m_nId != 4 || !pClan9 || pClan9->GetCastleCount() <= 3 || !pClan2) return;
    // Peace and treaty are alternatives within one call: a war is ended first, and the treaty can
    // follow on a later turn.
    if (pClan2->IsAtWarWith(this)) {
        pClan2->MakePeace(this, 1, pRuler, 0.9, 0.0);
        pClan2->AdjustRelation(this, 90, 11);
    } else if (!pClan2->m_MilitaryTreaties.Contains(m_nId)) {
        pClan2->SignMilitaryTreaty(this, 15, 0.9, pRuler, 0.0, true);
    }
}

// Picks the clan that SeekJointAttacks will try to gather partners against, and stores its id in
// the assessment so that it outlasts the turn.
void CNation::ChooseFirstWarTarget(CPerson* pRuler)
{
    int& nTarget = m_Assessment.m_nFirstWarTarget;
    if (m_Enemies.empty()) {
        nTarget = -1;
        return;
    }
    // A target once chosen is kept while the clan has any enemy at all; the branch above clears it
    // when the last enemy is gone.
    if (nTarget != -1) return;
    const CCampaignData& campaign = *m_pCampaign;
    const CNationList& clans = campaign.m_NationList;
    CNation* pCandidate = nullptr;
    const CIntList& remembered = pRuler ? pRuler->m_Memory.m_DisfavouredIds : CIntList();
    if (pRuler && !remembered.empty()) {
        // The most recently added id is at the end of the list. It counts only if that person is
        // currently a ruler, as otherwise he leads no clan to aim at.
        const CPerson* pEnemy = campaign.m_PersonList.FindById(remembered.back());
        if (pEnemy && pEnemy->m_nJob == JOB_RULER) pCandidate = pEnemy->GetNation();
    }
    const CNation* pClan12 = clans.FindByID(12);
    const CCastle* apCastles[3] = {campaign.m_CastleList.FindByID(29), campaign.m_CastleList.FindByID(30),
                                   campaign.m_CastleList.FindByID(22)};
    const CNation* pClan16 = clans.FindByID(16);
    // These two fixed situations override the candidate taken from the ruler's memory. The first
    // needs castle 29 in own hands and castles 30 and 22 in those of clan 12, so losing or taking
    // one of them switches it off.
    if (m_nId == 22 && pClan12 && apCastles[0] && apCastles[1] && apCastles[2] && IsAtWarWith(pClan12) &&
        apCastles[0]->GetNation() == this && apCastles[1]->GetNation() == pClan12 &&
        apCastles[2]->GetNation() == pClan12)
        pCandidate = const_cast<CNation*>(pClan12);
    else if (m_nId == 11 && pClan16 && pClan12 && pClan16->IsAtWarWith(this) && pClan12->IsFriendlyWith(this))
        pCandidate = const_cast<CNation*>(pClan16);
    // With no remembered ruler and no fixed situation, the first clan in the sorted order of those
    // at war with this one is taken.
    if (!pCandidate) {
        CNationList atWar;
        clans.GetNationsWithRelation(atWar, this, MASK_WAR);
        atWar.Sort();
        pCandidate = atWar.front();
    }
    nTarget = pCandidate ? pCandidate->m_nId : -1;
}

bool CNation::SeekJointAttacks(SForeignPolicyTurn& turn)
{
    const int nTargetId = m_Assessment.m_nFirstWarTarget;
    // Ids of 0 and below count as no target, which covers the -1 stored when there are no enemies.
    CNation* pTarget = nTargetId > 0 ? turn.campaign.m_NationList.FindByID(nTargetId) : nullptr;
    if (!pTarget) return false;
    CNationList partners = turn.allies;
    partners.Sort();
    // Trait 100 needs a chance above 0.3, trait 50 above about 0.47 and trait 0 above about 0.63.
    const double dNeeded = 0.3 + (100 - Trait(turn.pRuler, &CPerson::m_nTrait2)) / 300.0;
    bool bAgainstPlayer = false;
    for (CNation* pPartner : partners) {
        if (turn.nActions <= 0) break;
        // An ally already bound to a joint target is not asked again, and the player is never
        // signed up here as a partner.
        if (pPartner->m_nJointTargetId != -1 || pPartner == turn.pPlayer) continue;
        if (GetChanceOfSigningTreatySuccessfully(pPartner, 6, turn.pRuler, 0.0, nullptr) <= dNeeded) continue;
        if (SignJointAttack(pPartner, -1.0, turn.pRuler, pTarget) && pTarget == turn.pPlayer) bAgainstPlayer = true;
        --turn.nActions;
    }
    // True only when a pact aimed at the player was signed while the player is not yet among the
    // enemies; the caller then ends the turn with code 5.
    return bAgainstPlayer && turn.pPlayer && !m_Enemies.Contains(turn.pPlayer->m_nId);
}

// The allied strength is derived from the ally list and has to be renewed together with it.
// Besides the start of the turn this runs after AttackWeakNeighbour declares a war, because that
// can change who stands on which side.
void CNation::RefreshAlliances(SForeignPolicyTurn& turn)
{
    const CNationList& clans = turn.campaign.m_NationList;
    clans.GetNationsWithRelation(turn.hostile, this, MASK_HOSTILE);
    clans.GetNationsWithRelation(turn.allies, this, MASK_ALLY);
    turn.nAlliedStrength = turn.allies.SumCastleStrength();
}

int CNation::FaceDominantClan(SForeignPolicyTurn& turn)
{
    CNation* pFirst = turn.apRanked[0];
    if (!pFirst || pFirst == this) return 0;
    // Falls back to 1 so that an empty castle list cannot cause a division by zero.
    const int nAll = turn.campaign.m_CastleList.size() > 0 ? static_cast<int>(turn.campaign.m_CastleList.size()) : 1;
    const double dShare = static_cast<double>(pFirst->GetCastleCount()) / nAll;
    // A clan already fought or bound by treaty is not attacked here; this branch only decides
    // whether the turn counts as facing it.
    if (IsAtWarWith(pFirst) || m_MilitaryTreaties.Contains(pFirst->m_nId)) {
        turn.bFacing = IsAtWarWith(pFirst) && GetCastleCount() < pFirst->GetCastleCount() && dShare > 0.4;
        return 0;
    }
    if (dShare <= 0.4) return 0;
    // The limit grows with the strongest clan: 30 castles give 60, and from 45 castles on it stays
    // at 90.
    const int nLimit = std::min(2 * pFirst->GetCastleCount(), 90);
    const int nRelation = GetRelation(pFirst);
    if (nRelation >= nLimit && !m_ReignHistory.m_PeaceList.Contains(pFirst->m_nId)) return 0;
    // War needs a draw above the relation. With a limit of 60 and a relation of 20, a draw of 35
    // leads to war and a draw of 20 does not, so a bigger leader and a worse relation both make it
    // likelier.
    if (MATH_RandInt(0, nLimit, RAND_STREAM_MAIN) <= nRelation) return 0;
    if (turn.AsksPlayer(pFirst)) {
        *turn.pnReason = 33;
        return Leave(LEAVE_FIRST, 5, m_nId, pFirst);
    }
    DeclareWar(pFirst, 33);
    return 0;
}

int CNation::AttackWeakNeighbour(SForeignPolicyTurn& turn, const CNationList& candidates)
{
    if (turn.bFacing || candidates.empty()) return 0;
    // The clan holds back unless its hostile neighbours and others are weaker than half its allies
    // plus half itself. Each half is rounded down alone: 301 and 401 give 150 + 200 = 350.
    if (turn.hostile.SumCastleStrength() >= turn.nAlliedStrength / 2 + turn.nOwnStrength / 2) return 0;
    CNationList sorted = candidates;
    sorted.SortByRelation(this);
    std::vector<CNation*> list = ToVector(sorted);
    const int nTemper = CAMPAIGN_Trunc(GetLeaderTraitFactor() * 100);
    while (!list.empty()) {
        CNation* pEnemy = TakeLast(list);
        const int nRelation = GetRelation(pEnemy);
        if (nRelation > nTemper || m_ReignHistory.m_PeaceList.Contains(pEnemy->m_nId) ||
            pEnemy->m_Enemies.Contains(m_nId) || IsAtWarWith(pEnemy))
            continue;
        // Squaring makes good relations protect strongly: at relation 5 the draw runs up to 25, at
        // relation 10 up to 100, and it must fall below nAggression. The product is computed in 64
        // bits and capped before it is narrowed to int.
        const long long nSquare = static_cast<long long>(nRelation) * nRelation;
        if (MATH_RandInt(-10, static_cast<int>(std::min<long long>(nSquare, 2147483647LL)), RAND_STREAM_MAIN) >=
            turn.nAggression)
            continue;
        // Asked only after the relation tests and the draw have passed, so the player sees the
        // question just when another clan would have been attacked.
        if (turn.AsksPlayer(pEnemy)) {
            *turn.pnReason = 37;
            return Leave(LEAVE_TARGET, 5, m_nId, pEnemy);
        }
        DeclareWar(pEnemy, 37);
        RefreshAlliances(turn);
        // At most one weak neighbour is attacked in a turn.
        break;
    }
    return 0;
}

CNation* CNation::FindNearestAlly(const CNationList& allies) const
{
    const CCastle* pCapital = GetCapital();
    if (!pCapital || allies.empty()) return nullptr;
    return OwnerOf(allies.FindNearestCapital(pCapital->GetPosition(), m_nId));
}

// The enemy must border the ally, but the distance is measured from this clan's own capital, so
// the result is the one easiest to reach from here.
CNation* CNation::FindAllysNearestEnemy(const CNation& ally) const
{
    CNationList adjacent;
    ally.GetAdjacentNations(adjacent, 127);
    CNationList atWar;
    for (CNation* pOther : adjacent)
        if (pOther->GetRelationKind(&ally) == KIND_AT_WAR) atWar.Add(pOther);
    const CCastle* pCapital = GetCapital();
    if (atWar.empty() || !pCapital) return nullptr;
    return OwnerOf(atWar.FindNearestCapital(pCapital->GetPosition(), m_nId));
}

int CNation::DefendAlly(SForeignPolicyTurn& turn)
{
    // The seed test lets about one turn in four through, and it is asked last, after the clan's
    // own fitness for another war.
    if (m_Enemies.size() > 1 || Trait(turn.pRuler, &CPerson::m_nSteadiness) <= 25 || GetCastleStrength() <= 500 ||
        turn.campaign.GetRandomSeed() % 4 != 0)
        return 0;
    CNation* pAlly = FindNearestAlly(turn.allies);
    if (!pAlly) return 0;
    // The draw starts at 60, so an ally with a relation of 60 or less is never helped.
    if (turn.campaign.TurnRandom(60, 100) >= GetRelation(pAlly)) return 0;
    CNation* pEnemy = FindAllysNearestEnemy(*pAlly);
    if (!pEnemy) return 0;
    if (!IsAtWarWith(pEnemy) && !m_MilitaryTreaties.Contains(pEnemy->m_nId)) {
        if (turn.AsksPlayer(pEnemy)) {
            *turn.pnReason = 29;
            return Leave(LEAVE_ENEMY, 5, m_nId, pEnemy);
        }
        DeclareWar(pEnemy, 29);
    }
    // The ally's enemy may be an ally of this clan too: the ally's cause comes first when it is liked better.
    if (!IsAtWarWith(pEnemy) && GetRelation(pAlly) > GetRelation(pEnemy)) {
        if (turn.AsksPlayer(pEnemy)) {
            *turn.pnReason = 30;
            return Leave(LEAVE_ENEMY, 5, m_nId, pEnemy);
        }
        DeclareWar(pEnemy, 30);
    }
    return 0;
}

int CNation::SeekPeace(SForeignPolicyTurn& turn)
{
    if (m_Enemies.empty()) return 0;
    // The ratio is an integer division and the added 1 keeps the divisor above zero. Enemies of
    // 700 against an own strength of 99 give 7 and count as beaten; 699 gives 6 and does not.
    const int* pnRow = m_Assessment.m_anCastleStrength;
    const bool bBeaten = (m_Assessment.m_nProblemFlags & 0x10) &&
                         pnRow[KIND_AT_WAR] / CAMPAIGN_AddClamped(pnRow[KIND_SELF], 1) > 6;
    if (!turn.bFacing && !bBeaten) return 0;
    CNationList enemies;
    turn.campaign.m_NationList.GetNationsWithRelation(enemies, this, MASK_WAR);
    enemies.RemoveIds(m_ReignHistory.m_RefusalList);
    enemies.Sort();
    std::vector<CNation*> list = ToVector(enemies);
    // Lowers the bottom of the draw from 6 to -9. Without it a relation of 6 or less can never
    // pass, while a clan facing the dominant one may settle even at relation 0.
    const int nBase = turn.bFacing ? 15 : 0;
    CNation* pFirst = turn.apRanked[0];
    while (turn.nActions > 0 && !list.empty()) {
        CNation* pEnemy = TakeLast(list);
        // The dominant clan itself is kept as the enemy while it is being faced; peace is sought
        // with the others to free forces.
        if ((turn.bFacing && pEnemy == pFirst) || !pEnemy->m_Enemies.Contains(m_nId)) continue;
        if (MATH_RandInt(6 - nBase, 25, RAND_STREAM_MAIN) >= GetRelation(pEnemy)) continue;
        double dBonus = 0.0;
        if (turn.bFacing) {
            dBonus = 0.25;
            // Comes before the chance is computed, so the better relation can count in it. The
            // gain remains even if no peace follows.
            if (pFirst && !pEnemy->m_MilitaryTreaties.Contains(pFirst->m_nId)) pEnemy->AdjustRelation(this, 25, 24);
        }
        if (GetChanceOfSigningTreatySuccessfully(pEnemy, 4, turn.pRuler, dBonus, nullptr) > turn.dThreshold) {
            *turn.pnReason = turn.bFacing ? 6 : 7;
            if (turn.AsksPlayer(pEnemy)) return Leave(LEAVE_WEAKEST, 4, m_nId, pEnemy);
            pEnemy->MakePeace(this, *turn.pnReason, m_pPrimeMinister, -1.0, 0.0);
            --turn.nActions;
        } else if (const int nCode = OfferMarriage(turn, pEnemy, 7, LEAVE_WEAKEST)) {
            // Reached when the chance of peace is too low: a marriage is tried instead, and a
            // nonzero code passes the question to the player.
            return nCode;
        }
    }
    return 0;
}

int CNation::OfferMarriage(SForeignPolicyTurn& turn, CNation* pOther, int nCode, const char* pszLeave)
{
    // For the player only this clan's own willingness is tested, as the player's answer replaces
    // the checks below.
    if (turn.AsksPlayer(pOther) && m_bAcceptsMarriage) return Leave(pszLeave, nCode, m_nId, pOther);
    if (!m_bAcceptsMarriage || !pOther->m_bAcceptsMarriage) return 0;
    if (pOther->m_nId == 4 && turn.pRuler && turn.pRuler->m_nNationId >= 5) return 0;
    CPersonList candidates;
    FindMarriageCandidates(pOther, candidates);
    // A marriage needs two living candidates; with fewer, no action is spent.
    if (candidates.CountAlive(false, false) < 2) return 0;
    CPerson* pFirst = nullptr;
    CPerson* pSecond = nullptr;
    for (CPerson* pPerson : candidates) (IsSecondSpouse(pPerson) ? pFirst : pSecond) = pPerson;
    pOther->ArrangeMarriage(this, -1.0, nullptr, pFirst, pSecond, 0.0);
    --turn.nActions;
    // A marriage carried out also returns 0, since nonzero is reserved for questions to the
    // player.
    return 0;
}

int CNation::OfferMilitaryTreaty(SForeignPolicyTurn& turn, CNation* pOther, bool bWithMarriage)
{
    // Two chances are asked in opposite directions. The other clan's must exceed 0.1 for the offer
    // to be considered at all; this clan's own must beat dThreshold, but only after the player has
    // been asked.
    if (m_MilitaryTreaties.Contains(pOther->m_nId) ||
        pOther->GetChanceOfSigningTreatySuccessfully(this, 1, turn.pRuler, 0.0, nullptr) <= 0.1)
        return 0;
    *turn.pnReason = 2;
    if (turn.AsksPlayer(pOther)) return Leave(LEAVE_TARGET, 1, m_nId, pOther);
    if (GetChanceOfSigningTreatySuccessfully(pOther, 1, turn.pRuler, 0.0, nullptr) > turn.dThreshold) {
        const bool bExtend = turn.pRuler && turn.pRuler->m_nNationId == 1;
        pOther->SignMilitaryTreaty(this, *turn.pnReason, -1.0, turn.pRuler, 0.0, bExtend);
        --turn.nActions;
        return 0;
    }
    return bWithMarriage ? OfferMarriage(turn, pOther, 7, LEAVE_TARGET) : 0;
}

// Works in up to three rounds while actions last: neighbours who want a treaty, then neighbours by
// policy, then clans at medium distance. Only the first round falls back on marriage, and clans on
// the refusal list are dropped from all of them.
int CNation::SeekAlliances(SForeignPolicyTurn& turn)
{
    CNationList partners;
    GetNeighbours(partners, MASK_TREATY_PARTNERS);
    partners.RemoveIds(m_ReignHistory.m_RefusalList);
    std::vector<CNation*> willing;
    for (CNation* pOther : partners)
        if (pOther->WantsMilitaryTreatyWith(this)) willing.push_back(pOther);
    while (turn.nActions > 0 && !willing.empty())
        if (const int nCode = OfferMilitaryTreaty(turn, TakeFirst(willing), true)) return nCode;
    if (turn.nActions > 0 && (m_nPolicyFlags & 0x2))
        if (const int nCode = SeekPolicyAlliances(turn, partners)) return nCode;
    if (turn.nActions > 0 && (m_nPolicyFlags & 0x1)) {
        CNationList distant;
        GetNationsAtMediumDistance(distant, MASK_TREATY_PARTNERS, POLICY_REACH);
        distant.RemoveIds(m_ReignHistory.m_RefusalList);
        return SeekPolicyAlliances(turn, distant);
    }
    return 0;
}

// Within each pair the first bit wins: 0x4 over 0x8 for choosing, 0x10 over 0x20 for sorting. Bit
// 0x10 is also read by WarOutOfTemper and by the guard quotas of the armies, so a change to it
// reaches beyond the order used here.
int CNation::SeekPolicyAlliances(SForeignPolicyTurn& turn, const CNationList& candidates)
{
    CNationList chosen;
    if (m_nPolicyFlags & 0x4)
        candidates.GetWeakNationsNear(chosen, this, MASK_TREATY_PARTNERS, POLICY_REACH);
    else if (m_nPolicyFlags & 0x8)
        candidates.GetStrongNationsNear(chosen, this, MASK_TREATY_PARTNERS, POLICY_REACH);
    else
        chosen = candidates;
    if (m_nPolicyFlags & 0x10)
        chosen.SortByAlliedCastleStrength();
    else if (m_nPolicyFlags & 0x20)
        chosen.Sort();
    else
        chosen.SortByRelation(this);
    std::vector<CNation*> list = ToVector(chosen);
    // Candidates are taken from the front, whereas the war and peace steps take theirs from the
    // end of the sorted list.
    while (turn.nActions > 0 && !list.empty())
        if (const int nCode = OfferMilitaryTreaty(turn, TakeFirst(list), false)) return nCode;
    return 0;
}

// bDone tells the caller that this step settled the turn, which the code alone cannot show: a war
// declared on another clan returns 0 just like doing nothing.
int CNation::ExpandThroughAlly(SForeignPolicyTurn& turn, bool& bDone)
{
    const int* pnRow = m_Assessment.m_anCastleStrength;
    const bool bRanked = std::find(std::begin(turn.apRanked), std::end(turn.apRanked), this) != std::end(turn.apRanked);
    // Integer division again: 1100 against 99 gives 11 and counts as strong, 1000 against 99 gives
    // 10 and does not. A strong clan may expand even with several wars running.
    const bool bStrong = bRanked && pnRow[KIND_SELF] / CAMPAIGN_AddClamped(pnRow[KIND_AT_WAR], 1) > 10;
    if (!(m_Enemies.size() <= 1 || bStrong) || Trait(turn.pRuler, &CPerson::m_nAmbition) <= 25) return 0;
    CNation* pAlly = FindNearestAlly(turn.allies);
    if (!pAlly) return 0;
    // The relation is tested first, so no number is drawn from the stream unless the ally stands
    // above 90. Draws from 1 to 24 go on.
    if (GetRelation(pAlly) <= 90 || MATH_RandInt(1, 100, RAND_STREAM_MAIN) >= 25) return 0;
    CNation* pEnemy = FindAllysNearestEnemy(*pAlly);
    if (!pEnemy) return 0;
    if (GetRelation(pEnemy) < 60 && !IsAtWarWith(pEnemy) && !m_MilitaryTreaties.Contains(pEnemy->m_nId)) {
        bDone = true;
        if (turn.AsksPlayer(pEnemy)) {
            *turn.pnReason = 31;
            return Leave(LEAVE_ENEMY, 5, m_nId, pEnemy);
        }
        DeclareWar(pEnemy, 31);
        return Leave(LEAVE_ENEMY_1, 0, m_nId, pEnemy);
    }
    // As in the defence of an ally, an ally of this clan liked less than the ally is fought as well.
    if (!IsAtWarWith(pEnemy) && GetRelation(pAlly) > GetRelation(pEnemy)) {
        bDone = true;
        if (turn.AsksPlayer(pEnemy)) {
            *turn.pnReason = 30;
            return Leave(LEAVE_ENEMY, 5, m_nId, pEnemy);
        }
        DeclareWar(pEnemy, 30);
        return Leave(LEAVE_ENEMY_2, 0, m_nId, pEnemy);
    }
    return 0;
}

int CNation::WarOutOfTemper(SForeignPolicyTurn& turn, const CNationList& neighbours)
{
    // Gives 25 without either bit, 50 with 0x100 or 0x10 alone, and 75 with both. The draw must
    // fall below it, and a clan that already has an enemy never starts such a war.
    const int nThreshold = ((m_nPolicyFlags & 0x100) ? 50 : 25) + ((m_nPolicyFlags & 0x10) ? 25 : 0);
    if (MATH_RandInt(1, 100, RAND_STREAM_MAIN) >= nThreshold || !m_Enemies.empty()) return 0;
    CNationList candidates;
    for (CNation* pOther : neighbours)
        if (GetRelationFlag(pOther) & MASK_HOSTILE_OR_NEUTRAL) candidates.Add(pOther);
    // True when no neighbour is hostile or neutral; all neighbours then become candidates. The
    // flag also selects which trait decides the order and which reason is given, 38 instead of 32.
    const bool bNeighbours = candidates.empty();
    if (bNeighbours) {
        if (neighbours.empty()) return 0;
        candidates = neighbours;
    }
    const bool bByStrength = bNeighbours ? Trait(turn.pRuler, &CPerson::m_nSteadiness) <= 50
                                         : Trait(turn.pRuler, &CPerson::m_nTrait5) > 50;
    if (bByStrength)
        candidates.Sort();
    else
        candidates.SortByRelation(this);
    std::vector<CNation*> list = ToVector(candidates);
    // The list cannot be empty here, since an empty selection was replaced by the neighbours and
    // those were tested above.
    CNation* pEnemy = list.back();
    while ((GetRelation(pEnemy) > 75 || m_ReignHistory.m_PeaceList.Contains(pEnemy->m_nId)) && !list.empty())
        pEnemy = TakeLast(list);
    const int nTemper = CAMPAIGN_Trunc(GetLeaderTraitFactor() * 100);
    // A second draw against the leader's temper: a factor of 0.4 gives 40, so draws from 1 to 39
    // go on to war.
    if (MATH_RandInt(1, 100, RAND_STREAM_MAIN) >= nTemper || IsAtWarWith(pEnemy) || pEnemy->IsAtWarWith(this))
        return 0;
    const int nReason = bNeighbours ? 38 : 32;
    if (turn.AsksPlayer(pEnemy)) {
        *turn.pnReason = nReason;
        return Leave(LEAVE_TARGET, 5, m_nId, pEnemy);
    }
    DeclareWar(pEnemy, nReason);
    return 0;
}

// Returns 0 when there is nothing to ask, otherwise the kind of question for the player: 1 for a
// treaty, 4 for peace, 5 for war and 7 for marriage.
int CNation::AI_SetForeignPolicy(bool bForce, int* pnReason)
{
    LOG_Write(25, "Entering CNation::AI_SetForeignPolicy:\n");
    int nUnusedReason = 0;
    if (!pnReason) pnReason = &nUnusedReason;
    if (!m_pCampaign) return 0;
    CCampaignData& campaign = *m_pCampaign;
    SForeignPolicyTurn turn(campaign, bForce, pnReason, m_pRuler);
    RefreshAlliances(turn);
    turn.nOwnStrength = m_Castles.GetTotalStrength();
    RememberStandingEnemies();
    FavourClanTwo(turn.pRuler);
    // Has to run before SeekJointAttacks, which reads the target stored here.
    ChooseFirstWarTarget(turn.pRuler);
    if (SeekJointAttacks(turn)) return Leave(LEAVE_PLAYER, 5, m_nId, turn.pPlayer);
    CNationList neighbours;
    GetNeighbours(neighbours, MASK_NEIGHBOURS);
    CNationList weak;
    for (CNation* pOther : neighbours)
        if (GetRelationFlag(pOther) & MASK_HOSTILE_OR_NEUTRAL) weak.Add(pOther);
    RankByCastleStrength(campaign.m_NationList, turn.apRanked);
    const int nCastles = GetCastleCount();
    const int nAll = static_cast<int>(campaign.m_CastleList.size());
    const double dShare = nAll > 0 ? static_cast<double>(nCastles) / nAll : 0.0;
    // Rank and share must both fit. The strongest clan with 25 of 40 castles gets min(85, 90) =
    // 85; with 18 of 40 its share is 0.45, so it falls through to the last case and gets 18.
    if (turn.apRanked[0] == this && dShare > 0.5)
        turn.nAggression = std::min(nCastles + 60, 90);
    else if (turn.apRanked[1] == this && dShare > 0.3)
        turn.nAggression = std::min(nCastles + 40, 70);
    else if (turn.apRanked[2] == this && dShare > 0.1)
        turn.nAggression = std::min(nCastles + 20, 50);
    else
        turn.nAggression = std::min(nCastles, 50);
    // The order is the priority of the steps. FaceDominantClan must come first because it sets
    // bFacing for the attack and peace steps.
    int nCode = FaceDominantClan(turn);
    if (!nCode) nCode = AttackWeakNeighbour(turn, weak);
    if (!nCode) nCode = DefendAlly(turn);
    if (!nCode) nCode = SeekPeace(turn);
    if (!nCode) nCode = SeekAlliances(turn);
    if (nCode) return nCode;
    bool bDone = false;
    nCode = ExpandThroughAlly(turn, bDone);
    // Tested before the code, so a war already declared through the ally, which returns 0, still
    // keeps WarOutOfTemper from starting another one.
    if (bDone) return nCode;
    nCode = WarOutOfTemper(turn, neighbours);
    return nCode ? nCode : Leave(LEAVE_END, 0, m_nId, turn.pPlayer);
}
