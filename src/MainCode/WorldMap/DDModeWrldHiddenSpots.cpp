// CDDModeWrld: the nine hidden map spots: an army of the player that stays on one is asked its riddle once.
#include <array>
#include <memory>
#include <string>

#include "Math/IntList.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/DDDlgMessageWithOptions.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/SpecialItem.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "DataStructures/StringList.h"
#include "System/Log.h"

namespace {

constexpr int SPOT_COUNT = 9;
constexpr int SPOT_MESSAGE_ID = 68;
// An army is counted on three checks and asked on the fourth: its counter goes 0, 1, 2, 3, and the
// check that finds 3 puts the question.
constexpr int TURNS_BEFORE_QUESTION = 3;
constexpr int CLAN_OWN = 0x20;
constexpr int SPOT_GOLD = 10000;
constexpr int NINJA_AGE = 15;
const char* const QUESTION_BACKGROUND = "images\\wrld\\wrld_dlg_bkgnd_treatyOffer.BMP";
const char* const RESULT_BACKGROUND = "images\\wrld\\dlgDivInfo_bkgnd_DlgNotEnoughGold.bmp";
const char* const KEY_PREFIX = "LOCALTEXT_VRS_WRLD_SPECIAL_CHEAT_";

enum class EReward { Ninja, Item, Gold, None };

// One row of the table. A row's position is part of its meaning: it gives the bit kept in
// m_nHiddenSpotFlags and the number used by GetHiddenSpotPoint, and QuestionKey treats one
// position specially. Moving or inserting rows would shift all of these.
struct SHiddenSpot {
    CPt2i m_Point;
    const char* m_pszStem;
    // Counted from 1 and compared directly with the option passed to HandleHiddenSpotAnswer.
    int m_nRightOption;
    EReward m_Reward;
    int m_nRewardId;   // the person or the item
};

// Spot n (from 1) has the bit 2^(n-1).
const std::array<SHiddenSpot, SPOT_COUNT> g_HiddenMapSpots = {{
    {CPt2i(3387, 1719), "WORLD_MODE_SUPER_NINJA", 2, EReward::Ninja, 611},
    {CPt2i(3081, 1620), "BATTLE_MODE_SUPER_NINJA", 1, EReward::Ninja, 612},
    {CPt2i(3606, 2106), "SPECIAL_ITEM_GOD_OF_WAR_A", 2, EReward::Item, 1},
    {CPt2i(1707, 1317), "SPECIAL_ITEM_GOD_OF_WAR_B", 2, EReward::Item, 2},
    {CPt2i(3219, 2538), "SPECIAL_ITEM_TREATY_NEVER_FAIL_A", 1, EReward::Item, 54},
    {CPt2i(2454, 1911), "SPECIAL_ITEM_TREATY_NEVER_FAIL_B", 2, EReward::Item, 55},
    {CPt2i(1116, 1395), "SPECIAL_ITEM_TREATY_NEVER_FAIL_C", 1, EReward::Item, 56},
    {CPt2i(2277, 1515), "EXTRA_GOLD", 1, EReward::Gold, 0},
    {CPt2i(3126, 2277), "NEVER_DIE", 1, EReward::None, 0},
}};

int SpotBit(int nIndex) { return 1 << nIndex; }

// The spot of a bit; -1 for a value that is not exactly one spot's bit.
int SpotIndex(int nSpotBit)
{
    // Compares whole values, so 16 gives index 4, while 0 or a mix of two bits such as 3 gives -1.
    for (int i = 0; i < SPOT_COUNT; ++i)
        if (SpotBit(i) == nSpotBit) return i;
    return -1;
}

std::string Key(int nIndex, const char* pszTail)
{
    // The index is not checked here and must be 0 to 8; callers get it from SpotIndex and turn
    // back on -1. For index 7 and the tail "_QUESTION" the key ends in "EXTRA_GOLD_QUESTION".
    return std::string(KEY_PREFIX) + g_HiddenMapSpots[static_cast<size_t>(nIndex)].m_pszStem + pszTail;
}

std::string QuestionKey(int nIndex)
{
    // The question of spot 6 has a blank at the end of its key.
    return Key(nIndex, nIndex == 5 ? "_QUESTION " : "_QUESTION");
}

std::string ResultKey(int nIndex, bool bCorrect)
{
    // The gold spot and the spot without a reward use keys with an extra "_QUESTION" before
    // "_RESULT"; ninja and item spots don't. The choice hangs on the reward type, so a new type
    // needs a decision here too.
    const bool bLong = g_HiddenMapSpots[static_cast<size_t>(nIndex)].m_Reward == EReward::Gold ||
                       g_HiddenMapSpots[static_cast<size_t>(nIndex)].m_Reward == EReward::None;
    return Key(nIndex, bLong ? (bCorrect ? "_QUESTION_RESULT_CORRECT" : "_QUESTION_RESULT_WRONG")
                             : (bCorrect ? "_RESULT_CORRECT" : "_RESULT_WRONG"));
}

bool StandsOnAnySpot(const CWorldArmy& army)
{
    // Spots already asked count as well, so an army resting on one keeps its counter.
    for (const SHiddenSpot& spot : g_HiddenMapSpots)
        if (army.IsWithinReach(spot.m_Point)) return true;
    return false;
}

void GiveNinja(CCampaignData& campaign, CNation& player, int nPersonId)
{
    CPerson* pNinja = campaign.m_PersonList.FindById(nPersonId);
    if (!pNinja) {
        LOG_Write(LOG_LEVEL_ERROR, "CDDModeWrld::HandleHiddenSpotAnswer: the campaign has no person %d\n", nPersonId);
        return;
    }
    // Makes the person exactly 15 in the current year: in 1560 the birth year becomes 1545.
    pNinja->m_nBirthYear = campaign.GetYear() - NINJA_AGE;
    pNinja->SetJobFlag(JOB_NINJA);
    // The move needs both a present castle and a player's capital; if either is missing the person
    // stays where he is, but still becomes an active ninja.
    if (CCastle* pHome = pNinja->GetCastle(); pHome && player.GetCapital())
        pHome->SendPersonTo(pNinja, player.GetCapital(), CPt2i(-1000, -1000), true);
    // Repeated after the move, so the flag is set at the end whatever SendPersonTo does to the
    // person's job.
    pNinja->SetJobFlag(JOB_NINJA);
    pNinja->m_nInactiveState = 0;
}

void GiveReward(CCampaignData& campaign, CNation& player, const SHiddenSpot& spot)
{
    switch (spot.m_Reward) {
    case EReward::Ninja:
        GiveNinja(campaign, player, spot.m_nRewardId);
        break;
    case EReward::Item:
        if (CSpecialItem* pItem = campaign.m_SpecialItemList.FindById(spot.m_nRewardId)) {
            pItem->m_bAvailable = 1;
            pItem->GiveToNation(player.m_nId);
        } else {
            LOG_Write(LOG_LEVEL_ERROR, "CDDModeWrld::HandleHiddenSpotAnswer: the campaign has no item %d\n",
                      spot.m_nRewardId);
        }
        break;
    case EReward::Gold:
        // Without a capital no gold is given, and the correct result text is shown all the same.
        if (CCastle* pCapital = player.GetCapital()) pCapital->m_Resource.m_nGold += SPOT_GOLD;
        break;
    case EReward::None:
        break;
    }
}

} // namespace

