// Tests of CDDScrollScene: view moves and zoom, conversions, mini-map, render list and hit test.
#include <gtest/gtest.h>

#include "Engine/DDScrollScene.h"
#include "Math/Pt2iList.h"
#include "SceneFixture.h"

namespace {

// A 512 x 256 field seen through a 128 x 96 screen area at (0, 0): the proportions of a
// 4096 x 2048 field on a 1024 x 768 screen, at an eighth of the size.
class ScrollSceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto pField = MakeImage(512, 256, IMAGE_FORMAT_BGR24, 0);
        // The colour names its own place: the low byte is x modulo 256 and the next byte is y, so
        // field pixel (300, 5) holds 44 | 5 << 8. One buffer pixel then tells which field pixel
        // was copied there, up to a shift of 256 in x.
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 512; ++x) pField->SetPixel(x, y, uint32_t(x & 0xFF) | uint32_t(y) << 8);
        const std::string path = m_files.Save("field.bmp", *pField);
        ASSERT_NE(m_scene.NewBackground(path.c_str(), CRect(0, 0, 128, 96), 128 * 3, IMAGE_FORMAT_BGR24), nullptr);
    }
    uint32_t BufferPixel(int x, int y) const
    {
        return m_scene.GetBackground()->GetBufferSet()->GetImage()->GetPixelColour(x, y);
    }

    CSceneFiles m_files;
    CDDScrollScene m_scene;
};

TEST_F(ScrollSceneTest, NewBackgroundCentresTheViewAndFillsTheBuffer)
{
    EXPECT_EQ(m_scene.GetField(), CRect(0, 0, 512, 256));
    // The centred view starts at ((512 - 128) / 2, (256 - 96) / 2) = (192, 80).
    EXPECT_EQ(m_scene.GetView(), CRect(192, 80, 320, 176));
    // The screen is 128 / 512 = 0.25 of the field's width and 96 / 256 = 0.375 of its height. The
    // larger ratio is the limit, because at 0.25 the view would be 384 high and leave the field.
    EXPECT_DOUBLE_EQ(m_scene.GetSmallestZoom(), 0.375);
    EXPECT_DOUBLE_EQ(m_scene.GetLargestZoom(), 1.0);
    EXPECT_EQ(BufferPixel(0, 0), 192u | 80u << 8);
    EXPECT_EQ(m_scene.GetSceneType(), SCENE_TYPE_SCROLL);
}

TEST_F(ScrollSceneTest, ScrollStopsAtTheFieldEdges)
{
    // Centring on the corner asks for a left of -64 and a top of -48, and both are held at 0.
    m_scene.CenterOn(CPt2i(0, 0));
    EXPECT_EQ(m_scene.GetView(), CRect(0, 0, 128, 96));
    // The two moves add up to -30, so the view is back at the left edge and not at a negative x.
    m_scene.Scroll(20, 0);
    m_scene.Scroll(-50, 0);
    EXPECT_EQ(m_scene.GetView(), CRect(0, 0, 128, 96));
    m_scene.Scroll(1000, 1000);
    EXPECT_EQ(m_scene.GetView(), CRect(384, 160, 512, 256));
    // The buffer's last pixel shows field pixel (511, 255), whose low byte is 511 & 0xFF = 255.
    // This checks that the buffer was refilled after the move, not just that the view changed.
    EXPECT_EQ(BufferPixel(127, 95), 255u | 255u << 8);
    m_scene.Scroll(2000000000, -2000000000);
    EXPECT_EQ(m_scene.GetView(), CRect(384, 0, 512, 96));
}

TEST_F(ScrollSceneTest, ZoomToTheSmallestShowsTheWholeHeight)
{
    // Negative arguments choose presets: -3 is the smallest zoom, -2 the largest and -1 the
    // middle, (0.375 + 1.0) / 2 = 0.6875.
    m_scene.SetZoom(-3);
    EXPECT_DOUBLE_EQ(m_scene.GetZoom(), 0.375);
    // 128 / 0.375 is 341.33, cut to 341, while 96 / 0.375 is exactly the field's height of 256.
    EXPECT_EQ(m_scene.GetView().GetWidth(), 341);
    EXPECT_EQ(m_scene.GetView().GetHeight(), 256);
    EXPECT_EQ(m_scene.GetView().top, 0);
    // The zoom keeps the view's centre at x 256, so the left edge is 256 minus half the width, 341
    // / 2 = 170.
    EXPECT_EQ(m_scene.GetView().left, 256 - 170);
    m_scene.SetZoom(-2);
    EXPECT_DOUBLE_EQ(m_scene.GetZoom(), 1.0);
    EXPECT_EQ(m_scene.GetView().GetWidth(), 128);
    m_scene.Zoom(5.0);
    EXPECT_DOUBLE_EQ(m_scene.GetZoom(), 1.0);
    m_scene.SetZoom(-1);
    EXPECT_DOUBLE_EQ(m_scene.GetZoom(), 0.6875);
}

