// Tests of a pending event taken by its definition: the actions it runs on trigger and the messages it prepares.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Engine/LocalTextManager.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/EventDatabase.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/NameLookupFile.h"
#include "MainCode/WorldMap/EventData.h"
#include "Platform/PathResolver.h"
#include "System/File.h"
#include "WorldEventFixture.h"

namespace {

// The messages of events 3 and 4 by kind; block n + 1 holds the n-th.
const struct {
    // The row's position matters as well as its fields: SetUp makes row n the key "KEYn", so a new
    // row belongs at the end or the "KEY4" used below names another text.
    int nKind;
    int nEvent;
    const char16_t* pszText;
} MESSAGES[] = {
    {0, 3, u"Gold for [C1] from [N1]"}, {1, 3, u"Take [INT1]"}, {2, 3, u"Refuse"}, {3, 3, u"Third"},
    {7, 4, u"[P1] must act [BAD]"},     {0, 1, u"Far away"},
};

// Define stores a definition in the campaign and Queue a pending event that names it by number.
// TriggerNextEvent then joins the two, with the texts coming from the lookup file and text blocks
// that SetUp prepares.
class EventDefinitionTriggerTest : public CWorldEventTest {
protected:
    // Writes the lookup to disk under the name the game itself asks for. A failed ASSERT here ends
    // SetUp, and gtest then skips the test's body.
    void SetUp() override
    {
        CWorldEventTest::SetUp();
        std::vector<std::string> keys;
        CNameLookupFile lookup;
        lookup.SetVersion(CNameLookupFile::CURRENT_VERSION);
        for (const auto& message : MESSAGES) {
            // The size is read before the push for the name and after it for the block number, so
            // the first row gives "KEY0" and block 1.
            keys.push_back("KEY" + std::to_string(keys.size()));
            lookup.AddEvent(message.nKind, message.nEvent, static_cast<int>(keys.size()));
        }
        UseTexts(keys);
        // The blocks are used without a null check, so UseTexts has to come first and supply one
        // for every key.
        for (size_t i = 0; i < keys.size(); ++i)
            GAME_GetTextManager()->GetTextBlock(static_cast<int>(i) + 1)->SetText(MESSAGES[i].pszText);
        const std::string path = FILE_GetFileName(FILEID_NAME_LOOKUP);
        const std::string text = lookup.ToText();
        CFile file;
        // Opening with "wb" creates a file but not its folders.
        ASSERT_TRUE(PLAT_CreateFoldersFor(path.c_str()));
        ASSERT_TRUE(file.Open(path.c_str(), "wb"));
        file.Write(text.data(), static_cast<unsigned>(text.size()));
        ASSERT_TRUE(file.Close());
    }

    // Fills only the first action slot and leaves the rest at their defaults. The returned
    // reference is to the stored definition, so a test can go on changing it after the list has
    // taken ownership.
    CEventDefinition& Define(int nId, int nFirstAction)
    {
        auto pDefinition = std::make_unique<CEventDefinition>();
        pDefinition->m_nId = nId;
        pDefinition->m_anImmediateActions[0] = nFirstAction;
        return Campaign().m_EventDatabase.m_Definitions.Add(std::move(pDefinition));
    }

    // The values feed both the actions and the placeholders: 25 is what action 2 adds to a trait
    // and action 6 to a castle's gold, and also what [INT1] prints. No person 777 exists, which
    // leaves [P1] without a name.
    void Queue(int nDefinition, int nSubject, int nKind = CEventData::SUBJECT_PERSON)
    {
        auto pEvent = std::make_unique<CEventData>();
        pEvent->m_nDefinitionId = nDefinition;
        pEvent->m_nSubjectId = nSubject;
        pEvent->m_nSubjectKind = nKind;
        pEvent->m_nInt1 = 25;
        pEvent->m_nC1 = 3;
        pEvent->m_nN1 = 9;
        pEvent->m_nP1 = 777;
        m_pMode->GetPendingEvents().push_back(std::move(pEvent));
    }

