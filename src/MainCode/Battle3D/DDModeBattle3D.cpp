// CDDModeBattle3D: construction, the start-up steps of a headless battle, the effect id stacks and release.
#include "MainCode/Battle3D/DDModeBattle3D.h"

#include <ctime>

#include "Engine/DDScene.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/BattleSetup/DeployedBattleInfo.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/NameLookup.h"
#include "MainCode/Shell/OptionsInfo.h"
#include "MainCode/Units/Unit.h"
#include "Math/RandStream.h"
#include "System/File.h"
#include "System/Log.h"
#include "System/Profiler.h"

namespace {

int64_t SystemSeconds()
{
    return static_cast<int64_t>(std::time(nullptr));
}

// The name of a fallen commander in the history record, as the text tables give it; none without texts.
void LocalPersonName(const CPerson& person, CMyWideString& name)
{
    CLocalTextManager* pTexts = GAME_GetTextManager();
    if (pTexts == nullptr) return;
    std::u16string text;
    GAME_GetLocalPersonName(person.m_szFullName, person, *pTexts, text);
    name = text.c_str();
}

// What a step returns, the step timed as one phase of the loading.
template <typename Step>
auto TimedPhase(const char* pszLabel, Step step)
{
    const CProfilerScope phase(pszLabel);
    return step();
}

} // namespace

CDDModeBattle3D::SecondsClock CDDModeBattle3D::s_pfnSecondsClock = SystemSeconds;

void CDDModeBattle3D::CIdStack::Fill(int nFirst, int nCount)
{
    m_Ids.resize(static_cast<size_t>(nCount));
    for (int i = 0; i < nCount; ++i) m_Ids[static_cast<size_t>(i)] = nFirst + i;
    m_nCount = nCount;
}

int CDDModeBattle3D::CIdStack::Take()
{
    if (m_nCount <= 0) return -1;
    --m_nCount;
    return m_Ids[static_cast<size_t>(m_nCount)];
}

void CDDModeBattle3D::CIdStack::Give(int nId)
{
    // An id given back twice, or one that never came from the stack, would overflow it.
    if (m_nCount >= GetCapacity()) {
        LOG_Write(LOG_LEVEL_WARNING, "Effect id %d given back to a full stack\n", nId);
        return;
    }
    m_Ids[static_cast<size_t>(m_nCount)] = nId;
    ++m_nCount;
}

CDDModeBattle3D::CDDModeBattle3D(std::unique_ptr<CModeTransition> pPrevious)
{
    SetModeID(MODE_BATTLE3D);
    const CBattleInfo* pInfo = pPrevious ? dynamic_cast<const CBattleInfo*>(pPrevious->GetPayload()) : nullptr;
    if (pInfo) {
        m_BattleInfo.SetEqualTo(*pInfo);
        // The deployment hands over the battlefield its engagement loaded, and the persons it read.
        m_pHandOver = pPrevious->TakePayload<CDeployedBattleInfo>();
        if (m_pHandOver) m_pBattlefield = m_pHandOver->TakeBattlefield();
    } else
        LOG_Write(LOG_LEVEL_WARNING, "Error: invalid prevmodedata passed in\n");
    pPrevious.reset();
    if (const COptionsInfo* pOptions = GAME_GetOptions()) {
        m_bFogOption = pOptions->m_bFog != 0;
        m_nTickInterval = pOptions->m_nGameSpeed;
        // --- Mouse input and the camera: the keys' camera steps at most every scroll speed / 5 ms ---
        m_nKeyScrollInterval = pOptions->m_nScrollSpeed / 5;
    }
    CopyVideoOptionsToRenderer();
    if (!m_BattleInfo.m_bPlayReplay)
        for (int nSlot = 0; nSlot < CBattleInfo::SIDE_COUNT; ++nSlot) {
            const CPlayer& player = m_BattleInfo.m_Sides[nSlot].m_Player;
            if (player.IsHuman() && player.IsLocalPlayer()) m_nLocalArmySlot = nSlot;
        }
    B3D_SetFrameCounter(0);
    if (const char* pszFolder = GAME_GetReplayFolder()) m_ReplayFolder = pszFolder;
}

