// The palace's frame on the demo campaign: the page it opens on, the Tab key's round, and that looking draws
// nothing from the main stream.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Engine/DDSprite.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Palace/DDDlgPalace.h"
#include "MainCode/WorldMap/DemoWorldModeFixture.h"
#include "Math/RandStream.h"
#include "Platform/MessageCodes.h"

namespace {

class PalaceFrameTest : public CDemoWorldModeTest<1> {
protected:
    std::unique_ptr<CDDDlgPalace> Open()
    {
        m_pMode->SetQuietMode(true);
        return std::make_unique<CDDDlgPalace>(CPt2i(0, 0), m_pMode.get());
    }
    static void Key(CDDDlgPalace& palace, uint32_t nMessage, int nKey)
    {
        bool bPassOn = true;
        palace.HandleMessage(nullptr, nMessage, MSG_WPARAM(nKey), 0, bPassOn);
    }
};

TEST_F(PalaceFrameTest, OpensOnTheTreatiesPageAndTabVisitsEveryPageInOrder)
{
    auto pPalace = Open();
    EXPECT_EQ(pPalace->GetCurrentPage(), PALACE_PAGE_TREATIES);
    ASSERT_NE(pPalace->m_pPlayerNation, nullptr);
    EXPECT_EQ(pPalace->m_nFocusClan, pPalace->m_pPlayerNation->m_nId);
    // Treaties, then ninja ... and the visit to the emperor, which acts at once: its question or message is
    // the palace's child, and once it is answered no page is current until a tab is pressed.
    const std::vector<int> forward = {PALACE_PAGE_NINJA, PALACE_PAGE_CITIES, PALACE_PAGE_ITEMS, PALACE_PAGE_MARRIAGE,
                                      PALACE_PAGE_EMPEROR};
    for (int nPage : forward) {
        Key(*pPalace, MSG_KEYDOWN, VK_TAB);
        EXPECT_EQ(pPalace->GetCurrentPage(), nPage);
    }
    ASSERT_NE(pPalace->GetChild(), nullptr);
    pPalace->GetChild()->SetClosing(true);
    pPalace->Action();
    EXPECT_EQ(pPalace->GetChild(), nullptr);
    EXPECT_EQ(pPalace->GetCurrentPage(), PALACE_PAGE_NONE);
    // From the persons page Tab goes on to the treaties page and Shift+Tab walks back.
    pPalace->HidePage(true);
    pPalace->GetSprite(PALACE_PAGE_PERSONS)->SetCol(1);
    pPalace->SelectPage(PALACE_PAGE_PERSONS);
    Key(*pPalace, MSG_KEYDOWN, VK_TAB);
    EXPECT_EQ(pPalace->GetCurrentPage(), PALACE_PAGE_TREATIES);
    Key(*pPalace, MSG_KEYDOWN, VK_SHIFT);
    Key(*pPalace, MSG_KEYDOWN, VK_TAB);
    EXPECT_EQ(pPalace->GetCurrentPage(), PALACE_PAGE_PERSONS);
    Key(*pPalace, MSG_KEYUP, VK_SHIFT);
    Key(*pPalace, MSG_KEYDOWN, VK_ESCAPE);
    EXPECT_TRUE(pPalace->IsClosing());
}

TEST_F(PalaceFrameTest, LookingDrawsNothing)
{
    const int nBefore = MATH_GetRandomDrawCount();
    auto pPalace = Open();
    for (int i = 0; i < 5; ++i) {
        Key(*pPalace, MSG_KEYDOWN, VK_TAB);
        Key(*pPalace, MSG_KEYDOWN, VK_NEXT);
        Key(*pPalace, MSG_KEYDOWN, VK_RIGHT);
        pPalace->Action();
    }
    pPalace.reset();
    EXPECT_EQ(MATH_GetRandomDrawCount(), nBefore);
}

} // namespace
