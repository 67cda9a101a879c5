// CDDModeWrld: the frame step on the logical clock, the map's animation grids, the army walk and the
// campaign's part of Init.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Engine/DDScrollScene.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/History.h"
#include "MainCode/Campaign/HistoryList.h"
#include "MainCode/Campaign/IntSet.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/ModeTransition.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "MainCode/WorldMap/WrldClanColors.h"
#include "Math/MathUtil.h"
#include "Math/RandStream.h"
#include "System/Log.h"

namespace {

constexpr int MARKER_INTERVAL_MS = 70;
constexpr int ARMY_ANIMATION_MS = 150;
constexpr int FRAME_COUNTER_LIMIT = 8;
constexpr int SIGHT_RANGE = 500;
constexpr int VIEW_STEP = 60;
// The screen pixels along the view's edges where a walking army makes the view come to it.
constexpr double VIEW_EDGE_MARGIN = 150.0;
constexpr float CLOUD_SCALE_MIN = 0.005f;
constexpr float CLOUD_SCALE_MAX = 0.85f;

int64_t SquaredDistance(const CPt2i& a, const CPt2i& b)
{
    const int64_t dx = int64_t(a.x) - b.x;
    const int64_t dy = int64_t(a.y) - b.y;
    return dx * dx + dy * dy;
}

bool IsWithinSight(const CPt2i& a, const CPt2i& b)
{
    return SquaredDistance(a, b) < int64_t(SIGHT_RANGE) * SIGHT_RANGE;
}

// A clan never keeps a treaty with a clan it is at war with.
void DropTreatiesWithEnemies(CNation& clan)
{
    for (int nEnemy : clan.m_Enemies) {
        if (!clan.m_MilitaryTreaties.Contains(nEnemy) && !clan.m_TradeTreaties.Contains(nEnemy) &&
            !clan.m_PoliticalTreaties.Contains(nEnemy))
            continue;
        clan.m_MilitaryTreaties.Remove(nEnemy);
        clan.m_TradeTreaties.Remove(nEnemy);
        clan.m_PoliticalTreaties.Remove(nEnemy);
    }
}

// On entering the map, when the player's clan's military rating rounds to nothing, every clan assesses
// the campaign afresh.
void AssessClansForAPlayerWithoutStrength(CCampaignData& campaign)
{
    const CNation* pPlayer = campaign.m_NationList.FindByID(campaign.m_nPlayerNationID);
    if (!pPlayer || MATH_Round(100.0 * pPlayer->GetMilitaryRating()) != 0) return;
    for (CNation* pClan : campaign.m_NationList)
        if (pClan) pClan->UpdateAssessment(campaign);
}

} // namespace

void CDDModeWrld::InitMisc()
{
    if (!m_pCampaignData) return;
    CCampaignData& campaign = *m_pCampaignData;
    // A castle on a coast, harbour or sea cell is a fault of the map's data: the start says so and goes on.
    if (!CWrldClanColors::CheckCastleCells(campaign.m_CastleList, campaign.m_LandPathMap, campaign.m_InfluenceMap))
        LOG_Write(LOG_LEVEL_WARNING, "CDDModeWrld::Init: a castle stands on a coast, harbour or sea cell\n");
    const CNation* pPlayer = campaign.m_NationList.FindByID(campaign.m_nPlayerNationID);
    const CCastle* pCapital = pPlayer ? pPlayer->GetCapital() : nullptr;
    if (pCapital) m_ptViewCentre = pCapital->GetPosition();
    ShowPointerMarker(false);
    if (m_StartInfo.m_nType == WRLD_START_NEW) {
        QueueFirstHelp();
        for (CNation* pClan : campaign.m_NationList) {
            if (!pClan || !pClan->m_pRuler) continue;
            CHistory* pRecord = pClan->m_pRuler->m_HistoryRefs.FindLatestForSubject(pClan->m_nId);
            if (!pRecord) continue;
            pRecord->m_nCounters[HISTORY_START_STOCK_RATING] = MATH_Round(100.0 * pClan->GetStockRating());
            pRecord->m_nCounters[HISTORY_START_OUTPUT_RATING] = MATH_Round(100.0 * pClan->GetOutputRating());
            pRecord->m_nCounters[HISTORY_START_LOYALTY_RATING] = MATH_Round(100.0 * pClan->GetLoyaltyRating());
            pRecord->m_nCounters[HISTORY_START_POPULATION] = pClan->GetPopulation();
            pRecord->m_nPersonID = pClan->m_pRuler->m_nId;
            pRecord->m_nNationID = pClan->m_nId;
        }
        StartPlayerTurn(true);
    } else {
        if (m_StartInfo.m_nType == WRLD_START_RETURN) ReturnFromBattle();
        const bool bOtherClansTurn = campaign.m_nCurrentNationID != campaign.m_nPlayerNationID;
        if (bOtherClansTurn || m_bQuietMode) {
            // A save of the player's own turn goes on as the end of that turn: the computer's economic
            // step of the turn must not be skipped.
            m_bComputerTurnStarted = bOtherClansTurn;
            ProceddEndTurn();
        } else {
            StartPlayerTurn(false);
        }
    }
    if (m_pCampaignData) AssessClansForAPlayerWithoutStrength(*m_pCampaignData);
}

