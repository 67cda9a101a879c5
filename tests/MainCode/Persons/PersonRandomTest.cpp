// Tests of random persons: the exact order of their draws, names, name keys and portraits.
#include <cmath>

#include <gtest/gtest.h>

#include "NameListFolder.h"
#include "PersonFixture.h"

namespace {

// Draws from the main stream, the one the person code uses, so a test can repeat its draws after
// setting the same seed. Both bounds can be drawn, which is why list indexes below subtract 1.
int RandInt(int nLo, int nHi)
{
    return MATH_RandInt(nLo, nHi, RAND_STREAM_MAIN);
}

// The cast cuts the fraction off instead of rounding: 74.9 becomes 74. The expected values depend
// on this.
int Normal(double dMean, double dDeviation, double dMin, double dMax)
{
    return static_cast<int>(MATH_RandNormal(dMean, dDeviation, false, true, dMin, dMax));
}

// The name folder is declared before the campaign, so it is built first and destroyed last, and
// the lists are on disk as long as the campaign lives.
class PersonRandomTest : public ::testing::Test {
protected:
    CNameListFolder m_Names;
    CSmallCampaign m_Campaign{1560};
};

} // namespace

// The person is generated from a known seed, then the test sets the seed again and makes the same
// draws by hand. Every draw has to be repeated in its place, even where its value is not compared,
// because one draw too many or too few changes all values after it. Whoever adds or moves a draw
// in GenerateRandom must change this list in the same way.
TEST_F(PersonRandomTest, ARandomPersonMakesTheListedDrawsInOrder)
{
    MATH_SeedRandom(RAND_STREAM_MAIN, 4242);
    CPerson* p = m_Campaign.m_Data.CreateNewPerson(-1);
    // Constructing a person draws from the same stream, so the seed is set again to let the
    // generation start at its first number.
    MATH_SeedRandom(RAND_STREAM_MAIN, 4242);
    ASSERT_TRUE(p->GenerateRandom(p->m_nId, "data\\cmn", nullptr, &m_Campaign.m_Data, 9, false, "", -1, -1, nullptr));
    // This extra draw marks where the stream stands after the person; the repeated list must
    // arrive at the same number.
    const int nNextAfterPerson = RandInt(0, 30000);

    MATH_SeedRandom(RAND_STREAM_MAIN, 4242);
    // The ages run from 15 to 32: a draw of 0 gives 15, a draw of 17 gives 32.
    const int nAge = RandInt(0, 17) + 15;
    const int nSpareDraw = RandInt(0, 3);
    const int nSpareSkill5 = RandInt(50, 70);
    // Only the draw 100 makes a woman, one in a hundred. The sex then sets the ranges of the next
    // two draws, which must match the lengths of the name lists compared below.
    const bool bMale = RandInt(1, 100) < 100;
    const int nGiven = RandInt(1, bMale ? 3 : 2);
    const int nFamily = RandInt(1, bMale ? 4 : 1);
    RandInt(1, 100); // rare flag
    const int nType = RandInt(0, 13);
    for (int i = 0; i < 8 + 6; ++i) RandInt(1, 100); // the personality's traits and flags (ranges do not
                                                   // change the number of draws)
    for (int i = 0; i < 3; ++i) RandInt(1, 100);
    RandInt(40, 70);
    const int nLoyalty = RandInt(50, 70);
    // Satisfaction from loyalty: at most 99 is reached only from loyalty 95, so here two draws.
    const int d1 = RandInt(-5, 5);
    (void)d1;
    RandInt(-5, 5);
    RandInt(-5, 5);
    // Of the four draws from -5 to 5 this last one is added to the loyalty; the others only keep
    // the stream in step. Loyalty 60 and a draw of -3 give 57.
    const int nSatisfaction = nLoyalty + RandInt(-5, 5);
    const int nPopularityDraw = RandInt(1, 1000);
    // One person in a thousand gets an even draw up to 2500 instead of the normal one around 65.
    // The branch has to be repeated as drawn, since each side takes a different kind of draw.
    const int nPopularity = nPopularityDraw == 1 ? RandInt(1, 2500) : Normal(65, 15, 1, 5000);
    // Fame is the popularity times a factor close to 1, cut to an integer: 65 * 1.02 = 66.3 gives
    // 66.
    const int nFame = static_cast<int>(MATH_RandNormal(1, 0.05, false, true, 0.05, 1.95) * nPopularity);
    const int nHealth = Normal(75, 15, 1, 100);
    for (int i = 0; i < 10; ++i) MATH_RandNormal(10, 1, false, true, 0, 100); // constitution .. spare skill 4
    // This trait is rounded to the nearest integer, unlike the values from Normal: 19.6 gives 20
    // here and would give 19 there.
    const int nTrait5 = static_cast<int>(std::floor(MATH_RandNormal(20, 10, false, true, 1, 75) + 0.5));
    for (int i = 0; i < 24; ++i) MATH_RandNormal(10, 1, false, true, 0, 100); // two ability tables
    RandInt(0, 2);
    const int nSteadiness = Normal(25, 20, 1, 95);
    RandInt(1, 4);
    RandInt(1, 5);
    const int nPortrait = RandInt(1, 12);
    // Checked before the members, because a wrong number of draws explains any mismatch that
    // follows.
    EXPECT_EQ(RandInt(0, 30000), nNextAfterPerson) << "the person made another number of draws";

    EXPECT_EQ(p->GetAge(PERSON_CURRENT_YEAR), nAge);
    EXPECT_EQ(p->m_nSpareDraw, nSpareDraw);
    EXPECT_EQ(p->m_nSpareSkill5, nSpareSkill5);
    EXPECT_EQ(p->m_bMale != 0, bMale);
    // The draw counts from 1 and the list from 0, so a man's draw of 2 gives "Bunta".
    EXPECT_STREQ(p->m_szGivenName, (bMale ? std::vector<std::string>{"Aki", "Bunta", "Chikao"}
                                          : std::vector<std::string>{"Emi", "Fumi"})[nGiven - 1]
                                       .c_str());
    EXPECT_STREQ(p->m_szFamilyName,
                 (bMale ? std::vector<std::string>{"Hara", "Ishida", "Jo", "Kondo"} : std::vector<std::string>{"Mori"})
                     [nFamily - 1]
                         .c_str());
    // Region 9 puts the family name first, and the short name is the whole full name, not a part
    // of it.
    EXPECT_EQ(std::string(p->m_szFullName), std::string(p->m_szFamilyName) + " " + p->m_szGivenName);
    EXPECT_STREQ(p->m_szShortName, p->m_szFullName);
    EXPECT_EQ(p->m_nPersonalityType, nType);
    EXPECT_EQ(p->m_nLoyalty, nLoyalty);
    EXPECT_EQ(p->m_nSatisfaction, nSatisfaction);
    EXPECT_EQ(p->m_nPopularity, nPopularity);
    EXPECT_EQ(p->m_nFame, nFame);
    EXPECT_EQ(p->m_nHealth, nHealth);
    EXPECT_EQ(p->m_nTrait5, nTrait5);
    // The training in the second ability table is no draw of its own but repeats trait 3.
    EXPECT_EQ(p->m_Abilities2.m_nTraining, p->m_nTrait3);
    EXPECT_EQ(p->m_nSteadiness, nSteadiness);
    EXPECT_EQ(p->m_nJob, JOB_GENERAL);
    EXPECT_EQ(std::string(p->m_szPortraitFile),
              "images\\cmn\\portraits\\cmn_icon_Portrait" + std::to_string(nPortrait) + ".bmp");
    // The year comes from the fixture's campaign, and the base city is -1 because no castle was
    // passed.
    EXPECT_EQ(std::string(p->m_szDescription),
              "This character was randomly generated (year:1560, month:0, basecityid:-1).\n");
}

