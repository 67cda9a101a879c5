// CDDModeWrld: the map on screen: background and minimap, the first help, the return from a battle,
// music, the hit test and the frame clock.
#include "MainCode/WorldMap/DDModeWrld.h"

#include <array>
#include <cmath>
#include <memory>

#include "Engine/DDDialog.h"
#include "Engine/DDScrollScene.h"
#include "Engine/DDSprite.h"
#include "Engine/Renderer.h"
#include "Graphics/Image.h"
#include "MainCode/Campaign/BattleResult.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/UnitFactors.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Dialogs/DDDlgBattleReport.h"
#include "MainCode/Dialogs/DlgHelp.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/OptionsInfo.h"
#include "MainCode/WorldMap/WrldEngagement.h"
#include "Math/MathUtil.h"
#include "Math/RandStream.h"
#include "Sound/SoundX.h"
#include "System/Log.h"

namespace {

// Sets up the world map's background and minimap, finds the sprite under a point, keeps the frame
// clock and settles a finished battle. Draw and TickFrameClock share the clock and m_bFrameShown:
// drawing moves the clock, and a tick moves it only if nothing was drawn since the tick before.
// ReturnFromBattle reads the battle record into a summary, measures strengths and losses, applies
// the outcome to the campaign, then stops in quiet mode or opens the report. InitButtons places
// its buttons beside the minimap, so the minimap has to be created first.
const char* const MINIMAP_FILE = "images\\wrld\\CampaignLong\\wrld_icon_MiniMap.bmp";
const char* const MINIMAP_FRAME_FILE = "images\\wrld\\CampaignLong\\wrld_icon_MiniMapFrame.bmp";
constexpr int BOTTOM_PANEL_HEIGHT = 155;
constexpr int MINIMAP_FRAME_X = 0, MINIMAP_FRAME_Y = 599;
// The picture's corner lies 47 right of and 13 below its frame's corner (612 against 599), so the
// two pairs have to move together.
constexpr int MINIMAP_X = 47, MINIMAP_Y = 612;
constexpr int REPORT_KIND_BASE = 10096;

const std::array<const char*, 4> MUSIC_TRACKS = {"sound\\cmn\\music\\track3.wav", "sound\\cmn\\music\\track5.wav",
                                                 "sound\\cmn\\music\\BBeast2.wav", "sound\\cmn\\music\\BRak@2.wav"};

// The frame clock: FRAME_MS per frame shown since the program started.
uint32_t g_nFrameClock = 0;

// What the after-battle screen reports, in the world map's terms.
struct SBattleSummary {
    // The maps are keyed by army id, while the lists hold person ids. All four pointers borrow
    // from the battle result, so the summary must not outlive it.
    const CUIntMap* pStartStrength = nullptr;
    const CUIntMap* pTroops = nullptr;
    int nPlayerPersonId = -1;
    bool bWon = false;
    int nCastleKind = -1;
    int nDefenderLeaderId = -1;
    int nCastleId = -1;
    const CIntList* pSideA = nullptr;
    const CIntList* pSideB = nullptr;
};

// The one place that reads the battle's record.
SBattleSummary ReadBattleResult(const CWrldBattleResult& result)
{
    SBattleSummary summary;
    summary.pStartStrength = &result.m_MapA;
    summary.pTroops = &result.m_MapB;
    summary.nPlayerPersonId = result.m_nValueA;
    summary.bWon = result.m_bFlag != 0;
    summary.nCastleKind = result.m_nValueC;
    summary.nDefenderLeaderId = result.m_nValueD;
    summary.nCastleId = result.m_nValueE;
    summary.pSideA = &result.m_ListA;
    summary.pSideB = &result.m_ListB;
    return summary;
}

// A null army, or one the map lacks, adds nothing: entries of 1200 and 800 beside a missing third
// give 2000.
int SumAt(const CUIntMap& map, const CWorldArmyList& armies)
{
    int nSum = 0;
    for (const CWorldArmy* pArmy : armies) {
        int32_t nValue = 0;
        if (pArmy && map.Lookup(static_cast<uint32_t>(pArmy->m_nId), nValue)) nSum += static_cast<int>(nValue);
    }
    return nSum;
}

// A share lost of a start strength; nothing lost of a side that started with nothing.
double LossOf(int nStart, int nNow)
{
    // From 1000 to 750 gives 0.25; an increase gives a negative share.
    return nStart == 0 ? 0.0 : double(nStart - nNow) / nStart;
}

} // namespace

