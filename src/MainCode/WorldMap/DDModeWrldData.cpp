// CDDModeWrld: taking the campaign over at the start and building its geography on the map.
#include "MainCode/WorldMap/DDModeWrld.h"

#include <cstdint>
#include <set>
#include <string>

#include "DataStructures/PathMapInformation.h"
#include "Engine/DDScene.h"
#include "Engine/LocalTextManager.h"
#include "Engine/Renderer.h"
#include "Engine/TextBlock.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/WorldMap/WrldSupply.h"
#include "Platform/Clock.h"
#include "System/File.h"
#include "System/Log.h"
#include "System/Profiler.h"

namespace {

constexpr int ALL_CAMPAIGNS = -1;
// Castles of the computer's clans carry this bit of their flags word.
constexpr int CASTLE_FLAG_COMPUTER_CLAN = 0x100000;
// The geography's progress text changes thousands of times while its tables are built; the loading screen
// is drawn again at most this often (a software renderer takes a good part of this to draw it).
constexpr uint32_t PROGRESS_RENDER_INTERVAL_MS = 250;

void RenderNow(CDDScene* pScene)
{
    CRenderer* pRenderer = GAME_GetRenderer();
    if (pRenderer && pScene) pRenderer->RenderScene(pScene);
}

} // namespace

void CDDModeWrld::SetLoadingText(const char* pszKey)
{
    CDDScene* pScene = WorkScene();
    CLocalTextManager* pTexts = GAME_GetTextManager();
    const CTextBlock* pTemplate = pTexts ? pTexts->GetTextBlockByTag(pszKey) : nullptr;
    CTextBlock* pLoading = pScene ? pScene->GetText(LOADING_TEXT_ID) : nullptr;
    if (pTemplate && pLoading && pTemplate->GetText()) pLoading->SetText(pTemplate->GetText());
    RenderNow(pScene);
}

bool CDDModeWrld::InitData()
{
    CDDScene* pScene = WorkScene();
    {
        CProfilerScope timer("CDDModeWrld::Init-Data(LoadingCampaignData)");
        if (pScene) {
            CLocalTextManager* pTexts = GAME_GetTextManager();
            const CTextBlock* pTemplate =
                pTexts ? pTexts->GetTextBlockByTag("LOCALTEXT_VRS_WRLD_LOADING_TXT_CAMPAIGN_DATA") : nullptr;
            pScene->NewText(LOADING_TEXT_ID, pTemplate, CPt2i(20, 20));
            RenderNow(pScene);
        }
        ClearStatsFolder();
        CFile conversions;
        if (!conversions.Open(FILE_MapFileName(COLORCONV_FILE_NAME).c_str(), "rb") ||
            !m_ColorConversionDB.Read(conversions)) {
            m_ColorConversionDB.Clear();
            LOG_Write(LOG_LEVEL_BAD_INPUT, "CDDModeWrld::InitData: no colour conversions from \"%s\"\n",
                      COLORCONV_FILE_NAME);
        }
        if (!TakeCampaign()) {
            if (pScene) pScene->DeleteText(LOADING_TEXT_ID, true);
            return false;
        }
        if (!m_pCampaignData->m_ArmyList.CheckConsistency())
            LOG_Write(LOG_LEVEL_BAD_INPUT, "CDDModeWrld::InitData: the campaign's armies do not check out\n");
    }
    m_pCampaignData->SetListener(this, false);
    const int nKind = m_StartInfo.m_nType;
    if (nKind == WRLD_START_NEW || nKind == WRLD_START_FROM_FILE) BuildGeography();
    SetLoadingText("LOCALTEXT_VRS_WRLD_LOADING_TXT_IMGSP");
    if (pScene) pScene->DeleteText(LOADING_TEXT_ID, true);
    return true;
}