TEST_F(ScrollSceneTest, ScreenToFieldScalesByTheZoomWithoutOverflow)
{
    m_scene.CenterOn(CPt2i(0, 0));
    EXPECT_EQ(m_scene.ScreenToField(CPt2i(10, 24)), CPt2i(10, 24));
    // 20 * 65536 / 96 is cut to 13653, and 13653 * 96 >> 16 gives 19. For y 24 the fraction is
    // exactly 16384, so nothing is lost in the line above.
    EXPECT_EQ(m_scene.ScreenToField(CPt2i(10, 20)), CPt2i(10, 19)) << "16.16 fixed point truncates";
    m_scene.SetZoom(-3);
    const CRect view = m_scene.GetView();
    EXPECT_EQ(m_scene.ScreenToField(CPt2i(64, 48)).x, view.left + (341 * ((64 * 65536) / 128) >> 16));
    // Far outside the screen: the 32-bit form wraps; this one stays proportional.
    const CPt2i far = m_scene.ScreenToField(CPt2i(40000, -40000));
    // 40000 * 65536 is about 2.6 billion, beyond a signed 32-bit int. The tolerance of 1 leaves
    // room for the fixed-point truncation.
    EXPECT_NEAR(far.x, view.left + 40000.0 * 341 / 128, 1.0);
    EXPECT_NEAR(far.y, view.top - 40000.0 * 256 / 96, 1.0);
}

TEST_F(ScrollSceneTest, MiniMapFrameFollowsTheView)
{
    const std::string mini = m_files.SaveFilled("mini.bmp", 64, 32, IMAGE_FORMAT_BGR24, 0);
    ASSERT_TRUE(m_scene.NewMiniMap(mini.c_str(), "", 20, 21, 200, 201, 0, 0, CRect(10, 50, 74, 82)));
    ASSERT_TRUE(m_scene.HasMiniMap());
    CDDSprite* pMini = m_scene.GetSprite(200);
    ASSERT_NE(pMini, nullptr);
    EXPECT_TRUE(pMini->HasFlags(RENDER_FLAG_SCREEN));
    EXPECT_EQ(pMini->GetLayer(), 50 + SCROLL_SCREEN_LAYER_BASE);
    const CDDRectangle* pFrame = m_scene.GetMiniMapViewRect();
    ASSERT_NE(pFrame, nullptr);
    EXPECT_FALSE(pFrame->IsHidden());
    // The mini-map is an eighth of the field, so the view (192, 80) of 128 x 96 becomes an offset
    // of (24, 10) and a size of 16 x 12, added to the map's corner (10, 50).
    EXPECT_EQ(pFrame->GetRectangle(), CRect(10 + 24, 50 + 10, 10 + 24 + 16, 50 + 10 + 12));
    EXPECT_EQ(pFrame->GetLayer(), pMini->GetLayer() + 100);

    // Mini-map points count from the map's own corner, so its screen position (10, 50) plays no
    // part in either conversion.
    EXPECT_EQ(m_scene.FieldToMiniMap(CPt2i(256, 128)), CPt2i(32, 16));
    EXPECT_EQ(m_scene.MiniMapToField(CPt2i(32, 16)), CPt2i(256, 128));
    m_scene.CenterOnMiniMapPoint(CPt2i(0, 0));
    EXPECT_EQ(m_scene.GetView(), CRect(0, 0, 128, 96));
    EXPECT_EQ(pFrame->GetRectangle(), CRect(10, 50, 26, 62));
    // The map is 64 wide, so x runs from 0 to 63 and the point at 64 is ignored. Had it been
    // taken, the view would have gone to the field's right edge at 384.
    m_scene.CenterOnMiniMapPoint(CPt2i(64, 0));
    EXPECT_EQ(m_scene.GetView(), CRect(0, 0, 128, 96)) << "right edge of the mini-map is outside";
}

