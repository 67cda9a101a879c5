// Tests of the July title notice: the old and the new title under the notice's text, each after its label.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DataStructures/StrToIntMap.h"
#include "Engine/LocalTextManager.h"
#include "Engine/TextBlock.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/TextIds.h"
#include "WorldTurnFixture.h"

namespace {

// Lets the emperor's July visit promote the player's ruler and reads the queued notice back block
// by block. Each text is its own key, so a block's content shows directly which key the notice
// looked up. The texts are held in global state, which is why they must be set before the visit
// and are taken away again after each test.
class TitleNoticeTest : public CWorldTurnFixture {
protected:
    void TearDown() override
    {
        // The base class is torn down first, while the texts are still there, and only then are
        // they released, so that no later test finds them.
        CWorldTurnFixture::TearDown();
        GAME_SetTextManager(nullptr, nullptr);
    }

    // Local texts in which each key's block holds the key itself.
    static void UseTexts(const std::vector<std::string>& keys)
    {
        auto pKeys = std::make_unique<CStrToIntMap>();
        // Indices start at 1, so the manager needs more blocks than there are keys.
        auto pTexts = std::make_unique<CLocalTextManager>(static_cast<int>(keys.size()) + 2);
        for (size_t i = 0; i < keys.size(); ++i) {
            const int nIndex = static_cast<int>(i) + 1;
            pKeys->Set(keys[i].c_str(), nIndex);
            const std::u16string text(keys[i].begin(), keys[i].end());
            pTexts->GetTextBlock(nIndex)->SetText(text.c_str());
        }
        GAME_SetTextManager(std::move(pTexts), std::move(pKeys));
    }

    static std::string Text(const CTextBlock* pBlock)
    {
        // A missing block and one without text both give an empty string. The narrowing below
        // keeps only plain ASCII intact, which is enough for keys.
        if (!pBlock || !pBlock->GetText()) return "";
        const std::u16string text(pBlock->GetText());
        return std::string(text.begin(), text.end());
    }
};

TEST_F(TitleNoticeTest, ThePromotionNoticeShowsTheOldAndTheNewTitleAfterTheirLabels)
{
    const std::string oldTitle = GAME_GetTitleTextKey(8);
    // Tries seeds from 1 upwards until a draw from 1 to 100 falls below 25. The loop has no upper
    // end and relies on such a seed turning up.
    for (int nSeed = 1;; ++nSeed) {
        Campaign().m_nRandomSeed = nSeed;
        if (Campaign().TurnRandom(1, 100) < 25) break;
    }
    // Months count from 0, so 6 is July.
    Campaign().m_CampaignMonth = CDate(1550, 6);
    for (int nClan : {3, 9}) {
        Clan(nClan)->m_nImperialFavour = 1000000;
        Clan(nClan)->m_pRuler->m_nIdentity = 8;
    }
    std::vector<std::string> keys = {"LOCALTEXT_VRS_WRLD_TITLE_OLD", "LOCALTEXT_VRS_WRLD_TITLE_NEW"};
    // The new title is not known before the visit, so the keys of all titles from 0 to 8 are
    // registered.
    for (int nTitle = 0; nTitle <= 8; ++nTitle) keys.emplace_back(GAME_GetTitleTextKey(nTitle));
    UseTexts(keys);
    m_pMode->AI_MainCheckForEmperorVisit();
    const int nNew = Clan(9)->m_pRuler->m_nIdentity;
    ASSERT_NE(nNew, 8);
    const std::string newTitle = GAME_GetTitleTextKey(nNew);

    // Both clans were given the same favour and title, yet a single notice is queued, the one for
    // the player's clan.
    ASSERT_EQ(m_pMode->GetMessageQueue().size(), 1u);
    const auto* pNotice = dynamic_cast<const CDDDlgClickableImage*>(m_pMode->GetMessageQueue().front().get());
    ASSERT_NE(pNotice, nullptr);
    const int x = pNotice->GetRect().left + 140;
    const int y = pNotice->GetRect().top + 205;
    // Without fonts, labels and titles measure nothing: only the gaps of 10 remain.
    struct SLine {
        int nId;
        std::string text;
        int x, y;
    } const lines[] = {
        {1, "LOCALTEXT_VRS_WRLD_TITLE_OLD", x, y},
        {2, oldTitle, x + 10, y},
        {3, "LOCALTEXT_VRS_WRLD_TITLE_NEW", x, y + 10},
        {4, newTitle, x + 10, y + 10},
    };
    // Block ids 1 to 4 run label, title, label, title. With a text width of 0 each title stands 10
    // right of its label, and the second pair 10 below the first.
    for (const SLine& line : lines) {
        const CTextBlock* pBlock = pNotice->GetText(line.nId);
        ASSERT_NE(pBlock, nullptr) << line.text;
        EXPECT_EQ(Text(pBlock), line.text);
        EXPECT_EQ(pBlock->GetX(), line.x) << line.text;
        EXPECT_EQ(pBlock->GetY(), line.y) << line.text;
    }
}

} // namespace