bool CDDModeWrld::TakeCampaign()
{
    const int nKind = m_StartInfo.m_nType;
    // A loaded campaign comes as the file to read, or already read by the caller (tools).
    if (nKind == WRLD_START_FROM_FILE && (m_StartInfo.m_pPair || m_StartInfo.m_Campaigns.empty())) {
        const std::pair<int, int>* pFile = m_StartInfo.m_pPair.get();
        if (pFile && LoadCampaignFromFile(pFile->second)) return true;
        LOG_Write(LOG_LEVEL_ERROR, "CDDModeWrld::InitData: campaign %d of file id %d could not be read\n",
                  pFile ? pFile->first : ALL_CAMPAIGNS, pFile ? pFile->second : -1);
        return false;
    }
    if (nKind < WRLD_START_NEW || nKind > WRLD_START_CONTINUE) {
        LOG_Write(LOG_LEVEL_ERROR, "CDDModeWrld::InitData: unknown start kind %d\n", nKind);
        return false;
    }
    if (m_StartInfo.m_Campaigns.empty() || !m_StartInfo.m_Campaigns.front()) {
        LOG_Write(LOG_LEVEL_ERROR, "CDDModeWrld::InitData: start kind %d hands over no campaign\n", nKind);
        return false;
    }
    m_pCampaignData = std::move(m_StartInfo.m_Campaigns.front());
    m_StartInfo.m_Campaigns.clear();
    if (nKind == WRLD_START_NEW && m_pCampaignData->m_nPlayerNationID != -1)
        if (CNation* pPlayer = m_pCampaignData->m_NationList.FindByID(m_pCampaignData->m_nPlayerNationID))
            pPlayer->m_bComputerLed = false;
    return true;
}

bool CDDModeWrld::LoadCampaignFromFile(int nFileId)
{
    m_pCampaignData.reset();
    const std::string path = FILE_MapFileName(FILE_GetFileName(nFileId));
    const int nWantedId = m_StartInfo.m_pPair ? m_StartInfo.m_pPair->first : ALL_CAMPAIGNS;
    const std::set<int> wanted = {nWantedId};
    CCampaignDataList list;
    if (path.empty() || !list.ReadFile(path.c_str(), nWantedId == ALL_CAMPAIGNS ? nullptr : &wanted)) return false;
    CCampaignData* pCampaign = nWantedId == ALL_CAMPAIGNS ? (list.empty() ? nullptr : *list.begin())
                                                          : list.FindByID(nWantedId);
    if (!pCampaign) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Campaign file \"%s\" holds no campaign %d\n", path.c_str(), nWantedId);
        return false;
    }
    list.Remove(pCampaign->m_nCampaignID, false);
    m_pCampaignData.reset(pCampaign);
    return true;
}

void CDDModeWrld::BuildGeography()
{
    CCampaignData& campaign = *m_pCampaignData;
    CPathMapInformation& land = campaign.m_LandPathMap;
    CPathMapInformation& sea = campaign.m_SeaPathMap;
    for (CPathMapInformation* pGrid : {&land, &sea})
        if (pGrid->GetColumns() <= 0)
            pGrid->Init(CCampaignData::WORLD_WIDTH, CCampaignData::WORLD_HEIGHT, CCampaignData::WORLD_CELL_SIZE,
                        CCampaignData::WORLD_CELL_SIZE, 2, true, 16);
    if (!campaign.m_TerrainMapInfo.IsAllocated())
        campaign.m_TerrainMapInfo.Allocate(CCampaignData::WORLD_WIDTH, CCampaignData::WORLD_HEIGHT,
                                           CCampaignData::WORLD_CELL_SIZE, CCampaignData::WORLD_CELL_SIZE);
    if (m_nMapWidth <= 0 || m_nMapHeight <= 0)
        SetMapSize(land.GetColumns() * land.GetCellSize().width, land.GetRows() * land.GetCellSize().height);
    // The loading screen keeps the step's own text; the tables' percentages are for the log.
    m_Geography.SetProgress([this, dwLastRender = PLAT_GetTickCount()](const char* pszText) mutable {
        if (PLAT_GetTickCount() - dwLastRender < PROGRESS_RENDER_INTERVAL_MS) return;
        LOG_Write(LOG_LEVEL_TRACE, "%s\n", pszText);
        RenderNow(WorkScene());
        dwLastRender = PLAT_GetTickCount();
    });
    {
        CProfilerScope timer("CDDModeWrld::Init-Data(InitPathfinder)");
        SetLoadingText("LOCALTEXT_VRS_WRLD_LOADING_TXT_INIT_PATHFINDER_DATA");
        m_Geography.InitPathfinder(land, sea);
    }
    CWrldGeography::InitTerrainMapData(campaign.m_TerrainMapInfo, campaign.m_CampaignMonth.GetMonth());
    {
        CProfilerScope timer("CDDModeWrld::Init-Data(InitHighwayGph)");
        SetLoadingText("LOCALTEXT_VRS_WRLD_LOADING_TXT_INIT_HIGHWAY_GRAPH");
        if (!m_Geography.InitHighwayGraph(land, true, m_nMapWidth, m_nMapHeight) ||
            !m_Geography.InitHighwayGraph(sea, false, m_nMapWidth, m_nMapHeight))
            LOG_Write(LOG_LEVEL_BAD_INPUT, "CDDModeWrld::InitData: a highway map was refused\n");
    }
    {
        CProfilerScope timer("CDDModeWrld::Init-Data(InitInfMapTotal)");
        SetLoadingText("LOCALTEXT_VRS_WRLD_LOADING_TXT_INIT_INFLUMAP");
        CWrldInfluenceMap& map = campaign.m_InfluenceMap;
        {
            CProfilerScope step("CDDModeWrld::Init-Data(InitInfMapInit)");
            map.Init(&land, &campaign.m_NationList, &campaign.m_CastleList);
        }
        {
            CProfilerScope step("CDDModeWrld::Init-Data(InitInfMapMoveCst)");
            m_Geography.InitMoveCostTables(map, land);
        }
        {
            CProfilerScope step("CDDModeWrld::Init-Data(InitInfMapTType)");
            m_Geography.InitInfMapTerrainTypes(map);
        }
    }
    CProfilerScope timer("CDDModeWrld::Init-Data(Misc)");
    m_Geography.BuildHarbours(campaign.m_InfluenceMap, land);
    m_Geography.AssignHarbours(campaign.m_CastleList);
    SetUpCastlesAndArmies();
}

