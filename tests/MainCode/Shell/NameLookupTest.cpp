// Tests of the name look-up file: reading with bad lines, name and event look-ups, text-id tables.
#include "MainCode/Shell/NameLookup.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <tuple>

#include "DataStructures/StrToIntMap.h"
#include "Engine/LocalTextManager.h"
#include "MainCode/Persons/PersonFixture.h"
#include "MainCode/Shell/NameLookupFile.h"
#include "MainCode/Shell/TextIds.h"
#include "Platform/TempFolder.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "System/Log.h"

namespace {

using CFile8 = CNameLookupFile;

// A small but complete file: sections in mixed order, one section repeated, markers in other case.
const char* const s_goodFile =
    "1\n"
    "---- PERSON NAME SECTION BEGINS ----\n"
    "Aldo\n10\n"
    "Brenn\n11\n"
    "Vorsan\n12\n"
    "Aldo Brenn\n13\n"
    "---- PERSON NAME SECTION ENDS ----\n"
    "free text between sections is ignored\n"
    "---- nation name section begins ----\n"
    "VORSAN\n20\n"
    "---- NATION NAME SECTION ENDS ----\n"
    "---- CITY NAME SECTION BEGINS ----\n"
    "Harrow\n30\n"
    "---- CITY NAME SECTION ENDS ----\n"
    "---- SPECIALITEM NAME SECTION BEGINS ----\n"
    "Iron Crown\n31\n"
    "---- SPECIALITEM NAME SECTION ENDS ----\n"
    "---- PERSON NAME SECTION BEGINS ----\n"
    "Cael\n14\n"
    "---- PERSON NAME SECTION ENDS ----\n"
    "---- EVENT MESSAGE SECTION BEGINS ----\n"
    "---- MAIN MESSSAGE SECTION BEGINS ----\n"
    "5\n20\n"
    "20\n40\n"
    "---- MAIN MESSSAGE SECTION ENDS ----\n"
    "---- OPT1 RESULT MESS SECTION BEGINS ----\n"
    "7\n41\n"
    "---- OPT1 RESULT MESS ENDS ----\n"
    "---- OPT1 TEXT SECTION BEGINS ----\n"
    "7\n42\n"
    "8\n43\n"
    "---- OPT1 TEXT SECTION ENDS ----\n"
    "---- MANATORY ACTION MESSSAGE SECTION BEGINS ----\n"
    "9\n44\n"
    "---- MANATORY ACTION MESSSAGE SECTION ENDS ----\n";

// Aldo, Brenn, Vorsan and the full name come from the first person section and Cael from the
// repeated one, which makes the five entries. Sections add to each other, and the text between
// them is skipped.
TEST(NameLookupFile, ReadsEverySectionInFileOrder)
{
    CFile8 file;
    file.ReadBytes(s_goodFile, "good");
    ASSERT_TRUE(file.HasCurrentVersion());
    // Names match without regard to case, here and for the city below, though the stored spelling
    // differs.
    EXPECT_EQ(file.FindName(CFile8::SECTION_PERSON, "aldo"), 10);
    EXPECT_EQ(file.FindName(CFile8::SECTION_PERSON, "Cael"), 14); // from the repeated section
    // Vorsan is also a person, with index 12. The section given decides which entry is found.
    EXPECT_EQ(file.FindName(CFile8::SECTION_NATION, "Vorsan"), 20);
    EXPECT_EQ(file.FindName(CFile8::SECTION_CITY, "HARROW"), 30);
    EXPECT_EQ(file.FindName(CFile8::SECTION_SPECIALITEM, "Iron Crown"), 31);
    EXPECT_EQ(file.FindName(CFile8::SECTION_CITY, "Aldo"), std::nullopt);
    EXPECT_EQ(file.GetEntries(CFile8::SECTION_PERSON).size(), 5u);
}

TEST(NameLookupFile, EventLookUpPairsNumbersWithIndexesAndKeepsKindsApart)
{
    CFile8 file;
    file.ReadBytes(s_goodFile, "good");
    // The index line "20" of event 5 is not a key: event 20 is the pair after it.
    EXPECT_EQ(file.FindEvent(0, 5), 20);
    // Read as loose lines instead of pairs, the first 20 would match as a key and return the 20
    // below it, not 40.
    EXPECT_EQ(file.FindEvent(0, 20), 40);
    // Kind 4 is the option-1 result subsection, whose end marker lacks "SECTION".
    EXPECT_EQ(file.FindEvent(4, 7), 41);
    // Number 7 stands in two subsections, with 41 under kind 4 and 42 under kind 1. Number 8 is in
    // kind 1 alone, so asking kind 4 for it must find nothing.
    EXPECT_EQ(file.FindEvent(1, 7), 42);
    EXPECT_EQ(file.FindEvent(1, 8), 43);
    EXPECT_EQ(file.FindEvent(4, 8), std::nullopt);
    EXPECT_EQ(file.FindEvent(7, 9), 44);
    EXPECT_EQ(file.FindEvent(8, 9), std::nullopt);
}

TEST(NameLookupFile, WindowsLineEndsAndBlankLinesBetweenPairs)
{
    CFile8 file;
    // Blank lines stand after the version, between a name and its index, and between pairs. They
    // must not count as half of a pair, or Harrow would lose its 30.
    file.ReadBytes("1\r\n\r\n---- CITY NAME SECTION BEGINS ----\r\nHarrow\r\n\r\n30\r\n\r\n"
                   "Dunmere \r\n31\r\n---- CITY NAME SECTION ENDS ----\r\n",
                   "crlf");
    EXPECT_EQ(file.FindName(CFile8::SECTION_CITY, "Harrow"), 30);
    EXPECT_EQ(file.FindName(CFile8::SECTION_CITY, "Dunmere "), 31); // only the line end is removed
    EXPECT_EQ(file.FindName(CFile8::SECTION_CITY, "Dunmere"), std::nullopt);
}

class NameLookupLogTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The folder is entered first because the log is opened by a relative name and should land
        // in the temporary folder.
        m_folder.EnterFolder();
        LOG_Open("result.txt");
    }
    void TearDown() override { LOG_Close(); }

    std::string LogText()
    {
        // The log is closed so that its text is in the file before it is read. Nothing logged
        // afterwards is seen, and TearDown closes a second time, which LOG_Close has to accept.
        LOG_Close();
        std::ifstream in("result.txt");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    CTempFolder m_folder;
};

