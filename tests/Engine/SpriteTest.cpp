// Tests of image sets, sprites, buttons and the sprite containers.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Engine/DDButtonList.h"
#include "Engine/DDImageSetList.h"
#include "Engine/DDPushCmb.h"
#include "Engine/DDSpriteMap.h"
#include "EngineFixture.h"

namespace {

constexpr uint32_t MAGENTA = 0x00FF00FF;

TEST(DDImageSetTest, ColourKeyIsThePixelAtTheOrigin)
{
    // The key is read from pixel (0, 0), so the tests that need one write it there before the set
    // is made.
    auto pImage = MakeImage(8, 4, IMAGE_FORMAT_BGR24, 0x00102030);
    pImage->SetPixel(0, 0, MAGENTA);
    pImage->SetPixel(5, 2, MAGENTA);
    // This differs from the key by one in the lowest byte, which shows that a near match stays
    // opaque.
    pImage->SetPixel(6, 2, 0x00FF00FE);
    auto pSet = MakeSet(std::move(pImage), 1, 2, true, false);
    EXPECT_TRUE(pSet->GetImage()->UsesColourKey());
    EXPECT_TRUE(pSet->PtIsTransparent(0, 0));
    EXPECT_TRUE(pSet->PtIsTransparent(5, 2));
    EXPECT_FALSE(pSet->PtIsTransparent(6, 2));
    EXPECT_FALSE(pSet->PtIsTransparent(1, 1));
    EXPECT_TRUE(pSet->PtIsTransparent(8, 0)) << "outside the picture";
    // Comparing the whole value also proves that no alpha flag is set.
    EXPECT_EQ(pSet->GetTransparencyFlags(), IMAGESET_FLAG_HAS_IMAGE | IMAGESET_FLAG_COLOUR_KEY);
}

TEST(DDImageSetTest, AlphaOfTwentyOrLessIsTransparent)
{
    auto pImage = MakeImage(4, 1, IMAGE_FORMAT_BGRA32, 0xFF000000);
    // Alpha 0x14 is 20, the last transparent value, and 0x15 is 21, the first opaque one. White is
    // transparent and black opaque here, so the colour bytes have no say.
    pImage->SetPixel(1, 0, 0x14FFFFFF);
    pImage->SetPixel(2, 0, 0x15000000);
    auto pSet = MakeSet(std::move(pImage), 1, 1, false, true);
    EXPECT_FALSE(pSet->PtIsTransparent(0, 0));
    EXPECT_TRUE(pSet->PtIsTransparent(1, 0));
    EXPECT_FALSE(pSet->PtIsTransparent(2, 0));
}

TEST(DDImageSetTest, AlphaOfAPaletteAlphaPictureIsItsSecondByte)
{
    auto pImage = std::make_unique<CMyImage>();
    ASSERT_EQ(pImage->Create(1, 2, 4, IMAGE_FORMAT_PAL8_ALPHA), S_OK);
    const uint32_t palette[1] = {0};
    pImage->SetOwnedPalette(palette, 1);
    uint8_t* pRow = pImage->GetRow(0);
    // Each pixel takes two bytes, the index and then the alpha. Both pixels have index 3, so the
    // different results can come from the alphas 200 and 20 alone.
    pRow[0] = 3, pRow[1] = 200, pRow[2] = 3, pRow[3] = 20;
    auto pSet = MakeSet(std::move(pImage), 1, 1, false, true);
    EXPECT_FALSE(pSet->PtIsTransparent(0, 0));
    EXPECT_TRUE(pSet->PtIsTransparent(1, 0));
}

TEST(DDImageSetTest, KeyAndAlphaTogetherKeepAlphaOnly)
{
    auto pImage = MakeImage(4, 4, IMAGE_FORMAT_BGRA32, 0x00000000);
    // Both modes are asked for. Alpha wins, and the key must be off in the picture as well as in
    // the set.
    auto pSet = MakeSet(std::move(pImage), 1, 1, true, true);
    EXPECT_TRUE(pSet->UsesAlpha());
    EXPECT_FALSE(pSet->UsesColourKey());
    EXPECT_FALSE(pSet->GetImage()->UsesColourKey());
}

TEST(DDImageSetTest, SourceRectOfACellAndOutsideTheGrid)
{
    auto pSet = MakeSet(MakeImage(30, 20, IMAGE_FORMAT_BGR24, 0), 2, 3, false, false);
    CRect rect;
    // A 30 x 20 picture in 2 rows and 3 columns has cells of 10 x 10, so row 1, column 2 starts at
    // (20, 10).
    ASSERT_EQ(pSet->GetSourceRect(1, 2, rect), S_OK);
    EXPECT_EQ(rect, CRect(20, 10, 30, 20));
    const CRect kept(1, 2, 3, 4);
    // One step past either end of the rows (0 to 1) and the columns (0 to 2) must fail and leave
    // the caller's rectangle as it was.
    for (auto [nRow, nColumn] : {std::pair{2, 0}, {0, 3}, {-1, 0}, {0, -1}}) {
        rect = kept;
        EXPECT_EQ(pSet->GetSourceRect(nRow, nColumn, rect), E_FAIL);
        EXPECT_EQ(rect, kept);
    }
}

class SpriteTreeTest : public ::testing::Test {
protected:
    // The set must be declared before the parent sprite: members are built in this order and
    // destroyed in reverse, so the sprite's pointer to the set stays valid for its whole life.
    std::unique_ptr<CDDImageSet> m_pSet = MakeSet(MakeImage(40, 20, IMAGE_FORMAT_BGR24, 0x00FFFFFF), 1, 2, false, false);
    CDDSprite m_parent{1, 100, 200, 50, m_pSet.get()};
};

TEST_F(SpriteTreeTest, ChildrenFollowMovesAndKeepTheirLayerOffset)
{
    // Position and layer are given relative to the parent: (100 + 10, 200 + 5) and 50 + 3. The
    // cell is 20 x 20, half of the 40 x 20 picture.
    CDDSprite child(2, 10, 5, 3, m_pSet.get(), &m_parent);
    CDDSprite grandChild(3, 1, 1, 1, m_pSet.get(), &child);
    EXPECT_EQ(child.GetRect(), CRect(110, 205, 130, 225));
    EXPECT_EQ(child.GetLayer(), 53);
    // The parent moves by 50 in x, and the same step is passed down to the child and on to the
    // grandchild, 111 + 50 = 161.
    m_parent.SetPosition(150, 200);
    EXPECT_EQ(child.GetX(), 160);
    EXPECT_EQ(child.GetY(), 205);
    EXPECT_EQ(grandChild.GetX(), 161);
    // The third argument makes the point the sprite's centre, so its corner goes to 100 - 20 / 2 =
    // 90 on both axes. The child follows by the same step of (-60, -110), from (160, 205) to (100,
    // 95).
    m_parent.SetPosition(100, 100, true);
    EXPECT_EQ(m_parent.GetX(), 90);
    EXPECT_EQ(m_parent.GetY(), 90);
    EXPECT_EQ(child.GetX(), 100);
    EXPECT_EQ(child.GetY(), 95);

    m_parent.SetLayer(10);
    EXPECT_EQ(child.GetLayer(), 13);
    EXPECT_EQ(grandChild.GetLayer(), 14);
    // A layer set on a child is an offset from its parent, 10 + 5 = 15, and the grandchild keeps
    // its own offset of 1 above that.
    child.SetLayer(5);
    EXPECT_EQ(child.GetLayer(), 15) << "relative to the parent";
    EXPECT_EQ(grandChild.GetLayer(), 16);
    // The limit applies to the child's sum too, so parent and child end on the same layer instead
    // of the child going past the maximum.
    m_parent.SetLayer(40000);
    EXPECT_EQ(m_parent.GetLayer(), SPRITE_MAX_LAYER);
    EXPECT_EQ(child.GetLayer(), SPRITE_MAX_LAYER);
}

TEST_F(SpriteTreeTest, VisibilityFollowsTheParent)
{
    CDDSprite child(2, 0, 0, 0, m_pSet.get(), &m_parent);
    CDDSprite ownChild(3, 0, 0, 0, m_pSet.get(), &m_parent);
    // A child that keeps its own visibility is still hidden along with its parent, but it is not
    // shown again with it.
    ownChild.SetKeepsOwnVisibility(true);
    m_parent.SetVisible(false);
    EXPECT_TRUE(child.IsHidden());
    EXPECT_TRUE(ownChild.IsHidden());
    m_parent.SetVisible(true);
    EXPECT_FALSE(m_parent.IsHidden());
    EXPECT_FALSE(child.IsHidden());
    EXPECT_TRUE(ownChild.IsHidden());

    // With switching turned off, SetVisible has no effect. The setting passes to an ordinary child
    // but not to the one that keeps its own visibility, which is still hidden from the first
    // round.
    m_parent.SetSwitchableVisibility(0);
    EXPECT_EQ(child.GetSwitchableVisibility(), 0);
    EXPECT_EQ(ownChild.GetSwitchableVisibility(), 1);
    m_parent.SetVisible(false);
    EXPECT_FALSE(m_parent.IsHidden());
    EXPECT_FALSE(child.IsHidden());
    EXPECT_TRUE(ownChild.IsHidden());
}

TEST_F(SpriteTreeTest, DisabledAndAlphaFactor)
{
    CDDSprite child(2, 0, 0, 0, m_pSet.get(), &m_parent);
    CDDSprite grandChild(3, 0, 0, 0, m_pSet.get(), &child);
    auto pLabel = std::make_unique<CTextBlock>();
    pLabel->AddFlags(RENDER_FLAG_DISABLED);
    m_parent.SetLabel(std::move(pLabel));
    // Disabling reaches the whole tree, down to the grandchild.
    m_parent.SetDisabled(true);
    EXPECT_TRUE(grandChild.IsDisabled());
    // The alpha factor goes one level down, to the direct child and the label, and the grandchild
    // stays at 1.0. The label takes it even with its disabled flag set.
    m_parent.SetAlphaFactor(0.5f);
    EXPECT_EQ(child.GetAlphaFactor(), 0.5f);
    EXPECT_EQ(grandChild.GetAlphaFactor(), 1.0f);
    EXPECT_EQ(m_parent.GetLabel()->GetAlphaFactor(), 0.5f);
    m_parent.SetDisabled(false);
    EXPECT_FALSE(child.IsDisabled());
}

TEST_F(SpriteTreeTest, DestroyedSpritesLeaveTheTree)
{
    auto pChild = std::make_unique<CDDSprite>(2, 0, 0, 0, m_pSet.get(), &m_parent);
    auto pGrandChild = std::make_unique<CDDSprite>(3, 0, 0, 0, m_pSet.get(), pChild.get());
    EXPECT_EQ(m_parent.GetChildren().FindByID(2), pChild.get());
    // Destroying the middle sprite has to undo links on both sides: the parent drops it from its
    // children, and the grandchild's parent pointer becomes null.
    pChild.reset();
    EXPECT_EQ(m_parent.GetChildren().GetCount(), 0);
    EXPECT_EQ(pGrandChild->GetParent(), nullptr);
    // The orphan can still be moved, which would touch freed memory if it kept a link to the
    // destroyed parent.
    pGrandChild->SetPosition(5, 5);
}

TEST(DDSpriteTest, ContainsPointEdgesHiddenAndNoHitTest)
{
    auto pImage = MakeImage(20, 10, IMAGE_FORMAT_BGR24, 0x00FFFFFF);
    // The 20 x 10 picture has two cells of 10 x 10. Column 0 has key pixels at both ends of its
    // top row, x 0 and x 9, and column 1 has none.
    pImage->SetPixel(0, 0, MAGENTA);
    pImage->SetPixel(19, 0, 0x00000001);
    pImage->SetPixel(9, 0, MAGENTA);
    auto pSet = MakeSet(std::move(pImage), 1, 2, true, false);
    CDDSprite sprite(1, 100, 50, 0, pSet.get());
    sprite.SetCol(1);

    // The sprite covers x 100 to 109 and y 50 to 59, so the left and top edges hit while the right
    // and bottom ones miss. The outside points pass true for bIgnore, since ignoring transparency
    // must not widen the rectangle.
    struct SCase {
        CPt2i pt;
        bool bIgnore;
        bool bExpected;
    } cases[] = {
        {{100, 50}, false, true}, {{109, 59}, false, true}, {{110, 50}, true, false},
        {{100, 60}, true, false}, {{99, 50}, true, false},
    };
    for (const SCase& c : cases) EXPECT_EQ(sprite.ContainsPoint(c.pt, c.bIgnore), c.bExpected) << c.pt.x << "," << c.pt.y;

    sprite.SetCol(0);
    EXPECT_FALSE(sprite.ContainsPoint({100, 50}, false)) << "the key pixel";
    EXPECT_TRUE(sprite.ContainsPoint({100, 50}, true));
    sprite.AddFlags(RENDER_FLAG_MIRRORED);
    EXPECT_FALSE(sprite.ContainsPoint({100, 50}, false)) << "mirrored: dx 0 is the cell's last column (9)";
    // Mirroring turns dx into 9 - dx within the cell, so dx 1 reads pixel 8, which is not the key.
    EXPECT_TRUE(sprite.ContainsPoint({101, 50}, false));
    EXPECT_FALSE(sprite.ContainsPoint({109, 50}, false)) << "dx 9 is the cell's first column, the key";

    // Hidden sprites and sprites without hit test refuse the point even when transparency is
    // ignored, so these checks do not depend on the pixels.
    sprite.SetVisible(false);
    EXPECT_FALSE(sprite.ContainsPoint({105, 55}, true));
    sprite.SetVisible(true);
    sprite.SetNoHitTest(true);
    EXPECT_FALSE(sprite.ContainsPoint({105, 55}, true));
}

TEST(DDSpriteTest, ShrinkDataMapsHitsIntoThePackedPicture)
{
    // A 16 x 16 cell trimmed to (4, 2, 12, 10) and packed at (0, 0) of an 8 x 8 picture.
    auto pShrink = std::make_unique<CImageShrinkData>();
    ASSERT_TRUE(pShrink->Allocate(1, 1));
    // The three rectangles are the full cell, the part of it that was kept, and where that part
    // lies in the packed picture. A hit at (5, 3) is moved by (-4, -2) to packed pixel (1, 1).
    pShrink->SetCell(0, 0, CRect(0, 0, 16, 16), CRect(4, 2, 12, 10), CRect(0, 0, 8, 8));
    auto pImage = MakeImage(8, 8, IMAGE_FORMAT_BGRA32, 0xFF000000);
    pImage->SetPixel(1, 1, 0x00000000);
    // The cell size of 16 x 16 has to be passed in, because it can't be worked out from the 8 x 8
    // packed picture.
    CDDImageSet set(1, 1, 1, 16, 16, false, true, std::move(pImage), std::move(pShrink));
    CDDSprite sprite(1, 0, 0, 0, &set);
    EXPECT_TRUE(sprite.PtIsTransparent(3, 5)) << "left of the kept part";
    // The kept part spans x 4 to 11, so x 12 is already in the trimmed border and counts as
    // transparent.
    EXPECT_TRUE(sprite.PtIsTransparent(12, 5)) << "right edge excluded";
    EXPECT_FALSE(sprite.PtIsTransparent(4, 2));
    EXPECT_TRUE(sprite.PtIsTransparent(5, 3)) << "packed pixel (1, 1)";
    // The grid has one column, so column 1 has no cell. In column 0 the point (5, 5) would be
    // packed pixel (1, 3), which is opaque.
    sprite.SetCol(1);
    EXPECT_TRUE(sprite.PtIsTransparent(5, 5)) << "a cell outside the grid hits nothing";
}

TEST(DDCmbTest, ButtonColumnsAndLabels)
{
    auto pSet = MakeSet(MakeImage(30, 10, IMAGE_FORMAT_BGR24, 0), 1, 3, false, false);
    CDDPushCmb push(1, 0, 0, 0, pSet.get());
    CDDCmb hover(2, 0, 0, 0, pSet.get());
    EXPECT_TRUE(push.HasFlags(RENDER_FLAG_BUTTON));
    EXPECT_TRUE(push.IsPushButton());
    EXPECT_FALSE(hover.IsPushButton());

    auto pNormal = std::make_unique<CTextBlock>();
    auto pHigh = std::make_unique<CTextBlock>();
    // SetLabels takes ownership, so the raw pointers are kept to compare with what the button
    // shows later.
    CTextBlock* pNormalRaw = pNormal.get();
    CTextBlock* pHighRaw = pHigh.get();
    push.SetLabels(std::move(pNormal), std::move(pHigh));
    EXPECT_EQ(push.GetLabel(), pNormalRaw);

    // The call goes through the base type on purpose: the push button's own SetPressed must run.
    // The base version would choose the highlighted column, as the hover button below shows.
    CDDCmb& asButton = push;
    asButton.SetPressed(true);
    EXPECT_EQ(push.GetCol(), BUTTON_COLUMN_PRESSED);
    EXPECT_EQ(push.GetLabel(), pHighRaw);
    asButton.SetPressed(false);
    EXPECT_EQ(push.GetCol(), BUTTON_COLUMN_NORMAL);
    EXPECT_EQ(push.GetLabel(), pNormalRaw);
    push.SetHover(true);
    EXPECT_EQ(push.GetCol(), BUTTON_COLUMN_HIGHLIGHTED);

    hover.SetPressed(true);
    EXPECT_EQ(hover.GetCol(), BUTTON_COLUMN_HIGHLIGHTED);
    auto pOnly = std::make_unique<CTextBlock>();
    CTextBlock* pOnlyRaw = pOnly.get();
    // With no highlighted label given, the button falls back to the normal one although it is
    // pressed at this point.
    hover.SetLabels(std::move(pOnly), nullptr);
    EXPECT_EQ(hover.GetLabel(), pOnlyRaw);
}

TEST(SpriteContainersTest, MapListsAndButtons)
{
    auto pSet = MakeSet(MakeImage(4, 4, IMAGE_FORMAT_BGR24, 0), 1, 1, false, false);
    CDDSpriteMap map;
    CDDSprite* pFirst = map.Add(std::make_unique<CDDSprite>(5, 0, 0, 0, pSet.get()));
    ASSERT_NE(pFirst, nullptr);
    // An id that is already taken is refused with null, and the first sprite keeps its place.
    EXPECT_EQ(map.Add(std::make_unique<CDDSprite>(5, 1, 1, 0, pSet.get())), nullptr);
    EXPECT_EQ(map.Find(5), pFirst);
    // This sprite has the id of a stored one but is another object, so Remove must compare the
    // object and not just the id.
    CDDSprite stranger(5, 0, 0, 0, pSet.get());
    EXPECT_EQ(map.Remove(&stranger), nullptr);
    // Remove hands the ownership back, and the sprite dies with the temporary at the end of this
    // statement, so pFirst must not be used after it.
    EXPECT_EQ(map.Remove(pFirst).get(), pFirst);
    EXPECT_EQ(map.GetCount(), 0);

    CDDImageSetList sets;
    sets.Append(MakeSet(MakeImage(4, 4, IMAGE_FORMAT_BGR24, 0), 1, 1, false, false, 7));
    // Unlike the map, this list accepts a second set with the same id. Find gives the earlier one,
    // and removing by id takes out just that one, which brings the second to light.
    CDDImageSet* pSecond = sets.Append(MakeSet(MakeImage(4, 4, IMAGE_FORMAT_BGR24, 0), 1, 1, false, false, 7));
    EXPECT_NE(sets.FindByID(7), pSecond);
    EXPECT_NE(sets.RemoveByID(7), nullptr);
    EXPECT_EQ(sets.FindByID(7), pSecond);
    EXPECT_EQ(sets.GetFirst(), pSecond);

    // The contiguous list the frame's walks read follows every change, in id order.
    CDDSprite* p9 = map.Add(std::make_unique<CDDSprite>(9, 0, 0, 0, pSet.get()));
    CDDSprite* p3 = map.Add(std::make_unique<CDDSprite>(3, 0, 0, 0, pSet.get()));
    EXPECT_EQ(map.InOrder(), (std::vector<CDDSprite*>{p3, p9}));
    CDDSprite* p6 = map.Add(std::make_unique<CDDSprite>(6, 0, 0, 0, pSet.get()));
    EXPECT_EQ(map.InOrder(), (std::vector<CDDSprite*>{p3, p6, p9}));
    map.RemoveByID(3);
    EXPECT_EQ(map.InOrder(), (std::vector<CDDSprite*>{p6, p9}));
    // The buttons' list (the hover's walk) holds the buttons alone, through the same changes.
    EXPECT_TRUE(map.ButtonsInOrder().empty());
    CDDSprite* pButton8 = map.Add(std::make_unique<CDDPushCmb>(8, 0, 0, 0, pSet.get()));
    CDDSprite* pButton2 = map.Add(std::make_unique<CDDPushCmb>(2, 0, 0, 0, pSet.get()));
    EXPECT_EQ(map.ButtonsInOrder(), (std::vector<CDDSprite*>{pButton2, pButton8}));
    map.RemoveByID(2);
    EXPECT_EQ(map.ButtonsInOrder(), (std::vector<CDDSprite*>{pButton8}));
    // The shown sprites' list (the render list's and the hit test's walk) follows every hide and show, by any
    // of the flag setters, and every add and remove.
    EXPECT_EQ(map.ShownInOrder(), (std::vector<CDDSprite*>{p6, pButton8, p9}));
    p6->SetVisible(false);
    EXPECT_EQ(map.ShownInOrder(), (std::vector<CDDSprite*>{pButton8, p9}));
    // Both calls hide a sprite without SetVisible. SetFlags replaces the whole flag word, so the
    // list must notice the change there as well.
    pButton8->AddFlags(RENDER_FLAG_HIDDEN);
    p9->SetFlags(RENDER_FLAG_HIDDEN | RENDER_FLAG_FIELD);
    EXPECT_TRUE(map.ShownInOrder().empty());
    p6->RemoveFlags(RENDER_FLAG_HIDDEN);
    EXPECT_EQ(map.ShownInOrder(), (std::vector<CDDSprite*>{p6}));
    CDDSprite* p7 = map.Add(std::make_unique<CDDSprite>(7, 0, 0, 0, pSet.get()));
    EXPECT_EQ(map.ShownInOrder(), (std::vector<CDDSprite*>{p6, p7}));
    // A sprite made a button after it was added joins the buttons' list.
    p7->AddFlags(RENDER_FLAG_BUTTON);
    EXPECT_EQ(map.ButtonsInOrder(), (std::vector<CDDSprite*>{p7, pButton8}));
    p7->RemoveFlags(RENDER_FLAG_BUTTON);
    EXPECT_EQ(map.ButtonsInOrder(), (std::vector<CDDSprite*>{pButton8}));
    // Reset clears the hidden flag, so p9 is shown again. Its id is set back to 9, the key the map
    // holds it under, before the list is read.
    p9->Reset();
    p9->SetID(9);
    EXPECT_EQ(map.ShownInOrder(), (std::vector<CDDSprite*>{p6, p7, p9}));
    map.RemoveByID(6);
    EXPECT_EQ(map.ShownInOrder(), (std::vector<CDDSprite*>{p7, p9}));
    map.Clear();
    EXPECT_TRUE(map.ShownInOrder().empty());
    EXPECT_TRUE(map.InOrder().empty());
    EXPECT_TRUE(map.ButtonsInOrder().empty());

    CDDButtonList buttons;
    CDDPushCmb button(1, 0, 0, 0, pSet.get());
    // The list is given the address of a local button, so it must not own or delete what it holds.
    buttons.Append(&button);
    EXPECT_TRUE(buttons.Contains(&button));
    EXPECT_TRUE(buttons.Remove(&button));
    EXPECT_FALSE(buttons.Remove(&button));
}

// The lists are kept in place through a few changes between two reads and made again after many; either
// way they are what a walk over the map gives, and a sprite that left the map changes them no more.
TEST(SpriteContainersTest, MapListsFollowFewAndManyChangesBetweenReads)
{
    auto pSet = MakeSet(MakeImage(4, 4, IMAGE_FORMAT_BGR24, 0), 1, 1, false, false);
    CDDSpriteMap map;
    // Builds the expected list straight from the map, which runs in id order. A flag of 0 takes
    // every sprite; otherwise bSet chooses those with the flag or those without it.
    const auto walked = [&map](uint32_t nFlag, bool bSet) {
        std::vector<CDDSprite*> list;
        for (const auto& [nID, pSprite] : map)
            if (nFlag == 0 || pSprite->HasFlags(nFlag) == bSet) list.push_back(pSprite.get());
        return list;
    };
    // Reading the three lists also ends a round of changes, so what comes next counts as changes
    // since this read.
    const auto expectWalked = [&](const char* pszStep) {
        EXPECT_EQ(map.InOrder(), walked(0, true)) << pszStep;
        EXPECT_EQ(map.ShownInOrder(), walked(RENDER_FLAG_HIDDEN, false)) << pszStep;
        EXPECT_EQ(map.ButtonsInOrder(), walked(RENDER_FLAG_BUTTON, true)) << pszStep;
    };
    // Even ids from 0 to 298 give 150 sprites and leave the odd ids free for insertions between
    // them.
    for (int n = 0; n < 300; n += 2) map.Add(std::make_unique<CDDSprite>(n, 0, 0, 0, pSet.get()));
    expectWalked("built");
    struct SStep {
        const char* pszName;
        int nFirst, nEnd;   // the ids changed, every second one
    };
    // The first step touches the 5 ids from 40 to 48 and the second all 150 even ids, so both ways
    // of updating the lists are used.
    const SStep steps[] = {{"few", 40, 50}, {"many", 0, 300}};
    for (const SStep& step : steps) {
        for (int n = step.nFirst; n < step.nEnd; n += 2) {
            CDDSprite* pSprite = map.Find(n);
            // Id 42 is removed in the first step, so the second step finds nothing there.
            if (!pSprite) continue;
            if (n % 3 == 0) pSprite->SetVisible(false);
            if (n % 5 == 0) pSprite->AddFlags(RENDER_FLAG_BUTTON);
            // Removal comes last because it destroys the sprite. Id 210 is hidden, made a button
            // and then removed, so one sprite can carry three changes between two reads.
            if (n % 7 == 0) map.RemoveByID(n);
            if (!map.Find(n + 1)) map.Add(std::make_unique<CDDSprite>(n + 1, 0, 0, 0, pSet.get()));
        }
        expectWalked(step.pszName);
        // A second round changes visibility alone, right after the lists were read. The odd ids
        // were never hidden, so they are skipped.
        for (int n = step.nFirst; n < step.nEnd; ++n)
            if (CDDSprite* pSprite = map.Find(n); pSprite && n % 2 == 0) pSprite->SetVisible(true);
        expectWalked(step.pszName);
    }

    // 44 is not a multiple of 3, 5 or 7, so it is still in the map, shown and not a button.
    std::unique_ptr<CDDSprite> pOut = map.RemoveByID(44);
    ASSERT_NE(pOut, nullptr);
    // A copy is taken, so later changes in the map's own list can't alter the value compared with.
    const std::vector<CDDSprite*> shown = map.ShownInOrder();
    // The sprite is outside the map now, so hiding it, showing it and making it a button must not
    // bring it back into the old lists.
    pOut->SetVisible(false);
    pOut->SetVisible(true);
    pOut->AddFlags(RENDER_FLAG_BUTTON);
    EXPECT_EQ(map.ShownInOrder(), shown);
    expectWalked("one taken out");
    CDDSpriteMap other;
    CDDSprite* pMoved = other.Add(std::move(pOut));
    EXPECT_EQ(other.ShownInOrder(), std::vector<CDDSprite*>{pMoved});
    // In its new map the sprite's changes count again, and they reach that map's list while the
    // first map's list stays as it was.
    pMoved->SetVisible(false);
    EXPECT_TRUE(other.ShownInOrder().empty());
    EXPECT_EQ(map.ShownInOrder(), shown);
}

} // namespace