uint32_t CDDModeWrld::GetFrameClock()
{
    return g_nFrameClock;
}

// Frames drawn before the screen has started do not move the clock.
HRESULT CDDModeWrld::Draw()
{
    if (m_bScreenStarted) {
        g_nFrameClock += FRAME_MS;
        m_bFrameShown = true;
    }
    return CDDMode::Draw();
}

// Between two calls the clock moves at least once. After three counted frames this adds nothing,
// since Draw has already added 3 * FRAME_MS; a second call straight after adds FRAME_MS itself.
int CDDModeWrld::TickFrameClock()
{
    // A step without a frame shown since the last one (automatic play runs no frames) moves it on itself.
    if (!m_bFrameShown) g_nFrameClock += FRAME_MS;
    m_bFrameShown = false;
    return static_cast<int>(g_nFrameClock);
}

// Fails only without a scroll scene or a usable background; a minimap that does not load is logged
// and the map goes on without it.
bool CDDModeWrld::InitBackgroundAndMinimap()
{
    auto* pScene = dynamic_cast<CDDScrollScene*>(GetScene());
    if (!pScene) return false;
    const CRenderer* pRenderer = GAME_GetRenderer();
    CRect area = pRenderer ? pRenderer->GetScreenRect() : CRect(0, 0, GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT);
    if (area.GetWidth() <= 0) area = CRect(0, 0, GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT);
    area.bottom -= BOTTOM_PANEL_HEIGHT;
    const CMyImage* pBuffer = pRenderer ? pRenderer->GetImageBuffer() : nullptr;
    // Without an image buffer the pitch is worked out at three bytes a pixel to suit BGR24: a
    // width of 1024 gives 3072.
    const int nPitch = pBuffer ? pBuffer->GetPitch() : area.GetWidth() * 3;
    const int nFormat = pBuffer ? pBuffer->GetFormat() : IMAGE_FORMAT_BGR24;
    const CDDBkgnd* pBackground = pScene->NewBackground(BACKGROUND_FILE, area, nPitch, nFormat);
    if (!pBackground || pScene->GetField().GetWidth() <= 0 || pScene->GetField().GetHeight() <= 0) {
        LOG_Write(LOG_LEVEL_ERROR, "CDDModeWrld::Init: the background \"%s\" does not load\n", BACKGROUND_FILE);
        return false;
    }
    SetMapSize(pScene->GetField().GetWidth(), pScene->GetField().GetHeight());
    const CSize2i mini = GetMinimapSize();
    const CRect miniRect(MINIMAP_X, MINIMAP_Y, MINIMAP_X + mini.width, MINIMAP_Y + mini.height);
    if (!pScene->NewMiniMap(MINIMAP_FILE, MINIMAP_FRAME_FILE, MINIMAP_SET_ID, MINIMAP_FRAME_SET_ID, 0,
                            MINIMAP_FRAME_SPRITE_ID, MINIMAP_FRAME_X, MINIMAP_FRAME_Y, miniRect))
        LOG_Write(LOG_LEVEL_ERROR, "CDDModeWrld::Init: the minimap \"%s\" does not load\n", MINIMAP_FILE);
    return true;
}