TEST_F(NameLookupLogTest, BadLinesAreLoggedAndSkippedAndTheRestLoads)
{
    // A bad line takes its partner with it, so the reader stays in step: after the long name its
    // index 11 is dropped too, and Brenn is again read as a name.
    const std::string longName(2000, 'x');
    const std::string bytes = "1\n"
                              "---- PERSON NAME SECTION BEGINS ----\n"
                              "Aldo\n10\n" +
                              longName + "\n11\n" +
                              "Brenn\nabc\n"
                              "Cael\n-4\n"
                              "Dorn\n12x\n"
                              "Edda\n15\n"
                              "Fenn\n"
                              "---- PERSON NAME SECTION ENDS ----\n"
                              "---- EVENT MESSAGE SECTION BEGINS ----\n"
                              "---- MAIN MESSSAGE SECTION BEGINS ----\n"
                              "seven\n50\n"
                              "---- BOGUS SECTION BEGINS ----\n51\n"
                              "8\n52\n"
                              "---- MAIN MESSSAGE SECTION ENDS ----\n";
    CFile8 file;
    file.ReadBytes(bytes, "bad.txt");
    EXPECT_EQ(file.FindName(CFile8::SECTION_PERSON, "Aldo"), 10);
    EXPECT_EQ(file.FindName(CFile8::SECTION_PERSON, "Edda"), 15);
    EXPECT_EQ(file.GetEntries(CFile8::SECTION_PERSON).size(), 2u);
    EXPECT_EQ(file.FindEvent(0, 8), 52);
    // 50 was the index belonging to the bad number "seven". Had the reader dropped just one line,
    // 50 would have been taken for an event number.
    EXPECT_EQ(file.FindEvent(0, 50), std::nullopt);

    const std::string log = LogText();
    for (const char* pszLine : {"bad.txt line 5: the line is too long", "bad.txt line 8: the text index is not",
                                "bad.txt line 10: the text index is not", "bad.txt line 12: the text index is not",
                                "bad.txt line 15: the text index is missing",
                                "bad.txt line 19: the event number is not", "bad.txt line 21: a marker stands"})
        EXPECT_NE(log.find(pszLine), std::string::npos) << pszLine << "\n" << log;
}

