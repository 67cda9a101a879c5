// CArmy: the frame step, the AI clock and its schedule, the think queue, the AI mode and level, morale bonus and drum.
#include <algorithm>

#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/RandStream.h"
#include "System/GameFlags.h"
#include "System/Log.h"
#include "System/Profiler.h"

namespace {

// An AI step comes once in 16 frames, staggered by slot: slot 2 acts on frames 2, 18, 34.
constexpr int AI_PERIOD = 16;
constexpr int THINK_PRIORITY_MAX = 1000;
constexpr double MORALE_BONUS_CAP = 3000.0;
constexpr float UNIT_RATIO_CAP = 20.0f;
// Frames between two recordings of a human army's formation.
constexpr int RECORDING_PERIOD = 360;

bool IsFree(const CDivision& division) { return division.m_nSpecialState == -1; }

// The head of the queue thinks when it still stands, in play and free; an empty queue is refilled in list
// order, one draw per unrouted division, and nobody thinks in that frame.
void RunThinkQueue(CArmy& army)
{
    // A popped division uses up the frame even when it fails the test below. Its state is checked
    // here because it may have changed since it was queued.
    if (CDivision* pNext = army.m_ThinkQueue.PopFront(true)) {
        if (!pNext->m_bRouted && pNext->m_bInPlay && IsFree(*pNext))
            army.UpdateIntelligence(pNext->m_nNumber);
        return;
    }
    // Held and out-of-play divisions are queued too and get filtered when popped. With five
    // unrouted divisions a round takes six frames: one refill and five pops.
    for (const auto& pDivision : army.GetDivisions()) {
        if (pDivision->m_bRouted) {
            pDivision->m_nThinkPriority = 0;
            continue;
        }
        pDivision->m_nThinkPriority = MATH_RandInt(1, THINK_PRIORITY_MAX, RAND_STREAM_MAIN);
        army.m_ThinkQueue.InsertByPriority(pDivision.get());
    }
}

// A scripted side senses as the tools have always run it: every division on the first frame, then one division
// a frame in list order, passing over one that is routed, out of play or held; no draw.
void SenseInTurn(CArmy& army, int nFrame)
{
    const auto& divisions = army.GetDivisions();
    if (divisions.empty()) return;
    // Returning here also keeps nFrame - 2 from going negative, which the cast to size_t would
    // turn into a huge index.
    if (nFrame <= 1) {
        army.UpdateIntelligence(-1);
        return;
    }
    // With three divisions, frames 2, 3 and 4 pick indexes 0, 1 and 2, and frame 5 starts over at
    // 0. A division passed over still costs its frame.
    const CDivision& division = *divisions[static_cast<size_t>(nFrame - 2) % divisions.size()];
    if (!division.m_bRouted && division.m_bInPlay && IsFree(division)) army.UpdateIntelligence(division.m_nNumber);
}

} // namespace

bool CArmy::Action()
{
    if (g_nLogThreshold <= LOG_LEVEL_WARNING) LOG_Write(LOG_LEVEL_WARNING, "Army::Action:Entering\n");
    if (!m_bActive) return true;
    CProfilerScope total("CArmy::Action-Total");
    { CProfilerScope top("CArmy::Action-UpdateDivIntelTop"); }
    {
        // Must precede the AI step, since AIMain reads the engagement level and the engaged flag
        // set here.
        CProfilerScope section("CArmy::Action-CalculatePosAndEngLvl");
        CalculatePosition();
        CalculateEngagementLevel();
    }
    const int nFrame = B3D_GetFrameCounter();
    if (m_bScriptedOrders) {
        SenseInTurn(*this, nFrame);
    } else {
        {
            CProfilerScope section("CArmy::Action-AIMain");
            // Both remainders must equal the slot, so an army outside slots 0 to 3 would get no AI
            // step.
            if (nFrame % 4 == m_nSlot && nFrame % AI_PERIOD == m_nSlot) {
                // Raised before the call because AIMain reads it and keeps its opening set-up for
                // the value 1.
                ++m_nAITick;
                AIMain();
                UpdateMoraleBonus();
            }
        }
        CProfilerScope section("CArmy::Action-DoDivThinking");
        RunThinkQueue(*this);
    }
    {
        CProfilerScope section("CArmy::Action-CheckForEnd");
        CheckForEnd();
    }
    if (g_nLogThreshold <= LOG_LEVEL_WARNING) LOG_Write(LOG_LEVEL_WARNING, "Army::Action:Exiting\n");
    return true;
}