TEST_F(PersonRandomTest, RomanNamesAndEmptySections)
{
    CPerson* pMan = m_Campaign.m_Data.CreateNewPerson(-1);
    // Region 1 uses three names in the order given, family, other, and the last of them becomes
    // the short name.
    ASSERT_TRUE(pMan->GenerateRandom(pMan->m_nId, "data\\cmn", nullptr, &m_Campaign.m_Data, 1, false, "", 0, 30, nullptr));
    EXPECT_EQ(std::string(pMan->m_szFullName),
              std::string(pMan->m_szGivenName) + " " + pMan->m_szFamilyName + " " + pMan->m_szOtherName);
    EXPECT_STREQ(pMan->m_szShortName, pMan->m_szOtherName);
    CPerson* pSon = m_Campaign.m_Data.CreateNewPerson(-1);
    // The last argument is the father; his id must end up in the son's record.
    ASSERT_TRUE(pSon->GenerateRandom(pSon->m_nId, "data\\cmn", nullptr, &m_Campaign.m_Data, 1, false, "", 0, 2, pMan));
    EXPECT_EQ(pSon->m_nFatherId, pMan->m_nId);

    // The huns' family section has the count 0: the man keeps no family name, and succeeds.
    CPerson* pHun = m_Campaign.m_Data.CreateNewPerson(-1);
    pHun->m_nRegion = 7;
    EXPECT_TRUE(pHun->GenerateName(nullptr, "data\\cmn", nullptr, 7));
    // No seed is set here, so this holds only while the list offers the huns a single male given
    // name.
    EXPECT_STREQ(pHun->m_szGivenName, "Uldin");

    CPerson* pNowhere = m_Campaign.m_Data.CreateNewPerson(-1);
    // Both failures are reported by the return value: region 12 has no list, and the folder
    // "missing" has no file to open.
    EXPECT_FALSE(pNowhere->GenerateName(nullptr, "data\\cmn", nullptr, 12)) << "no list for the region";
    EXPECT_FALSE(pNowhere->GenerateName(nullptr, "missing", nullptr, 9)) << "the list cannot be opened";
}

