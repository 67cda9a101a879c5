// The world map's event boxes on the demo data: every picture that an event's question or notice loads, by
// the file id the world map's events name or by its own name, is found under the name the box asks for,
// without a warning on the error stream, and holds the question's yes and no buttons. Runs only when
// TORVASK_DEMO_DATA names a demo game folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "Engine/DDDialog.h"
#include "Engine/DDSprite.h"
#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/Dialogs/DlgComingOfAge.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/WorldMap/WrldEventForms.h"
#include "MainCode/WorldMap/WrldEventKeys.h"

#include "DemoGameHost.h"

namespace {

// The picture file ids that the world map's event chains and general events show their boxes on.
constexpr int EVENT_PICTURE_IDS[] = {
    10003, 10005, 10006, 10007, 10008, 10009, 10010, 10012, 10014, 10015, 10016, 10017, 10018, 10019, 10021,
    10022, 10023, 10025, 10026, 10027, 10028, 10029, 10030, 10031, 10032, 10033, 10034, 10035, 10036, 10037,
    10038, 10039, 10040, 10041, 10042, 10043, 10045, 10046, 10047, 10048, 10050, 10051, 10052, 10053, 10054,
    10055, 10057, 10058, 10059, 10060, 10061, 10062, 10063, 10065, 10066, 10067, 10069, 10070, 10071, 10072,
    10073, 10075, 10076, 10077, 10078, 10079, 10080, 10081, 10082, 10083, 10084, 10085, 10086, 10087, 10088,
    10089, 10090, 10092, 10093, 10095, 10103, 10104, 10105, 10106, 10107, 10108, 10109, 10110, 10111, 10112};

// The boxes of births, deaths, guests, risings and rifles, which name their pictures.
const char* const NAMED_EVENT_PICTURES[] = {
    "images\\wrld\\dlgEventWithOptions_bkgndDead.bmp",
    "images\\wrld\\dlgEventWithOptions_bkgndBabyBorn.bmp",
    "images\\wrld\\dlgEventWithOptions_bkgndGuestConversation.bmp",
    CDlgComingOfAge::BACKGROUND,
    "images\\wrld\\dlgEventWithOptions_bkgndRiseNation.bmp",
    "images\\wrld\\dlgEventWithOptions_bkgndRiseNationJoinUs.bmp",
    "images\\wrld\\dlgEventWithoptions_bkgndAssassianBodyguard.bmp",
    "images\\wrld\\dlgEventWithOptions_bkgnRifleIntroduction.BMP",
    "images\\wrld\\dlgEventWithOptions_bkgnRifleFirstUsed.BMP",
};

class DemoEventBoxesTest : public testing::Test {
protected:
    void SetUp() override
    {
        const char* pszData = std::getenv("TORVASK_DEMO_DATA");
        if (!pszData) GTEST_SKIP() << "TORVASK_DEMO_DATA is not set";
        m_host.Start(pszData, {24});
    }
    void TearDown() override { m_host.Stop(); }

    static bool Holds(const CRect& box, const CDDSprite* pSprite)
    {
        return pSprite && pSprite->GetX() >= box.left && pSprite->GetY() >= box.top &&
               pSprite->GetX() + pSprite->GetWidth() <= box.right && pSprite->GetY() + pSprite->GetHeight() <= box.bottom;
    }

    CDemoGameHost m_host;
};

TEST_F(DemoEventBoxesTest, EachEventQuestionShowsItsPictureAroundItsButtons)
{
    for (int nId : EVENT_PICTURE_IDS) {
        SCOPED_TRACE(testing::Message() << "file id " << nId << " " << FILE_GetFileName(nId));
        testing::internal::CaptureStderr();
        const std::unique_ptr<CDDDlgConfirm> pBox = WRLD_NewEventQuestion(nId, WRLD_KEY_TREASURE_QUESTION, 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        ASSERT_NE(pBox->GetBackground(), nullptr);
        EXPECT_TRUE(Holds(pBox->GetRect(), pBox->GetSprite(CDDDlgConfirm::OK_BUTTON_ID)));
        EXPECT_TRUE(Holds(pBox->GetRect(), pBox->GetSprite(CDDDlgConfirm::CANCEL_BUTTON_ID)));
    }
}

TEST_F(DemoEventBoxesTest, EachNamedEventPictureLoads)
{
    for (const char* pszPath : NAMED_EVENT_PICTURES) {
        SCOPED_TRACE(pszPath);
        testing::internal::CaptureStderr();
        const CDDDialog box(pszPath, CPt2i(213, 171), -1, 0, false);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_NE(box.GetBackground(), nullptr);
    }
}

} // namespace
