// Transfer of persons to a city of the clan.
#include "MainCode/Palace/PalaceTransfer.h"

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Palace/PalaceGovernor.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/PersonList.h"
#include "System/Log.h"

// Judges a drop of selected persons on a city, and after a yes posts the generals among them. The
// check changes only the list of ids; the answer looks the city and each person up again by id,
// since either may be gone by then.
int PALACE_CheckTransferDrop(const CCampaignData& campaign, const CCastle& city, const CPersonList& selected,
                             std::vector<int>& carried)
{
    carried.clear();
    if (city.GetNationID() != campaign.m_nPlayerNationID) return 2778;
    // A person who already lives there stops the whole drop: the player is told, and nobody moves.
    for (const CPerson* pPerson : selected) {
        if (!pPerson) continue;
        if (pPerson->GetCastle() == &city) {
            // Ids gathered before this person was reached are dropped as well.
            carried.clear();
            return 3009;
        }
        // Others are skipped without a refusal, so 0 can come back with carried empty.
        if (pPerson->IsAssignable()) carried.push_back(pPerson->m_nId);
    }
    return 0;
}

int PALACE_AnswerTransfer(CCampaignData& campaign, CPalaceSink& sink, int nCityId, const std::vector<int>& carried)
{
    CCastle* pCity = campaign.m_CastleList.FindByID(nCityId);
    if (!pCity) {
        LOG_Write(LOG_LEVEL_WARNING, "Palace: transfer to city %d answered after the city was gone: dropped\n",
                  nCityId);
        return 0;
    }
    int nPosted = 0;
    for (int nId : carried) {
        CPerson* pPerson = campaign.m_PersonList.FindById(nId);
        if (!pPerson) {
            LOG_Write(LOG_LEVEL_WARNING, "Palace: transferred person %d is gone: left out\n", nId);
            continue;
        }
        // The job is tested first: a carried person with another job is neither posted nor
        // counted.
        if (pPerson->m_nJob == JOB_GENERAL && PALACE_PostAsGeneral(campaign, sink, *pCity, *pPerson, -1, true))
            ++nPosted;
    }
    return nPosted;
}
