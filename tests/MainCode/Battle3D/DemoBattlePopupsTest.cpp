// The generals' popups of the demo battle against the demo data: every message that shows a popup finds its
// pictures (the plain frame with a portrait, the emotion frame and the talk bubble) and its line.
#include "DemoBattleModeFixture.h"

#include <string>

#include "DataStructures/StrToIntMap.h"
#include "Engine/DDBkgnd.h"
#include "Engine/DDImageSet.h"
#include "Engine/DDSprite.h"
#include "Engine/LocalTextManager.h"
#include "Engine/TextBlock.h"
#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/BattlePopup.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/PopupMessageData.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Units/Division.h"
#include "Graphics/Image.h"

namespace {

// Starts the field demo battle with slot 0 as the local player's, shows every message that has a
// popup look from three speakers in turn, and inspects the dialog the mode then holds. SetUp puts
// the game's texts into the global text manager before the battle starts, and TearDown takes them
// out again. The battle mode is a local of the test body, so it is destroyed before TearDown runs.
class DemoBattlePopupsTest : public CDemoBattleModeTest {
protected:
    void SetUp() override
    {
        CDemoBattleModeTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be asked for here
        // before the texts are read.
        if (IsSkipped()) return;
        auto pKeys = std::make_unique<CStrToIntMap>();
        ASSERT_TRUE(GAME_LoadTextKeyMap(*pKeys));
        auto pTexts = std::make_unique<CLocalTextManager>(GAME_TEXT_BLOCK_COUNT);
        // The tag map is lent as a raw pointer and must be set before Read; handing both objects
        // over below moves only their owners, so the pointer stays valid.
        pTexts->SetTagMap(pKeys.get());
        ASSERT_TRUE(SUCCEEDED(pTexts->Read(FILE_GetFileName(FILEID_LOCAL_TEXT).c_str(), 0)));
        GAME_SetTextManager(std::move(pTexts), std::move(pKeys));
    }
    void TearDown() override
    {
        GAME_SetTextManager(nullptr, nullptr);
        CDemoBattleModeTest::TearDown();
    }
};

bool PopupHasPicture(const CDDSprite* pSprite)
{
    // Checks one link at a time, so a missing picture fails an expectation and does not crash the
    // test.
    return pSprite != nullptr && pSprite->GetImageSet() != nullptr && pSprite->GetImageSet()->GetImage() != nullptr;
}

} // namespace

TEST_F(DemoBattlePopupsTest, EveryPopupFindsItsPicturesAndItsLine)
{
    std::unique_ptr<CDDModeBattle3D> pMode = StartDemoBattle({.bScene = true, .bLocal = true});
    ASSERT_NE(pMode, nullptr);
    pMode->CloseDialog();
    const CArmyList& armies = pMode->GetBattlefield()->GetArmies();
    // A general of the player's army on the side panel, one of the enemy's, and nobody.
    CPerson* pOwn = nullptr;
    for (const auto& pDivision : armies.FindBySlot(0)->GetDivisions())
        if (pDivision->m_pCommander != nullptr && pMode->GetPanelPortrait(pDivision->m_nNumber) != nullptr) {
            // The panel portrait is part of the condition because the own speaker is expected to
            // show a portrait sprite below.
            pOwn = pDivision->m_pCommander;
            break;
        }
    CPerson* pEnemy = nullptr;
    for (const auto& pDivision : armies.FindBySlot(1)->GetDivisions())
        if ((pEnemy = pDivision->m_pCommander) != nullptr) break;
    ASSERT_TRUE(pOwn && pEnemy);
    int nShown = 0;
    for (int nMessage = 0; nMessage <= 46; ++nMessage) {
        const char* pszEmotion = "";
        int nTextId = -1;
        if (!CDDModeBattle3D::GetPopupLook(nMessage, pszEmotion, nTextId)) continue;
        // The cast gives the list one element type; a bare nullptr would not deduce.
        for (CPerson* pSource : {pOwn, pEnemy, static_cast<CPerson*>(nullptr)}) {
            SCOPED_TRACE(testing::Message() << "message " << nMessage << ", speaker "
                                            << (pSource == pOwn ? "own" : pSource ? "enemy" : "none"));
            pMode->DisplayPopup(CPopupMessageData(nMessage, pSource, 0, -1, -1, -1));
            CBattlePopup* pPopup = CBattlePopup::From(pMode->GetDialog());
            ASSERT_NE(pPopup, nullptr);
            ++nShown;
            const CDDBkgnd* pBackground = pPopup->GetBackground();
            EXPECT_TRUE(pBackground && pBackground->GetImageSet() && pBackground->GetImageSet()->GetImage());
            if (pSource == pOwn) {
                EXPECT_TRUE(PopupHasPicture(pPopup->GetSprite(CDlgBttlPopup::PICTURE_ID))) << "the talk bubble";
                EXPECT_TRUE(PopupHasPicture(pPopup->GetSprite(CDlgBttlPopup::PERSON_PORTRAIT_ID))) << "the portrait";
            } else {
                // A message without a speaker is expected to show a small portrait too.
                EXPECT_TRUE(PopupHasPicture(pPopup->m_pPortrait)) << "the small portrait";
            }
            const CTextBlock* pLine = pPopup->GetText(10);
            ASSERT_TRUE(pLine && pLine->GetText());
            const std::u16string line = pLine->GetText();
            // A placeholder text counts as a missing line; the text id is printed to find the
            // entry.
            EXPECT_FALSE(line.empty() || line == u"(unused)" || line == u"(missing text)") << nTextId;
            pMode->CloseDialog();
        }
    }
    // Of the 47 numbers tried, 36 have a popup, each shown three times, 108 in all; without this
    // count a loop that skipped everything would pass.
    EXPECT_EQ(nShown, 3 * 36);
}
