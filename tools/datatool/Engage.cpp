// datatool engage: the player's army sent onto the nearest enemy army on the world map, the engagement fought
// rather than settled: handed to the deployment (filled automatically), then to the battle, run headless with
// the player's side led by the computer, given one order, or left alone. Prints both sides' men before and
// after, and what each side lost to what.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "ArgParse.h"
#include "CampaignRun.h"
#include "Commands.h"
#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Campaign/Player.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/BattleSetup/DDModeTctcVRS.h"
#include "MainCode/BattleSetup/DeployedBattleInfo.h"
#include "MainCode/BattleSetup/EngagementData.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Campaign/WorldArmyList.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/ModeTransition.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "Math/RandStream.h"
#include "System/Log.h"
#include "WorldScreenRun.h"
#include "battlescenario/HeadlessBattle.h"

namespace {

// Takes an engagement from the world map through the deployment into a headless battle, and prints
// the state at each stage. The options are read first, then the world screen starts and the two
// armies are chosen. Control then follows the payloads: the map's transition yields the
// engagement, the deployment turns it into a battle info, and the battle consumes that. If the map
// yields no engagement, the men left on both sides are printed instead. Once the world screen has
// been started, the ways out release the game and close the log.
const char* const ENGAGE_USAGE =
    "usage: datatool engage GAMEFOLDER CAMPAIGN_ID SEED FRAMES [computer|alone|up] [list FILE] [clan C] [army A]";

// Computer puts all sides under the computer, Alone changes nothing and gives no order, and Up
// gives the player's side a single order during the battle.
enum class EPlayerSide { Computer, Alone, Up };

// The player's first army and the army nearest to it of a clan at war with the player's, or the army of the id
// given (nEnemyId not -1) when it is one of such a clan's.
bool FindArmies(CCampaignData& campaign, int nEnemyId, CWorldArmy*& pOwn, CWorldArmy*& pEnemy)
{
    pOwn = pEnemy = nullptr;
    // Takes the first army in list order that still has soldiers, not the largest or the nearest.
    for (CWorldArmy* pArmy : campaign.m_ArmyList)
        if (pArmy && pArmy->GetNationID() == campaign.m_nPlayerNationID && pArmy->GetSoldierTotal() > 0) {
            pOwn = pArmy;
            break;
        }
    const CNation* pPlayer = campaign.m_NationList.FindByID(campaign.m_nPlayerNationID);
    if (!pOwn || !pPlayer) return false;
    long long nBest = -1;
    for (CWorldArmy* pArmy : campaign.m_ArmyList) {
        // An army counts as an enemy when its nation is in the player nation's own enemy list;
        // empty armies are passed over.
        if (!pArmy || !pPlayer->m_Enemies.Contains(pArmy->GetNationID()) || pArmy->GetSoldierTotal() <= 0) continue;
        if (nEnemyId != -1 && pArmy->m_nId != nEnemyId) continue;
        const CPt2i d = pArmy->GetPosition() - pOwn->GetPosition();
        // Compared as a square, so no root is needed. The sum is 64 bits wide because a difference
        // of 50000 already gives 2500000000, more than a 32-bit int holds.
        const long long nDistance = static_cast<long long>(d.x) * d.x + static_cast<long long>(d.y) * d.y;
        // A negative best means none found yet. On equal distances the earlier army in the list
        // stays.
        if (nBest < 0 || nDistance < nBest) {
            nBest = nDistance;
            pEnemy = pArmy;
        }
    }
    return pEnemy != nullptr;
}

// The clan made the player's, with the army the engagement briefing raises for the player at its capital.
void RaisePlayersArmy(CCampaignData& campaign, int nClan)
{
    campaign.m_nPlayerNationID = nClan;
    CNation* pClan = campaign.m_NationList.FindByID(nClan);
    CCastle* pCapital = pClan ? pClan->GetCapital() : nullptr;
    // Without a capital no army is raised, but the player's nation has already been changed;
    // FindArmies then decides whether that clan has an army.
    if (!pCapital) return;
    // The ruler leads the new army when the clan has one; otherwise -1 is passed for the leader.
    pCapital->RaiseArmy(0, 5, 4, 16, false, 0, false, pClan->m_pRuler ? pClan->m_pRuler->m_nId : -1, 0, false);
}

struct SSideCount {
    int nMen = 0;
    int nStanding = 0;
    int nDead = 0;
    int nRouted = 0;
    int nGone = 0;
    // Sums of the men's coordinates, not an average; PrintSides divides them by nMen.
    long long nX = 0;
    long long nY = 0;
};

// Each side's men: standing (alive, on the field, not routed), fallen, routed and gone from the field otherwise.
void CountSides(CDDModeBattle3D& battle, SSideCount (&sides)[2])
{
    // Cleared before the field is checked, so a battle without a field reports zeros.
    sides[0] = sides[1] = SSideCount();
    const CBattlefield* pField = battle.GetBattlefield();
    if (!pField) return;
    for (const CUnit* pUnit : pField->GetUnits()) {
        if (pUnit->m_nArmySlot < 0 || pUnit->m_nArmySlot > 1) continue;
        SSideCount& side = sides[pUnit->m_nArmySlot];
        ++side.nMen;
        // The order of the tests decides: a dead man who had routed counts as dead. Each man falls
        // into one group, so the four add up to nMen.
        if (!pUnit->m_bAlive) ++side.nDead;
        else if (pUnit->m_bRouted) ++side.nRouted;
        else if (!pUnit->m_bActive) ++side.nGone;
        else ++side.nStanding;
        // The fallen, routed and gone are included, so the printed position is the mean of all the
        // side's men, not of those still standing.
        side.nX += static_cast<long long>(pUnit->m_vPosition.x);
        side.nY += static_cast<long long>(pUnit->m_vPosition.y);
    }
}

void PrintSides(const char* pszWhen, long nFrame, CDDModeBattle3D& battle)
{
    SSideCount sides[2];
    CountSides(battle, sides);
    std::printf("%s frame %ld", pszWhen, nFrame);
    // A side without men prints 0,0, which also avoids dividing by zero.
    for (int s = 0; s < 2; ++s)
        std::printf(" | side %d men %d standing %d dead %d routed %d gone %d at %lld,%lld", s, sides[s].nMen,
                    sides[s].nStanding, sides[s].nDead, sides[s].nRouted, sides[s].nGone,
                    sides[s].nMen ? sides[s].nX / sides[s].nMen : 0, sides[s].nMen ? sides[s].nY / sides[s].nMen : 0);
    std::printf("\n");
}

int RunEngagedBattle(std::unique_ptr<CDeployedBattleInfo> pInfo, uint32_t uSeed, long nFrames, EPlayerSide side)
{
    int nHuman = -1;
    for (int s = 0; s < CBattleInfo::SIDE_COUNT; ++s) {
        CPlayer& player = pInfo->m_Sides[s].m_Player;
        // Noted before the next line can change the controller, so the printed side is still the
        // player's when the computer leads it. It stays -1 if no side is human.
        if (player.IsHuman()) nHuman = s;
        if (side == EPlayerSide::Computer) player.m_nControllerKind = CPlayer::CONTROLLER_COMPUTER;
    }
    std::printf("player side %d led by %s\n", nHuman,
                side == EPlayerSide::Computer ? "the computer" : side == EPlayerSide::Alone ? "nobody" : "one order");
    CHeadlessBattle battle;
    const std::string reason = battle.Start(std::move(pInfo), uSeed, false);
    if (!reason.empty()) return DATATOOL_Fail("%s", reason.c_str());
    CDDModeBattle3D& mode = battle.GetMode();
    long n = 0;
    // The step is made in the loop's condition, so the body sees the battle after it: at n = 0 one
    // frame has been played, and a step that ends the battle is not counted.
    for (; n < nFrames && battle.Step(); ++n) {
        // Given once, after the 601st step. A battle that ends sooner, or a smaller FRAMES, never
        // sees the order.
        if (n == 600 && side == EPlayerSide::Up) mode.OnArmyOrderButtonClicked(5);
        if (n % 500 == 0) PrintSides("at", n, mode);
    }
    // Printed however the loop ended, so the last state is shown even between two multiples of
    // 500.
    PrintSides("end", n, mode);
    const CHeadlessBattle::SOutcome outcome = battle.GetOutcome();
    std::printf("engaged battle winner %d frames %ld survivors %d/%d orders %d draws %d crc %08x\n", outcome.nWinner,
                outcome.nFrames, outcome.anSurvivors[0], outcome.anSurvivors[1], outcome.nOrders, outcome.nDraws,
                static_cast<unsigned>(outcome.uCrc));
    return 0;
}

} // namespace

