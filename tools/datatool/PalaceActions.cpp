// datatool palace: the actions of the palace's pages, run on the palace's campaign as its pages run them, every
// question answered yes; the palace's lists are rebuilt afterwards.
#include "PalaceActions.h"

#include <algorithm>
#include <cstring>

#include "MainCode/Palace/DDDlgPalace.h"
#include "PalacePages.h"

bool DATATOOL_PalacePageAction(CDDDlgPalace& palace, const std::vector<std::string>& words, size_t& i,
                               std::string& result, std::string& extra, std::string& reason)
{
    static const struct {
        const char* pszName;
        size_t nWords;
    } s_actions[] = {{"governor", 3}, {"transfer", 3}, {"item", 3}, {"marry", 3},
                     {"ninja", 5},    {"emperor", 1},  {"treaty", 3}};
    const auto* pAction = std::find_if(std::begin(s_actions), std::end(s_actions),
                                       [&](const auto& action) { return words[i] == action.pszName; });
    if (pAction == std::end(s_actions)) {
        reason = "unknown action '" + words[i] + "'";
        return false;
    }
    if (i + pAction->nWords > words.size()) {
        reason = words[i] + ": " + std::to_string(words.size() - i - 1) + " arguments given, " +
                 std::to_string(pAction->nWords - 1) + " expected";
        return false;
    }
    CCampaignData* pCampaign = palace.GetCampaign();
    if (!pCampaign) {
        reason = "the palace has no campaign";
        return false;
    }
    const std::vector<std::string> action(words.begin() + static_cast<long>(i),
                                          words.begin() + static_cast<long>(i + pAction->nWords));
    bool bKnown = false;
    SPalaceToolOutcome outcome;
    if (!PALACETOOL_RunPageAction(*pCampaign, palace.GetWorldMode(), action, bKnown, outcome, reason)) return false;
    i += pAction->nWords - 1;
    result = outcome.strResult;
    if (std::strcmp(pAction->pszName, "governor") == 0) extra = " cost=" + std::to_string(std::max(outcome.nCost, 0));
    palace.RebuildListsAndShow(false);
    return true;
}
