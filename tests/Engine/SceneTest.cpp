// Tests of CDDScene and CDDStaticScene: factories, render list, hit test, removals, texts, tooltips.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Engine/DDDialog.h"
#include "Engine/DDStaticScene.h"
#include "Fonts/GameFont.h"
#include "Math/IntList.h"
#include "Math/Pt2iList.h"
#include "SceneFixture.h"
#include "System/File.h"

namespace {

// Gives each test a fresh scene, a temporary picture folder and a counter for image set ids. The
// tests build objects through the scene's factories, then check what the scene draws, finds, keeps
// or hands back.
class SceneTest : public ::testing::Test {
protected:
    // Writes a white picture and loads it as a 1 x 1 grid, so the single cell is the whole
    // picture. It has no shrink data and no colour key.
    CDDImageSet* Set(int nWidth = 10, int nHeight = 10)
    {
        std::string name = std::to_string(m_nNextSet);
        name += ".bmp";
        const std::string path = m_files.SaveFilled(name, nWidth, nHeight, IMAGE_FORMAT_BGR24, 0x00FFFFFF);
        // The counter moves on only here, after the file name was built from it, so the first call
        // writes 1.bmp and registers set 1. Tests that choose set ids themselves next to this
        // helper must stay clear of these low numbers.
        return m_scene.NewImageSet(path.c_str(), m_nNextSet++, 1, 1, nullptr, false);
    }
    std::vector<int> RenderIds()
    {
        // The render list is filled by this call, so it has to come before the list is read.
        m_scene.PrepareForRendering();
        std::vector<int> ids;
        for (const CDDRenderObject* pObject : m_scene.GetRenderList()) ids.push_back(pObject->GetID());
        return ids;
    }