TEST_F(PersonRandomTest, APersonMadeForACastleDrawsFromTheListOfItsRegionIndex)
{
    CCastle* pCastle = m_Campaign.AddCastle(10, m_Campaign.AddNation(1), CPt2i(), true);
    pCastle->m_nRegion = 5; // the roman list
    CPerson* p = m_Campaign.m_Data.CreateNewPerson(-1);
    // With -1 as the region the castle decides. Its index 5 is kept as the name index, while the
    // names follow the Roman order.
    ASSERT_TRUE(p->GenerateRandom(p->m_nId, "data\\cmn", pCastle, &m_Campaign.m_Data, -1, false, "", 0, 30, nullptr));
    EXPECT_EQ(p->m_nNameIndex, 5);
    EXPECT_EQ(p->m_nNameFlags, 1);
    EXPECT_EQ(std::string(p->m_szFullName),
              std::string(p->m_szGivenName) + " " + p->m_szFamilyName + " " + p->m_szOtherName);
    EXPECT_STREQ(p->m_szShortName, p->m_szOtherName) << "a Roman man goes by his other name";
}

// The castle's region index chooses the list; the person's own region is the one that list stands for, and
// it decides the family name and the order of the names (an index is never taken for a region).
TEST_F(PersonRandomTest, APersonMadeForACastleTakesTheRegionOfItsListForHisNames)
{
    CCastle* pCastle = m_Campaign.AddCastle(10, m_Campaign.AddNation(1), CPt2i(), true);
    // One row pairs a castle's region index with the region the person should get and the order of
    // his names.
    struct SCase {
        int nIndex;
        int nRegion;
        const char* pszOrder; // "fg": family then given, "gf": given then family, "of": given "of" castle
    };
    // Index and region are two different numberings. Indexes 53 and 43 both lead to region 6, and
    // 35 leads to region 5, whereas index 5 itself is the Roman list. Indexes 0 and 3 stand for no
    // region, so the person gets -1, has no family name and is named after his castle.
    for (const SCase& c : {SCase{53, 6, "fg"}, SCase{43, 6, "fg"}, SCase{35, 5, "gf"}, SCase{0, -1, "of"},
                           SCase{3, -1, "of"}}) {
        pCastle->m_nRegion = c.nIndex;
        CPerson* p = m_Campaign.m_Data.CreateNewPerson(-1);
        ASSERT_TRUE(p->GenerateRandom(p->m_nId, "data\\cmn", pCastle, &m_Campaign.m_Data, -1, false, "", 0, 30,
                                      nullptr))
            << c.nIndex;
        EXPECT_EQ(p->m_nNameIndex, c.nIndex);
        EXPECT_EQ(p->m_nRegion, c.nRegion) << c.nIndex;
        const std::string given = p->m_szGivenName;
        const std::string family = p->m_szFamilyName;
        const std::string order = c.pszOrder;
        EXPECT_EQ(family.empty(), order == "of") << c.nIndex;
        // The castle's name here is "Castle" and its id, so id 10 ends the name with "of
        // Castle10".
        const std::string full = order == "fg" ? family + " " + given
                                 : order == "gf" ? given + " " + family
                                                 : given + " of Castle10";
        EXPECT_EQ(std::string(p->m_szFullName), full) << c.nIndex;
    }
}