CDDModeBattle3D::~CDDModeBattle3D()
{
    Release();
}

HRESULT CDDModeBattle3D::Init()
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDModeBattle3D::Init\n");
    CUnit::SetLocalNameLookup(LocalPersonName);
    if (m_BattleInfo.m_bPlayReplay) {
        // Straight to the main menu, even in the replay loop: the loop could pick this replay again.
        if (!ReadReplay()) {
            CDDMode::SetNextMode(MODE_MAIN_MENU);
            return S_OK;
        }
    } else {
        InitRandomSeed();
    }
    CreateScene();
    OpenLoadingDialog();
    if (!TimedPhase("CDDMB3D::Init-Battlefield", [this] { return InitBattlefield(); })) {
        LOG_Write(LOG_LEVEL_WARNING, "CDDModeBattle3D::Init - no battlefield \"%s\"\n",
                  m_BattleInfo.m_strBattlefieldName.c_str());
        SetNextMode(MODE_MAIN_MENU);
        return S_OK;
    }
    SetLoadingProgress(5);
    TimedPhase("CDDMB3D::Init-Weather", [this] { InitWeather(); });
    SetLoadingProgress(10);
    TimedPhase("CDDMB3D::Init-ArmyData", [this] { return InitArmyData(); });
    SetLoadingProgress(15);
    TimedPhase("CDDMB3D::Init-Sound", [this] { InitSound(); });
    SetLoadingProgress(20);
    PlayLoadingMusic();
    if (!TimedPhase("CDDMB3D::Init-LoadTerrainObjDB", [this] { return LoadTerrainObjectDB(); })) return E_FAIL;
    MoveSceneStructuresToField();
    if (GetScrollScene() != nullptr) {
        TimedPhase("CDDMB3D::Init-Scene(Total)", [this] {
            // A scene without its minimap goes on: the battle is played without it.
            if (!InitScene()) LOG_Write(LOG_LEVEL_WARNING, "CDDModeBattle3D::Init - the scene is incomplete\n");
        });
        TimedPhase("CDDMB3D::Init-ImageSets", [this] { return InitImageSets(); });
        TimedPhase("CDDMB3D::Init-Sprites", [this] { return InitSprites(); });
    }
    InitEffectIds();
    OpenBattle();
    // A two-player battle starts when the other machine has loaded too. After the longest wait the box says the
    // game was aborted and its close goes to the main menu (at once without a screen).
    if (!WaitForOpponent()) {
        m_bGameAborted = true;
        StopLoadingMusic();
        if (GetScene() != nullptr) CDDScene::ShowCursor(true);
        if (!ShowGameAborted()) SetNextMode(MODE_MAIN_MENU);
        return S_OK;
    }
    FinishLoading();
    return S_OK;
}

void CDDModeBattle3D::OpenBattle()
{
    const CProfilerScope misc("CDDMB3D::Init-Misc");
    InitStructureDressing();
    InitFlags();
    InitCamps();
    BeginBattle();
    SetLoadingProgress(90);
    {
        const CProfilerScope ai("CDDMB3D::Init-AI");
        PlaceUnitsOnFreePoints();
        GiveInitialOrders();
    }
    SetLoadingProgress(95);
    CreateReserveMarkers();
    SetLoadingProgress(100);
}

