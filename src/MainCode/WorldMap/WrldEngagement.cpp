// CWrldEngagement: an engagement's battlefield and the morale and movement changes of an auto-resolved battle.
#include "MainCode/WorldMap/WrldEngagement.h"

#include <algorithm>
#include <cmath>

#include "MainCode/Campaign/CampaignMath.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Campaign/WorldArmyList.h"
#include "Math/RandStream.h"

namespace {

// Picks the map a battle is fought on and turns an auto-resolved result into changes on the
// armies. The result helpers each work out one number from strengths, losses or ratios and touch
// no state; ApplyEngagementResult calls them from each side's point of view and passes the numbers
// on to the armies and lists. Only the choice of a field map uses random numbers. Zero, infinite
// and not-a-number ratios are dealt with in the helpers, before they reach an army.
const char* const SUMMER_FIELDS[30] = {
    "bttl_data_TerrainDataDefault",
    "bttl_data_TerrainData_VRS_Hill1",
    "bttl_data_TerrainData_VRS_Hill5",
    "bttl_data_TerrainData_VRS_Hill6",
    "bttl_data_TerrainData_VRS_Hill7",
    "bttl_data_TerrainData_VRS_Hill9",
    "bttl_data_TerrainData_VRS_Hill10",
    "bttl_data_TerrainData_VRS_Plain2",
    "bttl_data_TerrainData_VRS_Plain3",
    "bttl_data_TerrainData_VRS_Plain4",
    "bttl_data_TerrainData_VRS_Plain6",
    "bttl_data_TerrainData_VRS_Plain7",
    "bttl_data_TerrainData_VRS_Plain8",
    "bttl_data_TerrainData_VRS_Hill4",
    "bttl_data_TerrainData_VRS_Hill8",
    "bttl_data_TerrainData_VRS_Plain1",
    "bttl_data_TerrainData_VRS_Plain9",
    "bttl_data_TerrainData_VRS_Plain10",
    "bttl_data_TerrainData_VRS_Plain11",
    "bttl_data_TerrainData_VRS_River1",
    "bttl_data_TerrainData_VRS_River3",
    "bttl_data_TerrainData_VRS_Hill6_c",
    "bttl_data_TerrainData_VRS_Hill5_b",
    "bttl_data_TerrainData_VRS_Hill6_d",
    "bttl_data_TerrainData_VRS_Hill6_b",
    "bttl_data_TerrainData_VRS_Hill4_b",
    "bttl_data_TerrainData_VRS_Plain7_b",
    "bttl_data_TerrainData_VRS_Plain11_b",
    "bttl_data_TerrainData_VRS_Plain11_b",
    "bttl_data_TerrainData_VRS_Plain8_b",
};

// The size 11 is repeated as the upper bound of the draw in GetBattleTerrainName. Removing a name
// without lowering both would leave a null pointer that can be drawn.
const char* const WINTER_FIELDS[11] = {
    "bttl_data_TerrainData_VRS_Plain5_Winter",  "bttl_data_TerrainData_VRS_Plain1_Winter",
    "bttl_data_TerrainData_VRS_Plain2_Winter",  "bttl_data_TerrainData_VRS_Hill3_Winter",
    "bttl_data_TerrainData_VRS_River1",         "bttl_data_TerrainData_VRS_River3",
    "bttl_data_TerrainData_VRS_Plain5_Winter2", "bttl_data_TerrainData_VRS_Hill5_Winter2",
    "bttl_data_TerrainData_VRS_Hill5_Winter",   "bttl_data_TerrainData_VRS_Hill4_b_Winter",
    "bttl_data_TerrainData_VRS_River1_Winter",
};

// The map of each castle id 0 to 37; 0 and 38 on are the default map.
const char* CastleMap(int nCastleId)
{
    static const char* const MIMOWA = "bttl_data_TerrainData_VRS_CastleMimowa";
    static const char* const SUNPU = "bttl_data_TerrainData_VRS_CastleSunpu";
    static const char* const AZUCHI = "bttl_data_TerrainData_VRS_CastleAzuchi";
    static const char* const GENERIC1 = "bttl_data_TerrainData_VRS_Castle_Genetic1";
    static const char* const GENERIC2 = "bttl_data_TerrainData_VRS_Castle_Genetic2";
    static const char* const KIYOSU = "bttl_data_TerrainData_VRS_CastleKiyosu";
    static const char* const MAPS[38] = {
        nullptr,  MIMOWA,   GENERIC1, MIMOWA,   SUNPU,    "bttl_data_TerrainData_VRS_CastleKanoji",
        AZUCHI,   GENERIC2, MIMOWA,   GENERIC1, GENERIC2, AZUCHI,
        GENERIC1, KIYOSU,   "bttl_data_TerrainData_VRS_CastleOkazaki",
        GENERIC2, GENERIC1, MIMOWA,   SUNPU,    "bttl_data_TerrainData_VRS_CastleOdawara",
        GENERIC1, "bttl_data_TerrainData_VRS_CastleTsutsujigasakiyakata",
        MIMOWA,   MIMOWA,   GENERIC2, GENERIC1, MIMOWA,   GENERIC2,
        GENERIC1, "bttl_data_TerrainData_VRS_CastleKasugayama",
        MIMOWA,   GENERIC1, MIMOWA,   GENERIC2, GENERIC1, GENERIC1, GENERIC2, KIYOSU,
    };
    // The range test comes before the lookup, so an id such as -2 or 40 never indexes the table
    // and ends at the same fallback as the null entry 0.
    const char* pszMap = nCastleId >= 0 && nCastleId < 38 ? MAPS[nCastleId] : nullptr;
    return pszMap ? pszMap : "bttl_data_TerrainDataDefault";
}

} // namespace

