// Loads the names, portraits and icon sets of the demo data folder named by TORVASK_DEMO_DATA
// (written by makedemodata) with the shell's own readers. Skipped without the variable.
#include <gtest/gtest.h>

#include "Common/DemoDataFolder.h"
#include "Common/DemoTextKeys.h"

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "DataStructures/StrToIntMap.h"
#include "Engine/LocalTextManager.h"
#include "Graphics/Image.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/NameLookup.h"
#include "MainCode/Shell/NameLookupFile.h"
#include "MainCode/Shell/Portraits.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "Platform/PathResolver.h"
#include "System/File.h"

namespace {

// Reads the demo data's texts afresh for each test, so that the tests can follow a name from the
// game's lookup to the words shown. The lookups mostly give a text index, which TextOf turns into
// the text itself; the person, event and item lookups take m_texts and give the text or its block.
// The key map has to be filled and handed to m_texts before the texts are read, and it must
// outlive them.
class DemoNamesTest : public CDemoDataFolderTest<> {
protected:
    void SetUp() override
    {
        CDemoDataFolderTest::SetUp();
        // A skip in the base class only returns from its own SetUp, so without this check the
        // reads below would go on without a data folder.
        if (IsSkipped()) return;
        ASSERT_TRUE(DEMO_ReadTextKeyMap(m_keys));
        m_texts.SetTagMap(&m_keys);
        ASSERT_TRUE(SUCCEEDED(m_texts.Read(FILE_GetFileName(FILEID_LOCAL_TEXT).c_str(), 0)));
    }
    std::u16string TextOf(int nIndex)
    {
        // A missing block or a block without text becomes "(none)", so a failed lookup shows up as
        // a readable mismatch instead of a null dereference.
        const CTextBlock* pBlock = m_texts.GetTextBlock(nIndex);
        return pBlock && pBlock->GetText() ? pBlock->GetText() : u"(none)";
    }

