// Tests of the palace's questions known by the index the text manager gives their keys, and of the demo text
// file's indices beside the palace's own tags.
#include <gtest/gtest.h>

#include "Common/DemoDataFolder.h"
#include "Common/DemoTextKeys.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>

#include "DataStructures/StrToIntMap.h"
#include "MainCode/Campaign/CampaignServices.h"
#include "MainCode/Palace/PalaceQuestions.h"
#include "MainCode/Palace/PalaceSteps.h"
#include "MainCode/Shell/GameDefs.h"
#include "System/File.h"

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

// The demo data's text-key map (TORVASK_DEMO_DATA), read as the shell reads it; the largest index it gives.
class PalaceDemoTextsTest : public CDemoDataFolderTest<> {
protected:
    void SetUp() override
    {
        CDemoDataFolderTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(DEMO_ReadTextKeyMap(s_keys, &m_nLargest));
        CAMPAIGN_SetTextIndexLookup(KeyIndex);
    }
    void TearDown() override
    {
        CAMPAIGN_SetTextIndexLookup(nullptr);
        s_keys = CStrToIntMap();
        CDemoDataFolderTest::TearDown();
    }
    static int KeyIndex(const char* pszKey)
    {
        int32_t nIndex = 0;
        return s_keys.Lookup(pszKey, nIndex) ? nIndex : 0;
    }

    static CStrToIntMap s_keys;
    int m_nLargest = -1;
};

CStrToIntMap PalaceDemoTextsTest::s_keys;

// The palace's own tags of its warnings lie above every block of the demo text file (the game keeps 4313
// blocks), so that no question asked by a key's index can be taken for a warning; and each question's key
// names a text of its own there (a key the texts lack gives index 0, which every such question would share).
TEST_F(PalaceDemoTextsTest, OwnTagsLieAboveEveryIndexAndEachQuestionHasItsText)
{
    EXPECT_LT(m_nLargest, GAME_TEXT_BLOCK_COUNT);
    EXPECT_LT(m_nLargest, PALACE_TAG_GOVERNOR_WARNING);
    EXPECT_LT(m_nLargest, PALACE_TAG_GENERAL_WARNING);
    std::set<int> tags;
    for (EPalaceQuestion eQuestion : {EPalaceQuestion::TRANSFER, EPalaceQuestion::ASSIGN_ITEM,
                                      EPalaceQuestion::MARRIAGE, EPalaceQuestion::EMPEROR_GIFT,
                                      EPalaceQuestion::MOVE_GOVERNOR, EPalaceQuestion::MOVE_RULER}) {
        const int nTag = PALACE_GetQuestionTag(eQuestion);
        EXPECT_GT(nTag, 0) << PALACE_GetQuestionKey(eQuestion);
        EXPECT_TRUE(tags.insert(nTag).second) << PALACE_GetQuestionKey(eQuestion);
        EXPECT_FALSE(PALACE_IsQuestion(PALACE_TAG_GOVERNOR_WARNING, eQuestion));
        EXPECT_FALSE(PALACE_IsQuestion(PALACE_TAG_GENERAL_WARNING, eQuestion));
    }
}

} // namespace