TEST_F(NameLookupLogTest, FileCutInsideASectionKeepsWhatCameBefore)
{
    CFile8 file;
    // Dunmere has no index line before the end, so one entry remains, and the missing end marker
    // is logged without throwing away Harrow.
    file.ReadBytes("1\n---- CITY NAME SECTION BEGINS ----\nHarrow\n30\nDunmere\n", "cut.txt");
    EXPECT_EQ(file.FindName(CFile8::SECTION_CITY, "Harrow"), 30);
    EXPECT_EQ(file.GetEntries(CFile8::SECTION_CITY).size(), 1u);
    EXPECT_NE(LogText().find("cut.txt: the file ends before"), std::string::npos);
}

TEST(NameLookupFile, WrittenTextReadsBackTheSame)
{
    CFile8 written;
    // The version has to be set before writing, since a file with another version is not read
    // back.
    written.SetVersion(1);
    // Nation goes in before person on purpose of no order: the comparison below is made section by
    // section, and Vorsan in two sections must come back with both indexes.
    written.AddName(CFile8::SECTION_NATION, "Vorsan", 20);
    written.AddName(CFile8::SECTION_PERSON, "Aldo", 10);
    written.AddName(CFile8::SECTION_PERSON, "Vorsan", 12);
    written.AddName(CFile8::SECTION_CITY, "Kestrel Ford", 30);
    written.AddName(CFile8::SECTION_SPECIALITEM, "Iron Crown", 31);
    // The index carries the kind, 40 or 50 plus nKind, so a pair written under the wrong
    // subsection marker would show. Kind 4, whose end marker is irregular, gives 54 for event 12.
    for (int nKind = 0; nKind < CFile8::EVENT_KIND_COUNT; ++nKind) {
        written.AddEvent(nKind, 1, 40 + nKind);
        written.AddEvent(nKind, 12, 50 + nKind);
    }
    CFile8 read;
    read.ReadBytes(written.ToText(), "written");
    EXPECT_EQ(read.GetVersion(), 1);
    for (int nSection = 0; nSection < CFile8::SECTION_COUNT; ++nSection) {
        const auto eSection = static_cast<CFile8::ESection>(nSection);
        EXPECT_EQ(read.GetEntries(eSection), written.GetEntries(eSection)) << nSection;
    }
    EXPECT_EQ(read.GetEvents(), written.GetEvents());
    EXPECT_EQ(read.FindEvent(4, 12), 54);
}

TEST(NameLookupFile, OtherVersionsAndNonNumbersAreNotRead)
{
    // The first text has a well-formed city section, so the empty result shows that nothing after
    // an unsupported version line is used.
    for (const char* pszBytes : {"2\n---- CITY NAME SECTION BEGINS ----\nHarrow\n30\n", "x\n", ""}) {
        CFile8 file;
        file.ReadBytes(pszBytes, "version");
        EXPECT_FALSE(file.HasCurrentVersion()) << pszBytes;
        EXPECT_TRUE(file.GetEntries(CFile8::SECTION_CITY).empty());
    }
}

// The look-up functions over a file in a temporary game folder and a small text manager.
class NameLookupTest : public testing::Test {
protected:
    // No text index in s_goodFile is 7, so a result of 7 can come just from the key for the
    // unknown castle and not from an entry.
    static constexpr int UNKNOWN_CASTLE_INDEX = 7;

