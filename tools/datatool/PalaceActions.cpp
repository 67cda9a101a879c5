// datatool palace: the actions of the palace's pages.
#include "PalaceActions.h"

#include "MainCode/Palace/DDDlgPalace.h"

bool DATATOOL_PalacePageAction(CDDDlgPalace& /*palace*/, const std::vector<std::string>& words, size_t& i,
                               std::string& /*result*/, std::string& /*extra*/, std::string& reason)
{
    reason = "unknown action '" + words[i] + "'";
    return false;
}
