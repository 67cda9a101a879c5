// What the pages show beside their lists on the demo campaign: the ninja list's own columns, the governor
// candidates with their panel and the city markers they drop on, a treasure's details and holder with its
// description in lines of its box, the marriage page's couple with their clans' flags and crests, the clan
// rows and ranking panel of the treaties page, and the badges a dragged portrait carries.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Common/DemoShellTexts.h"
#include "DataStructures/StrToIntMap.h"
#include "Engine/DDImageSet.h"
#include "Engine/DDSprite.h"
#include "Engine/LocalTextManager.h"
#include "Engine/TextBlock.h"
#include "Math/Rect.h"
#include "Fonts/FontManager.h"
#include "Fonts/GameFont.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/Dialogs/DDDlgConfirmPerson.h"
#include "MainCode/Palace/DDDlgPalace.h"
#include "MainCode/Palace/PalaceBoxes.h"
#include "MainCode/Palace/PalaceGovernor.h"
#include "MainCode/Palace/PalaceTreaties.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/PersonList.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/TextFit.h"
#include "MainCode/WorldMap/DemoWorldModeFixture.h"
#include "MainCode/WorldMap/WrldPanelTexts.h"
#include "Platform/MessageCodes.h"

namespace {

// Where a drawn text lies: its lines as the renderer wraps and aligns them at the point.
struct SDrawnText {
    CRect rect;
    std::string words;
};

std::optional<SDrawnText> DrawnText(const CTextBlock& block, int dx, int dy)
{
    const CGameFont* pFont = block.GetFont() >= 0 ? g_FontManager.GetFont(block.GetFont()) : nullptr;
    if (!pFont || !block.GetText() || !*block.GetText()) return std::nullopt;
    const std::u16string wrapped = pFont->WrapText(block.GetText(), block.GetWidth());
    const int nLineHeight = static_cast<int>(pFont->GetLineHeight());
    CRect rect(INT_MAX, block.GetY() + dy, INT_MIN, block.GetY() + dy);
    size_t nStart = 0;
    while (nStart <= wrapped.size()) {
        const size_t nEnd = std::min(wrapped.find(u'\n', nStart), wrapped.size());
        int nWidth = 0;
        for (size_t i = nStart; i < nEnd; ++i) nWidth += pFont->GetGlyph(wrapped[i]).nWidth;
        int x = block.GetX() + dx;
        if (block.GetAlignment() == TEXT_ALIGN_CENTRE) x += (block.GetWidth() - nWidth) / 2;
        if (block.GetAlignment() == TEXT_ALIGN_RIGHT) x += block.GetWidth() - nWidth;
        rect.left = std::min(rect.left, x);
        rect.right = std::max(rect.right, x + nWidth);
        rect.bottom += nLineHeight;
        nStart = nEnd + 1;
    }
    std::string words;
    for (char16_t c : wrapped) words += c < 128 ? static_cast<char>(c) : '?';
    return SDrawnText{rect, words};
}

// Glyph cells carry a pixel or two of air; texts closer than that still read apart.
bool Overlap(const CRect& a, const CRect& b)
{
    constexpr int AIR = 2;
    return a.left + AIR < b.right && b.left + AIR < a.right && a.top + AIR < b.bottom && b.top + AIR < a.bottom;
}

class PalacePageDisplaysTest : public CDemoWorldModeTest<1> {
protected:
    // The demo texts, as the shell reads them: the columns show the words of their keys.
    void SetUp() override
    {
        CDemoWorldModeTest<1>::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(DEMO_LoadShellTextsAndFonts());
    }
    void TearDown() override
    {
        g_FontManager.ClearFonts();
        GAME_SetTextManager(nullptr, nullptr);
        CDemoWorldModeTest<1>::TearDown();
    }
    std::unique_ptr<CDDDlgPalace> Open()
    {
        m_pMode->SetQuietMode(true);
        auto pPalace = std::make_unique<CDDDlgPalace>(CPt2i(0, 0), m_pMode.get());
        // The first help over a new palace.
        for (int n = 0; n < 8 && (pPalace->GetChild() || pPalace->GetPendingCount() > 0); ++n) {
            if (CDDDialog* pChild = pPalace->GetChild()) pChild->SetClosing(true);
            pPalace->Action();
        }
        return pPalace;
    }
    static void Mouse(CDDDlgPalace& palace, uint32_t nMessage, const CPt2i& pt)
    {
        bool bPassOn = true;
        palace.HandleMessage(nullptr, nMessage, nMessage == MSG_LBUTTONDOWN || nMessage == MSG_MOUSEMOVE ? MK_LBUTTON : 0,
                             PLAT_MakePointParam(pt.x, pt.y), bPassOn);
    }
    // Picks up what lies under FROM, moves past the drag threshold and lets it go over TO.
    static void Drag(CDDDlgPalace& palace, const CPt2i& from, const CPt2i& to)
    {
        Mouse(palace, MSG_LBUTTONDOWN, from);
        Mouse(palace, MSG_MOUSEMOVE, CPt2i(from.x + 8, from.y + 8));
        Mouse(palace, MSG_MOUSEMOVE, to);
        Mouse(palace, MSG_LBUTTONUP, to);
    }
    static CPt2i Centre(const CDDSprite& sprite)
    {
        return CPt2i(sprite.GetX() + sprite.GetWidth() / 2, sprite.GetY() + sprite.GetHeight() / 2);
    }
    // A click on the sprite's middle; false when it is not shown.
    static bool Click(CDDDlgPalace& palace, int nSpriteId)
    {
        const CDDSprite* pSprite = Shown(palace, nSpriteId);
        if (!pSprite) return false;
        const CPt2i pt = Centre(*pSprite);
        Mouse(palace, MSG_LBUTTONDOWN, pt);
        Mouse(palace, MSG_LBUTTONUP, pt);
        return true;
    }
    static const CDDSprite* Shown(const CDDDlgPalace& palace, int nSpriteId)
    {
        const CDDSprite* pSprite = palace.GetSprite(nSpriteId);
        return pSprite && !pSprite->IsHidden() ? pSprite : nullptr;
    }
    // A shown text's words ("" for a hidden or missing one).
    static std::u16string Text(const CDDDlgPalace& palace, int nTextId)
    {
        const CTextBlock* pText = palace.GetText(nTextId);
        return pText && !pText->HasFlags(RENDER_FLAG_HIDDEN) && pText->GetText() ? std::u16string(pText->GetText())
                                                                                    : std::u16string();
    }
    CPerson* Person(int nId) { return m_pMode->GetCampaignData()->m_PersonList.FindById(nId); }
    // The block's text is its words wrapped by its font at the width (so drawing it at that width breaks
    // nothing more); returns its line count (0 when it is not).
    static int LinesWrappedAt(const CTextBlock& block, int nWidth)
    {
        const CGameFont* pFont = g_FontManager.GetFont(block.GetFont());
        if (!pFont || !block.GetText()) return 0;
        const std::u16string text = block.GetText();
        std::u16string words = text;
        std::replace(words.begin(), words.end(), u'\n', u' ');
        if (pFont->WrapText(words.c_str(), nWidth) != text) return 0;
        return 1 + static_cast<int>(std::count(text.begin(), text.end(), u'\n'));
    }
    // The sprite shows the picture set at the point, under the other sprite.
    static void ExpectBeneath(const CDDDlgPalace& palace, int nLower, int nUpper, int nSet)
    {
        const CDDSprite* pLower = Shown(palace, nLower);
        const CDDSprite* pUpper = Shown(palace, nUpper);
        ASSERT_TRUE(pLower && pUpper) << nLower << " " << nUpper;
        EXPECT_EQ(pLower->GetImageSet(), palace.GetImageSet(nSet)) << nLower;
        EXPECT_NE(pLower->GetImageSet(), nullptr);
        EXPECT_EQ(pLower->GetX(), pUpper->GetX()) << nLower;
        EXPECT_EQ(pLower->GetY(), pUpper->GetY()) << nLower;
        EXPECT_LT(pLower->GetLayer(), pUpper->GetLayer()) << nLower;
    }
};

TEST_F(PalacePageDisplaysTest, TheNinjaListShowsSkillRecordAndMissionUnderItsOwnHeaders)
{
    auto pPalace = Open();
    ASSERT_TRUE(Click(*pPalace, PALACE_PAGE_NINJA));
    EXPECT_TRUE(Shown(*pPalace, 7353168) && Shown(*pPalace, 6603088));
    EXPECT_FALSE(Shown(*pPalace, 6603115)) << "the persons' headers";
    EXPECT_FALSE(Shown(*pPalace, 6603078)) << "the persons' inner tabs";
    // The demo capital's ninjas: one away spying (an earlier mission failed), one back from a success.
    struct SCase {
        int nId;
        const char16_t* pszRecord;
        const char16_t* pszMission;
        bool bAway;
    };
    for (const SCase& c : {SCase{5, u"0 / 2", u"Spying", true}, SCase{72, u"1 / 1", u"Ready", false}}) {
        const CDDSprite* pRow = Shown(*pPalace, 153048 + c.nId);
        ASSERT_NE(pRow, nullptr) << c.nId;
        EXPECT_EQ(pRow->IsDisabled(), c.bAway) << c.nId;
        EXPECT_EQ(Text(*pPalace, c.nId + 1527400), WrldPanelTexts::NumberText("%d", Person(c.nId)->GetCombatSkill()));
        EXPECT_EQ(Text(*pPalace, c.nId + 1577401), c.pszRecord);
        EXPECT_EQ(Text(*pPalace, c.nId + 1627402), c.pszMission);
        EXPECT_EQ(Shown(*pPalace, c.nId + 7353179) != nullptr, c.bAway) << "the arriving icon";
        // The seasons until he is back stand 15 pixels right of the icon.
        if (const CDDSprite* pIcon = c.bAway ? Shown(*pPalace, c.nId + 7353179) : nullptr) {
            const CTextBlock* pNumber = pPalace->GetText(c.nId + 1677403);
            ASSERT_NE(pNumber, nullptr);
            EXPECT_EQ(pNumber->GetX(), pIcon->GetX() + 15);
        }
    }
    // The skill header sorts by skill, lowest first at the first click.
    ASSERT_TRUE(Click(*pPalace, 7353168));
    EXPECT_EQ(pPalace->m_nPersonSortType, 25);
    const auto& ninjas = pPalace->m_PersonList.GetFlat();
    ASSERT_EQ(ninjas.size(), 2u);
    EXPECT_LE(ninjas[0]->GetCombatSkill(), ninjas[1]->GetCombatSkill());
    EXPECT_LT(pPalace->GetSprite(153048 + ninjas[0]->m_nId)->GetY(), pPalace->GetSprite(153048 + ninjas[1]->m_nId)->GetY());
}

TEST_F(PalacePageDisplaysTest, GovernorCandidatesShowWhereTheyGovernAndTheirPanelAndSortByCity)
{
    auto pPalace = Open();
    ASSERT_TRUE(Click(*pPalace, PALACE_PAGE_CITIES));
    for (int nHeader = 7660226; nHeader <= 7660228; ++nHeader) EXPECT_TRUE(Shown(*pPalace, nHeader)) << nHeader;
    const CPerson* pRuler = pPalace->m_pPlayerNation->m_pRuler;
    // Glenbarrow's governor (61) shows his city, a candidate without a post none; both are in their cities.
    EXPECT_EQ(Text(*pPalace, 8600000 + 61), u"Glenbarrow");
    EXPECT_EQ(Text(*pPalace, 8600000 + pRuler->m_nId), u"Harrow");
    const CDDSprite* pStatus = Shown(*pPalace, 7710230 + 61);
    ASSERT_NE(pStatus, nullptr);
    EXPECT_EQ(pStatus->GetImageSet(), pPalace->GetImageSet(153103));
    // The ruler's panel: his loyalty is not asked.
    ASSERT_TRUE(Click(*pPalace, 7660229 + pRuler->m_nId));
    EXPECT_TRUE(Shown(*pPalace, 1160653 + pRuler->m_nId));
    EXPECT_EQ(Text(*pPalace, 8700006), u"--");
    ASSERT_TRUE(Click(*pPalace, 7660229 + 61));
    EXPECT_FALSE(Shown(*pPalace, 1160653 + pRuler->m_nId)) << "one panel at a time";
    EXPECT_TRUE(Shown(*pPalace, 1160653 + 61));
    EXPECT_EQ(Text(*pPalace, 8700006), WrldPanelTexts::NumberText("%d", Person(61)->m_nSatisfaction));
    // The city header puts those who govern first, by their cities' names.
    ASSERT_TRUE(Click(*pPalace, 7660227));
    const CDDSprite* pRulerRow = Shown(*pPalace, 7660229 + pRuler->m_nId);
    const CDDSprite* pGlenbarrow = Shown(*pPalace, 7660229 + 61);
    ASSERT_TRUE(pRulerRow && pGlenbarrow);
    EXPECT_LT(pGlenbarrow->GetY(), pRulerRow->GetY()) << "Glenbarrow before Harrow";
    const CDDSprite* pUpper = pPalace->GetSprite(7660222);
    EXPECT_EQ(pGlenbarrow->GetY(), pUpper->GetY() + 37);
    // A press beside the rows takes the choice away.
    ASSERT_TRUE(Click(*pPalace, 7660229 + 61));
    EXPECT_EQ(pGlenbarrow->GetCol(), 1);
    const CPt2i beside(pUpper->GetX() + 5, pUpper->GetY() + 5);
    Mouse(*pPalace, MSG_LBUTTONDOWN, beside);
    EXPECT_EQ(pGlenbarrow->GetCol(), 0);
    Mouse(*pPalace, MSG_LBUTTONUP, beside);
    // The city header pressed and let go beside it sorts nothing.
    Mouse(*pPalace, MSG_LBUTTONDOWN, Centre(*pPalace->GetSprite(7660227)));
    Mouse(*pPalace, MSG_LBUTTONUP, beside);
    EXPECT_LT(pGlenbarrow->GetY(), pRulerRow->GetY());
}

TEST_F(PalacePageDisplaysTest, ATreasuresDetailsAndItsHolderAndTheWholeDescription)
{
    auto pPalace = Open();
    ASSERT_TRUE(Click(*pPalace, PALACE_PAGE_ITEMS));
    // Every row carries its kind's icon; a held one its holder's tiny portrait.
    const CDDSprite* pHelmet = Shown(*pPalace, 7508202 + 60);
    ASSERT_NE(pHelmet, nullptr);
    EXPECT_EQ(pHelmet->GetImageSet(), pPalace->GetImageSet(154185));
    EXPECT_TRUE(Shown(*pPalace, 759076 + 62));
    EXPECT_FALSE(Shown(*pPalace, 759076 + 60));
    // The book (held by 315): picture, bonus, its description cut to its line with the button for the rest.
    ASSERT_TRUE(Click(*pPalace, 7507701 + 62));
    EXPECT_TRUE(Shown(*pPalace, 7509705 + 62));
    EXPECT_TRUE(Shown(*pPalace, 7510206));
    EXPECT_EQ(Text(*pPalace, 1730928 + 62), u"Teaches the young");
    const std::u16string description = Text(*pPalace, 1730427 + 62);
    ASSERT_GE(description.size(), 3u);
    EXPECT_EQ(description.substr(description.size() - 3), u"...");
    // Its lines break inside the list's panel and are drawn so (the text's width is the drawing's wrap): more
    // than the first, all above the button that offers the rest.
    const CTextBlock* pDescription = pPalace->GetText(1730427 + 62);
    const CDDSprite* pList = pPalace->GetSprite(7507695);
    const CDDSprite* pMore = Shown(*pPalace, 7507694);
    ASSERT_TRUE(pDescription && pList && pMore);
    const auto drawn = DrawnText(*pDescription, 0, 0);
    ASSERT_TRUE(drawn);
    EXPECT_GE(drawn->rect.left, pList->GetX());
    EXPECT_LE(drawn->rect.right, pList->GetX() + pList->GetWidth()) << drawn->words;
    EXPECT_LE(drawn->rect.bottom, pMore->GetY()) << drawn->words;
    EXPECT_GE(LinesWrappedAt(*pDescription, pDescription->GetWidth()), 2) << drawn->words;
    const CDDSprite* pDetails = pPalace->GetSprite(7507696);
    EXPECT_TRUE(Shown(*pPalace, 1060651 + 315));
    const CDDSprite* pHeld = Shown(*pPalace, 7508703 + 62);
    ASSERT_NE(pHeld, nullptr);
    EXPECT_EQ(pHeld->GetX(), pDetails->GetX() + 11);
    EXPECT_EQ(pHeld->GetY(), pDetails->GetY() + 145);
    // The button opens the whole description.
    ASSERT_TRUE(Click(*pPalace, 7507694));
    const auto* pBox = dynamic_cast<CDDDlgClickableImage*>(pPalace->GetChild());
    ASSERT_NE(pBox, nullptr);
    // Whole, in lines of 550 pixels at most, the box drawing them as they are.
    const CTextBlock* pWhole = pBox->GetText(CDDDlgClickableImage::TEXT_ID);
    ASSERT_TRUE(pWhole && pWhole->GetText());
    EXPECT_EQ(pWhole->GetWidth(), 550);
    EXPECT_GE(LinesWrappedAt(*pWhole, 550), 2) << "a description longer than a line, wrapped at 550";
    std::u16string whole(pWhole->GetText());
    EXPECT_EQ(whole.find(u"..."), std::u16string::npos);
    EXPECT_NE(whole.find(u"explains."), std::u16string::npos);
    pPalace->GetChild()->SetClosing(true);
    pPalace->Action();
    // The helmet lies in the treasury: no holder, no description, the book's details gone.
    ASSERT_TRUE(Click(*pPalace, 7507701 + 60));
    EXPECT_FALSE(Shown(*pPalace, 7509705 + 62));
    EXPECT_EQ(Text(*pPalace, 1730427 + 62), u"");
    EXPECT_FALSE(Shown(*pPalace, 7507694));
    EXPECT_FALSE(Shown(*pPalace, 1060651 + 315));
    EXPECT_FALSE(Shown(*pPalace, 7508703 + 62));
    EXPECT_TRUE(Shown(*pPalace, 7509705 + 60));
}

TEST_F(PalacePageDisplaysTest, ATreasureDroppedOnTheShownPersonsPortraitAsksTheQuestion)
{
    auto pPalace = Open();
    ASSERT_TRUE(Click(*pPalace, PALACE_PAGE_ITEMS));
    const CPerson* pRuler = pPalace->m_pPlayerNation->m_pRuler;
    ASSERT_TRUE(Click(*pPalace, 3043 + pRuler->m_nId));
    const CDDSprite* pPortrait = Shown(*pPalace, 1060651 + pRuler->m_nId);
    const CDDSprite* pHelmet = Shown(*pPalace, 7507701 + 60);
    ASSERT_TRUE(pPortrait && pHelmet);
    Drag(*pPalace, Centre(*pHelmet), Centre(*pPortrait));
    EXPECT_NE(dynamic_cast<CDDDlgConfirm*>(pPalace->GetChild()), nullptr);
}

// The answer of the question selects the row of the person asked about, in place of the row chosen before.
TEST_F(PalacePageDisplaysTest, ATreasuresAnswerSelectsThePersonAskedAbout)
{
    auto pPalace = Open();
    ASSERT_TRUE(Click(*pPalace, PALACE_PAGE_ITEMS));
    const CPerson* pRuler = pPalace->m_pPlayerNation->m_pRuler;
    const CDDSprite* pOther = nullptr;
    for (const CPerson* pPerson : pPalace->m_PersonList.GetFlat())
        if (const CDDSprite* pRow = pPerson != pRuler ? Shown(*pPalace, 3043 + pPerson->m_nId) : nullptr;
            pRow && !pRow->IsDisabled() && !pOther)
            pOther = pRow;
    ASSERT_NE(pOther, nullptr);
    const int nOtherId = pOther->GetID();
    ASSERT_TRUE(Click(*pPalace, nOtherId));
    ASSERT_EQ(pOther->GetCol(), 1);
    const CDDSprite* pRulerRow = Shown(*pPalace, 3043 + pRuler->m_nId);
    const CDDSprite* pHelmet = Shown(*pPalace, 7507701 + 60);
    ASSERT_TRUE(pRulerRow && pHelmet);
    Drag(*pPalace, Centre(*pHelmet), Centre(*pRulerRow));
    auto* pQuestion = dynamic_cast<CDDDlgConfirm*>(pPalace->GetChild());
    ASSERT_NE(pQuestion, nullptr);
    pQuestion->m_bAnswerYes = 1;
    pQuestion->SetClosing(true);
    pPalace->Action();
    EXPECT_EQ(pPalace->GetSprite(3043 + pRuler->m_nId)->GetCol(), 1);
    EXPECT_EQ(pPalace->GetSprite(nOtherId)->GetCol(), 0);
}

TEST_F(PalacePageDisplaysTest, TheCouplePanelShowsBothSpousesOrTheUnmarriedAlone)
{
    auto pPalace = Open();
    ASSERT_TRUE(Click(*pPalace, PALACE_PAGE_MARRIAGE));
    // A married member of the ruling family: his spouse's tiny portrait in his row, the couple in the panel
    // (the ruler first when one of them rules, else the man).
    CPerson* pMarried = nullptr;
    for (CPerson* pPerson : m_pMode->GetCampaignData()->m_PersonList)
        if (!pMarried && pPerson->m_nSpouseId >= 0 && Shown(*pPalace, 7510213 + pPerson->m_nId)) pMarried = pPerson;
    ASSERT_NE(pMarried, nullptr);
    CPerson* pSpouse = Person(pMarried->m_nSpouseId);
    ASSERT_NE(pSpouse, nullptr);
    EXPECT_TRUE(Shown(*pPalace, 809578 + pSpouse->m_nId));
    ASSERT_TRUE(Click(*pPalace, 7510213 + pMarried->m_nId));
    const bool bMarriedFirst = pMarried->IsRuler() || (!pSpouse->IsRuler() && pMarried->m_bMale);
    const CDDSprite* pFirst = Shown(*pPalace, 1110652 + (bMarriedFirst ? pMarried : pSpouse)->m_nId);
    const CDDSprite* pSecond = Shown(*pPalace, 1110652 + (bMarriedFirst ? pSpouse : pMarried)->m_nId);
    ASSERT_TRUE(pFirst && pSecond);
    EXPECT_LT(pFirst->GetX(), pSecond->GetX());
    EXPECT_TRUE(Shown(*pPalace, 7560214) && Shown(*pPalace, 7560215)) << "both clans' flags";
    // Each flag over its clan's crest, the plate of the clan's colour.
    const CPerson* apCouple[2] = {bMarriedFirst ? pMarried : pSpouse, bMarriedFirst ? pSpouse : pMarried};
    for (int i = 0; i < 2; ++i) {
        const CNation* pClan = apCouple[i]->GetNation();
        ASSERT_NE(pClan, nullptr);
        ExpectBeneath(*pPalace, 7560216 + i, 7560214 + i, 152085 + pClan->m_nColourId);
        EXPECT_EQ(pPalace->GetSprite(7560214 + i)->GetImageSet(), pPalace->GetImageSet(152586 + pClan->m_nId));
    }
    EXPECT_EQ(Text(*pPalace, 8900003),
              WrldPanelTexts::NumberText("%d", (bMarriedFirst ? pMarried : pSpouse)->GetNation()->GetRelation(
                                                   (bMarriedFirst ? pSpouse : pMarried)->GetNation())));
    // An unmarried member of the family alone.
    const CPerson* pSingle = nullptr;
    for (const CPerson* pPerson : m_pMode->GetCampaignData()->m_PersonList)
        if (!pSingle && pPerson->m_nSpouseId < 0 && Shown(*pPalace, 7510213 + pPerson->m_nId)) pSingle = pPerson;
    ASSERT_NE(pSingle, nullptr);
    ASSERT_TRUE(Click(*pPalace, 7510213 + pSingle->m_nId));
    EXPECT_TRUE(Shown(*pPalace, 1110652 + pSingle->m_nId));
    EXPECT_FALSE(Shown(*pPalace, 1110652 + pMarried->m_nId));
    EXPECT_FALSE(Shown(*pPalace, 7560215));
    EXPECT_FALSE(Shown(*pPalace, 7560217)) << "nor the second crest";
    ExpectBeneath(*pPalace, 7560216, 7560214, 152085 + pSingle->GetNation()->m_nColourId);
    EXPECT_EQ(Text(*pPalace, 8900003), u"");
}

TEST_F(PalacePageDisplaysTest, TheClanRowsCarryFlagAndHeadAndTheRankingPanelTheChosenClansFlagOverItsCrest)
{
    auto pPalace = Open();
    ASSERT_EQ(pPalace->GetCurrentPage(), PALACE_PAGE_TREATIES);
    const CNation* pChosen = nullptr;
    for (const CNation* pClan : m_pMode->GetCampaignData()->m_NationList) {
        const CDDSprite* pRow = Shown(*pPalace, 203049 + pClan->m_nId);
        if (!pRow) continue;
        // The mini flag in the row's corner; the head's tiny portrait right of the name column.
        const CDDSprite* pFlag = Shown(*pPalace, 8050000 + pClan->m_nId);
        ASSERT_NE(pFlag, nullptr) << pClan->m_nId;
        EXPECT_EQ(pFlag->GetX(), pRow->GetX() + 1);
        EXPECT_EQ(pFlag->GetY(), pRow->GetY() + 1);
        const CPerson* pHead = pClan->GetPersonInCharge(true);
        EXPECT_EQ(Shown(*pPalace, 8060000 + pClan->m_nId) != nullptr, pHead != nullptr) << pClan->m_nId;
        // The name is the clan's name text, cut with dots to its column after the flag.
        std::u16string name = WrldPanelTexts::ClanName(pClan);
        ASSERT_FALSE(name.empty()) << pClan->m_nId;
        const std::u16string shown = Text(*pPalace, 8000000 + pClan->m_nId * 8);
        const bool bCut = shown.size() >= 3 && shown.compare(shown.size() - 3, 3, u"...") == 0;
        EXPECT_TRUE(shown == name || (bCut && name.compare(0, shown.size() - 3, shown, 0, shown.size() - 3) == 0))
            << pClan->m_nId;
        CTextBlock* pName = pPalace->GetText(8000000 + pClan->m_nId * 8);
        const CDDSprite* pNameHeader = pPalace->GetSprite(7353173);
        ASSERT_TRUE(pName && pNameHeader);
        EXPECT_LE(GAME_GetTextSize(*pName, -1).width, pNameHeader->GetWidth() - 20) << pClan->m_nId;
        // Preferably a clan with allies or enemies.
        const CCampaignData& campaign = *m_pMode->GetCampaignData();
        const bool bPartners = !PALACE_GetClanPartners(campaign, *pClan, 16).empty() ||
                               !PALACE_GetClanPartners(campaign, *pClan, 1).empty();
        if (pHead && pClan != pPalace->m_pPlayerNation && (!pChosen || bPartners)) pChosen = pClan;
    }
    ASSERT_NE(pChosen, nullptr);
    ASSERT_TRUE(Click(*pPalace, 203049 + pChosen->m_nId));
    ASSERT_EQ(pPalace->m_nFocusClan, pChosen->m_nId);
    ExpectBeneath(*pPalace, 7503185, 7503184, 152085 + pChosen->m_nColourId);
    const CDDSprite* pFlag = Shown(*pPalace, 7503184);
    ASSERT_NE(pFlag, nullptr);
    EXPECT_EQ(pFlag->GetImageSet(), pPalace->GetImageSet(152586 + pChosen->m_nId));
    const CDDSprite* pPanel = pPalace->GetSprite(7503183);
    EXPECT_EQ(pFlag->GetX(), pPanel->GetX() + 170);
    EXPECT_EQ(pFlag->GetY(), pPanel->GetY() + 40);
    // Its allies and its enemies by name, each with its mini flag left of it; the lines start under the flag.
    const CDDImageSet* pFlagSet = pFlag->GetImageSet();
    const CTextBlock* pRelationLabel = pPalace->GetText(8100100);
    ASSERT_TRUE(pFlagSet && pRelationLabel);
    EXPECT_EQ(pRelationLabel->GetY(), pFlag->GetY() + pFlagSet->GetCellHeight() + 35);
    for (int k = 0; k < 2; ++k) {
        const std::vector<int> partners = PALACE_GetClanPartners(*m_pMode->GetCampaignData(), *pChosen, k == 0 ? 16 : 1);
        for (int j = 0; j < 3; ++j) {
            const int nSlot = k * 3 + j;
            const CNation* pPartner = j < static_cast<int>(partners.size())
                                          ? m_pMode->GetCampaignData()->m_NationList.FindByID(partners[static_cast<size_t>(j)])
                                          : nullptr;
            const CDDSprite* pMini = Shown(*pPalace, 7503186 + nSlot);
            EXPECT_EQ(pMini != nullptr, pPartner != nullptr) << nSlot;
            if (!pPartner || !pMini) continue;
            const std::string name = pPartner->m_strName.GetText();
            EXPECT_EQ(Text(*pPalace, 8100030 + nSlot), std::u16string(name.begin(), name.end()));
            EXPECT_EQ(pMini->GetImageSet(), pPalace->GetImageSet(8070000 + pPartner->m_nId));
            EXPECT_EQ(pMini->GetY(), pPalace->GetText(8100030 + nSlot)->GetY());
            EXPECT_LT(pMini->GetX(), pPalace->GetText(8100030 + nSlot)->GetX());
        }
    }
    // Another page hides them.
    ASSERT_TRUE(Click(*pPalace, PALACE_PAGE_CITIES));
    EXPECT_FALSE(Shown(*pPalace, 7503184) || Shown(*pPalace, 7503185));
    EXPECT_FALSE(Shown(*pPalace, 8050000 + pChosen->m_nId));
    for (int nSlot = 0; nSlot < 6; ++nSlot) EXPECT_FALSE(Shown(*pPalace, 7503186 + nSlot)) << nSlot;
}

TEST_F(PalacePageDisplaysTest, OnTheCitiesPageTheClansMarkersShowAsDropTargetsAndTakeACandidate)
{
    auto pPalace = Open();
    ASSERT_TRUE(Click(*pPalace, PALACE_PAGE_CITIES));
    const CNation* pPlayer = pPalace->m_pPlayerNation;
    const CCastle* pTarget = nullptr;
    int nOwn = 0;
    for (const CCastle* pCity : m_pMode->GetCampaignData()->m_CastleList) {
        const CDDSprite* pMarker = Shown(*pPalace, 204053 + pCity->m_nId);
        ASSERT_NE(pMarker, nullptr) << pCity->m_nId;
        const bool bOwn = pCity->GetNationID() == pPlayer->m_nId;
        EXPECT_EQ(pMarker->GetRow(), bOwn ? 1 : 0) << "the clan's markers in their second row, " << pCity->m_nId;
        nOwn += bOwn;
        if (bOwn && !pCity->IsCapital() && pCity->GetGovernor() == nullptr) pTarget = pCity;
    }
    EXPECT_GT(nOwn, 1);
    ASSERT_NE(pTarget, nullptr) << "the demo clan has a city without governor";
    // Glenbarrow's governor dragged onto that city's marker: the move's cost is asked.
    const CDDSprite* pRow = Shown(*pPalace, 7660229 + 61);
    ASSERT_NE(pRow, nullptr);
    const CPt2i from = Centre(*pRow);
    const CPt2i to = Centre(*pPalace->GetSprite(204053 + pTarget->m_nId));
    Mouse(*pPalace, MSG_LBUTTONDOWN, from);
    Mouse(*pPalace, MSG_MOUSEMOVE, CPt2i(from.x - 8, from.y + 8));
    Mouse(*pPalace, MSG_MOUSEMOVE, to);
    Mouse(*pPalace, MSG_LBUTTONUP, to);
    EXPECT_NE(dynamic_cast<CDDDlgConfirmPerson*>(pPalace->GetChild()), nullptr);
}

// A governor change answered (the cost question of a drop, or the warning before a change) collects the
// candidates again: one who is a candidate no more leaves the list, the others keep the order shown.
TEST_F(PalacePageDisplaysTest, AnAnsweredGovernorChangeCollectsTheCandidatesAgainInTheOrderShown)
{
    for (const bool bWarning : {false, true}) {
        SCOPED_TRACE(bWarning ? "the warning's yes" : "the cost question's yes");
        auto pPalace = Open();
        ASSERT_TRUE(Click(*pPalace, PALACE_PAGE_CITIES));
        ASSERT_TRUE(Click(*pPalace, 7660226));
        ASSERT_TRUE(Click(*pPalace, 7660226)) << "names descending";
        CPersonList candidates;
        PALACE_CollectGovernorCandidates(*pPalace->m_pPlayerNation, candidates);
        const auto rowsShown = [&] {
            std::vector<std::pair<int, int>> rows;
            for (const CPerson* pPerson : candidates)
                if (const CDDSprite* pRow = Shown(*pPalace, 7660229 + pPerson->m_nId))
                    rows.emplace_back(pRow->GetY(), pPerson->m_nId);
            std::sort(rows.begin(), rows.end());
            std::vector<int> ids;
            for (const auto& row : rows) ids.push_back(row.second);
            return ids;
        };
        std::vector<int> expected = rowsShown();
        CPerson* pRuler = pPalace->m_pPlayerNation->m_pRuler;
        const auto it = std::find_if(expected.begin(), expected.end(),
                                     [&](int nId) { return nId != 61 && nId != pRuler->m_nId; });
        ASSERT_NE(it, expected.end()) << "a third candidate";
        // Married to the ruler meanwhile: he is a candidate no more.
        pRuler->m_nSpouseId = *it;
        expected.erase(it);
        pPalace->m_pPlayerCapital->m_Resource.m_nGold = 100000;
        if (bWarning) {
            // The warning about Glenbarrow's governor moving to his own city, which changes nothing.
            SPalaceWarning warning;
            warning.nTag = PALACE_TAG_GOVERNOR_WARNING;
            warning.nAboutId = warning.nPersonId = 61;
            warning.nCityId = Person(61)->GetCastle()->m_nId;
            warning.nThird = JOB_GOVERNOR;
            CPalaceBoxes(*pPalace).ShowWarning(warning);
            pPalace->Action();
        } else {
            const CCastle* pTarget = nullptr;
            for (const CCastle* pCity : m_pMode->GetCampaignData()->m_CastleList)
                if (pCity->GetNation() == pPalace->m_pPlayerNation && !pCity->IsCapital() && !pCity->GetGovernor())
                    pTarget = pCity;
            ASSERT_NE(pTarget, nullptr);
            const CPt2i from = Centre(*Shown(*pPalace, 7660229 + 61));
            const CPt2i to = Centre(*pPalace->GetSprite(204053 + pTarget->m_nId));
            Mouse(*pPalace, MSG_LBUTTONDOWN, from);
            Mouse(*pPalace, MSG_MOUSEMOVE, CPt2i(from.x - 8, from.y + 8));
            Mouse(*pPalace, MSG_MOUSEMOVE, to);
            Mouse(*pPalace, MSG_LBUTTONUP, to);
        }
        CDDDialog* pChild = pPalace->GetChild();
        ASSERT_NE(pChild, nullptr);
        if (auto* pBox = dynamic_cast<CPalaceWarningBox*>(pChild))
            pBox->m_bAnswerYes = 1;
        else if (auto* pQuestion = dynamic_cast<CDDDlgConfirmPerson*>(pChild))
            pQuestion->m_bAnswerYes = 1;
        ASSERT_EQ(dynamic_cast<CPalaceWarningBox*>(pChild) != nullptr, bWarning);
        pChild->SetClosing(true);
        pPalace->Action();
        EXPECT_EQ(rowsShown(), expected);
    }
}

TEST_F(PalacePageDisplaysTest, APanelsFullPortraitCarriesStarAndFamilyBadgeAndShowsItsDivisionOnlyUnderThePointer)
{
    CPerson* pRuler = m_pMode->GetCampaignData()->m_NationList.FindByID(m_pMode->GetPlayerNationID())->m_pRuler;
    pRuler->m_Reward.SetTitleRank(7);
    pRuler->m_nUnitType = 1;
    pRuler->m_nNinjaSpeciality &= ~0x2000;
    auto pPalace = Open();
    ASSERT_TRUE(Click(*pPalace, PALACE_PAGE_CITIES));
    ASSERT_TRUE(Click(*pPalace, 7660229 + pRuler->m_nId));
    const int nPortrait = 1160653 + pRuler->m_nId;
    const CDDSprite* pPortrait = Shown(*pPalace, nPortrait);
    ASSERT_NE(pPortrait, nullptr);
    const CDDSprite* pStar = Shown(*pPalace, nPortrait + 1970283);
    ASSERT_NE(pStar, nullptr);
    EXPECT_EQ(pStar->GetImageSet(), pPalace->GetImageSet(153113));
    EXPECT_EQ(pStar->GetRow(), 4) << "five stars at most";
    EXPECT_EQ(pStar->GetX(), pPortrait->GetX() + 5);
    EXPECT_EQ(pStar->GetY(), pPortrait->GetY() + 53);
    const CDDSprite* pBadge = Shown(*pPalace, nPortrait + 3883386);
    ASSERT_NE(pBadge, nullptr) << "the big ruler badge";
    EXPECT_EQ(pBadge->GetImageSet(), pPalace->GetImageSet(153118));
    const CDDSprite* pDivision = pPalace->GetSprite(nPortrait + 1669759);
    ASSERT_NE(pDivision, nullptr);
    EXPECT_TRUE(pDivision->IsHidden());
    // Under the pointer the division shows; away from it, it hides and the star and badge stay.
    Mouse(*pPalace, MSG_MOUSEMOVE, Centre(*pPortrait));
    EXPECT_FALSE(pDivision->IsHidden());
    Mouse(*pPalace, MSG_MOUSEMOVE, CPt2i(pPortrait->GetX() - 200, pPortrait->GetY()));
    EXPECT_TRUE(pDivision->IsHidden());
    EXPECT_TRUE(Shown(*pPalace, nPortrait + 1970283) && Shown(*pPalace, nPortrait + 3883386));
    // The title's change reaches the star in the next frame.
    pRuler->m_Reward.SetTitleRank(2);
    m_pMode->GetCampaignData()->m_ChangedPersons.Add(pRuler);
    pPalace->Action();
    EXPECT_EQ(pPalace->GetSprite(nPortrait + 1970283)->GetRow(), 1);
}

TEST_F(PalacePageDisplaysTest, ADraggedPortraitCarriesItsBadges)
{
    CPerson* pRuler = m_pMode->GetCampaignData()->m_NationList.FindByID(m_pMode->GetPlayerNationID())->m_pRuler;
    pRuler->m_Reward.SetTitleRank(3);
    auto pPalace = Open();
    // The persons page's rows hold their mini portraits hidden, badges and all.
    ASSERT_TRUE(Click(*pPalace, PALACE_PAGE_PERSONS));
    ASSERT_TRUE(Click(*pPalace, 204053 + pPalace->m_pPlayerCapital->m_nId));
    ASSERT_TRUE(Shown(*pPalace, 3043 + pRuler->m_nId));
    const CDDSprite* pRowMini = pPalace->GetSprite(207058 + pRuler->m_nId);
    const CDDSprite* pRowStar =
        pPalace->GetSprite(CDDDlgPalace::MiniBadgeId(CDDDlgPalace::MINI_BADGES_TRANSFER_TAB1, pRuler->m_nId));
    ASSERT_TRUE(pRowMini && pRowStar);
    EXPECT_EQ(pRowStar->GetParent(), pRowMini);
    EXPECT_TRUE(pRowMini->IsHidden() && pRowStar->IsHidden());
    ASSERT_TRUE(Click(*pPalace, PALACE_PAGE_CITIES));
    const CDDSprite* pRow = Shown(*pPalace, 7660229 + pRuler->m_nId);
    ASSERT_NE(pRow, nullptr);
    const CPt2i from = Centre(*pRow);
    Mouse(*pPalace, MSG_LBUTTONDOWN, from);
    Mouse(*pPalace, MSG_MOUSEMOVE, CPt2i(from.x - 40, from.y + 20));
    const CDDSprite* pMini = Shown(*pPalace, 458065 + pRuler->m_nId);
    ASSERT_NE(pMini, nullptr);
    const int nBadge = CDDDlgPalace::MiniBadgeId(CDDDlgPalace::MINI_BADGES_GOVERNOR, pRuler->m_nId);
    const CDDSprite* pStar = Shown(*pPalace, nBadge);
    const CDDSprite* pFamily = Shown(*pPalace, nBadge + 1);
    ASSERT_TRUE(pStar && pFamily);
    EXPECT_EQ(pStar->GetParent(), pMini);
    EXPECT_EQ(pStar->GetRow(), 2);
    EXPECT_EQ(pFamily->GetImageSet(), pPalace->GetImageSet(153122)) << "the ruler's badge";
    // Let go over nothing: the portrait and its badges hide again.
    Mouse(*pPalace, MSG_LBUTTONUP, CPt2i(from.x - 40, from.y + 20));
    EXPECT_FALSE(Shown(*pPalace, 458065 + pRuler->m_nId));
    EXPECT_FALSE(Shown(*pPalace, nBadge));
}

TEST_F(PalacePageDisplaysTest, EachClanRowShowsItsOwnMiniFlagInsideTheRow)
{
    auto pPalace = Open();
    int nRows = 0;
    for (const CNation* pClan : m_pMode->GetCampaignData()->m_NationList) {
        const CDDSprite* pRow = Shown(*pPalace, 203049 + pClan->m_nId);
        if (!pRow) continue;
        ++nRows;
        const CDDSprite* pFlag = Shown(*pPalace, 8050000 + pClan->m_nId);
        ASSERT_NE(pFlag, nullptr) << pClan->m_nId;
        EXPECT_LE(pFlag->GetY() + pFlag->GetHeight(), pRow->GetY() + pRow->GetHeight()) << "clan " << pClan->m_nId;
        EXPECT_LE(pFlag->GetX() + pFlag->GetWidth(), pRow->GetX() + 40) << "clan " << pClan->m_nId;
    }
    EXPECT_EQ(nRows, 12);
    // The make-treaty button keeps its own picture beside the rows' flags.
    ASSERT_TRUE(Click(*pPalace, 203049 + 1));
    const CDDSprite* pButton = Shown(*pPalace, 0);
    ASSERT_NE(pButton, nullptr);
    EXPECT_GE(pButton->GetWidth(), 100);
}

// The map's mode buttons and switches lie on its foot, among the southern cities and armies: every marker that
// meets a shown button is drawn before it, in every map mode, so that no marker cuts a button's word.
TEST_F(PalacePageDisplaysTest, NoMarkerIsDrawnOverTheMapsButtons)
{
    auto pPalace = Open();
    int nMet = 0;
    for (int nPage : {PALACE_PAGE_TREATIES, PALACE_PAGE_PERSONS, PALACE_PAGE_CITIES})
        for (int nMode : {22, 23, 24, 25}) {
            ASSERT_TRUE(Click(*pPalace, nPage));
            if (nPage != PALACE_PAGE_TREATIES) {
                ASSERT_TRUE(Click(*pPalace, nMode));
            }
            pPalace->BuildRenderList();
            const std::vector<CDDRenderObject*>& order = pPalace->GetRenderList();
            const auto at = [&order](const CDDRenderObject* p) { return std::find(order.begin(), order.end(), p); };
            for (int nButton = 22; nButton <= 28; ++nButton) {
                const CDDSprite* pButton = Shown(*pPalace, nButton);
                if (!pButton) continue;
                const CRect button(pButton->GetX(), pButton->GetY(), pButton->GetX() + pButton->GetWidth(),
                                   pButton->GetY() + pButton->GetHeight());
                for (const CDDRenderObject* pObject : order) {
                    if (!pObject->IsSprite() || pObject->IsHidden()) continue;
                    const auto* pMarker = static_cast<const CDDSprite*>(pObject);
                    const int nId = pMarker->GetID();
                    const bool bMarker = (nId >= 204053 && nId <= 204053 + 500) ||
                                         (nId >= 508069 && nId <= 508069 + 500) ||
                                         (nId >= 909581 && nId <= 909581 + 500) ||
                                         (nId >= 1261685 && nId < 1261685 + 500);
                    const CRect marker(pMarker->GetX(), pMarker->GetY(), pMarker->GetX() + pMarker->GetWidth(),
                                       pMarker->GetY() + pMarker->GetHeight());
                    if (!bMarker || !Overlap(marker, button)) continue;
                    ++nMet;
                    EXPECT_LT(at(pMarker), at(pButton))
                        << "page " << nPage << " mode " << nMode << ": marker " << nId << " over button " << nButton;
                }
            }
        }
    EXPECT_GT(nMet, 0) << "the demo map's southern markers meet its buttons";
}

TEST_F(PalacePageDisplaysTest, EveryPagesTextsStayInsideTheirButtonsAndApartFromEachOther)
{
    auto pPalace = Open();
    struct SPage {
        int nTab;
        bool bPressCapital; // the persons page lists a city's persons once one is pressed on the map
    };
    for (const SPage& page : {SPage{PALACE_PAGE_TREATIES, false}, SPage{PALACE_PAGE_PERSONS, true},
                              SPage{PALACE_PAGE_NINJA, false}, SPage{PALACE_PAGE_CITIES, false},
                              SPage{PALACE_PAGE_ITEMS, false}, SPage{PALACE_PAGE_MARRIAGE, false}}) {
        ASSERT_TRUE(Click(*pPalace, page.nTab));
        if (page.bPressCapital) {
            ASSERT_TRUE(Click(*pPalace, 204053 + pPalace->m_pPlayerCapital->m_nId));
        }
        pPalace->BuildRenderList();
        std::vector<SDrawnText> texts;
        std::vector<size_t> freeTexts; // the texts of their own, not a button's
        for (CDDRenderObject* pObject : pPalace->GetRenderList()) {
            if (pObject->HasFlags(RENDER_FLAG_TEXT)) {
                if (auto text = DrawnText(*static_cast<CTextBlock*>(pObject), 0, 0)) {
                    freeTexts.push_back(texts.size());
                    texts.push_back(*text);
                }
                continue;
            }
            if (!pObject->IsSprite()) continue;
            const auto* pSprite = static_cast<const CDDSprite*>(pObject);
            // A picture drawn later must not hide a text whole.
            const CRect area(pSprite->GetX(), pSprite->GetY(), pSprite->GetX() + pSprite->GetWidth(),
                             pSprite->GetY() + pSprite->GetHeight());
            for (size_t i : freeTexts) {
                const CRect& r = texts[i].rect;
                EXPECT_FALSE(r.left >= area.left && r.right <= area.right && r.top >= area.top && r.bottom <= area.bottom)
                    << "page " << page.nTab << ": \"" << texts[i].words << "\" under sprite " << pSprite->GetID();
            }
            const CTextBlock* pLabel = pSprite->GetLabel();
            if (!pLabel || pLabel->IsHidden()) continue;
            auto label = DrawnText(*pLabel, pSprite->GetX(), pSprite->GetY());
            if (!label) continue;
            const CRect button(pSprite->GetX(), pSprite->GetY(), pSprite->GetX() + pSprite->GetWidth(),
                               pSprite->GetY() + pSprite->GetHeight());
            EXPECT_TRUE(label->rect.left >= button.left && label->rect.right <= button.right &&
                        label->rect.top >= button.top - 1 && label->rect.bottom <= button.bottom + 1)
                << "page " << page.nTab << ": \"" << label->words << "\" leaves its button " << pSprite->GetID();
            texts.push_back(*label);
        }
        EXPECT_GT(texts.size(), 20u) << page.nTab;
        for (size_t i = 0; i < texts.size(); ++i)
            for (size_t j = i + 1; j < texts.size(); ++j) {
                EXPECT_FALSE(Overlap(texts[i].rect, texts[j].rect))
                    << "page " << page.nTab << ": \"" << texts[i].words << "\" (" << texts[i].rect.left << ", "
                    << texts[i].rect.top << ") over \"" << texts[j].words << "\" (" << texts[j].rect.left << ", "
                    << texts[j].rect.top << ")";
            }
    }
}

} // namespace