    void SetUp() override
    {
        m_folder.EnterFolder();
        WriteLookupFile(s_goodFile);
        // The fallback for cities goes through this key. Without it in the map, the look-up of an
        // unknown city could not arrive at 7.
        m_keys.Set("LOCALTEXT_VRS_CASTLENAME_UNKNOWN", UNKNOWN_CASTLE_INDEX);
        m_texts.SetTagMap(&m_keys);
        // Each block's text names its own index, so a wrong block shows in the result. Block 41 is
        // left without text on purpose of the event test, which expects an empty string for it.
        for (int nIndex : {10, 11, 12, 13, 14, 20, 31, 40, 42})
            m_texts.GetTextBlock(nIndex)->SetText(("text" + std::to_string(nIndex)).c_str());
    }

    void WriteLookupFile(const std::string& bytes)
    {
        // The relative path has to be the one under which the look-up functions open their file,
        // since the tests pass them no path.
        m_folder.MakeFile("Data/CMN/cmn_data_mgl_lookup.txt", bytes);
        // Called after the files have changed on disk, so that what the platform layer remembers
        // of the folders does not hide the new file.
        PLAT_ForgetFolders();
    }

    CTempFolder m_folder;
    // Declared ahead of m_texts, which is given a pointer to it, so the map is destroyed after the
    // text manager.
    CStrToIntMap m_keys;
    CLocalTextManager m_texts{64};
};

TEST_F(NameLookupTest, NameIndexPrefersClansThenPersons)
{
    EXPECT_EQ(GAME_GetNameTextIndex("Vorsan"), 20); // in both sections: the clan's entry
    EXPECT_EQ(GAME_GetNameTextIndex("BRENN"), 11);
    // Both an unknown name and a null pointer give the same constant, so a caller has one value to
    // test for.
    EXPECT_EQ(GAME_GetNameTextIndex("Nobody"), NAME_TEXT_INDEX_UNKNOWN);
    EXPECT_EQ(GAME_GetNameTextIndex(nullptr), NAME_TEXT_INDEX_UNKNOWN);
}

TEST_F(NameLookupTest, ClanNamesWithoutAnEntryAreShownAsTheyStand)
{
    // The name leads to index 20 and from there to the text of block 20. A clan without its own
    // entry may still be found among the persons, as Brenn is with 11.
    EXPECT_EQ(GAME_GetClanNameText("vorsan", m_texts), u"text20");
    EXPECT_EQ(GAME_GetClanNameText("Brenn", m_texts), u"text11") << "a person's entry";
    EXPECT_EQ(GAME_GetClanNameText("Kesrith Hadrel", m_texts), u"Kesrith Hadrel") << "a clan named after its founder";
    EXPECT_EQ(GAME_GetClanNameText(nullptr, m_texts), u"");
}

TEST_F(NameLookupTest, CityAndSpecialItemLookUps)
{
    EXPECT_EQ(GAME_GetCityNameTextIndex("harrow", m_texts), 30);
    // A city always yields a usable index through the key's block, while an unknown special item
    // gives null, which the caller has to check.
    EXPECT_EQ(GAME_GetCityNameTextIndex("Atlantis", m_texts), UNKNOWN_CASTLE_INDEX);
    EXPECT_EQ(GAME_GetSpecialItemTextBlock("iron crown", m_texts), m_texts.GetTextBlock(31));
    EXPECT_EQ(GAME_GetSpecialItemTextBlock("Wooden Spoon", m_texts), nullptr);
}