    // Needs a current event, so the tests assert that there is one before they read the texts.
    std::u16string Text1() { return m_pMode->GetCurrentEvent()->m_strText1.GetText(); }
    std::u16string Text2() { return m_pMode->GetCurrentEvent()->m_strText2.GetText(); }
};

TEST_F(EventDefinitionTriggerTest, QuestionRunsItsActionsAndPreparesItsMessageAndOptions)
{
    CEventDefinition& question = Define(3, 6);
    // The slots hold 6, 2, 6. Gold goes 100 + 25 + 25 = 150, which proves that a repeated action
    // runs again, and the trait rises once, 5 + 25 = 30.
    question.m_anImmediateActions[1] = 2;
    question.m_anImmediateActions[2] = 6;
    // MESSAGES has three option texts for event 3, so a count of 2 must cut off "Third".
    question.m_nOptionCount = 2;
    question.m_bHasDialog = 1;
    Castle(3)->m_Resource.m_nGold = 100;
    Person(91)->m_nTrait3 = 5;
    Queue(3, 91);
    m_pMode->TriggerNextEvent();
    ASSERT_NE(m_pMode->GetCurrentEvent(), nullptr);
    EXPECT_EQ(Castle(3)->m_Resource.m_nGold, 150) << "every action up to three";
    EXPECT_EQ(Person(91)->m_nTrait3, 30);
    // The expected text is built from the placeholders' own values, so the test does not depend on
    // the names behind them.
    EXPECT_EQ(Text1(), u"Gold for " + m_pMode->GetEventPlaceholder(CEventData::PH_C1) + u" from " +
                           m_pMode->GetEventPlaceholder(CEventData::PH_N1));
    EXPECT_EQ(Text2(), u"Take 25\nRefuse") << "the option count's texts only";
}

TEST_F(EventDefinitionTriggerTest, ActionsStopAtTheFirstEmptySlotAndMandatoryMessagesExpand)
{
    CEventDefinition& order = Define(4, 2);
    // Slot 1 stays empty between two filled ones. If the run went on past it, the trait would end
    // at 55 instead of 30.
    order.m_anImmediateActions[2] = 2;
    order.m_strMandatoryAction = "KEY4";
    Person(91)->m_nTrait3 = 5;
    Queue(4, 91);
    m_pMode->TriggerNextEvent();
    ASSERT_NE(m_pMode->GetCurrentEvent(), nullptr);
    EXPECT_EQ(Person(91)->m_nTrait3, 30);
    EXPECT_EQ(Text1(), u" must act ") << "an unknown person leaves P1 empty, an unknown tag vanishes";
    EXPECT_EQ(Text2(), u"");

    // The change is made in the stored definition, so the next event with number 4 already follows
    // it.
    order.m_anKinds[1] = CEventDefinition::KIND_SILENT;
    Queue(4, 91);
    m_pMode->TriggerNextEvent();
    ASSERT_NE(m_pMode->GetCurrentEvent(), nullptr);
    EXPECT_EQ(Text1(), u"") << "a silent event prepares no message";
}

TEST_F(EventDefinitionTriggerTest, AnotherClansEventGoesOnOnlyForDefinitionOne)
{
    Define(4, 2).m_strMandatoryAction = "KEY4";
    CEventDefinition& far = Define(1, -1);
    far.m_bHasDialog = 1;
    Person(31)->m_nTrait3 = 0;
    Queue(4, 31);
    // No definition 99 exists. The event must be logged and passed over, or the clan event queued
    // later could never become the current one.
    Queue(99, 31);
    m_pMode->TriggerNextEvent();
    EXPECT_EQ(m_pMode->GetCurrentEvent(), nullptr) << "clan 3 is not the player's";
    EXPECT_EQ(Person(31)->m_nTrait3, 25) << "its actions ran all the same";

    Queue(1, 3, CEventData::SUBJECT_CLAN);
    m_pMode->TriggerNextEvent();
    ASSERT_NE(m_pMode->GetCurrentEvent(), nullptr);
    EXPECT_EQ(Text1(), u"Far away");
    // The log is closed before it is read, so that all its lines are in the file.
    LOG_Close();
    EXPECT_NE(LogText().find("no definition 99 in the event database"), std::string::npos);
}

TEST_F(EventDefinitionTriggerTest, UnknownActionNumbersAreRefusedInTheLog)
{
    // RunEventAction is called directly here, so the current event that TriggerNextEvent would
    // otherwise provide is set by hand.
    m_pMode->SetCurrentEvent(std::make_unique<CEventData>());
    for (int nAction : {8, 9, 11, -1}) m_pMode->RunEventAction(nAction);
    LOG_Close();
    const std::string log = LogText();
    // The space after the 8 ends the number, so a line about an action such as 80 would not match.
    EXPECT_EQ(log.find("unknown action 8 "), std::string::npos);
    EXPECT_NE(log.find("CDDModeWrld::RunEventAction - unknown action 11 refused"), std::string::npos);
    EXPECT_NE(log.find("unknown action -1 refused"), std::string::npos);
}

TEST_F(EventDefinitionTriggerTest, DatabaseFileReplacesTheCampaignsAndAMissingOrBrokenOneEmptiesIt)
{
    // Without a definition in place beforehand, a count of 0 would not show that InitEvents drops
    // the old ones.
    Define(3, 6);
    const char* const pszPath = "data\\wrld\\event\\wrld_event_db.edb";
    m_pMode->InitEvents();
    EXPECT_EQ(Campaign().m_EventDatabase.m_Definitions.GetCount(), 0) << "no file";

    CEventDatabase stored;
    stored.m_Definitions.Add(std::make_unique<CEventDefinition>()).m_nId = 12;
    CFile file;
    ASSERT_TRUE(PLAT_CreateFoldersFor(pszPath));
    ASSERT_TRUE(file.Open(pszPath, "wb"));
    ASSERT_TRUE(stored.Write(file));
    ASSERT_TRUE(file.Close());
    // A leftover value shows that InitEvents also clears the placeholders.
    m_pMode->SetEventPlaceholder(CEventData::PH_T1, u"old");
    m_pMode->InitEvents();
    EXPECT_NE(Campaign().m_EventDatabase.m_Definitions.FindById(12), nullptr);
    EXPECT_EQ(m_pMode->GetEventPlaceholder(CEventData::PH_T1), u"");

    // "wb" cuts the good file down to the four bytes written next. They are read as the version at
    // offset 0, and the refusal must also remove definition 12 loaded just before.
    ASSERT_TRUE(file.Open(pszPath, "wb"));
    file.WriteValue(int32_t{2});
    ASSERT_TRUE(file.Close());
    m_pMode->InitEvents();
    EXPECT_EQ(Campaign().m_EventDatabase.m_Definitions.GetCount(), 0);
    LOG_Close();
    const std::string log = LogText();
    EXPECT_NE(log.find("\"data\\wrld\\event\\wrld_event_db.edb\" was not found"), std::string::npos);
    EXPECT_NE(log.find("Event database at offset 0"), std::string::npos);
    EXPECT_NE(log.find("unknown version 2"), std::string::npos);
}

} // namespace
