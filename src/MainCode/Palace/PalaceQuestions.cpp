// The palace's questions known by key.
#include "MainCode/Palace/PalaceQuestions.h"

#include "MainCode/Campaign/CampaignServices.h"

// Maps each palace question to a text key, and the key to the number CAMPAIGN_GetTextIndex returns
// for it; tagging a question and recognising its answer both go through this one lookup.
const char* PALACE_GetQuestionKey(EPalaceQuestion eQuestion)
{
    switch (eQuestion) {
    case EPalaceQuestion::TRANSFER: return "LOCALTEXT_VRS_GPALACE_TRANSFERRING_CONFIRMATION";
    case EPalaceQuestion::ASSIGN_ITEM: return "LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_ASSIGN_USER_TO_ITEM_CONFIRM";
    case EPalaceQuestion::MARRIAGE: return "LOCALTEXT_VRS_PALACE_MARRIAGEMODE_CONFIRM_MARRIAGE";
    case EPalaceQuestion::EMPEROR_GIFT: return "LOCALTEXT_VRS_PALACE_VISITEMPEROR_CONFIRM_GIVE_GOLD";
    case EPalaceQuestion::MOVE_GOVERNOR: return "LOCALTEXT_VRS_PALACE_ASSIGN_GOVERNOR_CONFIRM_MOVE_GOVERNOR";
    case EPalaceQuestion::MOVE_RULER: return "LOCALTEXT_VRS_PALACE_ASSIGN_GOVERNOR_CONFIRM_MOVE_RULER";
    }
    // Reached only by a value outside the enumerators, such as a cast integer; the caller still
    // gets a valid pointer.
    return "";
}

int PALACE_GetQuestionTag(EPalaceQuestion eQuestion)
{
    return CAMPAIGN_GetTextIndex(PALACE_GetQuestionKey(eQuestion));
}

bool PALACE_IsQuestion(int nTag, EPalaceQuestion eQuestion)
{
    return nTag == PALACE_GetQuestionTag(eQuestion);
}
