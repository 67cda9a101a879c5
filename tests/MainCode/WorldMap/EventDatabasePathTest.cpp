// Tests of the event database's path on the map: loading, pending events, placeholder texts and actions.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/WorldMap/EventData.h"
#include "Platform/PathResolver.h"
#include "System/File.h"
#include "WorldEventFixture.h"

namespace {

// Widens one char at a time without decoding, so it is right for ASCII text only; pszText must not
// be null.
std::u16string Wide(const char* pszText)
{
    std::u16string text;
    for (const char* p = pszText; *p; ++p) text.push_back(static_cast<char16_t>(*p));
    return text;
}

class EventDatabasePathTest : public CWorldEventTest {
protected:
    // Makes an event the mode's current one and returns a reference to it. The mode owns the event
    // after the move, so the reference is fetched back from the mode and must not be used once
    // another event has become current.
    CEventData& Current(int nSubjectId, int nKind = CEventData::SUBJECT_PERSON)
    {
        auto pEvent = std::make_unique<CEventData>();
        pEvent->m_nSubjectId = nSubjectId;
        pEvent->m_nSubjectKind = nKind;
        m_pMode->SetCurrentEvent(std::move(pEvent));
        return *m_pMode->GetCurrentEvent();
    }

    std::u16string Slot(int nSlot) { return m_pMode->GetEventPlaceholder(nSlot); }
};

TEST_F(EventDatabasePathTest, PendingEventsAreDroppedWhenTheirSubjectIsGoneOrTheyHaveNoDefinition)
{
    // A call on an empty queue leaves no current event, but it still logs a pop, which the count
    // at the end includes.
    m_pMode->TriggerNextEvent();
    EXPECT_EQ(m_pMode->GetCurrentEvent(), nullptr);
    // Four ways to be dropped: person 777 does not exist, the next two have no definition in the
    // database, and kind 7 is neither person nor castle. One call works through the whole queue,
    // as none of them can become current.
    const std::pair<int, int> records[] = {{777, CEventData::SUBJECT_PERSON}, {90, CEventData::SUBJECT_PERSON},
                                           {3, CEventData::SUBJECT_CASTLE}, {9, 7}};
    for (auto [nSubject, nKind] : records) {
        auto pEvent = std::make_unique<CEventData>();
        pEvent->m_nSubjectId = nSubject;
        pEvent->m_nSubjectKind = nKind;
        m_pMode->GetPendingEvents().push_back(std::move(pEvent));
    }
    m_pMode->TriggerNextEvent();
    EXPECT_EQ(m_pMode->GetCurrentEvent(), nullptr);
    EXPECT_TRUE(m_pMode->GetPendingEvents().empty());
    // The log is closed before its text is read back, so that the lines written so far are in it.
    LOG_Close();
    const std::string log = LogText();
    EXPECT_NE(log.find("Warning: could not find event subject with personid:777\n"), std::string::npos);
    size_t nPops = 0;
    // Searching on from n + 1 keeps the loop from finding the same line again. The six are 1 for
    // the empty queue, 4 for the records and 1 for the emptied queue.
    for (size_t n = log.find("Popping event data"); n != std::string::npos; n = log.find("Popping event data", n + 1))
        ++nPops;
    EXPECT_EQ(nPops, 6u) << "one for the empty queue, one per record, one for the queue emptied";
}

TEST_F(EventDatabasePathTest, ActionsChangeTheirOneValue)
{
    CPerson* pSubject = Person(91);
    // Trait and ambition both start at 95, so that adding 10 passes 100 and shows the difference:
    // the trait goes on to 105, the ambition stops at 100.
    pSubject->m_nTrait3 = 95;
    pSubject->m_nSteadiness = 50;
    pSubject->m_nAmbition = 95;
    Castle(3)->m_Resource.m_nGold = 100;
    CEventData& event = Current(91);
    // The amount the actions add, here to steadiness (50 to 60) and to the gold of the castle
    // named in m_nC1 (100 to 110) as well.
    event.m_nInt1 = 10;
    event.m_nC1 = 3;
    const size_t nPersons = Campaign().m_PersonList.size();
    for (int nAction : {2, 3, 5, 6, 8, 9, 11}) m_pMode->RunEventAction(nAction);
    EXPECT_EQ(pSubject->m_nTrait3, 105) << "no clamp";
    EXPECT_EQ(pSubject->m_nAmbition, 100);
    EXPECT_EQ(pSubject->m_nSteadiness, 60);
    EXPECT_EQ(Castle(3)->m_Resource.m_nGold, 110);
    EXPECT_EQ(Campaign().m_PersonList.size(), nPersons) << "only actions 7 and 10 make persons";
    EXPECT_EQ(event.m_pCreatedPerson, nullptr);

    m_pMode->RunEventAction(10);
    EXPECT_EQ(event.m_pCreatedPerson, nullptr) << "no child without a spouse";
    // The marriage is entered on both sides, 95 to 91 here and 91 to 95 on the next line, before
    // the action is run again.
    AddPerson(95, 9, JOB_HOUSEHOLD)->m_nSpouseId = 91;
    pSubject->m_nSpouseId = 95;
    m_pMode->RunEventAction(10);
    ASSERT_NE(event.m_pCreatedPerson, nullptr);
    EXPECT_TRUE(event.m_pCreatedPerson->IsChildOf(91));
}

TEST_F(EventDatabasePathTest, SpouseCandidateIsOfTheOtherSexInTheSubjectsClanButNotInQuietMode)
{
    CPerson* pSubject = Person(91);
    CEventData& event = Current(91);
    // In quiet mode the action returns without making a candidate; the same call succeeds once the
    // mode is switched off.
    m_pMode->SetQuietMode(true);
    m_pMode->RunEventAction(7);
    EXPECT_EQ(event.m_pCreatedPerson, nullptr);
    m_pMode->SetQuietMode(false);
    // A fixed seed makes the random candidate the same on each run.
    MATH_SeedRandom(RAND_STREAM_MAIN, 3);
    m_pMode->RunEventAction(7);
    const CPerson* pSpouse = event.m_pCreatedPerson;
    ASSERT_NE(pSpouse, nullptr);
    EXPECT_NE(pSpouse->m_bMale, pSubject->m_bMale);
    EXPECT_EQ(pSpouse->m_nNationId, 9);
    ASSERT_NE(pSpouse->GetCastle(), nullptr);
    EXPECT_EQ(pSpouse->GetCastle()->GetNationID(), 9);
    // Compares two conditions with each other: the candidate is either a household member married
    // to 91 or neither of the two. Both outcomes pass, a mixture fails.
    EXPECT_EQ(pSpouse->m_nJob == JOB_HOUSEHOLD, pSpouse->m_nSpouseId == 91);
}

TEST_F(EventDatabasePathTest, PlaceholdersTakeTheSetValuesOnly)
{
    // The event below leaves m_nT1's neighbour T2 unset, so filling must not overwrite this text.
    m_pMode->SetEventPlaceholder(CEventData::PH_T2, u"kept");
    CEventData& event = Current(91);
    event.m_nT1 = 1234;
    event.m_nC1 = 3;
    event.m_nN1 = 9;
    // Shown with six decimals, as printf's %f would give it.
    event.m_dDbl1 = 0.5;
    event.m_nP1 = 777;
    m_pMode->FillEventPlaceholders();
    EXPECT_EQ(Slot(CEventData::PH_T1), u"1234");
    EXPECT_EQ(Slot(CEventData::PH_T2), u"kept");
    EXPECT_EQ(Slot(CEventData::PH_DBL1), u"0.500000");
    EXPECT_EQ(Slot(CEventData::PH_N1), u"South");
    EXPECT_EQ(Slot(CEventData::PH_C1), Wide(Castle(3)->GetName().GetBuffer()));
    EXPECT_EQ(Slot(CEventData::PH_P1), u"") << "a person not found leaves the slot";
}

TEST_F(EventDatabasePathTest, MissingDatabaseFileLeavesTheDatabaseEmpty)
{
    m_pMode->InitEvents();
    CFile file;
    // Opening a file for writing does not create missing folders, so they are made first.
    ASSERT_TRUE(PLAT_CreateFoldersFor("data\\wrld\\event\\wrld_event_db.edb"));
    ASSERT_TRUE(file.Open("data\\wrld\\event\\wrld_event_db.edb", "wb"));
    // Writes the database as the first InitEvents left it, which gives the second call a file to
    // load.
    ASSERT_TRUE(Campaign().m_EventDatabase.Write(file));
    // Closed before loading, so that buffered bytes reach the file and it is no longer held open
    // for writing.
    file.Close();
    m_pMode->InitEvents();
    LOG_Close();
    // Neither the start without a file nor the one with the written file may log a line about the
    // event database.
    EXPECT_EQ(LogText().find("Event database"), std::string::npos);
}

} // namespace