void CDDModeWrld::CheckHiddenMapSpots()
{
    CCampaignData* pCampaign = m_pCampaignData.get();
    CNation* pPlayer = pCampaign ? pCampaign->m_NationList.FindByID(pCampaign->m_nPlayerNationID) : nullptr;
    if (!pPlayer) return;
    CWorldArmyList armies;
    pCampaign->m_ArmyList.CollectByRelation(armies, CLAN_OWN, pPlayer, CWorldArmy::KIND_LAND);
    for (CWorldArmy* pArmy : armies) {
        // Leaving every spot clears the count, so the stay has to be unbroken; turns from two
        // separate visits don't add up.
        if (!StandsOnAnySpot(*pArmy) || pArmy->m_nSpotTurns > TURNS_BEFORE_QUESTION) {
            pArmy->m_nSpotTurns = 0;
            continue;
        }
        for (int i = 0; i < SPOT_COUNT; ++i) {
            // A spot whose question was put is skipped for every army, and standing on it adds
            // nothing to the count.
            if (!pArmy->IsWithinReach(g_HiddenMapSpots[static_cast<size_t>(i)].m_Point) ||
                (pCampaign->m_nHiddenSpotFlags & SpotBit(i)))
                continue;
            if (pArmy->m_nSpotTurns >= TURNS_BEFORE_QUESTION) {
                // Marked when asked, not when answered: a wrong answer or none uses up the spot,
                // and a later army in this same loop can't be asked again.
                pCampaign->m_nHiddenSpotFlags |= SpotBit(i);
                AskHiddenSpotQuestion(SpotBit(i), pArmy);
            } else {
                ++pArmy->m_nSpotTurns;
            }
        }
    }
}

