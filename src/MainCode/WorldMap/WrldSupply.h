// CWrldSupply: the supplies that reach a castle's armies along their supply paths, the attrition of
// demoralised armies and the supply line drawn for the selected army.
#pragma once

#include <cstdint>

class CCampaignData;
class CCastle;
class CDDScene;
class CWorldArmy;

class CWrldSupply {
public:
    static constexpr int SUPPLY_LINE_BASE_ID = 10000;
    static constexpr int SUPPLY_LINE_LAYER = 18433;
    static constexpr uint32_t SUPPLY_LINE_FULL = 0xFF0000;
    static constexpr double ATTRITION = 0.1;

    // An army's share of the castle's stock S among n armies: (S / n) / 4 + strength x S x 3 / T,
    // integer divisions truncating toward zero, T = 4 x the armies' total strength (at least 1).
    static int64_t GetSupplyShare(int nStock, int nArmies, int nStrength, int64_t nTotal);
    // What is left of the share after a path of the given cost: max(0, floor(share - cost x 16 / 15
    // + 0.5)), at most the largest int.
    static int GetSupplyLeft(int64_t nShare, double dCost);

    // The supply lists (m_TempIds) of the castle's armies, in the campaign's army order: one entry
    // per step of the supply path (m_PointsB), a step costing four times in an enemy's zone of
    // control and twice outside the army's own clan's cities; [0] for a path of one point or none.
    // The mode redraws the supply line afterwards when it asks for it.
    static void ComputeCastleSupply(CCampaignData& campaign, const CCastle& castle);
    // ComputeCastleSupply for every castle of the clan (every castle for -1).
    static void ComputeAllCastleSupply(CCampaignData& campaign, int nClanId);
    // Armies of the clan (any clan for -1) with morale 0 or below lose a tenth of their supplies and
    // troops; when troops were lost the supplies are held to three months of upkeep.
    static void ApplyDemoralisedAttrition(CCampaignData& campaign, int nClanId);

    // The colour of a step that s supplies reach, for an army of monthly upkeep u.
    static uint32_t GetSupplyLineColour(int s, int u);
    // Deletes the line shapes 10001 .. 10000 + nLineCount; nLineCount becomes 0.
    static void ClearSupplyLines(CDDScene& scene, int& nLineCount);
    // Draws the army's supply line (one field line per step of its supply path, under the army icons)
    // after deleting the previous one, when the button is on and an army with a supply path is
    // selected; nLineCount becomes the number of lines drawn.
    static void ShowSupplyLine(CDDScene& scene, const CWorldArmy* pSelected, bool bButtonOn, int& nLineCount);
};
