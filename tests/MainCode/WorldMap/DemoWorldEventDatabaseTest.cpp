// Tests of the demo event database: the world map loads its definitions and functions, and their messages exist.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/DemoDataFolder.h"
#include "Common/DemoTextKeys.h"
#include "DataStructures/StrToIntMap.h"
#include "Engine/LocalTextManager.h"
#include "Engine/TextBlock.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/EventDatabase.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/NameLookup.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "System/Log.h"

namespace {

// Starts the world map's mode on the demo data and checks the event database it loads, along with
// the texts that go with the events. Each test wraps a start info in a mode transition, hands that
// to the mode and requires InitData to succeed before it reads the campaign data. The first test
// also calls InitEvents before it looks up definitions and functions; the second compares event
// texts with the names of the campaign's clans.
class DemoWorldEventDatabaseTest : public CDemoDataFolderTest<> {
protected:
    void TearDown() override
    {
        // The mode is local to the test body, so it is already destroyed here; the log closes
        // before the base fixture's own teardown.
        LOG_Close();
        CDemoDataFolderTest<>::TearDown();
    }
};

TEST_F(DemoWorldEventDatabaseTest, MapLoadsBothDefinitionsTheirFunctionsAndMessages)
{
    auto pStart = std::make_unique<CWrldModeStartInfo>();
    pStart->m_nType = WRLD_START_FROM_FILE;
    pStart->m_pPair = std::make_unique<std::pair<int, int>>(1, CDDModeWrld::FILEID_MASTER_LIST);
    CDDModeWrld mode(std::make_unique<CModeTransition>(std::move(pStart)));
    ASSERT_TRUE(mode.InitData());
    mode.InitEvents();
    const CEventDatabase& database = mode.GetCampaignData()->m_EventDatabase;
    // The count is exact: a third definition added to the demo data fails here even if ids 3 and 4
    // stay intact.
    ASSERT_EQ(database.m_Definitions.GetCount(), 2);
    const CEventDefinition* pQuestion = database.m_Definitions.FindById(3);
    const CEventDefinition* pOrder = database.m_Definitions.FindById(4);
    ASSERT_TRUE(pQuestion && pOrder);
    EXPECT_TRUE(pQuestion->HasDialog());
    EXPECT_EQ(pQuestion->m_nOptionCount, 2);
    EXPECT_TRUE(pOrder->HasMandatoryAction());
    ASSERT_NE(database.m_PrecondFns.m_Infos.Find(1), nullptr);
    ASSERT_NE(database.m_ActionFns.m_Infos.Find(6), nullptr);
    // Starting from 0 keeps a failed lookup from passing as id 6, the id just found in the action
    // table.
    int32_t nId = 0;
    EXPECT_TRUE(database.m_ActionFns.m_NamesToIds.Lookup("AddGoldToCastle", nId));
    EXPECT_EQ(nId, 6);

    CLocalTextManager texts(10000);
    ASSERT_TRUE(SUCCEEDED(texts.Read(FILE_GetFileName(FILEID_LOCAL_TEXT).c_str(), 0)));
    // Each pair is a message kind and an event id: five kinds for event 3, then kind 7 for event
    // 4.
    const std::pair<int, int> messages[] = {{0, 3}, {1, 3}, {2, 3}, {4, 3}, {5, 3}, {7, 4}};
    for (auto [nKind, nEvent] : messages) {
        const std::u16string text = GAME_GetEventText(nKind, nEvent, texts);
        EXPECT_NE(text, u"Unknown") << nKind << " " << nEvent;
        EXPECT_NE(text.find(u"["), std::u16string::npos) << "each message names a placeholder";
    }
}

// The scripted events act on clans fixed by id: their texts name those clans as the demo campaign calls them.
TEST_F(DemoWorldEventDatabaseTest, ScriptedEventTextsNameTheClansTheyActOn)
{
    auto pStart = std::make_unique<CWrldModeStartInfo>();
    pStart->m_nType = WRLD_START_FROM_FILE;
    pStart->m_pPair = std::make_unique<std::pair<int, int>>(-1, CDDModeWrld::FILEID_MASTER_LIST);
    CDDModeWrld mode(std::make_unique<CModeTransition>(std::move(pStart)));
    ASSERT_TRUE(mode.InitData());
    CStrToIntMap keys;
    ASSERT_TRUE(DEMO_ReadTextKeyMap(keys));
    CLocalTextManager texts(10000);
    texts.SetTagMap(&keys);
    ASSERT_TRUE(SUCCEEDED(texts.Read(FILE_GetFileName(FILEID_LOCAL_TEXT).c_str(), 0)));
    const struct {
        const char* pszKey;
        // Ids in the campaign's nation list; the text must name each of them, in any order.
        std::vector<int> clans;
    } cases[] = {
        {"LOCALTEXT_VRS_EVENTS_VORSAN_QUESTION_ALLIANCE_OF_THREE_CLANS", {11, 10}},
        {"LOCALTEXT_VRS_EVENTS_VORSAN_ANSWER_ALLIANCE_OF_THREE_CLANS_NO", {11, 10}},
        {"LOCALTEXT_VRS_EVENTS_VORSAN_QUESTION_CHOOSE_BETWEEN_ALLIES", {11, 22}},
        {"LOCALTEXT_VRS_EVENTS_GENERAL_INFO_VORSAN_BRANNOCK_TALVERN", {12, 11, 10}},
        {"LOCALTEXT_VRS_EVENTS_KESRITH_QUESTION_GREAT_ARMY_WARNIING", {10}},
        {"LOCALTEXT_VRS_EVENTS_DUVANE_QUESTION_ALLIANCE_AGAINST_CLAN_12", {11, 12}},
    };
    for (const auto& c : cases) {
        const CTextBlock* pBlock = texts.GetTextBlockByTag(c.pszKey);
        // Stops the test on a missing text, because building a string from a null pointer is
        // undefined.
        ASSERT_TRUE(pBlock && pBlock->GetText()) << c.pszKey;
        const std::u16string text = pBlock->GetText();
        for (const int nClan : c.clans) {
            const CNation* pClan = mode.GetCampaignData()->m_NationList.FindByID(nClan);
            ASSERT_NE(pClan, nullptr) << nClan;
            const std::string name = pClan->m_strName.GetText();
            // The name is widened one char at a time, which holds only for plain ASCII names. The
            // search is case-sensitive and also accepts the name inside a longer word.
            EXPECT_NE(text.find(std::u16string(name.begin(), name.end())), std::u16string::npos)
                << c.pszKey << " names no " << name;
        }
    }
}

} // namespace