int DATATOOL_Engage(int argc, char** argv)
{
    // -1 stands for not given, here and for the army; the accepted values start at 0.
    long nClan = -1;
    long nArmyAsked = -1;
    std::string listPath;
    const auto IsOption = [](const char* pszWord) {
        return std::strcmp(pszWord, "clan") == 0 || std::strcmp(pszWord, "list") == 0 || std::strcmp(pszWord, "army") == 0;
    };
    // Options are peeled off the end in pairs, so their order is free. At least six arguments are
    // needed for a pair, which leaves the four required ones untouched. If an option is repeated,
    // the leftmost is read last and wins.
    while (argc >= 6 && IsOption(argv[argc - 2])) {
        // The first letter is enough here, because IsOption lets only the three words through.
        if (argv[argc - 2][0] == 'l') listPath = DATATOOL_AbsolutePath(argv[argc - 1]);
        else if (argv[argc - 2][0] == 'a') {
            if (!DATATOOL_ArgLong("A", argv[argc - 1], 0, 2147483647L, nArmyAsked)) return 1;
        } else if (!DATATOOL_ArgLong("C", argv[argc - 1], 0, 23, nClan)) return 1;
        argc -= 2;
    }
    // argc no longer includes the option pairs. The 11 in the message is five plain arguments plus
    // three pairs of two.
    if (argc < 4 || argc > 5) return DATATOOL_UsageFail(ENGAGE_USAGE, "%d arguments given: 4 to 11 expected", argc);
    SWorldScreenOptions options;
    options.start.folder = argv[0];
    long nFrames = 0;
    if (!DATATOOL_ArgLongLong("CAMPAIGN_ID", argv[1], -1, 2147483647LL, options.start.nCampaignId) ||
        !DATATOOL_ArgLongLong("SEED", argv[2], 0, 4294967295LL, options.start.nSeed) ||
        !DATATOOL_ArgLong("FRAMES", argv[3], 1, 1000000, nFrames))
        return 1;
    if (!listPath.empty()) {
        options.start.bLoad = true;
        options.start.loadPath = listPath;
    }
    EPlayerSide side = EPlayerSide::Computer;
    if (argc == 5) {
        const std::string word = argv[4];
        if (word == "alone") side = EPlayerSide::Alone;
        else if (word == "up") side = EPlayerSide::Up;
        else if (word != "computer") return DATATOOL_UsageFail(ENGAGE_USAGE, "'%s' is no way to lead the player's side", argv[4]);
    }
    options.bHelpSeen = true;
    // A failed start may leave parts of the game running, so it is released here as on the other
    // ways out.
    if (!DATATOOL_StartWorldScreen(options)) {
        GAME_Release();
        LOG_Close();
        return 1;
    }
    // The cast is not checked: a successful start has to leave the world map as the current mode.
    auto& world = *dynamic_cast<CDDModeWrld*>(GAME_GetCurrentMode());
    CCampaignData& campaign = *world.GetCampaignData();
    // Must come before FindArmies, which looks for an army of the player's nation and for that
    // nation's enemies.
    if (nClan >= 0) RaisePlayersArmy(campaign, static_cast<int>(nClan));
    CWorldArmy* pOwn = nullptr;
    CWorldArmy* pEnemy = nullptr;
    if (!FindArmies(campaign, static_cast<int>(nArmyAsked), pOwn, pEnemy)) {
        GAME_Release();
        LOG_Close();
        if (nArmyAsked != -1)
            return DATATOOL_Fail("campaign %lld has no army %ld of a clan at war with the player's", options.start.nCampaignId,
                                 nArmyAsked);
        return DATATOOL_Fail("campaign %lld has no army of the player's and no enemy army", options.start.nCampaignId);
    }
    std::printf("engage army %d of clan %d (%d men) onto army %d of clan %d (%d men)\n", pOwn->m_nId,
                pOwn->GetNationID(), pOwn->GetSoldierTotal(), pEnemy->m_nId, pEnemy->GetNationID(),
                pEnemy->GetSoldierTotal());
    CWorldArmyList attackers;
    CWorldArmyList defenders;
    attackers.Add(pOwn);
    defenders.Add(pEnemy);
    // The ids are kept because an engagement settled on the map may remove an army; afterwards the
    // armies are looked up again by id, not through the old pointers.
    const int nOwnId = pOwn->m_nId;
    const int nEnemyId = pEnemy->m_nId;
    world.HandleEngagement(attackers, defenders, pOwn, false, 0, -1, -1, pOwn->m_nId, 1.0);
    // Taking the payload passes ownership here. No transition, or one without an engagement, gives
    // null.
    std::unique_ptr<CEngagementData> pEngagement =
        world.GetTransition() ? world.GetTransition()->TakePayload<CEngagementData>() : nullptr;
    if (!pEngagement) {
        // A battlefield that does not load: the map settled the engagement itself.
        const CWorldArmy* pOwnLeft = campaign.m_ArmyList.FindByID(nOwnId);
        const CWorldArmy* pEnemyLeft = campaign.m_ArmyList.FindByID(nEnemyId);
        // An army no longer in the list is printed with 0 men.
        std::printf("engage settled on the map: army %d has %d men, army %d %d\n", nOwnId,
                    pOwnLeft ? pOwnLeft->GetSoldierTotal() : 0, nEnemyId, pEnemyLeft ? pEnemyLeft->GetSoldierTotal() : 0);
        GAME_Release();
        LOG_Close();
        return 0;
    }
    // Copied now, because the engagement is moved into the deployment below.
    const std::string mapName = pEngagement->m_strBattlefieldName.GetText();
    int nResult = 0;
    {
        // Lives in its own block, so the deployment is destroyed before GAME_Release.
        CDDModeTctcVRS deployment(std::make_unique<CModeTransition>(std::move(pEngagement)));
        std::unique_ptr<CDeployedBattleInfo> pInfo;
        if (deployment.Init() >= 0) {
            // The slots are filled before the mode change, since that is what hands the battle
            // over.
            deployment.AutoFillSlots();
            if (deployment.SetNextMode(MODE_BATTLE3D) && deployment.GetTransition())
                pInfo = deployment.GetTransition()->TakePayload<CDeployedBattleInfo>();
        }
        // Covers a failed Init, a refused mode change and a transition without a battle alike, as
        // each leaves pInfo null.
        if (!pInfo) {
            nResult = DATATOOL_Fail("the deployment handed over no battle");
        } else {
            std::printf("battlefield %s\n", mapName.c_str());
            nResult = RunEngagedBattle(std::move(pInfo), static_cast<uint32_t>(options.start.nSeed), nFrames, side);
        }
    }
    // Reached with or without a battle; nResult carries the exit code past the release.
    GAME_Release();
    LOG_Close();
    return nResult;
}