TEST_F(PersonRandomTest, NameKeysAndCachedDisplayNames)
{
    CPerson p(true);
    struct SCase {
        const char* pszShort;
        const char* pszKey;
    };
    // A key has at most 8 characters. A name that fits is taken whole ("Ab Cd"), a longer one
    // gives its first word if that fits ("Abcde Fghij" gives "Abcde"), and otherwise 7 characters
    // and a dot ("Abcdefg.").
    for (const SCase& c : {SCase{"Abcdefgh Xyz", "Abcdefgh"}, SCase{"Abcdefghijklm", "Abcdefg."}, SCase{"Bo", "Bo"},
                           SCase{"Ab Cd", "Ab Cd"}, SCase{"Abcde Fghij", "Abcde"}}) {
        p.SetShortName(c.pszShort);
        p.MakeNameKey();
        EXPECT_EQ(p.m_strNameKey.GetText(), c.pszKey) << c.pszShort;
        EXPECT_LE(p.m_strNameKey.GetLength(), 8);
    }
    p.SetShortName("Lucius");
    p.MakeNameKey();
    EXPECT_EQ(p.GetDisplayName(), u"Lucius");
    p.SetShortName("Gaius");
    // SetShortName leaves the wide name alone, so whoever renames a person has to clear m_wstrName
    // to see the new name.
    EXPECT_EQ(p.GetDisplayName(), u"Lucius") << "cached until the wide name is cleared";
    p.m_wstrName = u"";
    // Ten characters are too many for a key, so it is not shown; the name is made anew from the
    // short name, 7 letters and a dot.
    p.m_strNameKey = "toolongkey";
    p.SetShortName("Maximilian");
    EXPECT_EQ(p.GetDisplayName(), u"Maximil.");
    // A person made without a name key is shown by his short name, not by the empty key's empty name.
    p.m_wstrName = u"";
    p.m_strNameKey = "";
    p.SetShortName("Tiberius");
    EXPECT_EQ(p.GetDisplayName(), u"Tiberius");
}