TEST_F(ScrollSceneTest, RenderListTakesFieldObjectsInViewAndNoPolygons)
{
    const std::string path = m_files.SaveFilled("s.bmp", 10, 10, IMAGE_FORMAT_BGR24, 0x00FFFFFF);
    CDDImageSet* pSet = m_scene.NewImageSet(path.c_str(), 1, 1, 1, nullptr, false);
    m_scene.CenterOn(CPt2i(0, 0));
    CDDSprite* pIn = m_scene.NewFieldSprite2(pSet, 1, 50, 50, -1);
    m_scene.NewFieldSprite1(pSet->GetID(), 2, 300, 50, -1);
    CDDSprite* pScreen = m_scene.NewScreenSprite2(nullptr, pSet, 3, 300, 300, -1);
    CTextBlock* pFieldText = m_scene.NewText(4, -1, u"t", CPt2i(60, 60));
    // The flag puts the text on the field, and with its 5 x 5 size at (60, 60) it lies inside the
    // view of 128 x 96.
    pFieldText->AddFlags(RENDER_FLAG_FIELD);
    pFieldText->SetWidth(5);
    pFieldText->SetHeight(5);
    CPt2iList points;
    points.push_back(CPt2i(1, 1));
    m_scene.NewPolygon(5, points, 0, 0);
    // With -1 as the layer, the sprite's y is used and the base of its kind is added, here 50 for
    // the field sprite and 300 for the screen sprite.
    EXPECT_EQ(pIn->GetLayer(), 50 + SCROLL_FIELD_LAYER_BASE);
    EXPECT_EQ(pScreen->GetLayer(), 300 + SCROLL_SCREEN_LAYER_BASE);

    m_scene.PrepareForRendering();
    std::vector<int> ids;
    for (const CDDRenderObject* pObject : m_scene.GetRenderList()) ids.push_back(pObject->GetID());
    // Sprite 2 at x 300 is outside the view and is left out. Sprite 3 stays although (300, 300) is
    // off the screen, since screen sprites are not tested against the view. Polygon 5 is missing
    // even though its point is in view.
    EXPECT_EQ(ids, (std::vector<int>{4, 1, 3}));

    // The view now covers x 300 to 427, so sprite 2 enters at its left edge while sprite 1 and the
    // text drop out.
    m_scene.Scroll(300, 0);
    m_scene.PrepareForRendering();
    ids.clear();
    for (const CDDRenderObject* pObject : m_scene.GetRenderList()) ids.push_back(pObject->GetID());
    EXPECT_EQ(ids, (std::vector<int>{2, 3}));
}

TEST_F(ScrollSceneTest, HitTestUsesFieldPointsForFieldSprites)
{
    const std::string path = m_files.SaveFilled("s.bmp", 10, 10, IMAGE_FORMAT_BGR24, 0x00FFFFFF);
    CDDImageSet* pSet = m_scene.NewImageSet(path.c_str(), 1, 1, 1, nullptr, false);
    // The view stops at left 384, so screen x 18 is field x 402, inside sprite 1, which covers 400
    // to 409.
    m_scene.CenterOn(CPt2i(1000, 0));
    m_scene.NewFieldSprite2(pSet, 1, 400, 5, -1);
    m_scene.NewScreenSprite2(nullptr, pSet, 2, 20, 5, -1);
    EXPECT_EQ(m_scene.GetSpriteAtPoint(CPt2i(18, 7), false)->GetID(), 1) << "field (402, 7)";
    // Screen x 22 is field x 406, so both sprites are under the point and the screen sprite has to
    // win.
    EXPECT_EQ(m_scene.GetSpriteAtPoint(CPt2i(22, 9), false)->GetID(), 2) << "screen sprites are on top";
    EXPECT_EQ(m_scene.GetSpriteAtPoint(CPt2i(40, 7), false), nullptr);
}

TEST(ScrollSceneFailureTest, MissingPictureGivesNoBackground)
{
    CSceneFiles files;
    CDDScrollScene scene;
    EXPECT_EQ(scene.NewBackground((files.Folder() / "none.bmp").c_str(), CRect(0, 0, 64, 64), 192,
                                  IMAGE_FORMAT_BGR24),
              nullptr);
    const std::string path = files.SaveFilled("f.bmp", 100, 100, IMAGE_FORMAT_BGR24, 0);
    // A row of 64 pixels at 3 bytes needs 192 bytes, so a pitch of 10 is refused.
    EXPECT_EQ(scene.NewBackground(path.c_str(), CRect(0, 0, 64, 64), 10, IMAGE_FORMAT_BGR24), nullptr)
        << "a pitch shorter than a row";
    EXPECT_EQ(scene.GetBackground(), nullptr);
    // Without a background these calls must do nothing, and a conversion gives (0, 0) rather than
    // the point passed in.
    scene.Scroll(5, 5);
    scene.SetZoom(-3);
    EXPECT_EQ(scene.ScreenToField(CPt2i(3, 3)), CPt2i(0, 0));
}

} // namespace
