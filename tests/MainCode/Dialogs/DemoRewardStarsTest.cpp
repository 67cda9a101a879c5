// The reward stars of the person dialogs on the demo data's own star picture (TORVASK_DEMO_DATA, written by
// makedemodata): every dialog cuts the picture into the cells the demo data draws, one star count a cell.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "Engine/DDSprite.h"
#include "Graphics/Image.h"
#include "MainCode/Dialogs/DDDlgConfirmPerson.h"
#include "MainCode/Dialogs/DDDlgPersonnelInfo.h"
#include "MainCode/Dialogs/DDDlgPopularityReward.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/PersonList.h"
#include "Platform/PathResolver.h"
#include "DialogFixture.h"

namespace {

// The shell's test set-up (renderer, clocks) with the demo data folder as the game folder.
class DemoRewardStarsTest : public CDialogTest {
protected:
    void SetUp() override
    {
        const char* pszFolder = std::getenv("TORVASK_DEMO_DATA");
        if (!pszFolder) GTEST_SKIP() << "TORVASK_DEMO_DATA names no demo data folder";
        CDialogTest::SetUp();
        std::filesystem::current_path(pszFolder);
        PLAT_ForgetFolders();
    }
};

TEST_F(DemoRewardStarsTest, EachDialogShowsOneWholeStarCellOfTheDemoPicture)
{
    CMyImage picture;
    ASSERT_TRUE(SUCCEEDED(picture.LoadBmp("images\\cmn\\cmn_icon_GoldRewardStar.bmp")));
    // The demo data draws the five star counts as cells one under the other, as wide as the picture.
    const int nCellWidth = picture.GetWidth(), nCellHeight = picture.GetHeight() / 5;
    ASSERT_EQ(picture.GetHeight(), 5 * nCellHeight);

    CPerson person(false);
    person.m_nId = 8;
    person.m_nJob = 32;
    person.m_Reward.SetTitleRank(3);
    CPersonList persons;
    persons.Add(&person);
    struct SDialog {
        const char* pszName;
        std::function<std::unique_ptr<CDDDialog>()> make;
        int nStarsId;
    };
    const SDialog dialogs[] = {
        {"person question",
         [&] {
             return std::make_unique<CDDDlgConfirmPerson>(&person, CPt2i(213, 171), CPt2i(20, 20), "",
                                                          CPt2i(150, 50), CPt2i(400, 300), CPt2i(480, 300),
                                                          "LOCALTEXT_Q", 0, true);
         },
         CDDDlgConfirmPerson::STARS_ID},
        {"personnel sheet",
         [&] {
             return std::make_unique<CDDDlgPersonnelInfo>(CDDDlgPersonnelInfo::BACKGROUND, CPt2i(213, 171), &person,
                                                          nullptr, nullptr, false, false, false, nullptr, 1, false,
                                                          false, false, true);
         },
         CDDDlgPersonnelInfo::STARS_SET_ID},
        {"popularity reward", [&] { return std::make_unique<CDDDlgPopularityReward>(1, persons, nullptr); },
         CDDDlgPopularityReward::ICON_SPRITE_BASE + 10 * 8},
    };
    for (const SDialog& d : dialogs) {
        const std::unique_ptr<CDDDialog> pDialog = d.make();
        const CDDSprite* pStars = pDialog->GetSprite(d.nStarsId);
        ASSERT_NE(pStars, nullptr) << d.pszName;
        EXPECT_EQ(pStars->GetWidth(), nCellWidth) << d.pszName;
        EXPECT_EQ(pStars->GetHeight(), nCellHeight) << d.pszName;
        EXPECT_EQ(pStars->GetRow(), 2) << d.pszName << ": three stars";
        EXPECT_EQ(pStars->GetCol(), 0) << d.pszName;
    }
}

} // namespace