void CDDModeWrld::SetUpCastlesAndArmies()
{
    CCampaignData& campaign = *m_pCampaignData;
    // A saved game holds the marks as its play left them (a castle taken loses its mark); a campaign
    // starting from the master list gets them here.
    const bool bSavedGame = m_StartInfo.m_nType == WRLD_START_FROM_FILE &&
                            !(m_StartInfo.m_pPair && m_StartInfo.m_pPair->second == FILEID_MASTER_LIST);
    for (CCastle* pCastle : campaign.m_CastleList) {
        if (!pCastle) continue;
        pCastle->m_pWorldGrid = &campaign.m_LandPathMap;
        if (!bSavedGame && pCastle->GetNationID() != campaign.m_nPlayerNationID)
            pCastle->m_nPolicyFlags |= CASTLE_FLAG_COMPUTER_CLAN;
    }
    for (CWorldArmy* pArmy : campaign.m_ArmyList) {
        // An army raised before the map had its grids (the opening battle's) is put on its grid and cell.
        if (pArmy && !pArmy->m_pGrid) {
            pArmy->m_pGrid = pArmy->m_nKind == CWorldArmy::KIND_FLEET ? &campaign.m_SeaPathMap : &campaign.m_LandPathMap;
            campaign.AddArmyToCell(pArmy, -1);
        }
        // A saved army comes back with the reach and supply path it had, which its turn may have shrunk;
        // only an army stored without them gets them here.
        if (!pArmy || pArmy->m_ReachMap.GetCount() > 0) continue;
        // Fleets too are flooded over the land grid.
        m_Geography.FloodReach(*pArmy, campaign.m_LandPathMap);
        m_Geography.ComputeSupplyPath(*pArmy);
    }
    // A castle of a game saved before the castles kept the armies near them and coming to them lists them
    // anew, now that the travel costs are known.
    for (CCastle* pCastle : campaign.m_CastleList) {
        if (!pCastle || pCastle->m_bNearbyArmiesStored) continue;
        if (bSavedGame) pCastle->RefreshNearbyArmies(2);
        pCastle->m_bNearbyArmiesStored = true;
    }
    for (const CCastle* pCastle : campaign.m_CastleList)
        if (pCastle) CWrldSupply::ComputeCastleSupply(campaign, *pCastle);
    if (CDDScene* pScene = WorkScene())
        CWrldSupply::ShowSupplyLine(*pScene, m_pSelectedArmy, m_bShowSupplyLine, m_nPathDotCount2);
    m_ClanColors.GetBaseColorForClan(campaign.m_NationList, m_ColorConversionDB);
}