const char* CWrldEngagement::GetBattleTerrainName(int nCastleId, int nMonth)
{
    if (nCastleId != FIELD_BATTLE) return CastleMap(nCastleId);
    if (nMonth >= 0 && nMonth <= 2) return WINTER_FIELDS[MATH_RandInt(1, 11, RAND_STREAM_MAIN) - 1];
    // A draw from 1 to 30 less 1 gives index 0 to 29. Plain11_b stands in the table twice, so it
    // has two chances in 30 where the other maps have one.
    return SUMMER_FIELDS[MATH_RandInt(1, 30, RAND_STREAM_MAIN) - 1];
}

int CWrldEngagement::GetMoraleChange(bool bWon, double dRatio)
{
    // A winner at ratio 1.5 gains 3; a loser at 3.0 gets -3.33, cut to -3, and at 0.5 gets -20. A
    // loser at ratio 0 gets minus infinity, which the clamp turns into -100.
    const double dChange = bWon ? dRatio * 2.0 : -10.0 / dRatio;
    if (std::isnan(dChange)) return 0;
    // The clamp must precede the cast, since casting a double beyond the int range is undefined;
    // it would not catch a not-a-number value, hence the test before it.
    return static_cast<int>(std::trunc(std::clamp(dChange, -100.0, 100.0)));
}

double CWrldEngagement::GetMovementChange(int nOwnStrength, int nOtherStrength)
{
    // Own 1000 against 500 gives 0.5 and a change of -9. Against 100 the ratio 0.1 is raised to
    // 0.2, so the change is never milder than -4.5.
    const double dRatio = static_cast<double>(nOtherStrength) / std::max(nOwnStrength, 1);
    return -1.5 - 15.0 * std::max(dRatio, 0.2);
}

int CWrldEngagement::GetLostStrength(int nStrength, double dLoss)
{
    return CAMPAIGN_Trunc(static_cast<double>(nStrength) * dLoss);
}

double CWrldEngagement::GetFameFactor(double dRatio)
{
    if (std::isnan(dRatio)) return 0.0;
    return std::clamp(dRatio, -MAX_FAME_FACTOR, MAX_FAME_FACTOR);
}

// All numbers come from r and not from the armies, so the morale and fame steps cannot alter the
// strengths that the movement step uses.
void CWrldEngagement::ApplyEngagementResult(const CWorldArmyList& attackers, const CWorldArmyList& defenders,
                                            const SWrldEngagementResult& r)
{
    const int nAttackerMorale = GetMoraleChange(r.bAttackerWon, r.dRatio);
    // With the attackers winning at dRatio 2 and dInverseRatio 0.5, they gain 4 morale and the
    // defenders lose 20.
    const int nDefenderMorale = GetMoraleChange(!r.bAttackerWon, r.dInverseRatio);
    for (CWorldArmy* pArmy : attackers)
        if (pArmy) pArmy->AddMorale(nAttackerMorale);
    for (CWorldArmy* pArmy : defenders)
        if (pArmy) pArmy->AddMorale(nDefenderMorale);

    const int nAttackerLost = GetLostStrength(r.nAttackerStrength, r.dAttackerLoss);
    const int nDefenderLost = GetLostStrength(r.nDefenderStrength, r.dDefenderLoss);
    for (CWorldArmy* pArmy : attackers)
        if (pArmy) pArmy->AwardBattleFame(nAttackerLost, nDefenderLost, GetFameFactor(r.dRatio), r.bAttackerWon);
    for (CWorldArmy* pArmy : defenders)
        if (pArmy)
            pArmy->AwardBattleFame(nDefenderLost, r.nDefenderStrength, GetFameFactor(r.dInverseRatio), !r.bAttackerWon);

    attackers.AddFortifyProgress(GetMovementChange(r.nAttackerStrength, r.nDefenderStrength));
    defenders.AddFortifyProgress(GetMovementChange(r.nDefenderStrength, r.nAttackerStrength));
}