TEST_F(PersonRandomTest, PortraitsSkipSizeVariantsAndChildrenGetTheChildPortrait)
{
    // With only the two size variants in the folder, nothing is left to choose and the common
    // portrait is taken. "MINI" in capitals checks that case does not matter.
    m_Names.m_Folder.MakeFile("images/cmn/portraits/japan/male/happyFriendly/faceTiny.bmp");
    m_Names.m_Folder.MakeFile("images/cmn/portraits/japan/male/happyFriendly/faceMINI.bmp");
    CPerson* p = m_Campaign.m_Data.CreateNewPerson(-1);
    p->m_nRegion = 9;
    p->m_bMale = 1;
    p->ChoosePortrait(nullptr, false, false);
    EXPECT_EQ(std::string(p->m_szPortraitFile).rfind("images\\cmn\\portraits\\cmn_icon_Portrait", 0), 0u);
    m_Names.m_Folder.MakeFile("images/cmn/portraits/japan/male/happyFriendly/b.bmp");
    m_Names.m_Folder.MakeFile("images/cmn/portraits/japan/male/happyFriendly/a.bmp");
    // Folder listings are remembered, and the first choice has already read this one; without this
    // call the two new files would not be seen.
    PLAT_ForgetFolders();
    MATH_SeedRandom(RAND_STREAM_MAIN, 3);
    p->ChoosePortrait(nullptr, false, true); // a ruler's child: no such mood folder, so happyFriendly
    MATH_SeedRandom(RAND_STREAM_MAIN, 3);
    // The files were made as b, then a, but the draw counts them in the order of their names: 1 is
    // a.bmp, 2 is b.bmp.
    const char* apszNames[] = {"a.bmp", "b.bmp"};
    EXPECT_EQ(std::string(p->m_szPortraitFile),
              std::string("images\\cmn\\portraits\\japan\\male\\happyFriendly\\") + apszNames[RandInt(1, 2) - 1]);

    // In 1560 he is 5 years old, and the child's portrait replaces whatever file is stored for
    // him.
    p->m_nBirthYear = 1555;
    CAMPAIGN_SetDataPrefix("data\\");
    EXPECT_EQ(p->GetPortraitFileName(true), "data\\images\\cmn\\portraits\\cmn_icon_PortraitChild.bmp");
    p->m_nBirthYear = 1500;
    // For an adult the stored name is used without the data prefix, and the argument true turns
    // the tiny variant into the full-size file.
    std::strcpy(p->m_szPortraitFile, "images\\x\\faceTiny.bmp");
    EXPECT_EQ(p->GetPortraitFileName(true), "images\\x\\face.bmp");
    p->m_szPortraitFile[0] = 0;
    EXPECT_EQ(p->GetPortraitFileName(false), "data\\images\\cmn\\portraits\\cmn_icon_Portrait0.bmp");
    // The prefix is shared by the whole program, so it is put back for the tests that run later.
    CAMPAIGN_SetDataPrefix("");
}

TEST_F(PersonRandomTest, RenamesAndFlagTextures)
{
    CPerson p(true);
    p.SetFamilyName("Hara");
    p.SetGivenName("Aki");
    std::strcpy(p.m_szFullName, "Hara Aki");
    std::strcpy(p.m_szAdultGivenName, "Akimasa");
    // The full name is built anew from family and adult given name, and the old one moves to the
    // other name. That is why the test fills in the full name first.
    p.AdoptAdultGivenName();
    EXPECT_STREQ(p.m_szFullName, "Hara Akimasa");
    EXPECT_STREQ(p.m_szOtherName, "Hara Aki");
    EXPECT_STREQ(p.m_szShortName, "Hara Akimasa");
    p.TakeMonasticName("Kuro");
    // The other name holds a single value: the monastic name replaces the former full name kept
    // there.
    EXPECT_STREQ(p.m_szOtherName, "Kuro");
    EXPECT_EQ(p.BuildFlagTextureNames(true, 4), "MeshTex_flagCaptain_Hara_Akimasa.bmp") << "no clan: the name stays";
    // A family name of 256 characters makes a name too long for the field: the colour's flag.
    p.SetFamilyName(std::string(256, 'x').c_str());
    // The texture name is returned and also stored in the person. The first argument chooses
    // captain or general, and colour 4 gives the blue flag.
    EXPECT_EQ(p.BuildFlagTextureNames(false, 4), "MeshTex_flagGeneral_Color_Blue.bmp");
    EXPECT_STREQ(p.m_szFlagTexture, "MeshTex_flagGeneral_Color_Blue.bmp");
}