TEST_F(NameLookupTest, LocalPersonNames)
{
    // The text already in the output shows the difference between the outcomes: a name found is
    // appended after it, while a failure replaces the whole string with Unknown.
    std::u16string output = u"Lord ";
    // The name equals the full name in braces, so its two parts are looked up separately and give
    // 10 and 11, although the full name has an entry of its own with 13.
    GAME_GetLocalPersonName("Aldo Brenn", {"Aldo Brenn", "aldo", "brenn"}, m_texts, output);
    EXPECT_EQ(output, u"Lord text10 text11");

    output = u"Lord ";
    GAME_GetLocalPersonName("Aldo Zed", {"Aldo Zed", "Aldo", "Zed"}, m_texts, output);
    EXPECT_EQ(output, u"Unknown"); // one part has no entry

    output = u"Lord ";
    // Here the name differs from the full name Cael Brenn, so the parts are left aside and the
    // entry for the whole name, 13, is used.
    GAME_GetLocalPersonName("Aldo Brenn", {"Cael Brenn", "Cael", "Brenn"}, m_texts, output);
    EXPECT_EQ(output, u"Lord text13"); // not the full name: looked up whole

    output = u"Lord ";
    GAME_GetLocalPersonName("Zed", {"Cael Brenn", "Cael", "Brenn"}, m_texts, output);
    EXPECT_EQ(output, u"Unknown");
}

TEST_F(NameLookupTest, PersonsFamilyNameIsTheFirstPart)
{
    CPerson person(true);
    // The person's family name takes the first place: Brenn gives text11 and aldo text10, in the
    // order of the full name built here.
    SetText(person.m_szFamilyName, CPerson::TEXT_SIZE, "Brenn");
    SetText(person.m_szGivenName, CPerson::TEXT_SIZE, "aldo");
    SetText(person.m_szFullName, CPerson::FULL_NAME_SIZE, "Brenn aldo");
    std::u16string output = u"Lord ";
    GAME_GetLocalPersonName(person.m_szFullName, person, m_texts, output);
    EXPECT_EQ(output, u"Lord text11 text10");

    output = u"Lord ";
    GAME_GetLocalPersonName("Aldo Brenn", person, m_texts, output);
    EXPECT_EQ(output, u"Lord text13"); // not his full name: looked up whole

    // Part and full name are changed together, since the full name is what is compared with the
    // name asked for. Brenn still has an entry, but one missing part is enough for Unknown.
    SetText(person.m_szGivenName, CPerson::TEXT_SIZE, "Zed");
    SetText(person.m_szFullName, CPerson::FULL_NAME_SIZE, "Brenn Zed");
    output = u"Lord ";
    GAME_GetLocalPersonName(person.m_szFullName, person, m_texts, output);
    EXPECT_EQ(output, u"Unknown");
}

TEST_F(NameLookupTest, EventTexts)
{
    EXPECT_EQ(GAME_GetEventText(0, 20, m_texts), u"text40");
    EXPECT_EQ(GAME_GetEventText(1, 7, m_texts), u"text42");
    // Event 7 of kind 4 is found with index 41, so the answer is that block's empty text. Unknown
    // is kept for events that have no entry.
    EXPECT_EQ(GAME_GetEventText(4, 7, m_texts), u"");       // block 41 has no text
    EXPECT_EQ(GAME_GetEventText(0, 99, m_texts), u"Unknown");
    EXPECT_EQ(GAME_GetEventText(8, 9, m_texts), u"Unknown");
    // A kind below the range is answered like a missing event and must not be used as an index.
    EXPECT_EQ(GAME_GetEventText(-1, 9, m_texts), u"Unknown");
}

TEST_F(NameLookupTest, WrongVersionOrMissingFileGivesTheFallbacks)
{
    // The first round writes version 2 over an otherwise unchanged body, as s_goodFile + 1 skips
    // just the leading 1. The second removes the folder. Both must end in the same fallbacks.
    for (bool bMissing : {false, true}) {
        if (bMissing)
            std::filesystem::remove_all(m_folder / "Data");
        else
            WriteLookupFile(std::string("2") + (s_goodFile + 1));
        PLAT_ForgetFolders();
        EXPECT_EQ(GAME_GetNameTextIndex("Vorsan"), NAME_TEXT_INDEX_UNKNOWN);
        EXPECT_EQ(GAME_GetCityNameTextIndex("Harrow", m_texts), UNKNOWN_CASTLE_INDEX);
        EXPECT_EQ(GAME_GetSpecialItemTextBlock("Iron Crown", m_texts), nullptr);
        EXPECT_EQ(GAME_GetEventText(0, 20, m_texts), u"Unknown");
        // The old content must be gone afterwards, which shows that the failure replaces the
        // output here too.
        std::u16string output = u"x";
        GAME_GetLocalPersonName("Aldo", {"Aldo Brenn", "Aldo", "Brenn"}, m_texts, output);
        EXPECT_EQ(output, u"Unknown");
    }
}