int CDDModeWrld::StartMusic()
{
    CSoundX* pSound = GAME_GetSound();
    if (pSound) pSound->UnloadAll();
    // Drawn before the test for a sound object, so the effects stream moves on whether or not
    // there is sound. Both bounds are included, giving 0 to 3.
    const int nTrack = MATH_RandInt(0, static_cast<int>(MUSIC_TRACKS.size()) - 1, RAND_STREAM_EFFECTS);
    if (!pSound) return 0;
    if (!pSound->NewSound(MUSIC_TRACKS[static_cast<size_t>(nTrack)], MUSIC_SOUND_ID))
        LOG_Write(LOG_LEVEL_WARNING, "CDDModeWrld::StartMusic: \"%s\" does not load\n",
                  MUSIC_TRACKS[static_cast<size_t>(nTrack)]);
    else
        pSound->Play(MUSIC_SOUND_ID, true, 10000, 10000);
    return 0;
}

// Hides the pointer marker during the hit test so that it cannot be the sprite found, then
// restores the visibility it had; a marker hidden before stays hidden.
CDDSprite* CDDModeWrld::GetSpriteAtPoint(const CPt2i& pt)
{
    CDDScene* pScene = WorkScene();
    if (!pScene) return nullptr;
    CDDSprite* pMarker = pScene->GetSprite(POINTER_MARKER_ID);
    const bool bVisible = pMarker && !pMarker->IsHidden();
    if (pMarker) pMarker->SetVisible(false);
    CDDSprite* pFound = pScene->GetSpriteAtPoint(pt, false, nullptr);
    if (pMarker) pMarker->SetVisible(bVisible);
    return pFound;
}

CDDSprite* CDDModeWrld::GetCitySprite(int nCityIndex, int nBase) const
{
    // Sprite ids are base plus index, so an index out of range could name a sprite of another
    // group.
    if (nCityIndex < 0 || nCityIndex > MAX_CITY_INDEX) {
        LOG_Write(LOG_LEVEL_WARNING, "CDDModeWrld: city index %d lies outside 0 to %d: no sprite\n", nCityIndex,
                  MAX_CITY_INDEX);
        return nullptr;
    }
    const CDDScene* pScene = GetScene();
    return pScene ? pScene->GetSprite(nCityIndex + nBase) : nullptr;
}

void CDDModeWrld::QueueFirstHelp()
{
    COptionsInfo* pOptions = GAME_GetOptions();
    // Quiet mode leaves before the flag is set, so the help can still come at a later, ordinary
    // visit.
    if (m_bQuietMode || !pOptions || pOptions->m_HelpShown[COptionsInfo::HELP_WORLD_MAP] != 0) return;
    m_MessageQueue.push_back(std::make_unique<CDlgHelp>(0));
    // Set when the dialog is queued, not when it is read; if saving fails, the flag still holds in
    // memory.
    pOptions->m_HelpShown[COptionsInfo::HELP_WORLD_MAP] = 1;
    if (!pOptions->SaveToFile(GAME_GetOptionsFileName()))
        LOG_Write(LOG_LEVEL_ERROR, "CDDModeWrld: the options file \"%s\" could not be written\n",
                  GAME_GetOptionsFileName());
}

