// Tests of the palace's questions known by the index the text manager gives their keys.
#include <gtest/gtest.h>

#include <cstring>

#include "MainCode/Campaign/CampaignServices.h"
#include "MainCode/Palace/PalaceQuestions.h"
#include "MainCode/Palace/PalaceSteps.h"

namespace {

// Texts whose keys lie at other indices than the shipped file's, and that lack the marriage key.
int FakeTextIndex(const char* pszKey)
{
    static const std::pair<const char*, int> s_keys[] = {
        {"LOCALTEXT_VRS_GPALACE_TRANSFERRING_CONFIRMATION", 11},
        {"LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_ASSIGN_USER_TO_ITEM_CONFIRM", 12},
        {"LOCALTEXT_VRS_PALACE_VISITEMPEROR_CONFIRM_GIVE_GOLD", 13},
        {"LOCALTEXT_VRS_PALACE_ASSIGN_GOVERNOR_CONFIRM_MOVE_GOVERNOR", 14},
        {"LOCALTEXT_VRS_PALACE_ASSIGN_GOVERNOR_CONFIRM_MOVE_RULER", 15},
    };
    for (const auto& [pszName, nIndex] : s_keys)
        if (std::strcmp(pszName, pszKey) == 0) return nIndex;
    return 0;
}

TEST(PalaceQuestions, AnswersAreKnownByTheirKeysIndexNotAFixedNumber)
{
    CAMPAIGN_SetTextIndexLookup(FakeTextIndex);
    const EPalaceQuestion all[] = {EPalaceQuestion::TRANSFER,     EPalaceQuestion::ASSIGN_ITEM,
                                   EPalaceQuestion::MARRIAGE,     EPalaceQuestion::EMPEROR_GIFT,
                                   EPalaceQuestion::MOVE_GOVERNOR, EPalaceQuestion::MOVE_RULER};
    for (EPalaceQuestion eAsked : all) {
        const int nTag = PALACE_GetQuestionTag(eAsked);
        for (EPalaceQuestion eOther : all)
            EXPECT_EQ(PALACE_IsQuestion(nTag, eOther), eOther == eAsked)
                << static_cast<int>(eAsked) << " " << static_cast<int>(eOther);
    }
    EXPECT_FALSE(PALACE_IsQuestion(3416, EPalaceQuestion::TRANSFER)) << "the shipped file's number";
    EXPECT_EQ(PALACE_GetQuestionTag(EPalaceQuestion::MARRIAGE), 0) << "a key the texts lack";
    for (int nTag : {PALACE_TAG_GOVERNOR_WARNING, PALACE_TAG_GENERAL_WARNING})
        for (EPalaceQuestion eQuestion : all) EXPECT_FALSE(PALACE_IsQuestion(nTag, eQuestion));
    CAMPAIGN_SetTextIndexLookup(nullptr);
}

} // namespace