TEST(TextIds, JobsTitlesBackgroundsAndMultiplayerTables)
{
    // For job 1 the flag picks between two texts, 2714 when true and 2713 when false.
    EXPECT_EQ(GAME_GetJobTextIndex(1, true), 2714);
    EXPECT_EQ(GAME_GetJobTextIndex(1, false), 2713);
    // The jobs with a text are single bits. A combination such as 3, which is 1 and 2 together, is
    // not split up but gets 2719, as do 0 and 64.
    const int jobs[][2] = {{2, 2715}, {4, 2978}, {8, 2716}, {16, 2717}, {32, 2718}, {64, 2719}, {0, 2719}, {3, 2719}};
    for (const auto& job : jobs) EXPECT_EQ(GAME_GetJobTextIndex(job[0], true), job[1]) << job[0];

    EXPECT_STREQ(GAME_GetTitleTextKey(0), "LOCALTEXT_VRS_WRLD_TITLE_EMPEROR");
    // Titles 2 and 3 share one key. The table runs from 0 to 8, and an index on either side of it
    // gives null.
    EXPECT_STREQ(GAME_GetTitleTextKey(3), GAME_GetTitleTextKey(2));
    EXPECT_STREQ(GAME_GetTitleTextKey(5), "LOCALTEXT_VRS_WRLD_TITLE_MIN");
    EXPECT_STREQ(GAME_GetTitleTextKey(4), "LOCALTEXT_VRS_WRLD_TITLE_CHIEF_MIN");
    EXPECT_STREQ(GAME_GetTitleTextKey(8), "LOCALTEXT_VRS_WRLD_TITLE_PEASANT");
    EXPECT_EQ(GAME_GetTitleTextKey(9), nullptr);
    EXPECT_EQ(GAME_GetTitleTextKey(-1), nullptr);

    EXPECT_STREQ(GAME_GetBackgroundTextKey(0), "LOCALTEXT_VRS_BACKGROUND_NOBLE");
    EXPECT_STREQ(GAME_GetBackgroundTextKey(9), "LOCALTEXT_VRS_BACKGROUND_MASTER_SWORDSMAN");
    EXPECT_STREQ(GAME_GetBackgroundTextKey(11), "LOCALTEXT_VRS_BACKGROUND_PIRATE");
    // The last background is 11, so 12 is the first index that gives null.
    EXPECT_EQ(GAME_GetBackgroundTextKey(12), nullptr);

    struct SCase {
        // A plain function pointer lets the five look-ups, which share one signature, run through
        // a single table.
        int (*pfn)(int);
        int nArgument;
        int nIndex;
    };
    // -1 is the answer for an argument without a text. The indexes do not follow the arguments:
    // level 2 gives 3915 and level 3 gives 3914, so they cannot be worked out by adding an offset.
    const SCase cases[] = {
        {GAME_GetMultiplayerSettingTextIndex, 0, 2854}, {GAME_GetMultiplayerSettingTextIndex, 2, 2853},
        {GAME_GetMultiplayerSettingTextIndex, 3, 2852}, {GAME_GetMultiplayerSettingTextIndex, 4, 3126},
        {GAME_GetMultiplayerSettingTextIndex, 5, -1},   {GAME_GetMultiplayerChoiceTextIndex, 1, 3910},
        {GAME_GetMultiplayerChoiceTextIndex, 2, -1},    {GAME_GetMultiplayerSideTextIndex, 0, 3911},
        {GAME_GetMultiplayerSideTextIndex, -1, -1},     {GAME_GetMultiplayerLevelTextIndex, 2, 3915},
        {GAME_GetMultiplayerLevelTextIndex, 3, 3914},   {GAME_GetMultiplayerLevelTextIndex, 0, -1},
        {GAME_GetClanTextIndex, 9, 3918},               {GAME_GetClanTextIndex, 12, 3916},
        {GAME_GetClanTextIndex, 22, 3917},              {GAME_GetClanTextIndex, 10, -1},
    };
    for (const SCase& c : cases) EXPECT_EQ(c.pfn(c.nArgument), c.nIndex) << c.nArgument;
}

