// Transfer of persons to a city of the clan from the persons page.
#pragma once

#include <vector>

#include "MainCode/Palace/PalaceSteps.h"

class CPersonList;

// The drop of the selected persons (list order) on the city: 2778 for another clan's city; 3009, nobody
// carried, when one of them already lives there; otherwise the ids of the available persons to ask about
// go to carried (0).
int PALACE_CheckTransferDrop(const CCampaignData& campaign, const CCastle& city, const CPersonList& selected,
                             std::vector<int>& carried);

// The answer yes: each carried person who is a general is posted to the city (with warnings); the
// number posted. Persons or a city gone meanwhile are left out (logged).
int PALACE_AnswerTransfer(CCampaignData& campaign, CPalaceSink& sink, int nCityId, const std::vector<int>& carried);