    // Declared before m_texts, which is given its address, so that it is destroyed after it.
    CStrToIntMap m_keys;
    CLocalTextManager m_texts{4313};
};

TEST_F(DemoNamesTest, LookUpFileNamesTheTextsOfItsNamesAndEvents)
{
    CNameLookupFile file;
    ASSERT_TRUE(file.Read(FILE_GetFileName(FILEID_NAME_LOOKUP).c_str()));
    EXPECT_TRUE(file.HasCurrentVersion());
    // The lower-case name must still find "Vorsan", so the case of the letters may not matter
    // here.
    EXPECT_EQ(TextOf(GAME_GetNameTextIndex("vorsan")), u"Vorsan");
    EXPECT_EQ(TextOf(GAME_GetNameTextIndex("Aldric")), u"Aldric");
    EXPECT_EQ(TextOf(GAME_GetCityNameTextIndex("Kestrel Ford", m_texts)), u"Kestrel Ford");
    // Fatal, because the next line dereferences the block.
    ASSERT_NE(GAME_GetSpecialItemTextBlock("Iron Crown", m_texts), nullptr);
    EXPECT_EQ(std::u16string(GAME_GetSpecialItemTextBlock("Iron Crown", m_texts)->GetText()), u"Iron Crown");
    std::u16string name;
    GAME_GetLocalPersonName("Aldric Vorsan", {"Aldric Vorsan", "Aldric", "Vorsan"}, m_texts, name);
    EXPECT_EQ(name, u"Aldric Vorsan");
    // Each kind needs a text for its event 1; kind 4 is then compared word for word.
    for (int nKind = 0; nKind < CNameLookupFile::EVENT_KIND_COUNT; ++nKind)
        EXPECT_NE(GAME_GetEventText(nKind, 1, m_texts), u"Unknown") << nKind;
    EXPECT_EQ(GAME_GetEventText(4, 1, m_texts), u"The market thrives.");
}

// Every clan, its ruler and every city of every campaign of the master list shows a name of its own: none
// falls back on the unknown clan's, city's or person's text.
TEST_F(DemoNamesTest, EveryClanRulerAndCityOfTheCampaignsHasAName)
{
    CCampaignDataList list;
    ASSERT_TRUE(list.ReadFile(FILE_MapFileName(FILE_GetFileName(CDDModeWrld::FILEID_MASTER_LIST)).c_str(), nullptr));
    // Fewer campaigns would leave the loops below with too little to check.
    ASSERT_GE(list.size(), 2u);
    int32_t nUnknownCity = -1;
    ASSERT_TRUE(m_keys.Lookup("LOCALTEXT_VRS_CASTLENAME_UNKNOWN", nUnknownCity));
    // Cities are compared by text, not index, so another index with the same words also counts as
    // unknown.
    const std::u16string unknownCity = TextOf(nUnknownCity);
    int nClans = 0;
    int nCities = 0;
    for (CCampaignData* pCampaign : list) {
        for (const CNation* pClan : pCampaign->m_NationList) {
            const std::string name = pClan->GetName().GetText();
            const std::u16string text = TextOf(GAME_GetNameTextIndex(name.c_str()));
            EXPECT_TRUE(!text.empty() && text != u"(none)" && text != TextOf(3823)) << "clan " << name;
            // A clan may have no ruler; only its own name is checked then.
            if (const CPerson* pRuler = pClan->m_pRuler) {
                std::u16string ruler;
                GAME_GetLocalPersonName(pRuler->m_szFullName, *pRuler, m_texts, ruler);
                EXPECT_NE(ruler, u"Unknown") << "ruler " << pRuler->m_szFullName << " of " << name;
            }
            ++nClans;
        }
        for (const CCastle* pCity : pCampaign->m_CastleList) {
            const std::string name = pCity->GetName().GetText();
            const std::u16string text = TextOf(GAME_GetCityNameTextIndex(name.c_str(), m_texts));
            EXPECT_TRUE(!text.empty() && text != u"(none)" && text != unknownCity) << "city " << name;
            ++nCities;
        }
    }
    // Campaign 1 keeps 14 of the 24 clans: ten small clans' capitals joined the player's clan for the palace.
    EXPECT_GE(nClans, 24 + 14);
    // Both floors are sums over all campaigns, 38 clans and 50 cities, and catch lists that came
    // in short, which the loops alone would pass.
    EXPECT_GE(nCities, 2 * 25);
}

// The persons of the opening campaign: no two of a castle go by one name, and each shows his name.
TEST_F(DemoNamesTest, TheOpeningsPersonsOfACastleGoByNamesOfTheirOwn)
{
    CCampaignDataList list;
    ASSERT_TRUE(list.ReadFile(FILE_MapFileName(FILE_GetFileName(CDDModeWrld::FILEID_MASTER_LIST)).c_str(), nullptr));
    const CCampaignData* pCampaign = list.FindByID(0);
    ASSERT_NE(pCampaign, nullptr);
    for (const CCastle* pCastle : pCampaign->m_CastleList) {
        // A new set for each castle, so the same short name may occur in two different castles.
        std::set<std::string> names;
        for (const CPerson* pPerson : pCastle->m_Residents) {
            // insert gives false in second when the name is already in the set, which marks the
            // repeat.
            EXPECT_TRUE(names.insert(pPerson->m_szShortName).second)
                << pPerson->m_szShortName << " twice at " << pCastle->GetName().GetText();
            std::u16string local;
            GAME_GetLocalPersonName(pPerson->m_szFullName, *pPerson, m_texts, local);
            EXPECT_NE(local, u"Unknown") << pPerson->m_szFullName;
        }
    }
}

TEST_F(DemoNamesTest, PortraitsInThreeSizesAndTheIconSetsLoad)
{
    for (int n = 0; n < 8; ++n) {
        // Portrait ids run on from the first one, so n = 7 asks for FILEID_FIRST_PORTRAIT + 7; the
        // battle picture's path is derived from this path.
        const std::string path = FILE_GetFileName(FILEID_FIRST_PORTRAIT + n);
        for (const std::string& picture :
             {path, FILE_GetFileName(FILEID_FIRST_MINI_PORTRAIT + n), GAME_GetBattlePortraitPath(path)}) {
            CMyImage image;
            EXPECT_TRUE(SUCCEEDED(image.LoadBmp(picture.c_str()))) << picture;
        }
    }
    for (const SPortraitIconSet& set : GAME_GetPortraitIconSets()) {
        CMyImage image;
        // Fatal, unlike the portrait check, because the sizes below mean nothing for a picture
        // that did not load.
        ASSERT_TRUE(SUCCEEDED(image.LoadBmp(set.pszPath))) << set.pszPath;
        // The icons must fill the picture in whole cells: with 4 columns a width of 128 passes,
        // while 130 leaves 2 pixels over and fails.
        EXPECT_EQ(image.GetWidth() % set.nColumns, 0) << set.pszPath;
        EXPECT_EQ(image.GetHeight() % set.nRows, 0) << set.pszPath;
    }
}

} // namespace
