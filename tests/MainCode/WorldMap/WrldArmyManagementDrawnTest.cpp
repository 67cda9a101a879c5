// The army management panel of the demo map as a player sees it: every text drawn on it (tabs, column
// headers, rows, boxes) has words, stands inside its sprite or the panel, and covers no other text; the
// renderer's record of drawn texts agrees; the clouds drift under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Common/DemoDataFolder.h"
#include "Common/DemoShellTexts.h"
#include "Common/MemoryScreen.h"
#include "DataStructures/StrToIntMap.h"
#include "DemoWorldModeFixture.h"
#include "Engine/DDScene.h"
#include "Engine/DDScrollScene.h"
#include "Engine/DDSprite.h"
#include "Engine/LocalTextManager.h"
#include "Engine/MemoryRenderer.h"
#include "Engine/TextBlock.h"
#include "Engine/TextLog.h"
#include "Fonts/FontManager.h"
#include "Fonts/GameFont.h"
#include "Graphics/Image.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/WrldAnimatedObj.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/OptionsInfo.h"
#include "MainCode/Shell/TextFit.h"
#include "MainCode/Shell/TextIds.h"
#include "Math/IntList.h"

namespace {

constexpr int PANEL_CAMPAIGN = 1;
constexpr int PANEL_FRAME = 81741;
constexpr int FAMILY_TEXT_BASES[] = {800159, 1200168};
constexpr int JOB_HEADER = 92145;
constexpr int JOB_TEXT_BASE = 50143;
constexpr int JOB_FONT = 0;
constexpr int EDITOR_PORTRAIT_BASE = 292186;

// A text as drawn: its words, its rectangle on the screen and the sprite it labels (null for a scene text).
struct SDrawnText {
    std::u16string text;
    CRect rect;
    const CDDSprite* pOwner;
    int nId;
};

// The rectangle the renderer's glyphs of the block cover when the block stands at (x, y).
CRect DrawnRect(const CTextBlock& block, int x, int y)
{
    const CGameFont* pFont = g_FontManager.GetFont(block.GetFont());
    if (!pFont) return CRect(x, y, x, y);
    const std::u16string wrapped = pFont->WrapText(block.GetText() ? block.GetText() : u"", block.GetWidth());
    int nWidest = 0, nLines = 0;
    for (size_t nStart = 0; nStart <= wrapped.size(); ++nLines) {
        size_t nEnd = wrapped.find(u'\n', nStart);
        if (nEnd == std::u16string::npos) nEnd = wrapped.size();
        int nWidth = 0;
        for (size_t i = nStart; i < nEnd; ++i)
            if (wrapped[i] != u'\r') nWidth += pFont->GetGlyph(wrapped[i]).nWidth;
        nWidest = std::max(nWidest, nWidth);
        nStart = nEnd + 1;
    }
    int nLeft = x;
    if (block.GetAlignment() == TEXT_ALIGN_CENTRE) nLeft += (block.GetWidth() - nWidest) / 2;
    if (block.GetAlignment() == TEXT_ALIGN_RIGHT) nLeft += block.GetWidth() - nWidest;
    return CRect(nLeft, y, nLeft + nWidest, y + nLines * static_cast<int>(pFont->GetLineHeight()));
}

bool Inside(const CRect& inner, const CRect& outer)
{
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

bool Overlap(const CRect& a, const CRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

class WrldArmyManagementDrawnTest : public CDemoDataFolderTest<> {
protected:
    void SetUp() override
    {
        ASSERT_NE(TEST_SetMemoryScreen(), nullptr);
        if (COptionsInfo* pOptions = GAME_GetOptions()) pOptions->m_HelpShown[COptionsInfo::HELP_WORLD_MAP] = 1;
        CDemoDataFolderTest<>::SetUp();
        if (IsSkipped()) return;
        // The demo texts and fonts as the shell loads them, before the panel copies its labels.
        ASSERT_TRUE(DEMO_LoadShellTextsAndFonts());
        MATH_SeedRandom(RAND_STREAM_MAIN, 7);
        m_pMode = NewDemoWorldMode(PANEL_CAMPAIGN);
        ASSERT_NE(m_pMode, nullptr);
        ASSERT_EQ(m_pMode->Init(), S_OK);
    }
    void TearDown() override
    {
        CTextLog::Stop();
        m_pMode.reset();
        LOG_Close();
        // The fonts and their file names go: a later test in another folder would load broken fonts by them.
        g_FontManager.ClearFonts();
        g_FontManager.GetPicturePaths().Clear();
        g_FontManager.GetLookupPaths().Clear();
        GAME_SetTextManager(nullptr, nullptr);
        GAME_SetRenderer(nullptr);
        CDemoDataFolderTest<>::TearDown();
    }
    CDDScene& Scene() const { return *m_pMode->GetScene(); }
    void ShowFrames(int nFrames) const
    {
        for (int n = 0; n < nFrames; ++n) {
            m_pMode->Action();
            m_pMode->PrepareForRendering();
            m_pMode->Draw();
        }
    }
    // The capital's panel up, a new army begun and the division editor open for the first general free to join
    // it (null when there is none).
    CPerson* OpenEditorOfAFreeGeneral()
    {
        OpenCapitalsPanel();
        CPerson* pGeneral = nullptr;
        for (CPerson* pPerson : m_pMode->GetPanelPersons())
            if (!pGeneral && pPerson->m_nJob == JOB_GENERAL && m_pMode->GetJoinRefusalFlags(*pPerson) == 0)
                pGeneral = pPerson;
        if (!pGeneral) return nullptr;
        m_pMode->OnCreateArmyModePress();
        m_pMode->ShowDivisionEditor(pGeneral);
        return pGeneral;
    }
    // The capital's panel slid fully up.
    void OpenCapitalsPanel()
    {
        CCastle* pCapital = m_pMode->GetCampaignData()->m_CastleList.FindByID(1);
        ASSERT_NE(pCapital, nullptr);
        m_pMode->SetSelectedCity(pCapital);
        m_pMode->OpenArmyManagementPanel();
        ShowFrames(40);
        ASSERT_TRUE(m_pMode->IsPersonListFilled());
        const CDDSprite* pFrame = Scene().GetSprite(PANEL_FRAME);
        ASSERT_NE(pFrame, nullptr);
        ASSERT_EQ(pFrame->GetY() + pFrame->GetHeight(), GAME_SCREEN_HEIGHT);
    }
    // The texts of the next frame's render list on the panel: scene texts and the labels of shown sprites.
    std::vector<SDrawnText> PanelTexts() const
    {
        Scene().PrepareForRendering();
        const CRect frame = Scene().GetSprite(PANEL_FRAME)->GetRect();
        std::vector<SDrawnText> drawn;
        for (CDDRenderObject* pObject : Scene().GetRenderList()) {
            if (pObject->IsHidden()) continue;
            if (const auto* pText = dynamic_cast<const CTextBlock*>(pObject)) {
                const CRect rect = DrawnRect(*pText, pText->GetX(), pText->GetY());
                if (Overlap(rect, frame) || Inside(rect, frame))
                    drawn.push_back({pText->GetText() ? pText->GetText() : u"", rect, nullptr, pText->GetID()});
            } else if (const auto* pSprite = dynamic_cast<const CDDSprite*>(pObject)) {
                const CTextBlock* pLabel = pSprite->GetLabel();
                if (!pLabel) continue;
                const CRect rect = DrawnRect(*pLabel, pSprite->GetX() + pLabel->GetX(), pSprite->GetY() + pLabel->GetY());
                if (Overlap(rect, frame)) drawn.push_back({pLabel->GetText() ? pLabel->GetText() : u"", rect, pSprite, pSprite->GetID()});
            }
        }
        return drawn;
    }

    // Draws a frame and checks every text drawn on the panel: words (the family column may be empty), inside
    // its sprite or the panel, covering no other, no filler in the renderer's record. Gives the drawn labels.
    std::vector<SDrawnText> CheckPanelTexts()
    {
        CTextLog::StartInMemory();
        ShowFrames(1);
        const std::vector<std::string> filler = CTextLog::FillerLines();
        CTextLog::Stop();
        const CRect frame = Scene().GetSprite(PANEL_FRAME)->GetRect();
        const std::vector<SDrawnText> drawn = PanelTexts();
        std::vector<SDrawnText> labels;
        for (const SDrawnText& text : drawn) {
            const bool bFamily = std::any_of(std::begin(FAMILY_TEXT_BASES), std::end(FAMILY_TEXT_BASES),
                                             [&](int nBase) { return text.nId >= nBase && text.nId - nBase < 50000; });
            if (!bFamily) {
                EXPECT_FALSE(text.text.empty()) << "text " << text.nId << " draws nothing";
            }
            EXPECT_TRUE(Inside(text.rect, text.pOwner ? text.pOwner->GetRect() : frame))
                << "text " << text.nId << " stands outside its " << (text.pOwner ? "sprite" : "panel");
            if (text.pOwner && !text.text.empty()) labels.push_back(text);
            for (const SDrawnText& other : drawn) {
                if (&other < &text && !text.text.empty() && !other.text.empty()) {
                    EXPECT_FALSE(Overlap(text.rect, other.rect)) << "texts " << text.nId << " and " << other.nId;
                }
            }
        }
        // The record's lines start "X Y": its filler words on the panel (its empty texts are checked above).
        for (const std::string& line : filler) {
            int x = 0, y = 0;
            if (std::sscanf(line.c_str(), "%d %d", &x, &y) == 2 && frame.Contains(CPt2i(x, y)) &&
                !CTextLog::TextOf(line).empty())
                ADD_FAILURE() << "drawn filler: " << line;
        }
        return labels;
    }

    std::unique_ptr<CDDModeWrld> m_pMode;
};

// Each tab in turn: the tab titles and the tab's column headers have words inside their buttons, every row
// text stands inside the panel on one line of its own, and no drawn text is a filler or covers another.
TEST_F(WrldArmyManagementDrawnTest, EveryTabsTextsHaveWordsInsideTheirPlacesAndOverlapNone)
{
    if (IsSkipped()) return;
    OpenCapitalsPanel();
    for (int nTab = 1; nTab <= 3; ++nTab) {
        SCOPED_TRACE("tab " + std::to_string(nTab));
        // Three tab titles and the tab's headers (9, 8 and 11).
        const int nHeaders[] = {9, 8, 11};
        EXPECT_GE(CheckPanelTexts().size(), size_t(3 + nHeaders[nTab - 1]));
        m_pMode->NextArmyPanelTab();
    }
}

// In create-army mode the division editor shows its general's name under his portrait and his division's
// size beside the slider, inside the editor's box, with the list's texts as clean as before; the size's figures
// (the tooltips' dark font) stand out from a pale ground on the drawn frame.
TEST_F(WrldArmyManagementDrawnTest, TheDivisionEditorShowsItsGeneralsNameAndDivisionSize)
{
    if (IsSkipped()) return;
    CPerson* pGeneral = OpenEditorOfAFreeGeneral();
    ASSERT_NE(pGeneral, nullptr);
    const std::vector<SDrawnText> labels = CheckPanelTexts();
    const auto labelOf = [&](int nSpriteId) {
        for (const SDrawnText& text : labels)
            if (text.nId == nSpriteId) return text.text;
        return std::u16string(u"(not drawn)");
    };
    EXPECT_EQ(labelOf(EDITOR_PORTRAIT_BASE + pGeneral->m_nId), pGeneral->GetDisplayName());
    const std::u16string size = labelOf(CDDModeWrld::DIVISION_BOX_ID);
    EXPECT_NE(size.find(u" / "), std::u16string::npos) << std::string(size.begin(), size.end());
    const auto sizeText = std::find_if(labels.begin(), labels.end(),
                                       [](const SDrawnText& text) { return text.nId == CDDModeWrld::DIVISION_BOX_ID; });
    ASSERT_NE(sizeText, labels.end());
    const CMyImage* pFrame = GAME_GetRenderer()->GetImageBuffer();
    ASSERT_NE(pFrame, nullptr);
    int nDark = 0, nPale = 0;
    for (int y = sizeText->rect.top; y < sizeText->rect.bottom; ++y)
        for (int x = sizeText->rect.left; x < sizeText->rect.right; ++x) {
            const uint32_t c = pFrame->GetPixelColour(x, y);
            const int nGrey = (int(c & 0xFF) + int((c >> 8) & 0xFF) + int((c >> 16) & 0xFF)) / 3;
            nDark += nGrey < 80 ? 1 : 0;
            nPale += nGrey > 160 ? 1 : 0;
        }
    EXPECT_GE(nDark, 10) << "the size's figures";
    EXPECT_GE(nPale, sizeText->rect.GetWidth() * sizeText->rect.GetHeight() / 3) << "the ground under the size";
}

// The division editor as drawn: the five troop-kind buttons stand inside the editor's box apart from each other,
// on each one's place the frame shows lettering (light on the box) that differs from every other kind's, and a
// click on the middle of that lettering finds the kind's button and gives the general that kind.
TEST_F(WrldArmyManagementDrawnTest, TheDivisionEditorsKindButtonsStandApartAndEachReadsItsOwnKind)
{
    if (IsSkipped()) return;
    CPerson* pGeneral = OpenEditorOfAFreeGeneral();
    ASSERT_NE(pGeneral, nullptr);
    ShowFrames(1);
    const CDDSprite* pBox = Scene().GetSprite(CDDModeWrld::DIVISION_BOX_ID);
    ASSERT_TRUE(pBox && !pBox->IsHidden());
    const CMyImage* pFrame = GAME_GetRenderer()->GetImageBuffer();
    ASSERT_NE(pFrame, nullptr);
    constexpr int KINDS = 5;
    CRect buttons[KINDS];
    std::vector<std::vector<bool>> lettering(KINDS);
    for (int nKind = 0; nKind < KINDS; ++nKind) {
        const CDDSprite* pButton = Scene().GetSprite(CDDModeWrld::GetDivisionTypeButtonId(nKind));
        ASSERT_TRUE(pButton && !pButton->IsHidden()) << "kind " << nKind;
        buttons[nKind] = pButton->GetRect();
        EXPECT_TRUE(Inside(buttons[nKind], pBox->GetRect())) << "kind " << nKind;
        for (int nOther = 0; nOther < nKind; ++nOther)
            EXPECT_FALSE(Overlap(buttons[nKind], buttons[nOther])) << "kinds " << nOther << " and " << nKind;
        // Lettering is light on the editor's dark face: every channel at 0xA0 or more.
        int nLight = 0;
        for (int y = buttons[nKind].top; y < buttons[nKind].bottom; ++y)
            for (int x = buttons[nKind].left; x < buttons[nKind].right; ++x) {
                const uint32_t c = pFrame->GetPixelColour(x, y);
                const bool bLight = (c & 0xFF) >= 0xA0 && ((c >> 8) & 0xFF) >= 0xA0 && ((c >> 16) & 0xFF) >= 0xA0;
                lettering[size_t(nKind)].push_back(bLight);
                nLight += bLight ? 1 : 0;
            }
        EXPECT_GE(nLight, 40) << "kind " << nKind << " shows no word";
    }
    for (int nKind = 0; nKind < KINDS; ++nKind)
        for (int nOther = 0; nOther < nKind; ++nOther)
            EXPECT_NE(lettering[size_t(nKind)], lettering[size_t(nOther)]) << "kinds " << nOther << " and " << nKind
                                                                           << " read alike";
    for (int nKind = KINDS - 1; nKind >= 0; --nKind) {
        const CRect& button = buttons[nKind];
        // The lettering's middle: the round mark takes the button's left end, as high as the button.
        const CPt2i word((button.left + button.GetHeight() + button.right) / 2, (button.top + button.bottom) / 2);
        CDDSprite* pFound = m_pMode->GetSpriteAtPoint(word);
        ASSERT_NE(pFound, nullptr) << "kind " << nKind;
        EXPECT_EQ(pFound->GetID(), CDDModeWrld::GetDivisionTypeButtonId(nKind)) << "kind " << nKind;
        m_pMode->OnUnitTypePress(pFound->GetID());
        EXPECT_EQ(pGeneral->m_nUnitType, nKind);
    }
}

// A cloud drifting across the open panel's edge passes under the panel: it lightens the map beside the panel
// and leaves every pixel of the panel as it was; no cloud lies above the panel.
TEST_F(WrldArmyManagementDrawnTest, CloudsDriftUnderTheOpenPanel)
{
    if (IsSkipped()) return;
    OpenCapitalsPanel();
    auto& scene = dynamic_cast<CDDScrollScene&>(Scene());
    const CDDSprite* pPanel = scene.GetSprite(PANEL_FRAME);
    ASSERT_NE(pPanel, nullptr);
    std::vector<CDDSprite*> clouds;
    for (CWrldAnimatedObj* pObject : m_pMode->GetCampaignData()->m_AnimatedObjects)
        if (pObject->m_pSprite) clouds.push_back(pObject->m_pSprite);
    ASSERT_FALSE(clouds.empty());
    const auto highest = std::max_element(clouds.begin(), clouds.end(), [](const CDDSprite* a, const CDDSprite* b) {
        return a->GetLayer() < b->GetLayer();
    });
    EXPECT_LT((*highest)->GetLayer(), pPanel->GetLayer()) << "cloud " << (*highest)->GetID();
    const CMyImage& image = *GAME_GetRenderer()->GetImageBuffer();
    const auto drawn = [&] {
        scene.PrepareForRendering();
        m_pMode->Draw();
        std::vector<uint32_t> frame;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x) frame.push_back(image.GetPixelColour(x, y));
        return frame;
    };
    for (CDDSprite* pCloud : clouds) pCloud->SetVisible(false);
    const std::vector<uint32_t> without = drawn();
    // The cloud's corner left of the panel, level with its list: the cloud reaches well into the panel.
    CDDSprite* pCloud = clouds.front();
    pCloud->SetZoom(1.0f);
    const CPt2i corner = scene.ScreenToField(CPt2i(pPanel->GetX() - 60, pPanel->GetY() + 120));
    pCloud->SetPosition(corner.x, corner.y);
    pCloud->SetVisible(true);
    const std::vector<uint32_t> with = drawn();
    int nBeside = 0, nOnPanel = 0;
    const CRect panel = pPanel->GetRect();
    for (size_t i = 0; i < with.size(); ++i) {
        if (with[i] == without[i]) continue;
        const CPt2i pt(int(i % size_t(image.GetWidth())), int(i / size_t(image.GetWidth())));
        ++(panel.Contains(pt) ? nOnPanel : nBeside);
    }
    EXPECT_GT(nBeside, 100) << "the cloud is drawn beside the panel";
    EXPECT_EQ(nOnPanel, 0) << "pixels of the panel covered by the cloud";
}

// Every job a person can hold, as the list's job column shows it: one line inside the column's header, so that
// no job runs into the rows below or is cut.
TEST_F(WrldArmyManagementDrawnTest, EveryJobFitsTheJobColumnOnOneLine)
{
    if (IsSkipped()) return;
    OpenCapitalsPanel();
    const CDDSprite* pHeader = Scene().GetSprite(JOB_HEADER);
    ASSERT_NE(pHeader, nullptr);
    const CGameFont* pFont = g_FontManager.GetFont(JOB_FONT);
    ASSERT_NE(pFont, nullptr);
    CLocalTextManager* pTexts = GAME_GetTextManager();
    for (int nJob : {0, 1, 2, 4, 8, 16, 32, 64})
        for (bool bLeads : {false, true}) {
            const CTextBlock* pJob = pTexts->GetTextBlock(GAME_GetJobTextIndex(nJob, bLeads));
            ASSERT_TRUE(pJob && pJob->GetText()) << nJob;
            CTextBlock block;
            block.SetFont(JOB_FONT);
            block.SetText(pJob->GetText());
            const CSize2i size = GAME_GetTextSize(block, pHeader->GetWidth());
            EXPECT_EQ(size.height, static_cast<int>(pFont->GetLineHeight())) << "job " << nJob << " wraps";
            EXPECT_LE(size.width, pHeader->GetWidth()) << "job " << nJob;
        }
    // A row's job shows whole.
    for (const CPerson* pPerson : m_pMode->GetPanelPersons()) {
        const CTextBlock* pText = Scene().GetText(pPerson->m_nId + JOB_TEXT_BASE);
        ASSERT_NE(pText, nullptr);
        const CTextBlock* pJob = pTexts->GetTextBlock(GAME_GetJobTextIndex(*pPerson, m_pMode->GetCampaignData()));
        EXPECT_EQ(std::u16string(pText->GetText()), std::u16string(pJob->GetText())) << pPerson->m_nId;
    }
}

} // namespace