    // Declared before the scene on purpose: members are destroyed in reverse order, so the scene
    // and its texts go first, and only then are the fonts cleared and the folder released.
    CSceneFiles m_files;
    CDDStaticScene m_scene;
    int m_nNextSet = 1;
};

TEST_F(SceneTest, RenderListHoldsVisibleObjectsInDrawOrder)
{
    CDDImageSet* pSet = Set();
    m_scene.NewSprite2(pSet, 1, 0, 50, -1);          // layer 50
    m_scene.NewSprite2(pSet, 2, 0, 40, 60);          // layer 60
    m_scene.NewSprite2(pSet, 3, 5, 10, 50);          // layer 50, y 10: before sprite 1
    m_scene.NewSprite2(pSet, 4, 0, 0, 1)->SetVisible(false);
    // Unlike -1, a layer of -5 is taken literally and sorts first. Being left out of hit tests
    // does not keep a sprite from being drawn, while the hidden sprite 4 is missing from the list.
    m_scene.NewSprite2(pSet, 5, 0, 0, -5)->SetNoHitTest(true);
    m_scene.NewText(6, -1, u"text", CPt2i(0, 0));    // layer 0
    m_scene.NewLine(7, CPt2i(0, 70), CPt2i(9, 70), 0, -1);
    CPt2iList points;
    points.push_back(CPt2i(1, 2));
    m_scene.NewPolygon(8, points, 0, 100);
    // A polygon without points is refused, and id 9 must not turn up in the list either.
    EXPECT_EQ(m_scene.NewPolygon(9, CPt2iList(), 0, 100), nullptr);
    EXPECT_EQ(RenderIds(), (std::vector<int>{5, 6, 3, 1, 2, 7, 8}));
}

TEST_F(SceneTest, RenderListHasNoFixedLimit)
{
    constexpr int COUNT = 50001;
    // All lines share layer 0 and the same y, so the line made last is expected at the end of the
    // list.
    for (int i = 0; i < COUNT; ++i) m_scene.NewLine(i, CPt2i(i, 0), CPt2i(i, 1), 0, 0);
    m_scene.PrepareForRendering();
    EXPECT_EQ(m_scene.GetRenderCount(), COUNT);
    EXPECT_EQ(m_scene.GetRenderList().back()->GetID(), COUNT - 1);
}

TEST_F(SceneTest, HitTestFindsTheTopmostVisibleSprite)
{
    // The 20 x 20 sprites cover 0 to 19, 5 to 24 and 8 to 27 on both axes. Point (10, 10) lies in
    // all three, (2, 2) only in sprite 10, (26, 26) only in sprite 30 and (40, 40) in none.
    CDDImageSet* pSet = Set(20, 20);
    m_scene.NewSprite2(pSet, 10, 0, 0, 0);
    m_scene.NewSprite2(pSet, 11, 5, 5, 0);   // same layer, lower on the screen: drawn later
    m_scene.NewSprite2(pSet, 30, 8, 8, -20); // below both
    EXPECT_EQ(m_scene.GetSpriteAtPoint(CPt2i(10, 10), false, nullptr)->GetID(), 11);
    EXPECT_EQ(m_scene.GetSpriteAtPoint(CPt2i(2, 2), false, nullptr)->GetID(), 10);
    EXPECT_EQ(m_scene.GetSpriteAtPoint(CPt2i(26, 26), false, nullptr)->GetID(), 30);
    EXPECT_EQ(m_scene.GetSpriteAtPoint(CPt2i(40, 40), false, nullptr), nullptr);

    // The list is read as pairs of first and last id. 10 and 20 form a range that also covers
    // sprite 11, and 30 has no partner, so sprite 30 can still be hit.
    CIntList excluded;
    for (int n : {10, 20, 30}) excluded.push_back(n);
    const CIntList before = excluded;
    EXPECT_EQ(m_scene.GetSpriteAtPoint(CPt2i(10, 10), false, &excluded)->GetID(), 30)
        << "ids 10 to 20 are skipped, the odd 30 is not a range";
    EXPECT_EQ(excluded, before) << "the caller's list is left as it was";

    // With sprite 11 closed to hit tests and sprite 10 hidden, the search has to go on down to the
    // lowest layer.
    m_scene.GetSprite(11)->SetNoHitTest(true);
    m_scene.GetSprite(10)->SetVisible(false);
    EXPECT_EQ(m_scene.GetSpriteAtPoint(CPt2i(10, 10), true, nullptr)->GetID(), 30);
}

TEST_F(SceneTest, ImageSetsFromPictureFiles)
{
    const std::string key = m_files.SaveFilled("key.bmp", 40, 10, IMAGE_FORMAT_BGR24, 0x00FF00FF);
    // The grid is given as rows, then columns: 40 / 4 makes cells 10 wide and 10 / 2 makes them 5
    // high.
    CDDImageSet* pKeyed = m_scene.NewImageSet(key.c_str(), 1, 2, 4, nullptr, true);
    ASSERT_NE(pKeyed, nullptr);
    EXPECT_EQ(pKeyed->GetCellWidth(), 10);
    EXPECT_EQ(pKeyed->GetCellHeight(), 5);
    EXPECT_TRUE(pKeyed->UsesColourKey());

    const std::string alpha = m_files.SaveFilled("alpha.bmp", 8, 8, IMAGE_FORMAT_BGRA32, 0x80FFFFFF);
    // A colour key is asked for here too, but a picture with an alpha channel uses the alpha
    // instead.
    CDDImageSet* pAlpha = m_scene.NewImageSet(alpha.c_str(), 2, 1, 1, nullptr, true);
    ASSERT_NE(pAlpha, nullptr);
    EXPECT_TRUE(pAlpha->UsesAlpha());
    EXPECT_FALSE(pAlpha->UsesColourKey());

    // A missing picture still yields a set, with a transparent placeholder whose cell is 4 wide,
    // so callers get something usable instead of null.
    CDDImageSet* pMissing = m_scene.NewImageSet((m_files.Folder() / "none.bmp").c_str(), 3, 1, 1, nullptr, true);
    ASSERT_NE(pMissing, nullptr);
    EXPECT_EQ(pMissing->GetCellWidth(), 4);
    EXPECT_EQ(pMissing->GetImage()->GetFormat(), IMAGE_FORMAT_BGRA32);
    EXPECT_TRUE(pMissing->PtIsTransparent(1, 1));

    // Shrink data is treated more strictly than the picture: if its file is missing or cannot be
    // read as a table, no set is made, although the picture itself is fine.
    EXPECT_EQ(m_scene.NewImageSet(key.c_str(), 4, 1, 1, (m_files.Folder() / "none.isd").c_str(), false), nullptr);
    m_files.Folder().MakeFile("broken.isd", "\x01\x00\x00\x00\x05");
    EXPECT_EQ(m_scene.NewImageSet(key.c_str(), 5, 1, 1, (m_files.Folder() / "broken.isd").c_str(), false), nullptr);
    EXPECT_EQ(m_scene.NewImageSet(key.c_str(), 6, 0, -1, nullptr, false)->GetCellWidth(), 40) << "empty grids become 1 x 1";
    EXPECT_EQ(m_scene.GetImageSet(2), pAlpha);
}

TEST_F(SceneTest, ShrinkDataGivesTheCellSize)
{
    // Two cells of 32 x 24 are described, each with an 8 x 8 part stored side by side in a 16 x 8
    // picture. Dividing that picture by its grid would give 8 x 8, so the expected 32 x 24 can
    // only come from the shrink data.
    CImageShrinkData shrink;
    ASSERT_TRUE(shrink.Allocate(1, 2));
    shrink.SetCell(0, 0, CRect(0, 0, 32, 24), CRect(2, 2, 10, 10), CRect(0, 0, 8, 8));
    shrink.SetCell(0, 1, CRect(32, 0, 64, 24), CRect(40, 4, 48, 12), CRect(8, 0, 16, 8));
    CFile file;
    const std::string isd = m_files.Folder() / "cells.isd";
    ASSERT_TRUE(file.Open(isd.c_str(), "wb"));
    ASSERT_TRUE(shrink.Write(file));
    // Closed before the scene opens the same file by its path.
    file.Close();
    const std::string packed = m_files.SaveFilled("packed.bmp", 16, 8, IMAGE_FORMAT_BGR24, 0x00123456);
    CDDImageSet* pSet = m_scene.NewImageSet(packed.c_str(), 1, 1, 2, isd.c_str(), false);
    ASSERT_NE(pSet, nullptr);
    EXPECT_EQ(pSet->GetCellWidth(), 32);
    EXPECT_EQ(pSet->GetCellHeight(), 24);
    ASSERT_NE(pSet->GetShrinkData(), nullptr);
}

TEST_F(SceneTest, ChildSpritesAndDeletion)
{
    CDDImageSet* pSet = Set();
    CDDSprite* pParent = m_scene.NewSprite2(pSet, 1, 100, 200, 5);
    // Hidden before the child is made, so the child's state can be seen to follow the parent's.
    pParent->SetVisible(false);
    // The child's position is an offset: (100, 200) plus (10, 5) gives (110, 205). Its layer is
    // the offset 5 plus the parent's layer 5.
    CDDSprite* pChild = m_scene.NewSprite2(pParent, pSet, 2, 10, 5, -1);
    ASSERT_NE(pChild, nullptr);
    EXPECT_EQ(pChild->GetRect().GetTopLeft(), CPt2i(110, 205));
    EXPECT_EQ(pChild->GetLayer(), 10) << "layer -1 is dy, added to the parent's";
    EXPECT_TRUE(pChild->IsHidden()) << "shown exactly when the parent is";
    m_scene.NewSprite2(pChild, pSet, 3, 1, 1, 0);
    CDDPushCmb* pButton = m_scene.NewPushCmb1(pSet, 4, 0, 0, -1);
    m_scene.NewTooltip(pButton, m_scene.NewText(9, -1, u"tip", CPt2i()));
    m_scene.SetTooltipSprite(pButton->GetTooltip());

    // Deleting a parent takes the whole tree with it, including the grandchild 3. The raw pointers
    // to these sprites are dead from here on, so the checks go by id.
    EXPECT_EQ(m_scene.DeleteSprite(1, true), nullptr);
    EXPECT_EQ(m_scene.GetSprite(1), nullptr);
    EXPECT_EQ(m_scene.GetSprite(2), nullptr);
    EXPECT_EQ(m_scene.GetSprite(3), nullptr);

    // With false the sprite is handed to the caller instead of destroyed, which keeps pButton
    // valid for the comparison. The scene must still forget the button's tooltip as the one being
    // shown.
    std::unique_ptr<CDDSprite> pKept = m_scene.DeleteSprite(4, false);
    EXPECT_EQ(pKept.get(), pButton);
    EXPECT_EQ(m_scene.GetTooltipSprite(), nullptr);
    EXPECT_EQ(m_scene.DeleteSprite(4, true), nullptr);
    EXPECT_EQ(m_scene.GetSprites().GetCount(), 0);
    // The text used as the tooltip's template still belongs to the scene and outlives the button.
    EXPECT_NE(m_scene.DeleteText(9, false), nullptr);
    EXPECT_EQ(m_scene.GetText(9), nullptr);
}

TEST_F(SceneTest, FactoriesFindSetsByIdAndDefaultTheLayerToY)
{
    CDDImageSet* pSet = Set();
    EXPECT_EQ(m_scene.NewSprite1(pSet->GetID(), 1, 3, 77, -1)->GetLayer(), 77);
    EXPECT_EQ(m_scene.NewSprite1(999, 2, 0, 0, -1), nullptr);
    CDDCmb* pHover = m_scene.NewCmb2(pSet->GetID(), 3, 0, 12, -1);
    ASSERT_NE(pHover, nullptr);
    EXPECT_FALSE(pHover->IsPushButton());
    EXPECT_EQ(pHover->GetLayer(), 12);
    const std::string three = m_files.SaveFilled("three.bmp", 30, 10, IMAGE_FORMAT_BGR24, 0);
    // The 30 wide picture is split into three button columns, hence the width of 10.
    CDDPushCmb* pPush = m_scene.NewPushCmb3(three.c_str(), 50, 4, 0, 0, 3, false);
    ASSERT_NE(pPush, nullptr);
    EXPECT_EQ(pPush->GetWidth(), 10);
    CDDSprite* pPortrait = m_scene.NewPortraitSprite2(pSet->GetID(), 5, u"Name", 2, 0, 30, -1, CPt2i(4, 12));
    ASSERT_NE(pPortrait->GetLabel(), nullptr);
    EXPECT_EQ(std::u16string(pPortrait->GetLabel()->GetText()), u"Name");
    // The sprite's layer defaults to its y of 30, and the label is placed one layer above it.
    EXPECT_EQ(pPortrait->GetLabel()->GetLayer(), 31);
    EXPECT_EQ(pPortrait->GetLabel()->GetRect().GetTopLeft(), CPt2i(4, 12));
    EXPECT_EQ(m_scene.NewSprite3((m_files.Folder() / "none.bmp").c_str(), 60, 6, 1, 1, 0, 0, -1, false)->GetWidth(), 4);
}

TEST_F(SceneTest, APushButtonShowsItsPressedCellOrWithTwoCellsItsHighlightedOne)
{
    // A two column picture has no pressed cell, so the highlighted one must stand in. A column
    // outside the grid would have no source rectangle to draw from.
    const struct {
        const char* pszName;
        int nColumns, nPressedColumn;
    } cases[] = {{"two.bmp", 2, BUTTON_COLUMN_HIGHLIGHTED}, {"three.bmp", 3, BUTTON_COLUMN_PRESSED}};
    int nID = 70;
    for (const auto& c : cases) {
        const std::string path = m_files.SaveFilled(c.pszName, 10 * c.nColumns, 10, IMAGE_FORMAT_BGR24, 0);
        CDDImageSet* pSet = m_scene.NewImageSet(path.c_str(), nID, 1, c.nColumns, nullptr, false);
        // Set and button share one number per case; the increment comes after both have used it.
        CDDPushCmb* pButton = m_scene.NewPushCmb1(pSet, nID++, 0, 0, 1);
        ASSERT_NE(pButton, nullptr) << c.pszName;
        pButton->SetPressed(true);
        EXPECT_EQ(pButton->GetCol(), c.nPressedColumn) << c.pszName;
        CRect cell;
        EXPECT_TRUE(SUCCEEDED(pSet->GetSourceRect(0, pButton->GetCol(), cell))) << c.pszName << ": drawn while pressed";
        pButton->SetPressed(false);
        EXPECT_EQ(pButton->GetCol(), BUTTON_COLUMN_NORMAL) << c.pszName;
    }
}

TEST_F(SceneTest, TextIsWrappedToTheTemplateWidthWithoutLosingCharacters)
{
    m_files.RegisterFont();
    // Wide characters may break before each of them: 19 inserted line feeds for 20 characters two
    // to a line, more than a buffer of length + 9 can hold.
    const std::u16string wide(20, char16_t(0x4E00));
    CTextBlock source;
    source.SetFont(TEST_FONT_ID);
    source.SetText(wide.c_str());
    source.SetWidth(25);
    CTextBlock* pBlock = m_scene.NewText(1, &source, CPt2i(7, 8));
    ASSERT_NE(pBlock, nullptr);
    const std::u16string text(pBlock->GetText());
    EXPECT_EQ(std::count(text.begin(), text.end(), char16_t(0x4E00)), 20);
    // Two characters to a line make 10 lines and so 9 line feeds, one to a line makes 19; the
    // bound accepts either.
    EXPECT_GE(std::count(text.begin(), text.end(), u'\n'), 9);
    EXPECT_EQ(pBlock->GetRect().GetTopLeft(), CPt2i(7, 8));

    CTextBlock* pPlain = m_scene.NewText(2, TEST_FONT_ID, u"AB AB", CPt2i(0, 0));
    EXPECT_EQ(std::u16string(pPlain->GetText()), u"AB AB") << "width 0: no wrapping";
    EXPECT_EQ(pPlain->GetAlignment(), TEXT_ALIGN_LEFT);
}

TEST_F(SceneTest, TooltipIsAHiddenBoxWithTheTemplateAsLabel)
{
    m_files.RegisterFont();
    CDDSprite* pSprite = m_scene.NewSprite2(Set(), 1, 0, 0, 0);
    CTextBlock source;
    source.SetFont(TEST_FONT_ID);
    source.SetText(u"AB");
    CDDSprite* pTooltip = m_scene.NewTooltip(pSprite, &source);
    ASSERT_NE(pTooltip, nullptr);
    EXPECT_EQ(pSprite->GetTooltip(), pTooltip);
    EXPECT_TRUE(pTooltip->IsHidden());
    EXPECT_EQ(pTooltip->GetLayer(), TOOLTIP_LAYER);
    // The text measures 15 x 12, and a margin of 5 on each side makes the box 25 x 22. Its last
    // pixel is therefore (24, 21), and the label starts at (5, 5).
    EXPECT_EQ(pTooltip->GetWidth(), 7 + 8 + 10) << "measured text A and B";
    EXPECT_EQ(pTooltip->GetHeight(), 12 + 10);
    // The tooltip hangs on its sprite and is not counted among the scene's own sprites.
    EXPECT_EQ(m_scene.GetSprites().GetCount(), 1);
    const CMyImage* pBox = pTooltip->GetImageSet()->GetImage();
    EXPECT_EQ(pBox->GetRawPixel(0, 5), 0xff000000u);
    EXPECT_EQ(pBox->GetRawPixel(24, 21), 0xff000000u);
    EXPECT_EQ(pBox->GetPixelColour(3, 3), 0x00e1ffffu);
    EXPECT_EQ(pTooltip->GetLabel()->GetRect().GetTopLeft(), CPt2i(5, 5));

    // A size set on the template replaces the measured one, and the same margins turn 40 x 20 into
    // 50 x 30.
    source.SetWidth(40);
    source.SetHeight(20);
    CDDSprite* pSized = m_scene.NewTooltip(pSprite, &source);
    EXPECT_EQ(pSized->GetWidth(), 50);
    EXPECT_EQ(pSized->GetHeight(), 30);
}

TEST_F(SceneTest, DialogIsOwnedByTheSceneUntilCleared)
{
    auto pDialog = std::make_unique<CDDDialog>(CPt2i(10, 10), 57, false);
    CDDDialog* pRaw = pDialog.get();
    m_scene.SetDialog(std::move(pDialog));
    EXPECT_EQ(m_scene.GetDialog(), pRaw);
    std::unique_ptr<CDDDialog> pBack = m_scene.ClearDialog();
    EXPECT_EQ(pBack.get(), pRaw);
    EXPECT_EQ(m_scene.GetDialog(), nullptr);
    // Given back so that the scene is also destroyed while it owns a dialog.
    m_scene.SetDialog(std::move(pBack));
}

TEST_F(SceneTest, StaticBackgroundLoadsOrIsDropped)
{
    const std::string path = m_files.SaveFilled("bg.bmp", 64, 48, IMAGE_FORMAT_BGR24, 0x00102030);
    CDDBkgnd* pBackground = m_scene.NewBackground(path.c_str());
    ASSERT_NE(pBackground, nullptr);
    EXPECT_EQ(pBackground->GetWidth(), 64);
    EXPECT_EQ(pBackground->GetHeight(), 48);
    EXPECT_FALSE(pBackground->GetImageSet()->UsesAlpha());
    // A failed load also drops the background loaded before, so pBackground must not be used after
    // this line.
    EXPECT_EQ(m_scene.NewBackground((m_files.Folder() / "none.bmp").c_str()), nullptr);
    EXPECT_EQ(m_scene.GetBackground(), nullptr);
    EXPECT_EQ(m_scene.GetSceneType(), SCENE_TYPE_STATIC);
}

} // namespace