void CDDModeWrld::ReturnFromBattle()
{
    const CWrldBattleResult* pResult = m_StartInfo.m_pBattleResult.get();
    if (!m_pCampaignData || !pResult) {
        LOG_Write(LOG_LEVEL_WARNING, "CDDModeWrld: back from a battle without its result\n");
        return;
    }
    CCampaignData& campaign = *m_pCampaignData;
    const SBattleSummary summary = ReadBattleResult(*pResult);
    CWorldArmy* pPlayerArmy = campaign.m_ArmyList.FindByPerson(summary.nPlayerPersonId);
    CWorldArmyList sideA, sideB;
    // Persons without an army in the campaign drop out here and count in neither the starting nor
    // the present totals.
    for (int nId : *summary.pSideA)
        if (CWorldArmy* p = campaign.m_ArmyList.FindByPerson(nId)) sideA.Add(p);
    for (int nId : *summary.pSideB)
        if (CWorldArmy* p = campaign.m_ArmyList.FindByPerson(nId)) sideB.Add(p);
    // Taken before ApplyEngagementResult, as are the strengths and losses below, so that the
    // figures show the battle and not its consequences.
    const bool bInView = IsArmySpriteShown(pPlayerArmy);
    const int nStartA = SumAt(*summary.pStartStrength, sideA), nStartB = SumAt(*summary.pStartStrength, sideB);
    const int nNowA = sideA.GetTotalStrength(true, true), nNowB = sideB.GetTotalStrength(true, true);
    CUIntMap losses;
    for (const CWorldArmyList* pSide : {&sideA, &sideB})
        for (const CWorldArmy* pArmy : *pSide) {
            int32_t nBefore = 0;
            summary.pTroops->Lookup(static_cast<uint32_t>(pArmy->m_nId), nBefore);
            losses.Set(static_cast<uint32_t>(pArmy->m_nId), nBefore - pArmy->GetTroopCount(-1));
        }
    SWrldEngagementResult result;
    GAME_ComputeStrengthRatio(nStartA, nStartB, nNowA, nNowB, result.dRatio, result.dInverseRatio);
    // Side A fills the attacker's fields here and the player's in the report, and bWon is read as
    // its victory.
    result.bAttackerWon = summary.bWon;
    result.dAttackerLoss = LossOf(nStartA, nNowA);
    result.dDefenderLoss = LossOf(nStartB, nNowB);
    result.nAttackerStrength = nStartA;
    result.nDefenderStrength = nStartB;
    CWrldEngagement::ApplyEngagementResult(sideA, sideB, result);
    if (m_bQuietMode) {
        const CWorldArmyList& losers = summary.bWon ? sideB : sideA;
        CWorldArmy* pFirst = nullptr;
        // Picks the first loser still in the campaign's list after the result was applied; with
        // none left, null is passed on.
        for (CWorldArmy* p : losers)
            if (campaign.m_ArmyList.Contains(p)) {
                pFirst = p;
                break;
            }
        CheckMoraleBoostAbility(pFirst);
        return;
    }
    for (const CWorldArmyList* pSide : {&sideA, &sideB})
        for (CWorldArmy* pArmy : *pSide) UpdateArmySprites(pArmy, nullptr);
    const double dFactor = UNITS_GetDefaultPersonFactor();
    // Won with a castle id gives 10096, won without 10097, lost with one 10098, lost without
    // 10099.
    const int nFileId = REPORT_KIND_BASE + (summary.bWon ? 0 : 2) + (summary.nCastleId == -1 ? 1 : 0);
    auto pReport = std::make_unique<CDDDlgBattleReport>(
        summary.bWon, CPt2i(213, 171), result.dRatio, result.dInverseRatio, pPlayerArmy, sideA, sideB, losses,
        MATH_Round(nStartA / dFactor), MATH_Round(nStartB / dFactor), MATH_Round(nNowA / dFactor),
        MATH_Round(nNowB / dFactor), nFileId);
    pReport->m_nEngagementKind = summary.nCastleKind;
    pReport->m_nDefenderLeaderId = summary.nDefenderLeaderId;
    pReport->m_nCastleId = summary.nCastleId;
    pReport->m_bPlayerAttacked = sideB.FindByLeader(summary.nDefenderLeaderId) != nullptr;
    pReport->m_nPlayerFirstArmyId = pPlayerArmy ? pPlayerArmy->m_nId : -1;
    pReport->m_bPlayerArmyInView = bInView;
    pReport->m_dPlayerLoss = result.dAttackerLoss;
    pReport->m_dEnemyLoss = result.dDefenderLoss;
    // Logged before the move, which gives the report away and leaves pReport empty.
    LogBattleReport(*pReport, "fought");
    NewDialog(std::move(pReport));
}