// Ends an army in two stages: defeated once no division is both unrouted and free, then inactive
// once no free division has a living, active leader. An empty division list passes both at once.
// Being out of play does not count as lost here.
void CArmy::CheckForEnd()
{
    const auto InPlay = [](const auto& pDivision) { return !pDivision->m_bRouted && IsFree(*pDivision); };
    if (std::any_of(m_Divisions.begin(), m_Divisions.end(), InPlay))
        return;
    m_bDefeated = true;
    // Routing is not tested, so a routed division whose leader still stands keeps a defeated army
    // active.
    const auto LeaderOnField = [](const auto& pDivision) {
        if (!IsFree(*pDivision))
            return false;
        const CBattalion* pFirst = pDivision->m_Battalions.FindByNumber(0, false, true);
        const CUnit* pLeader = pFirst ? pFirst->m_Units.GetAt(0) : nullptr;
        return pLeader && pLeader->m_bAlive && pLeader->m_bActive;
    };
    if (std::none_of(m_Divisions.begin(), m_Divisions.end(), LeaderOnField))
        m_bActive = false;
}

// Runs at nested rates: guards and flag protection each tick, the main pass every 4th, orders
// every 8th, the situation every 16th. At 16 frames a tick, that is 16, 64, 128 and 256 frames. A
// human army leaves before the planning.
void CArmy::AIMain()
{
    if (m_nPlanCountdown > 0) --m_nPlanCountdown;
    const int t = m_nAITick;
    if (t == 1) {
        UpdateIntelligence(-1);
        UpdateSectorStrengths();
        EvaluateWings();
        UpdateSituation();
        UpdateObjectiveForceRatio();
        m_nFormationChangeCooldown = 0;
        if (m_Player.IsHuman()) {
            if ((SYS_GetGameFlags() & GAME_FLAG_RECORD_DATABASE) != 0) RebuildFormationFromPositions();
            return;
        }
        Advance(true, true, 0, CPt2i(0, 0));
        m_nEngageGap = MATH_RandInt(1200, 2200, RAND_STREAM_MAIN);
        if ((SYS_GetGameFlags() & GAME_FLAG_CONSULT_DATABASE) != 0) m_nAIMode = 0;
        return;
    }
    if (!m_Player.IsHuman() && m_nAIMode != 0) {
        GuardGeneralDivision();
        // An attacker deploys once the front gap falls below the distance drawn on tick 1; a
        // defender waits until some engagement is measured.
        if ((!m_bDefender && GetFrontGap() < m_nEngageGap) || m_dEngagementLevel > 0.0) DeployFlagGuards();
    }
    if (IsFlagUnderAttack()) ProtectFlags();
    if (t % 4 != 0) return;
    if (m_nFormationChangeCooldown > 0) --m_nFormationChangeCooldown;
    UpdateSectorStrengths();
    EvaluateWings();
    UpdateObjectiveForceRatio();
    if (m_pArmyFormationList != nullptr) m_nRootFormationId = m_pArmyFormationList->GetRootId(m_pFormation);
    if (m_Player.IsHuman()) {
        // With three formations in the list, the next recording waits until the frame counter
        // passes 1440.
        if ((SYS_GetGameFlags() & GAME_FLAG_RECORD_DATABASE) != 0 &&
            B3D_GetFrameCounter() > (m_OwnFormationList.GetCount() + 1) * RECORDING_PERIOD)
            RebuildFormationFromPositions();
        return;
    }
    // Replaces even modes 3 and 4, and the change lasts into later ticks.
    if (!m_bEngaged && (m_nRootFormationId == 133 || m_nRootFormationId == 134)) m_nAIMode = 2;
    if (t % 16 == 0) UpdateSituation();
    UpdateFrontZone();
    // A retreat ends the tick, so detachments, orders, the mode's routine and the drum are all
    // skipped.
    if (CheckRetreat()) return;
    CommitDetachments();
    if (t % 8 == 0) {
        CarryOutArmyOrder();
        ExecuteAreaOrder();
    }
    // Any order type other than -1 holds back the mode's routine, but the push and the drum below
    // still run.
    if (m_ArmyOrderA.m_nType == -1) {
        switch (m_nAIMode) {
        case 0:
            RunMode0AI();
            break;
        case 1:
            RunMode1AI();
            break;
        case 2:
            RunBattlePlan();
            break;
        case 3:
        case 4:
            RunCastleModeAI();
            break;
        default:
            break;
        }
    }
    PushTowardEnemyObjective();
    const int nBeats = m_Drum.GetBeatsUsed();
    // The first beat needs only engagement, the second average morale below 2200, the third below
    // 1600. At morale 1900 a second beat sounds but a third waits; after three there are no more.
    if (m_bEngaged && (nBeats == 0 || (nBeats == 1 && GetAverageMorale() < 2200) ||
                       (nBeats == 2 && GetAverageMorale() < 1600)))
        BeatDrum();
}

