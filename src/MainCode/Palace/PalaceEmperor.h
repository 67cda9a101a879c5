// The visit to the emperor from the palace.
#pragma once

#include "MainCode/Palace/PalaceSteps.h"

constexpr int PALACE_TAG_EMPEROR_RESULT = 3779;
constexpr int PALACE_EMPEROR_GIFT = 1000;

// The visit: 3779 too little gold, 3780 already received this year, 0 the gift is to be asked.
int PALACE_CheckEmperorVisit(const CCampaignData& campaign);

// The answer yes: the clan pays the gift and the emperor's roll (stream 2) decides; the result
// message (3783 received, 3782 lost, tag 3779) goes to the sink. True when received.
bool PALACE_GiveEmperorGift(CCampaignData& campaign, CPalaceSink& sink);
