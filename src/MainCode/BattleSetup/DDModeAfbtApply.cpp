// CDDModeAfbt: what the battle leaves behind: reward stars and promotions, the items of the fallen and
// the battle's persons file.
#include <algorithm>
#include <string>
#include <vector>

#include "MainCode/BattleSetup/DDModeAfbt.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/SpecialItem.h"
#include "MainCode/Shell/FileDefs.h"
#include "Math/RandStream.h"
#include "System/AtomicWrite.h"
#include "System/Log.h"

namespace {

// The nation of a commander among the campaign's persons; -1 when he is not found.
int NationOfCommander(const CCampaignData& campaign, int nCommanderID)
{
    // An empty commander slot yields -1, the same answer as a commander who is not found;
    // CollectFallenItems ignores both.
    if (nCommanderID == -1) return -1;
    const CPerson* pCommander = campaign.m_PersonList.FindById(nCommanderID);
    return pCommander ? pCommander->m_nNationId : -1;
}

// Appends, without repeats, the campaign's items whose owner is a dead person of the nation.
void CollectFallenItems(const CCampaignData& campaign, int nNationID, std::vector<CSpecialItem*>& items)
{
    // Without this test an unknown commander's -1 would match persons whose own nation is -1.
    if (nNationID == -1) return;
    for (CSpecialItem* pItem : campaign.m_SpecialItemList) {
        if (!pItem || pItem->m_nPersonId == -1) continue;
        const CPerson* pOwner = campaign.m_PersonList.FindById(pItem->m_nPersonId);
        // An item counts only when its owner is found in the campaign, is dead and belongs to the
        // nation.
        if (!pOwner || pOwner->m_bAlive || pOwner->m_nNationId != nNationID) continue;
        // Two commanders of one side can share a nation, and the second call would then add the
        // same items again.
        if (std::find(items.begin(), items.end(), pItem) == items.end()) items.push_back(pItem);
    }
}

// Takes the item from its castle as well as from its persons, so that neither still holds it.
void MakeOwnerless(CSpecialItem& item)
{
    item.m_nCastleId = -1;
    item.ClearOwners();
}

} // namespace

int CDDModeAfbt::CountRewardStars(int nScore)
{
    // Also catches negative scores, which the division would turn into negative stars: -12000 /
    // 5000 is -2.
    if (nScore < SCORE_PER_STAR) return 0;
    // Whole steps only, then the cap: 12400 points give 2 stars, 31000 would give 6 and are cut to
    // 5.
    return std::min(nScore / SCORE_PER_STAR, MAX_STARS);
}

// The rank is tested before anything changes, so false means an untouched person;
// HandleDialogClosing then puts the star back.
bool CDDModeAfbt::Promote(CPerson& person)
{
    if (person.m_Reward.GetTitleRank() >= MAX_TITLE_RANK) return false;
    person.AdjustRewardStars(1);
    return true;
}

// Goes from division number to general id to person. The range is checked because DropStar works
// the number out from a sprite id. A dead general gives null, so no star can be given to him.
CPerson* CDDModeAfbt::GetLocalGeneral(int nDivision) const
{
    if (nDivision < 0 || nDivision >= DIVISION_COUNT) return nullptr;
    const int nId = m_Result.m_nLocalDivGeneralIDs[nDivision];
    if (nId == -1) return nullptr;
    for (CPerson* pPerson : m_Result.m_LocalGenerals)
        if (pPerson && pPerson->m_nId == nId) return pPerson->m_bAlive ? pPerson : nullptr;
    return nullptr;
}

bool CDDModeAfbt::WriteBattlePersons() const
{
    // A record that names no file has nothing to save, which counts as success and not as a
    // failure.
    if (m_Result.m_nPersonListFileID == -1) return true;
    const std::string name = FILE_GetFileName(m_Result.m_nPersonListFileID);
    if (name.empty()) return true;
    CPersonList persons;
    // The file's order is local, allied, hostile; armies without a commander are left out.
    persons.Append(m_Result.m_LocalGenerals);
    for (int k = 0; k < CBattleResultInfo::ARMY_COUNT; ++k)
        if (m_Result.m_nAllyCommanderIDs[k] != -1) persons.Append(m_Result.m_AllyGenerals[k]);
    for (int k = 0; k < CBattleResultInfo::ARMY_COUNT; ++k)
        if (m_Result.m_nEnemyCommanderIDs[k] != -1) persons.Append(m_Result.m_EnemyGenerals[k]);
    const std::string path = FILE_MapFileName(name);
    if (FILE_WriteAtomically(path.c_str(), [&persons](CFile& file) { return persons.Write(file, false); }))
        return true;
    LOG_Write(LOG_LEVEL_ERROR, "CDDModeAfbt: the battle's persons could not be written to \"%s\"\n", path.c_str());
    return false;
}

// Gathers the fallen persons' items of both sides from the campaign, then decides their fate by
// whether the field was held. The local side's own losses become ownerless either way.
void CDDModeAfbt::DistributeFallenItems()
{
    m_Spoils.Clear(false);
    const CCampaignData* pCampaign = m_Result.m_pCampaign;
    if (!pCampaign) return;
    std::vector<CSpecialItem*> hostile;
    CollectFallenItems(*pCampaign, NationOfCommander(*pCampaign, m_Result.m_nEnemyCommanderIDs[0]), hostile);
    if (m_Result.m_nEnemyCommanderIDs[1] != -1)
        CollectFallenItems(*pCampaign, NationOfCommander(*pCampaign, m_Result.m_nEnemyCommanderIDs[1]), hostile);
    std::vector<CSpecialItem*> own;
    CollectFallenItems(*pCampaign, NationOfCommander(*pCampaign, m_Result.m_nLocalCommanderID), own);
    if (m_Result.m_nAllyCommanderIDs[0] != -1)
        CollectFallenItems(*pCampaign, NationOfCommander(*pCampaign, m_Result.m_nAllyCommanderIDs[0]), own);
    // An item of a fallen person of both sides' nations is the local side's loss.
    std::erase_if(hostile, [&own](CSpecialItem* p) { return std::find(own.begin(), own.end(), p) != own.end(); });
    for (CSpecialItem* pItem : own) MakeOwnerless(*pItem);
    // The field was not held: the hostile items are lost to everyone and m_Spoils stays empty.
    if (!m_Result.m_LocalResult.m_nFlag) {
        for (CSpecialItem* pItem : hostile) MakeOwnerless(*pItem);
        return;
    }
    // Five items or fewer are all taken without a draw, which leaves the random stream where it
    // was.
    if (hostile.size() <= static_cast<size_t>(MAX_SPOILS)) {
        for (CSpecialItem* pItem : hostile) m_Spoils.Add(pItem);
        return;
    }
    for (int n = 0; n < MAX_SPOILS; ++n) {
        // The candidates are rebuilt from what is left in each round: with 8 hostile items the
        // five picks are made among 8, 7, 6, 5 and 4.
        CSpecialItemList candidates;
        for (CSpecialItem* pItem : hostile) candidates.Add(pItem);
        CSpecialItem* pPick = candidates.GetRandomItem();
        if (!pPick) break;
        m_Spoils.Add(pPick);
        // Removing the pick keeps it from being drawn twice. The search cannot fail, since the
        // candidates came from this very list.
        hostile.erase(std::find(hostile.begin(), hostile.end(), pPick));
    }
}