void CArmy::ChooseAIMode()
{
    if (m_bDefender) {
        m_nAIMode = 3;
        return;
    }
    const CArmy* pSecond = m_apArmies[1];
    // Mode 4 is reserved for slot 0 facing a defender in slot 1; other attackers fall through to
    // the draw, one in ten getting mode 1.
    if (m_nSlot == 0 && pSecond != nullptr && pSecond->m_bDefender) {
        m_nAIMode = 4;
        return;
    }
    m_nAIMode = MATH_RandInt(1, 10, RAND_STREAM_MAIN) == 1 ? 1 : 2;
}

// Call after ChooseAIMode, which would otherwise overwrite the mode 1 forced on low levels.
void CArmy::SetAILevel(int nLevel)
{
    m_nAILevel = nLevel;
    if (nLevel <= 1 && m_nAIMode != 3 && m_nAIMode != 4) m_nAIMode = 1;
    // The temperament's upper bound stays within 2 to 5: level 0 draws from 1 to 2, level 7 from 1
    // to 5.
    const int k = nLevel >= 5 ? 5 : nLevel == 4 ? 4 : nLevel == 3 ? 3 : 2;
    m_nTemperament = MATH_RandInt(1, k, RAND_STREAM_MAIN);
}

void CArmy::UpdateMoraleBonus()
{
    // The added 1 prevents division by zero when no enemy is left; 30 friends against 19 enemies
    // give 1.5.
    const float r = std::min(static_cast<float>(CountFriendlyUnits(true, true)) /
                                 static_cast<float>(CountEnemyUnits(true, true) + 1),
                             UNIT_RATIO_CAP);
    const double dFull = static_cast<double>(r) * 1200.0;
    double dBonus = 0.0;
    // At ratio 1.5 dFull is 1800, so a clan factor of 1.0 gives 2700. Once a flag or the general
    // is lost, 2700 x 0.95 = 2565 is cut to 1800.
    if (AreFlagsStanding() && GetGeneralUnit(false) != nullptr)
        dBonus = (m_dClanMoraleFactor + 0.5) * dFull;
    else
        // The fade keeps at most the whole bonus times 0.95: with the clan factor's default of 1.0 the plain
        // (factor + 0.5) x 0.95 would grow the bonus after the loss instead of fading it.
        dBonus = std::min(dFull, std::min(m_dClanMoraleFactor + 0.5, 1.0) * m_dMoraleBonus * 0.95);
    // The stored value feeds the next fade, so the loss compounds with each AI step.
    m_dMoraleBonus = std::min(dBonus, MORALE_BONUS_CAP);
}

int CArmy::GetDrumPopupType(int nBeat)
{
    if (nBeat > 700) return 6;
    if (nBeat > 300) return 7;
    if (nBeat > 0) return 8;
    if (nBeat == 0) return 9;
    if (nBeat == -1) return 10;
    if (nBeat == -2) return 11;
    return -1;
}

// The beat is spent for any army; the popup is limited to the local human and to results of -2 or
// higher.
void CArmy::BeatDrum()
{
    const int nType = GetDrumPopupType(m_Drum.Beat());
    if (IsLocalHuman() && nType >= 0) AddPopupMessage(nType, nullptr);
}

// Averages threat weighted by unit count: 30 units at level 2 and 10 at level 0 give 60 / 40 =
// 1.5.
void CArmy::CalculateEngagementLevel()
{
    long long nWeighted = 0;
    long long nUnits = 0;
    for (const auto& pDivision : m_Divisions) {
        if (!IsFree(*pDivision) || pDivision->m_bRouted || !pDivision->m_bInPlay) continue;
        const int w = pDivision->CountUnits();
        nWeighted += static_cast<long long>(w) * pDivision->m_nThreatLevel;
        nUnits += w;
    }
    m_dEngagementLevel = nUnits > 0 ? static_cast<double>(nWeighted) / static_cast<double>(nUnits) : 0.0;
    // Set here but not cleared when the level drops, so engagement outlasts a lull.
    if (m_dEngagementLevel > 0.05) m_bEngaged = true;
}

double CArmy::GetEngagementLevel()
{
    // A negative level means it still needs calculating; 0.0 is a valid result for an army with no
    // counted units.
    if (m_dEngagementLevel < 0.0) CalculateEngagementLevel();
    return m_dEngagementLevel;
}