void CDDModeWrld::RunFrameStep()
{
    // On screen the timers read the frame clock (frames shown); headless every step is one frame.
    m_nLogicalTime = m_bScreenStarted ? TickFrameClock() : m_nLogicalTime + FRAME_MS;
    // A shown walk first brings the view to the army: those frames only move the view, so that looking
    // changes nothing of the game.
    if (m_bScreenStarted && m_pMovingArmy && !m_bLeaving && IsArmySeenByPlayer(*m_pMovingArmy) &&
        !BringViewToArmy(*m_pMovingArmy))
        return;
    if (m_pCampaignData) {
        CCampaignData& campaign = *m_pCampaignData;
        ++campaign.m_nRandomSeed;
        for (CNation* pClan : campaign.m_NationList) {
            if (!pClan) continue;
            if (!pClan->m_pRuler && pClan->m_nId != campaign.m_nPlayerNationID)
                pClan->MakeNewRuler(-1, CPersonList());
            DropTreatiesWithEnemies(*pClan);
        }
    }
    if (!m_bLeaving && m_pCampaignData) {
        // The army list is checked a slice a frame: the frame's cost stays the same with any number of armies,
        // and a long list is checked whole within a few frames (a short one every frame).
        const CWorldArmyList& armies = m_pCampaignData->m_ArmyList;
        if (m_nArmyCheckNext >= armies.size()) m_nArmyCheckNext = 0;
        armies.CheckConsistency(m_nArmyCheckNext, ARMY_CHECK_SLICE);
        m_nArmyCheckNext += ARMY_CHECK_SLICE;
        if (m_bScreenStarted) EdgeScroll();
        AnimateMap();
        if (!m_bLeaving) ShowNextQueuedDialog();
    }
    m_nFrameCounter = (m_nFrameCounter + 1) % FRAME_COUNTER_LIMIT;
}

bool CDDModeWrld::IsPlayersRulerDead() const
{
    return m_pCampaignData && m_pCampaignData->m_nPendingDeathID != -1;
}

bool CDDModeWrld::IsArmySeenByPlayer(const CWorldArmy& army) const
{
    if (!m_pCampaignData) return false;
    const CCampaignData& campaign = *m_pCampaignData;
    const int nPlayer = campaign.m_nPlayerNationID;
    if (army.m_pBaseCastle && army.GetNationID() == nPlayer) return true;
    for (const CCastle* pCastle : campaign.m_CastleList)
        if (pCastle && pCastle->GetNationID() == nPlayer && IsWithinSight(pCastle->GetPosition(), army.m_Position))
            return true;
    for (const CWorldArmy* pOther : campaign.m_ArmyList)
        if (pOther && pOther->m_pBaseCastle && pOther->GetNationID() == nPlayer &&
            IsWithinSight(pOther->m_Position, army.m_Position))
            return true;
    return false;
}