void CDDModeBattle3D::InitRandomSeed()
{
    const bool bNetwork = m_BattleInfo.m_nGameKind == 2;
    const int nSeed = bNetwork ? m_BattleInfo.m_nRandomSeed : static_cast<int>(s_pfnSecondsClock());
    MATH_SeedRandom(RAND_STREAM_MAIN, static_cast<uint32_t>(nSeed));
    if (m_BattleInfo.m_bRecordReplay) {
        m_ReplayData.m_nReplaySeed = nSeed;
        m_ReplayData.m_nLocalSlot = m_nLocalArmySlot;
        // A two-player battle plays without the formation database's flags (InitArmyData clears them).
        m_ReplayData.m_nBattleFlags =
            bNetwork ? 0 : static_cast<int32_t>(GAME_GetFlags()) & CReplayBttlData::BATTLE_FLAG_BITS;
        for (int nSlot = 0; nSlot < CBattleInfo::SIDE_COUNT; ++nSlot)
            m_StartPlayers[static_cast<size_t>(nSlot)].Copy(m_BattleInfo.m_Sides[nSlot].m_Player);
        m_bStartPlayersKept = true;
    }
}

bool CDDModeBattle3D::InitBattlefield()
{
    if (!m_pBattlefield) {
        auto pBattlefield = std::make_unique<CBattlefield>();
        if (!pBattlefield->Init(m_BattleInfo.m_strBattlefieldName.c_str())) return false;
        m_pBattlefield = std::move(pBattlefield);
    }
    m_pBattlefield->SetTerrainId(m_BattleInfo.m_nTerrainId);
    return true;
}

bool CDDModeBattle3D::LoadTerrainObjectDB()
{
    CFile file;
    if (!FILE_OpenFile(&file, FILEID_TERRAIN_OBJECT_DB, "rb")) {
        LOG_Write(LOG_LEVEL_WARNING, "CDDModeBattle3D::InitFlags - error opening terrainobjdb\n");
        return false;
    }
    // A database refused part-way keeps the records read before the fault; the flags of later kinds stand
    // with the records' defaults.
    if (!m_TerrainRectDB.Read(file))
        LOG_Write(LOG_LEVEL_WARNING, "CDDModeBattle3D::InitFlags - terrainobjdb is refused in part\n");
    return true;
}

void CDDModeBattle3D::InitEffectIds()
{
    m_DustIds.Fill(DUST_ID_FIRST, EFFECT_ID_COUNT);
    m_SmokeIds.Fill(SMOKE_ID_FIRST, EFFECT_ID_COUNT);
    m_StructureSmokeIds.Fill(STRUCTURE_SMOKE_ID_FIRST, EFFECT_ID_COUNT);
    m_ProjectileIds.Fill(PROJECTILE_ID_FIRST, PROJECTILE_ID_COUNT);
}

void CDDModeBattle3D::BeginBattle()
{
    // While a battle runs, the main loop times its phases for the profiler's report.
    GAME_SetProfiling(true);
    B3D_SetFrameCounter(0);
    if (!m_pBattlefield) return;
    // The player starts behind his own army; a battle that no one here plays starts at the first army.
    if (m_pBattlefield->GetArmies().FindBySlot(m_nLocalArmySlot) != nullptr) ViewFromBehindArmy();
    else LookAtViewArmy();
    CPt2iList& routePoints = m_pBattlefield->GetRoutePoints();
    routePoints.clear();
    m_pBattlefield->GetBattlefieldInfo().m_PathController.GetNearestNodePosition(
        routePoints, CPt2i(CBattlePathController::ALL_NODES, CBattlePathController::ALL_NODES));
}

void CDDModeBattle3D::AdoptBattlefield(std::unique_ptr<CBattlefield> pBattlefield)
{
    m_pBattlefield = std::move(pBattlefield);
}

void CDDModeBattle3D::SetSecondsClock(SecondsClock pfnClock)
{
    s_pfnSecondsClock = pfnClock ? pfnClock : SystemSeconds;
}

void CDDModeBattle3D::Release()
{
    GAME_SetProfiling(false);
    ReleaseSound();
    ForgetMarkerScene();
    m_DressingObjects.clear();
    m_FireColumns.clear();
    m_pBattlefield.reset();
    m_DispatchedOrders.Clear(true);
    m_NetQueue.Clear();
    m_ChecksumQueue.Clear();
    // The campaign that no hand-over took.
    delete m_BattleInfo.m_pCampaign;
    m_BattleInfo.m_pCampaign = nullptr;
    m_ReplayData.m_pCampaign = nullptr;
}
