// datatool march: a save for a march of several seasons. The player's first army of a campaign is set on its way
// home at the first point from which the nearest castle at war with its clan is SEASONS seasons' walk away (the
// army's points a season), its leader keeping warrior monks off (the nearest enemy may be their clan), and the
// campaign is written as a saved game, which worldhost and autoplay load.
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "ArgParse.h"
#include "CampaignRun.h"
#include "Commands.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "MainCode/WorldMap/WrldGeography.h"
#include "Math/RandStream.h"
#include "System/File.h"
#include "System/Log.h"

namespace {

const char* const USAGE = "usage: datatool march GAMEFOLDER CAMPAIGN_ID SEED SEASONS OUT";
// The leader's special ability that keeps an uprising of warrior monks off his army.
constexpr int MARCH_IMMUNE_TO_UPRISING = 0x4000000;

// The route's cost from the army to the point; -1 when none is found.
double RouteCost(CWrldGeography& geography, CWorldArmy& army, const CPt2i& to)
{
    army.m_PointsA.clear();
    if (!geography.FindArmyPath(army, to, true) || !army.m_pGrid) return -1.0;
    CPt2iList route = army.m_PointsA;
    route.push_front(army.m_Position);
    army.m_PointsA.clear();
    return army.m_pGrid->GetPathCost(route);
}

void PlaceAt(CCampaignData& campaign, CWorldArmy& army, const CPt2i& at)
{
    campaign.RemoveArmyFromCell(&army, army.GetCellIndex());
    army.SetPosition(at);
    army.m_ptTarget = army.m_ptDestination = at;
    campaign.AddArmyToCell(&army, army.GetCellIndex());
    army.m_ReachMap.Clear();
}

} // namespace

int DATATOOL_March(int argc, char** argv)
{
    long long nCampaignId = 0, nSeed = 0, nSeasons = 0;
    if (argc != 5) return DATATOOL_UsageFail(USAGE, "%d arguments given: 5 expected", argc);
    if (!DATATOOL_ArgLongLong("CAMPAIGN_ID", argv[1], 0, 2147483647LL, nCampaignId) ||
        !DATATOOL_ArgLongLong("SEED", argv[2], 0, 4294967295LL, nSeed) ||
        !DATATOOL_ArgLongLong("SEASONS", argv[3], 1, 20, nSeasons))
        return DATATOOL_Fail("%s", USAGE);
    std::error_code error;
    const std::string out = std::filesystem::absolute(argv[4], error).string();
    MATH_SeedRandom(RAND_STREAM_MAIN, static_cast<uint32_t>(nSeed));
    const std::unique_ptr<CDDModeWrld> pMode = DATATOOL_OpenWorldMap(argv[0], static_cast<long>(nCampaignId));
    if (!pMode) return 1;
    CCampaignData& campaign = *pMode->GetCampaignData();
    CWrldGeography& geography = pMode->GetGeography();
    CWorldArmy* pArmy = nullptr;
    for (CWorldArmy* p : campaign.m_ArmyList)
        if (p && p->m_pBaseCastle && p->GetNationID() == campaign.m_nPlayerNationID) {
            pArmy = p;
            break;
        }
    if (!pArmy || !pArmy->GetNation() || !pArmy->GetLeader()) {
        LOG_Close();
        return DATATOOL_Fail("campaign %lld: the player's clan has no army with a base castle and a leader",
                             nCampaignId);
    }
    const CCastle* pTarget = nullptr;
    double dNearest = 0.0;
    for (const CCastle* pCastle : campaign.m_CastleList) {
        if (!pCastle || !pArmy->GetNation()->IsAtWarWith(pCastle->GetNation())) continue;
        const double d = RouteCost(geography, *pArmy, pCastle->GetPosition());
        if (d >= 0.0 && (!pTarget || d < dNearest)) {
            pTarget = pCastle;
            dNearest = d;
        }
    }
    if (!pTarget) {
        LOG_Close();
        return DATATOOL_Fail("campaign %lld: no castle at war with the player's clan is reachable", nCampaignId);
    }
    const double dPoints = pArmy->m_dFortifyTime;
    pArmy->m_PointsA.clear();
    if (!geography.FindArmyPath(*pArmy, pArmy->m_pBaseCastle->GetPosition(), true)) {
        LOG_Close();
        return DATATOOL_Fail("army %d has no way home", pArmy->m_nId);
    }
    const CPt2iList wayHome = pArmy->m_PointsA;
    pArmy->m_PointsA.clear();
    double dCost = -1.0;
    for (const CPt2i& at : wayHome) {
        PlaceAt(campaign, *pArmy, at);
        dCost = RouteCost(geography, *pArmy, pTarget->GetPosition());
        if (dCost >= static_cast<double>(nSeasons) * dPoints) break;
    }
    if (dCost < static_cast<double>(nSeasons) * dPoints) {
        LOG_Close();
        return DATATOOL_Fail("castle %d is nowhere on army %d's way home %lld seasons away", pTarget->m_nId,
                             pArmy->m_nId, nSeasons);
    }
    pArmy->m_bAutomatic = 0;
    pArmy->m_bFortified = 0;
    pArmy->m_Path.clear();
    pArmy->GetLeader()->m_nSpecialAbilities |= MARCH_IMMUNE_TO_UPRISING;
    CFile file;
    if (!file.Open(out.c_str(), "wb") || !pMode->SaveCampaign(file) || !file.Close()) {
        LOG_Close();
        std::filesystem::remove(out, error);   // no half-written save is left
        return DATATOOL_Fail("'%s' could not be written", out.c_str());
    }
    std::printf("army=%d at=%d,%d castle=%d clan=%d at=%d,%d cost=%.1f points=%.1f stream=%" PRIu32 "\n",
                pArmy->m_nId, pArmy->m_Position.x, pArmy->m_Position.y, pTarget->m_nId, pTarget->GetNationID(),
                pTarget->GetPosition().x, pTarget->GetPosition().y, dCost, dPoints, g_MainRandStream.GetState());
    LOG_Close();
    return 0;
}
