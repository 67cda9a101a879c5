// The save dialog on the demo data with one used slot, as the escape menu over the world map opens it:
// the slot row's texts stand whole inside their slot, none over another, and the frame is written for the
// eye (BoxFrameFixture.h).
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BoxFrameFixture.h"
#include "Engine/DDSprite.h"
#include "Engine/TextBlock.h"
#include "MainCode/Shell/DDDlgSaveGameVRS.h"
#include "MainCode/Shell/SavedGameSlotInfo.h"
#include "MainCode/Shell/TextFit.h"
#include "Math/Rect.h"

namespace {

constexpr int SLOT_PANEL = 72;  // slot 0's panel
constexpr int LINE_PITCH = 12;

class DemoSaveDialogFrameTest : public CBoxFrameTest {
protected:
    // Slot 1 as a save from the world map leaves it.
    static void WriteUsedSlot()
    {
        CSavedGameSlotInfo info;
        info.m_strSlotName = "road to the capital";
        info.m_strSavingDate = "12/16/26";
        info.m_strSavingTime = "03:12:44";
        info.m_strFlagPicture = CSavedGameSlotInfo::MakeFlagPicture(3);
        info.m_strLeaderPortrait = "cmn_icon_Portrait0Mini.bmp";
        info.m_strCampaignDate = u"CE 1548, September";
        info.m_strClanName = u"Vorsan";
        info.m_strLeaderName = u"Vorsan Oswin";
        info.m_nClanColour = 3;
        info.m_nClanId = 12;
        info.m_nLeaderId = 1;
        ASSERT_TRUE(info.SaveToFile(CDDDlgSaveGame::GetInfoPath(0).c_str()));
    }

    // The rectangles of the texts of slot 0's row: the labels of the carrier sprites 17 to 65, six apart.
    static std::vector<std::pair<int, CRect>> RowTexts(CDDDialog& dialog)
    {
        std::vector<std::pair<int, CRect>> rects;
        for (int nCarrier = 17; nCarrier <= 65; nCarrier += 6) {
            CDDSprite* pCarrier = dialog.GetSprite(nCarrier);
            EXPECT_NE(pCarrier, nullptr) << nCarrier;
            if (!pCarrier || !pCarrier->GetLabel()) continue;
            CTextBlock& text = *pCarrier->GetLabel();
            const CSize2i size = GAME_GetTextSize(text, -1);
            const int x = pCarrier->GetX() + text.GetX(), y = pCarrier->GetY() + text.GetY();
            rects.emplace_back(nCarrier, CRect(x, y, x + size.width, y + size.height));
        }
        return rects;
    }
};

TEST_F(DemoSaveDialogFrameTest, AUsedSlotsRowStandsWholeInsideItsSlot)
{
    if (!m_bStarted) return;
    WriteUsedSlot();
    bool bChecked = false;
    Compose(
        [&bChecked] {
            auto pDialog = std::make_unique<CDDDlgSaveGameVRS>(nullptr);
            const CDDSprite* pSlot = pDialog->GetSprite(SLOT_PANEL);
            EXPECT_NE(pSlot, nullptr);
            if (!pSlot) return std::unique_ptr<CDDDialog>(std::move(pDialog));
            const CRect slot(pSlot->GetX(), pSlot->GetY(), pSlot->GetX() + pSlot->GetWidth(),
                             pSlot->GetY() + pSlot->GetHeight());
            const auto rects = RowTexts(*pDialog);
            EXPECT_EQ(rects.size(), 9u);
            for (size_t i = 0; i < rects.size(); ++i) {
                const CRect& r = rects[i].second;
                EXPECT_TRUE(r.left >= slot.left && r.right <= slot.right && r.top >= slot.top && r.bottom <= slot.bottom)
                    << "text of carrier " << rects[i].first << " leaves its slot";
                // Texts on one line (tops less than a glyph's height apart) must not run into each other.
                for (size_t j = i + 1; j < rects.size(); ++j) {
                    const CRect& o = rects[j].second;
                    const bool bOneLine = std::abs(o.top - r.top) < LINE_PITCH;
                    EXPECT_FALSE(bOneLine && r.left < o.right && o.left < r.right)
                        << "texts of carriers " << rects[i].first << " and " << rects[j].first << " overprint";
                }
            }
            const char16_t* pszName = pDialog->GetSprite(17)->GetLabel()->GetText();
            EXPECT_EQ(std::u16string(pszName ? pszName : u""), u"road to the capital");
            // A date wider than its 115 pixels is cut on its line and ends in a dot.
            const char16_t* pszDate = pDialog->GetSprite(65)->GetLabel()->GetText();
            const std::u16string date = pszDate ? pszDate : u"";
            EXPECT_EQ(date.find(u'\n'), std::u16string::npos);
            EXPECT_TRUE(date.size() > 8 && date.back() == u'.' && date.rfind(u"CE 1548, ", 0) == 0)
                << std::string(date.begin(), date.end());
            bChecked = true;
            return std::unique_ptr<CDDDialog>(std::move(pDialog));
        },
        "save-dialog-used-slot");
    EXPECT_TRUE(bChecked);
}

} // namespace
