// The pages' actions of `datatool palace`: governor, transfer, item, marry, ninja, emperor, treaty, run on the
// campaign as the palace's pages run them, every question answered yes (warnings included).
#pragma once

#include <string>
#include <vector>

class CCampaignData;
class CDDModeWrld;

struct SPalaceToolOutcome {
    std::string strResult = "-"; // the text key or index of the first line of the last message, "-" for none
    int nCost = -1;              // the governor's move: the cost asked
};

// words: the action's name and its arguments. True when the words name one of these actions (bKnown), then
// false with the reason for arguments or ids the campaign does not know.
bool PALACETOOL_RunPageAction(CCampaignData& campaign, CDDModeWrld* pWorld, const std::vector<std::string>& words,
                              bool& bKnown, SPalaceToolOutcome& outcome, std::string& error);