TEST(TextIds, JobOfAPersonLeadingAnArmyOfHisBaseCastle)
{
    CSmallCampaign campaign;
    CNation* pNation = campaign.AddNation(1);
    CCastle* pHome = campaign.AddCastle(1, pNation, CPt2i(), true);
    CCastle* pOther = campaign.AddCastle(2, pNation);
    CPerson* pLeader = campaign.AddPerson(10, pHome);
    CPerson* pLeaderElsewhere = campaign.AddPerson(11, pHome);
    CPerson* pWithoutArmy = campaign.AddPerson(12, pHome);
    CPerson* pUnknownCastle = campaign.AddPerson(13, pHome);
    // No castle has the id 99, so the look-up must cope with a base castle that is not found. He
    // does lead an army, number 3, which stands in the other castle.
    pUnknownCastle->m_nBaseCastleId = 99;
    CPerson* pRuler = campaign.AddRuler(14, pNation);
    CPerson* pHousehold = campaign.AddPerson(15, pHome, JOB_HOUSEHOLD);
    // Each entry holds army id, leader id and the castle where the army is at home. Naming
    // std::tuple in the first one fixes the type for the others in braces.
    for (auto [nId, nLeader, pCastle] : {std::tuple{1, 10, pHome}, {2, 11, pOther}, {3, 13, pOther}}) {
        CWorldArmy* pArmy = campaign.m_Data.CreateNewWorldArmy(nId);
        // The leader is stored by id, and the army must also be in the castle's home list. Leader
        // 10 is the one person for whom both lead back to his own base castle.
        pArmy->m_nLeaderId = nLeader;
        pCastle->m_ArmiesHome.Add(pArmy);
    }
    struct SCase {
        const CPerson* pPerson;
        const CCampaignData* pCampaign;
        int nIndex;
    };
    const CCampaignData* pData = &campaign.m_Data;
    // The same leader gives 2714 with the campaign and 2713 without it, because his army cannot be
    // looked up when the campaign is null. An army at another castle, no army, or an unknown
    // castle give 2713 as well.
    const SCase cases[] = {
        {pLeader, pData, 2714},       {pLeader, nullptr, 2713},  {pLeaderElsewhere, pData, 2713},
        {pWithoutArmy, pData, 2713}, {pUnknownCastle, pData, 2713}, {pRuler, pData, 2717},
        {pHousehold, pData, 2719},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(GAME_GetJobTextIndex(*c.pPerson, c.pCampaign), c.nIndex) << c.pPerson->m_nId;
}

TEST(TextIds, TitleTextComesFromTheKeysBlock)
{
    // Title 5 leads to the key ending in TITLE_MIN, the map turns that into 3, and the result is
    // block 3 itself, compared by address. Title 42 has no key, so there is no block to return.
    CStrToIntMap keys;
    keys.Set("LOCALTEXT_VRS_WRLD_TITLE_MIN", 3);
    CLocalTextManager texts(8);
    texts.SetTagMap(&keys);
    EXPECT_EQ(GAME_GetTitleText(5, texts), texts.GetTextBlock(3));
    EXPECT_EQ(GAME_GetTitleText(42, texts), nullptr);
}

} // namespace