void CDDModeWrld::AnimateMap()
{
    if (!m_pCampaignData) return;
    CCampaignData& campaign = *m_pCampaignData;
    ++m_nAnimationTicks;
    if (m_nLogicalTime - m_nLastMarkerTime >= MARKER_INTERVAL_MS) {
        m_nLastMarkerTime = m_nLogicalTime;
        ++m_nMarkerUpdates;
        UpdateCitySelectionRing();
    }
    if (m_nLogicalTime - m_nLastArmyAnimTime >= ARMY_ANIMATION_MS) {
        m_nLastArmyAnimTime = m_nLogicalTime;
        ++m_nArmyAnimationFrames;
    }
    if (m_nLogicalTime - m_nLastArmyStepTime >= m_nAnimInterval) {
        m_nLastArmyStepTime += m_nAnimInterval;
        RefreshCityMarks();
        for (CNation* pClan : campaign.m_NationList)
            if (pClan && (pClan->m_nRefreshFlags & 1)) {
                RefreshClanColors();
                pClan->m_nRefreshFlags &= ~1;
            }
        RefreshArmySprites();
        const CDDModeWrld& self = *this;
        const int nPlayer = campaign.m_nPlayerNationID;
        // One castle or army of another clan is enough.
        const bool bOthersLeft =
            std::any_of(campaign.m_CastleList.begin(), campaign.m_CastleList.end(),
                        [nPlayer](const CCastle* pCastle) { return pCastle && pCastle->GetNationID() != nPlayer; }) ||
            std::any_of(campaign.m_ArmyList.begin(), campaign.m_ArmyList.end(), [nPlayer](const CWorldArmy* pArmy) {
                return pArmy && pArmy->m_pBaseCastle && pArmy->GetNationID() != nPlayer;
            });
        if (!self.NationHasCastles(nPlayer) || IsPlayersRulerDead() || !bOthersLeft) {
            LeaveWorldMap(MODE_CAMPAIGN_END, !bOthersLeft && self.NationHasCastles(nPlayer));
            return;
        }
        if (m_pMovingArmy)
            WalkMovingArmy();
        else if (m_bComputerTurnStarted)
            ProceddEndTurn();
    }
    if (!m_bScreenStarted) {
        DriftCloudCover();
        return;
    }
    // The bottom panels slide every frame.
    UpdateCityPanel();
    UpdateArmyManagementPanel();
    UpdateArmyInfoPanel();
    ReseedEffects();
    DriftCloudCover();
    UpdateClouds();
}

void CDDModeWrld::WalkMovingArmy()
{
    CWorldArmy* pArmy = m_pMovingArmy;
    const bool bShown = IsArmySeenByPlayer(*pArmy);
    bool bFinished = false;
    for (;;) {
        bool bDrawn = false;
        StepArmy(pArmy, bFinished, bDrawn);
        // An engagement stops the army where it stands and ends the walk.
        if (!bFinished && HasEngagedAfterStep(pArmy)) {
            m_pMovingArmy = nullptr;
            return;
        }
        if (bFinished) {
            StopArmy(pArmy);
            m_pMovingArmy = nullptr;
            return;
        }
        if (bShown || bDrawn) return;
    }
}

bool CDDModeWrld::BringViewToArmy(const CWorldArmy& army)
{
    auto* pScene = m_bScreenStarted ? dynamic_cast<CDDScrollScene*>(GetScene()) : nullptr;
    if (!pScene) return true;   // without a screen the view counts as caught up
    const CRect& view = pScene->GetView();
    const CPt2i at = army.m_Position;
    if (!m_bViewFollowsWalk) {
        // The view moves only once the army nears its edge: a walk in plain sight leaves the map where the
        // player's pointer aims.
        const double dZoom = pScene->GetZoom() > 0.0 ? pScene->GetZoom() : 1.0;
        const int nMargin = static_cast<int>(VIEW_EDGE_MARGIN / dZoom);
        const CRect inner(view.left + nMargin, view.top + nMargin, view.right - nMargin, view.bottom - nMargin);
        if (inner.Contains(at)) return true;
        m_bViewFollowsWalk = true;
    }
    const CPt2i centre = view.GetCenter();
    const auto near = [](int nCentre, int nAt, int nLow, int nHigh, int nLimit) {
        const bool bInside = nAt >= nLow && nAt < nHigh;
        return std::abs(nAt - nCentre) <= VIEW_STEP || (bInside && (nLow <= 0 || nHigh >= nLimit));
    };
    const bool bNearX = near(centre.x, at.x, view.left, view.right, m_nMapWidth);
    const bool bNearY = near(centre.y, at.y, view.top, view.bottom, m_nMapHeight);
    if (bNearX && bNearY) {
        m_bViewFollowsWalk = false;
        return true;
    }
    pScene->Scroll(bNearX ? 0 : (at.x > centre.x ? VIEW_STEP : -VIEW_STEP),
                   bNearY ? 0 : (at.y > centre.y ? VIEW_STEP : -VIEW_STEP));
    return false;
}

void CDDModeWrld::DriftCloudCover()
{
    if (!m_pCampaignData) return;
    const int r = MATH_RandInt(1, 100, RAND_STREAM_EFFECTS);
    m_fCloudScale *= r > static_cast<int>(m_fCloudScale * 100.0f) ? 1.01f : 0.99f;
    if (m_fCloudScale <= CLOUD_SCALE_MIN) m_fCloudScale = CLOUD_SCALE_MIN;
    if (m_fCloudScale > CLOUD_SCALE_MAX) m_fCloudScale = CLOUD_SCALE_MAX;
}
