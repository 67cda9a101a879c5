// The visit to the emperor from the palace.
#include "MainCode/Palace/PalaceEmperor.h"

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Nation.h"
#include "System/Log.h"

// Checks the visit to the emperor and then carries out the gift. The check tests gold before the
// visited flag, so a capital with 999 gold gets 3779 even when the visit has already been
// received.
int PALACE_CheckEmperorVisit(const CCampaignData& campaign)
{
    const CNation* pClan = PALACE_PlayerClan(campaign);
    if (PALACE_CapitalGold(pClan) < PALACE_EMPEROR_GIFT) return 3779;
    return pClan->m_bEmperorVisited ? 3780 : 0;
}

bool PALACE_GiveEmperorGift(CCampaignData& campaign, CPalaceSink& sink)
{
    CNation* pClan = PALACE_PlayerClan(campaign);
    if (!pClan) {
        LOG_Write(LOG_LEVEL_ERROR, "Palace: the gift to the emperor has no clan to pay it\n");
        return false;
    }
    // The payment runs before the message is built, because its result picks the text.
    const bool bReceived = pClan->PayEmperor(PALACE_EMPEROR_GIFT);
    SPalaceMessage message = PALACE_Message(bReceived ? 3783 : 3782);
    message.nTag = PALACE_TAG_EMPEROR_RESULT;
    sink.ShowMessage(message);
    return bReceived;
}
