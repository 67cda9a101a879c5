// Loads every picture the campaign end shows from the demo data folder named by TORVASK_DEMO_DATA
// (written by makedemodata). Skipped without the variable.
#include <gtest/gtest.h>

#include "Common/DemoDataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Graphics/Image.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/DDModeCmpgnEnd.h"
#include "MainCode/Shell/FileDefs.h"
#include "Platform/PathResolver.h"

namespace {

// Asks the campaign end for its picture paths, for the outcomes, causes of death and clans used
// here, and loads each picture from the demo data to compare its width. ExpectLoads stops at a
// picture that does not load but returns to the test, so the remaining ones are still tried.
class DemoCampaignEndTest : public CDemoDataFolderTest<> {
protected:
    static void ExpectLoads(const std::string& path, int nWidth)
    {
        CMyImage image;
        ASSERT_EQ(image.LoadBmp(path.c_str()), S_OK) << path;
        EXPECT_EQ(image.GetWidth(), nWidth) << path;
    }
};

} // namespace

TEST_F(DemoCampaignEndTest, SplashReportAndDialogPicturesLoad)
{
    CPerson subject(false);
    for (int nCause : {7, 9, 11}) {
        // One person serves all three rounds, so the cause is set anew before each path is asked
        // for.
        subject.m_nCauseOfDeath = nCause;
        ExpectLoads(CDDModeCmpgnEnd::GetSplashPath(false, true, &subject), 1024);
    }
    // This splash needs no subject, so null is passed.
    ExpectLoads(CDDModeCmpgnEnd::GetSplashPath(true, false, nullptr), 1024);
    for (int nClan : {12, 9, 22}) ExpectLoads(CDDModeCmpgnEnd::GetReportBackgroundPath(nClan), 1024);
    ExpectLoads("images\\cmpgnend\\cmpgnend_bkgnd.jpg", 1024);
    ExpectLoads(FILE_GetFileName(CDDModeCmpgnEnd::FILEID_MESSAGE_BACKGROUND), 600);
    ExpectLoads("images\\wrld\\wrld_dlg_bkgnd_treatyOffer.bmp", 600);
    ExpectLoads(FILE_GetFileName(CDDModeCmpgnEnd::FILEID_OK_BUTTON), 112);
}