void CDDModeWrld::AskHiddenSpotQuestion(int nSpotBit, CWorldArmy* pArmy)
{
    const int nIndex = SpotIndex(nSpotBit);
    if (nIndex < 0 || !pArmy) return;
    CIntList options;
    // The options are passed as text indexes, looked up from the spot's own keys; their order here
    // must match m_nRightOption.
    for (const char* pszOption : {"_QUESTION_OPTION_1", "_QUESTION_OPTION_2"})
        options.push_back(GetEventTextIndex(Key(nIndex, pszOption).c_str()));
    const std::string question = QuestionKey(nIndex);
    auto pBox = std::make_unique<CDDDlgMessageWithOptions>(
        CPt2i(213, 171), question.c_str(), options, QUESTION_BACKGROUND, CPt2i(275, 275), 10, nullptr, 10,
        CPt2i(453, 308), CPt2i(533, 308), false, 195, CPt2i(-1, -1));
    pBox->m_nMessageId = SPOT_MESSAGE_ID;
    // The box keeps the army's id and the spot's bit, the two values HandleHiddenSpotAnswer takes.
    // An id rather than a pointer lets the answer find out that the army no longer exists.
    pBox->m_nEventCategory = pArmy->m_nId;
    pBox->m_nSecondInt = nSpotBit;
    QueueEventDialog(std::move(pBox), question.c_str());
}

void CDDModeWrld::HandleHiddenSpotAnswer(int nSpotBit, int nOption, int nArmyId)
{
    const int nIndex = SpotIndex(nSpotBit);
    CCampaignData* pCampaign = m_pCampaignData.get();
    // No choice (-1), an invalid bit or a vanished army ends the matter with no reward and no
    // result dialog. The spot's flag is left as it is, so the riddle doesn't return.
    if (nOption == -1 || nIndex < 0 || !pCampaign || !pCampaign->m_ArmyList.FindByID(nArmyId)) return;
    CNation* pPlayer = pCampaign->m_NationList.FindByID(pCampaign->m_nPlayerNationID);
    if (!pPlayer) {
        LOG_Write(LOG_LEVEL_ERROR, "CDDModeWrld::HandleHiddenSpotAnswer: the player has no clan; no answer given\n");
        return;
    }
    const SHiddenSpot& spot = g_HiddenMapSpots[static_cast<size_t>(nIndex)];
    const bool bCorrect = nOption == spot.m_nRightOption;
    // Only the right option brings a reward; the result dialog follows in both cases, with its
    // text chosen by bCorrect.
    if (bCorrect) GiveReward(*pCampaign, *pPlayer, spot);
    const std::string result = ResultKey(nIndex, bCorrect);
    CStringList keys;
    keys.AddString(result.c_str());
    QueueEventDialog(std::make_unique<CDDDlgClickableImage>(RESULT_BACKGROUND, CPt2i(213, 171), keys, CPt2i(50, 50)),
                     result.c_str());
}

CPt2i CDDModeWrld::GetHiddenSpotPoint(int nSpot)
{
    // Spots count from 1 here, not from 0: spot 1 gives (3387, 1719), while 0 or 10 gives (-1,
    // -1).
    return nSpot >= 1 && nSpot <= SPOT_COUNT ? g_HiddenMapSpots[static_cast<size_t>(nSpot - 1)].m_Point : CPt2i(-1, -1);
}
