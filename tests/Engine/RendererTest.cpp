// Tests of the software composition of CRenderer (through CMemoryRenderer): clipping, sprites in
// every draw style, draw order, scenes, dialogs, blends, text and shapes, with hand-computed pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/DDDialog.h"
#include "Engine/DDScrollScene.h"
#include "Engine/DDStaticScene.h"
#include "Engine/MemoryRenderer.h"
#include "Engine/TextLog.h"
#include "Math/IntList.h"
#include "Math/Pt2iList.h"
#include "Platform/Cursor.h"
#include "SceneFixture.h"

namespace {

// Colours hold red in the low byte and blue in the third, 0x00BBGGRR. KEY is the colour that sets
// made with a colour key leave undrawn.
constexpr uint32_t KEY = 0x00FF00FF;
constexpr uint32_t RED = 0x000000FF;
constexpr uint32_t GREEN = 0x0000FF00;
constexpr uint32_t BLUE = 0x00FF0000;
constexpr uint32_t GREY = 0x00404040;

// The screen is 16 x 8 and starts GREY, a colour the tests' pictures do not use, so a pixel that
// is still GREY was not drawn. The image sets live in the fixture because sprites hold plain
// pointers to them: a test's scene is a local and goes before them.
class RendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_renderer.Init(nullptr, 16, 8, false), S_OK);
        m_renderer.Clear(GREY);
    }
    uint32_t Pixel(int x, int y) const { return m_renderer.GetImageBuffer()->GetPixelColour(x, y); }
    // A picture whose row y holds the given colours (as many rows as strings of colours).
    static std::unique_ptr<CMyImage> Picture(std::initializer_list<std::initializer_list<uint32_t>> rows,
                                             int nFormat = IMAGE_FORMAT_BGR24)
    {
        // The width is taken from the first row, so the rows must be of equal length and there
        // must be at least one.
        const int nHeight = int(rows.size()), nWidth = int(rows.begin()->size());
        auto pImage = MakeImage(nWidth, nHeight, nFormat, 0);
        int y = 0;
        for (const auto& row : rows) {
            int x = 0;
            for (uint32_t c : row) pImage->SetPixel(x++, y, c);
            ++y;
        }
        return pImage;
    }
    CDDImageSet* AddSet(std::unique_ptr<CMyImage> pImage, int nRows, int nColumns, bool bKey, bool bAlpha)
    {
        // The vector may move its unique_ptrs when it grows, but the sets keep their addresses, so
        // pointers returned earlier stay good.
        m_sets.push_back(MakeSet(std::move(pImage), nRows, nColumns, bKey, bAlpha));
        return m_sets.back().get();
    }

    CMemoryRenderer m_renderer;
    std::vector<std::unique_ptr<CDDImageSet>> m_sets;
};

TEST_F(RendererTest, ClipToScreen)
{
    // The source is 4 high and nWidth wide. At x = -3 three columns are lost on the left: plain,
    // they are the source's first three, leaving 3 to 10; mirrored, the source's right end lies
    // there, leaving 0 to 7. At x = -5 with a width of 30, five columns go on the left and the
    // screen's 16 remain, 5 to 21. A picture that just touches the edge (-10 + 10 = 0) still
    // counts as drawn, one pixel further it is refused.
    struct SCase {
        int x, y, nWidth;
        bool bMirrored;
        bool bResult;
        int nX, nY;
        CRect src;
    } cases[] = {
        {-10, 0, 10, false, true, 0, 0, CRect(10, 0, 10, 4)},   // zero width, still drawn
        {-11, 0, 10, false, false, -11, 0, CRect(0, 0, 10, 4)}, // skipped
        {-3, 0, 10, false, true, 0, 0, CRect(3, 0, 10, 4)},
        {-3, 0, 10, true, true, 0, 0, CRect(0, 0, 7, 4)},
        {12, 0, 10, false, true, 12, 0, CRect(0, 0, 4, 4)},
        {12, 0, 10, true, true, 12, 0, CRect(6, 0, 10, 4)},
        {17, 0, 10, false, false, 17, 0, CRect(0, 0, 10, 4)},
        {-5, 0, 30, false, true, 0, 0, CRect(5, 0, 21, 4)},     // wider than the screen on both sides
        {0, -2, 10, false, true, 0, 0, CRect(0, 2, 10, 4)},
        {0, 6, 10, true, true, 0, 6, CRect(0, 0, 10, 2)},
        {0, 9, 10, false, false, 0, 9, CRect(0, 0, 10, 4)},
    };
    for (const SCase& c : cases) {
        int x = c.x, y = c.y;
        CRect src(0, 0, c.nWidth, 4);
        EXPECT_EQ(m_renderer.ClipToScreen(x, y, src, c.bMirrored), c.bResult) << c.x << "," << c.y;
        // After a refusal the changed arguments are of no use to the caller, so they are not
        // compared.
        if (!c.bResult) continue;
        EXPECT_EQ(src, c.src) << c.x << "," << c.y;
        EXPECT_EQ(x, c.nX);
        EXPECT_EQ(y, c.nY);
    }
}

TEST_F(RendererTest, ClipScaledToScreenCutsTheSourceInProportion)
{
    // A source of 4 x 2 goes to 8 x 4, so two screen pixels stand for one source pixel. From -4 to
    // 4 half the target is cut, which takes two source columns: the left ones when drawn plain,
    // the right ones when mirrored. At (12, 6) half is cut in both directions, leaving two columns
    // and one row. A target of no width (3 to 3) is refused, since there would be no proportion to
    // cut by.
    struct SCase {
        CRect dest;
        bool bMirrored;
        bool bResult;
        CRect clippedDest, clippedSrc;
    } cases[] = {
        {CRect(-4, 0, 4, 4), false, true, CRect(0, 0, 4, 4), CRect(2, 0, 4, 2)},
        {CRect(-4, 0, 4, 4), true, true, CRect(0, 0, 4, 4), CRect(0, 0, 2, 2)},
        {CRect(12, 6, 20, 10), false, true, CRect(12, 6, 16, 8), CRect(0, 0, 2, 1)},
        {CRect(12, 6, 20, 10), true, true, CRect(12, 6, 16, 8), CRect(2, 0, 4, 1)},
        {CRect(-9, 0, -1, 4), false, false, CRect(), CRect()},
        {CRect(17, 0, 25, 4), false, false, CRect(), CRect()},
        {CRect(3, 3, 3, 7), false, false, CRect(), CRect()},
    };
    for (const SCase& c : cases) {
        CRect dest = c.dest, src(0, 0, 4, 2);
        EXPECT_EQ(m_renderer.ClipScaledToScreen(dest, src, c.bMirrored), c.bResult) << c.dest.ToString();
        if (!c.bResult) continue;
        EXPECT_EQ(dest, c.clippedDest) << c.dest.ToString();
        EXPECT_EQ(src, c.clippedSrc) << c.dest.ToString();
    }
}

TEST_F(RendererTest, SpritesInEachStyleAndMirrored)
{
    CDDStaticScene scene;
    CDDImageSet* pKeyed = AddSet(Picture({{KEY, RED, GREEN}, {BLUE, KEY, RED}}), 1, 1, true, false);
    CDDImageSet* pCopy = AddSet(Picture({{RED, GREEN}}), 1, 1, false, false);
    // The highest byte is the pixel's alpha: full red, half white, and a white that must not show
    // at all.
    CDDImageSet* pAlpha = AddSet(Picture({{0xFF0000FF, 0x80FFFFFF, 0x00FFFFFF}}, IMAGE_FORMAT_BGRA32), 1, 1, false, true);
    scene.NewSprite2(pKeyed, 1, 0, 0, 0);
    scene.NewSprite2(pKeyed, 2, 4, 0, 0)->AddFlags(RENDER_FLAG_MIRRORED);
    scene.NewSprite2(pCopy, 3, 8, 0, 0);
    scene.NewSprite2(pAlpha, 4, 0, 4, 0);
    scene.PrepareForRendering();
    ASSERT_EQ(m_renderer.Render(&scene), S_OK);

    // The second sprite starts at x = 4 and shows the first one's rows backwards: RED and GREEN
    // after a key pixel become GREEN, RED, key. Key pixels and the gap at x = 3 leave the GREY
    // below.
    const uint32_t expected[2][7] = {{GREY, RED, GREEN, GREY, GREEN, RED, GREY}, {BLUE, GREY, RED, GREY, RED, GREY, BLUE}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 7; ++x) EXPECT_EQ(Pixel(x, y), expected[y][x]) << x << "," << y;
    EXPECT_EQ(Pixel(8, 0), RED);
    EXPECT_EQ(Pixel(9, 0), GREEN);
    EXPECT_NEAR(double(Pixel(0, 4) & 0xFF), 255.0, 2.0) << "alpha 255";
    EXPECT_NEAR(double(Pixel(0, 4) >> 8 & 0xFF), 0.0, 2.0);
    const uint32_t nMixed = Pixel(1, 4) & 0xFF;
    // White at alpha 128 over the background's 64 gives (255 * 128 + 64 * 127) / 255, about 160.
    // The margin of 2 leaves room for different roundings in the blending.
    EXPECT_NEAR(double(nMixed), (255.0 * 128 + 64.0 * 127) / 255.0, 2.0);
    EXPECT_EQ(Pixel(2, 4), GREY);
}

TEST_F(RendererTest, DisabledSpriteUsesItsAlphaFactor)
{
    CDDStaticScene scene;
    CDDImageSet* pSet = AddSet(Picture({{0x00C8C8C8, 0x00C8C8C8}}), 1, 1, false, false);
    CDDSprite* pSprite = scene.NewSprite2(pSet, 1, 0, 0, 0);
    pSprite->SetDisabled(true);
    pSprite->SetAlphaFactor(0.5f);
    scene.PrepareForRendering();
    m_renderer.Render(&scene);

    // The expected colour is made with the image's own DrawTo over a GREY pixel. So the test does
    // not check the blending arithmetic but that the renderer picks the constant-alpha style and
    // hands on the sprite's factor.
    CMyImage expected;
    ASSERT_EQ(expected.Create(1, 1, 4, IMAGE_FORMAT_BGR24), S_OK);
    expected.SetPixel(0, 0, GREY);
    const float fHalf = 0.5f;
    pSet->GetImage()->DrawTo(expected, 0, 0, CRect(0, 0, 1, 1), DRAW_STYLE_CONSTANT_ALPHA, &fHalf);
    EXPECT_EQ(Pixel(0, 0), expected.GetPixelColour(0, 0));
    // These two rule out that the sprite was left undrawn or drawn opaque.
    EXPECT_NE(Pixel(0, 0), GREY);
    EXPECT_NE(Pixel(0, 0), 0x00C8C8C8u);
}

TEST_F(RendererTest, ScaledSpriteStretchesItsCell)
{
    CDDStaticScene scene;
    CDDImageSet* pSet = AddSet(Picture({{RED, GREEN}}), 1, 1, false, false);
    CDDSprite* pSprite = scene.NewSprite2(pSet, 1, 2, 1, 0);
    // The cell is 2 x 1 and the sprite 4 x 2, so each source pixel fills a square of 2 x 2: RED in
    // columns 2 and 3, GREEN in 4 and 5, on rows 1 and 2.
    pSprite->SetWidth(4);
    pSprite->SetHeight(2);
    scene.PrepareForRendering();
    m_renderer.Render(&scene);
    for (int y = 1; y < 3; ++y) {
        EXPECT_EQ(Pixel(2, y), RED);
        EXPECT_EQ(Pixel(3, y), RED);
        EXPECT_EQ(Pixel(4, y), GREEN);
        EXPECT_EQ(Pixel(5, y), GREEN);
    }
    EXPECT_EQ(Pixel(6, 1), GREY);
    EXPECT_EQ(Pixel(2, 3), GREY);
}

// A sprite's own zoom draws its cell smaller from its top-left, on the screen and on a zoomed field alike;
// its children take the zoom; a zoom of 1 draws as before.
TEST_F(RendererTest, ASpritesOwnZoomScalesItsPictureFromItsTopLeft)
{
    CDDStaticScene scene;
    CDDImageSet* pSet = AddSet(Picture({{RED, RED, GREEN, GREEN}, {RED, RED, GREEN, GREEN}}), 1, 1, false, false);
    CDDSprite* pSprite = scene.NewSprite2(pSet, 1, 2, 1, 0);
    CDDSprite* pChild = scene.NewSprite2(pSprite, pSet, 2, 0, 0, 0);
    pSprite->SetZoom(0.5f);
    EXPECT_EQ(pChild->GetZoom(), 0.5f);
    // The child has the same picture as its parent, so it is hidden to make sure that the pixels
    // below come from the parent alone.
    pChild->SetVisible(false);
    scene.PrepareForRendering();
    m_renderer.Render(&scene);
    // At half size the 4 x 2 cell becomes 2 x 1, with its corner still at (2, 1).
    EXPECT_EQ(Pixel(2, 1), RED);
    EXPECT_EQ(Pixel(3, 1), GREEN);
    EXPECT_EQ(Pixel(4, 1), GREY);
    EXPECT_EQ(Pixel(2, 2), GREY);
    EXPECT_EQ(pSprite->GetWidth(), 4) << "the size stays the cell's";

    pSprite->SetZoom(1.0f);
    // Cleared so that pixels left by the zoomed frame cannot pass for pixels of this one.
    m_renderer.Clear(GREY);
    m_renderer.Render(&scene);
    EXPECT_EQ(Pixel(5, 2), GREEN);
    EXPECT_EQ(Pixel(6, 1), GREY);

    CSceneFiles files;
    CDDScrollScene field;
    // The picture is 32 x 16 and the view 16 x 8; 48 is the length of a view row in bytes, 16
    // pixels of 3.
    ASSERT_NE(field.NewBackground(files.SaveFilled("f.bmp", 32, 16, IMAGE_FORMAT_BGR24, 0).c_str(),
                                  CRect(0, 0, 16, 8), 48, IMAGE_FORMAT_BGR24),
              nullptr);
    // Step -3 is a field zoom of 0.5. It multiplies with the sprite's own 0.5, so the 8 columns
    // shrink to 2, and the place (10, 4) becomes (5, 2). The cell is one pixel high, and one row
    // is still drawn at a quarter of its size.
    field.SetZoom(-3);
    CDDImageSet* pWide = AddSet(Picture({{RED, RED, RED, RED, GREEN, GREEN, GREEN, GREEN}}), 1, 1, false, false);
    field.NewFieldSprite2(pWide, 1, 10, 4, -1)->SetZoom(0.5f);
    field.PrepareForRendering();
    m_renderer.Render(&field);
    EXPECT_EQ(Pixel(5, 2), RED);
    EXPECT_EQ(Pixel(6, 2), GREEN);
    EXPECT_EQ(Pixel(7, 2), 0u);
}

TEST_F(RendererTest, LaterObjectsAreOnTop)
{
    CDDStaticScene scene;
    CDDImageSet* pRed = AddSet(Picture({{RED, RED}, {RED, RED}}), 1, 1, false, false);
    CDDImageSet* pBlue = AddSet(Picture({{BLUE, BLUE}, {BLUE, BLUE}}), 1, 1, false, false);
    // Sprite 1 is created before the red one it overlaps, so the order of creation alone would put
    // RED at (1, 1).
    scene.NewSprite2(pBlue, 1, 1, 1, 0); // same layer, lower: drawn later
    scene.NewSprite2(pRed, 2, 0, 0, 0);
    scene.NewSprite2(pRed, 3, 5, 0, 5); // higher layer wins over position
    scene.NewSprite2(pBlue, 4, 6, 1, 0);
    scene.PrepareForRendering();
    m_renderer.Render(&scene);
    EXPECT_EQ(Pixel(1, 1), BLUE);
    EXPECT_EQ(Pixel(0, 0), RED);
    // Here the red sprite of layer 5 covers the blue one of layer 0, although the blue one stands
    // lower and came later. At (7, 2) only the blue one reaches.
    EXPECT_EQ(Pixel(6, 1), RED);
    EXPECT_EQ(Pixel(7, 2), BLUE);
}

TEST_F(RendererTest, ShrinkDataPlacesThePackedPart)
{
    CDDStaticScene scene;
    auto pShrink = std::make_unique<CImageShrinkData>();
    ASSERT_TRUE(pShrink->Allocate(1, 1));
    // The three rectangles are the full cell, the part of it that holds pixels, and where that
    // part lies in the packed picture. With the sprite at (2, 1) and the part starting at (3, 2)
    // in the cell, the first packed pixel lands at (5, 3).
    pShrink->SetCell(0, 0, CRect(0, 0, 8, 6), CRect(3, 2, 5, 3), CRect(0, 0, 2, 1));
    m_sets.push_back(std::make_unique<CDDImageSet>(1, 1, 1, 8, 6, false, false, Picture({{RED, GREEN}}),
                                                   std::move(pShrink)));
    scene.NewSprite2(m_sets.back().get(), 1, 2, 1, 0);
    scene.PrepareForRendering();
    m_renderer.Render(&scene);
    EXPECT_EQ(Pixel(5, 3), RED);
    // The cell's empty border must not be drawn, not even at the sprite's own corner (2, 1).
    EXPECT_EQ(Pixel(6, 3), GREEN);
    EXPECT_EQ(Pixel(4, 3), GREY);
    EXPECT_EQ(Pixel(2, 1), GREY);
}

TEST_F(RendererTest, FullScreenDialogInTheChainIsDrawnAlone)
{
    CDDStaticScene scene;
    CDDImageSet* pRed = AddSet(Picture({{RED}}), 1, 1, false, false);
    scene.NewSprite2(pRed, 1, 0, 0, 0);
    // The scene owns the first dialog and the first owns the second. The last argument makes the
    // second a full-screen one, which hides everything beneath it in the chain, the scene
    // included.
    auto pFirst = std::make_unique<CDDDialog>(CPt2i(0, 0), 1, false);
    auto pSecond = std::make_unique<CDDDialog>(CPt2i(2, 2), 2, true);
    const std::string path = CSceneFiles().SaveFilled("x.bmp", 1, 1, IMAGE_FORMAT_BGR24, 0);
    CSceneFiles files;
    const std::string green = files.SaveFilled("green.bmp", 1, 1, IMAGE_FORMAT_BGR24, GREEN);
    const std::string blue = files.SaveFilled("blue.bmp", 1, 1, IMAGE_FORMAT_BGR24, BLUE);
    pFirst->NewSprite3(green.c_str(), 1, 1, 1, 1, 3, 0, 0, false);
    // Dialog sprites are placed relative to their dialog: (0, 0) in a dialog at (2, 2) is pixel
    // (2, 2) of the screen.
    pSecond->NewSprite3(blue.c_str(), 1, 1, 1, 1, 0, 0, 0, false);
    pFirst->SetChildDialog(std::move(pSecond));
    scene.SetDialog(std::move(pFirst));
    scene.PrepareForRendering();
    m_renderer.Render(&scene);
    EXPECT_EQ(Pixel(0, 0), GREY) << "the scene's sprite is not drawn";
    EXPECT_EQ(Pixel(3, 0), GREY) << "nor the first dialog";
    EXPECT_EQ(Pixel(2, 2), BLUE);

    // Closing only marks the child; the parent's Action is what takes it out of the chain. With
    // the full-screen dialog gone, the scene and the first dialog are drawn again.
    scene.GetDialog()->GetChild()->SetClosing(true);
    scene.GetDialog()->Action();
    m_renderer.Render(&scene);
    EXPECT_EQ(Pixel(0, 0), RED);
    EXPECT_EQ(Pixel(3, 0), GREEN) << "a dialog over the scene";
}

TEST_F(RendererTest, DialogBackgroundAndSceneBackground)
{
    CSceneFiles files;
    CDDStaticScene scene;
    scene.NewBackground(files.SaveFilled("bg.bmp", 40, 40, IMAGE_FORMAT_BGR24, BLUE).c_str());
    // The dialog's picture is 3 x 2 at (14, 7), so of its six pixels only (14, 7) and (15, 7) lie
    // on the 16 x 8 screen.
    auto pDialog = std::make_unique<CDDDialog>(files.SaveFilled("d.bmp", 3, 2, IMAGE_FORMAT_BGR24, RED).c_str(),
                                               CPt2i(14, 7), -1, 1, false);
    scene.SetDialog(std::move(pDialog));
    scene.PrepareForRendering();
    EXPECT_EQ(m_renderer.Render(&scene), S_OK);
    EXPECT_EQ(Pixel(0, 0), BLUE) << "a background larger than the screen is clipped";
    EXPECT_EQ(Pixel(15, 7), RED) << "the dialog background, clipped at the screen's corner";
    EXPECT_EQ(Pixel(13, 7), BLUE);
}

TEST_F(RendererTest, ScrollSceneBlendsTheFieldUnderTheScreenBand)
{
    CSceneFiles files;
    CDDScrollScene scene;
    ASSERT_NE(scene.NewBackground(files.SaveFilled("f.bmp", 32, 16, IMAGE_FORMAT_BGR24, 0x00808080).c_str(),
                                  CRect(0, 0, 16, 8), 48, IMAGE_FORMAT_BGR24),
              nullptr);
    scene.PrepareForRendering();
    m_renderer.Render(&scene);
    EXPECT_EQ(Pixel(5, 5), 0x00808080u) << "blend factor 0 leaves the frame alone";

    // The blend factor alone decides whether there is a blend: black at 0.5 darkens the frame,
    // while at 0 the frame was left as it was.
    scene.SetBlend(0, 0.5f);
    m_renderer.Render(&scene);
    const uint32_t nDark = Pixel(5, 5);
    EXPECT_LT(nDark & 0xFF, 0x80u) << "without screen objects the whole frame is darkened";

    CDDImageSet* pRed = AddSet(Picture({{RED}}), 1, 1, false, false);
    scene.NewScreenSprite2(nullptr, pRed, 1, 1, 1, -1);
    // The field is twice the view's size and the view stands in its middle, starting at (8, 4).
    // Field place (11, 5) is therefore screen pixel (3, 1).
    CDDSprite* pField = scene.NewFieldSprite2(pRed, 2, 8 + 3, 4 + 1, -1);
    ASSERT_NE(pField, nullptr);
    scene.SetBlend(BLUE, 0.5f);
    scene.PrepareForRendering();
    m_renderer.Render(&scene);
    EXPECT_EQ(Pixel(1, 1), RED) << "screen sprites are drawn over the blend";
    EXPECT_NE(Pixel(3, 1), RED) << "field sprites under it (the view starts at (8, 4))";
    // The blend colour is blue and the sprite has none, so blue at this pixel can only come from a
    // blend laid over the sprite or over the field.
    EXPECT_NE(Pixel(3, 1) & 0xFF0000, 0u);
    EXPECT_NE(Pixel(5, 5), 0x00808080u);

    // The flag makes the text part of the field. Drawing an object zoomed does not cover text
    // blocks, and it says so with E_NOTIMPL even at a zoom of 1.0.
    CTextBlock* pText = scene.NewText(9, -1, u"x", CPt2i(8, 4));
    pText->AddFlags(RENDER_FLAG_FIELD);
    EXPECT_EQ(m_renderer.RenderObjectZoomed(pText, scene.GetView(), 1.0), E_NOTIMPL);
}

TEST_F(RendererTest, ZoomedFieldSpritesScaleAndMove)
{
    CSceneFiles files;
    CDDScrollScene scene;
    ASSERT_NE(scene.NewBackground(files.SaveFilled("f.bmp", 32, 16, IMAGE_FORMAT_BGR24, 0).c_str(),
                                  CRect(0, 0, 16, 8), 48, IMAGE_FORMAT_BGR24),
              nullptr);
    // At a zoom of 0.5 the 16 x 8 screen shows 32 x 16 of the field, which is all of it, so the
    // view must start at 0. The sprite's place and size are both halved: (10, 4) becomes (5, 2)
    // and 4 x 2 becomes 2 x 1.
    scene.SetZoom(-3);
    ASSERT_DOUBLE_EQ(scene.GetZoom(), 0.5);
    CDDImageSet* pSet = AddSet(Picture({{RED, RED, GREEN, GREEN}, {RED, RED, GREEN, GREEN}}), 1, 1, false, false);
    scene.NewFieldSprite2(pSet, 1, 10, 4, -1);
    scene.PrepareForRendering();
    m_renderer.Render(&scene);
    EXPECT_EQ(scene.GetView().left, 0);
    EXPECT_EQ(Pixel(5, 2), RED);
    EXPECT_EQ(Pixel(6, 2), GREEN);
    EXPECT_EQ(Pixel(7, 2), 0u);
    EXPECT_EQ(Pixel(5, 3), 0u);
}

TEST_F(RendererTest, PaletteDisplayFadesOnlyOnARealChange)
{
    CMemoryRenderer renderer;
    CIntList depths;
    // Eight bits is the only depth offered, so the renderer has to settle for a palette display.
    depths.push_back(8);
    ASSERT_EQ(renderer.Init(&depths, 8, 8, false), S_OK);
    EXPECT_TRUE(renderer.IsPaletteDisplay());
    // The first call fades. Going from 0.5 to 0.52 in the same colour is too small a step to
    // count, going on to 0.6 is not, and the last call keeps the factor but changes the colour:
    // three fades in all.
    renderer.BlendScreen(0x00102030, 0.5f, nullptr);
    renderer.BlendScreen(0x00102030, 0.52f, nullptr);
    EXPECT_EQ(renderer.GetFadeCount(), 1);
    renderer.BlendScreen(0x00102030, 0.6f, nullptr);
    renderer.BlendScreen(0x00202030, 0.6f, nullptr);
    EXPECT_EQ(renderer.GetFadeCount(), 3);
}

TEST_F(RendererTest, TextBlocksDrawGlyphByGlyph)
{
    CSceneFiles files;
    files.RegisterFont();
    CMemoryRenderer renderer;
    ASSERT_EQ(renderer.Init(nullptr, 40, 40, false), S_OK);
    renderer.Clear(0);
    CTextBlock block;
    block.SetFont(TEST_FONT_ID);
    block.SetText(u"A\nB");
    block.SetPosition(2, 3);
    ASSERT_EQ(renderer.DrawTextBlock(&block), S_OK);
    // The pointer is used across the later Clear calls, so the test relies on Clear refilling the
    // same buffer instead of replacing it.
    const CMyImage* pBuffer = renderer.GetImageBuffer();
    // The test font's A is 7 wide and its B 8, both 12 high. With the block at (2, 3), A covers
    // columns 2 to 8 and rows 3 to 14; B begins at row 15 and reaches column 9.
    EXPECT_EQ(pBuffer->GetPixelColour(2, 3), 0x00FFFFFFu) << "A";
    EXPECT_EQ(pBuffer->GetPixelColour(8, 14), 0x00FFFFFFu);
    EXPECT_EQ(pBuffer->GetPixelColour(9, 3), 0u);
    EXPECT_EQ(pBuffer->GetPixelColour(2, 15), 0x00FFFFFFu) << "B one line (12) lower, at the block's x";
    EXPECT_EQ(pBuffer->GetPixelColour(9, 15), 0x00FFFFFFu);
    EXPECT_EQ(pBuffer->GetPixelColour(10, 15), 0u);

    renderer.Clear(0);
    block.SetText(u"A");
    // A width gives the alignment room to work in. The free space is 21 - 7 = 14: half of it puts
    // A at 2 + 7 = 9, all of it at 2 + 14 = 16.
    block.SetWidth(21);
    block.SetAlignment(TEXT_ALIGN_CENTRE);
    renderer.DrawTextBlock(&block);
    EXPECT_EQ(pBuffer->GetPixelColour(9, 5), 0x00FFFFFFu) << "x = 2 + (21 - 7) / 2";
    EXPECT_EQ(pBuffer->GetPixelColour(8, 5), 0u);
    renderer.Clear(0);
    block.SetAlignment(TEXT_ALIGN_RIGHT);
    renderer.DrawTextBlock(&block);
    EXPECT_EQ(pBuffer->GetPixelColour(16, 5), 0x00FFFFFFu) << "x = 2 + 21 - 7";
    EXPECT_EQ(pBuffer->GetPixelColour(15, 5), 0u);

    const CGameFont* pFont = g_FontManager.GetFont(TEST_FONT_ID);
    ASSERT_NE(pFont, nullptr);
    // At x = -3 only four of the seven columns are on the screen, yet the full width is returned;
    // otherwise the letters after a cut one would be placed too far left.
    EXPECT_EQ(renderer.DrawGlyph(pFont, -3, 0, u'A'), 7) << "a glyph cut at the edge advances fully";
    CTextBlock noFont;
    noFont.SetText(u"A");
    // A block without a font is not an error: S_FALSE says that nothing was drawn.
    EXPECT_EQ(renderer.DrawTextBlock(&noFont), S_FALSE);
}

// The text log keeps each drawn text once at its place, with its id and tag, only while it is on; texts that
// start off the screen and blocks without a font are not drawn, so not kept; empty and filler texts are found.
TEST_F(RendererTest, TextLogKeepsEachDrawnTextOnceAtItsPlace)
{
    CSceneFiles files;
    files.RegisterFont();
    CMemoryRenderer renderer;
    ASSERT_EQ(renderer.Init(nullptr, 40, 40, false), S_OK);
    CTextBlock block;
    block.SetFont(TEST_FONT_ID);
    block.SetID(7);
    // The tag travels into the log line and is set to null further on, so lines with and without a
    // tag are both covered.
    block.SetTag(u"DEMO_FILLER_2713");
    block.SetText(u"(unused)");
    block.SetPosition(2, 3);
    renderer.DrawTextBlock(&block);
    EXPECT_TRUE(CTextLog::Lines().empty()) << "off unless asked";

    CTextLog::StartInMemory();
    renderer.DrawTextBlock(&block);
    // Drawn twice on purpose: the log must hold one line for both, as a scene draws its texts anew
    // with each frame.
    renderer.DrawTextBlock(&block);
    block.SetTag(nullptr);
    block.SetText(u"Two\nlines");
    renderer.DrawTextBlock(&block);
    // An empty text is kept as well, and its new place, x = 5, makes it a line of its own.
    block.SetText(u"");
    block.SetPosition(5, 3);
    renderer.DrawTextBlock(&block);
    block.SetText(u"Below");
    // Row 40 is the first one below a screen 40 high, so the text starts outside and is not
    // logged.
    block.SetPosition(0, 40);
    renderer.DrawTextBlock(&block);
    CTextBlock noFont;
    noFont.SetText(u"No font");
    renderer.DrawTextBlock(&noFont);
    // A line starts with x and y and has the block's ID as its fourth number; text and tag follow
    // after tabs. A line break within the text is written as a backslash and an n, so that each
    // text stays on one line of the log.
    const std::vector<std::string> expected = {"2 3 0 7\t(unused)\tDEMO_FILLER_2713", "2 3 0 7\tTwo\\nlines\t",
                                               "5 3 0 7\t\t"};
    EXPECT_EQ(CTextLog::Lines(), expected);
    // The empty text counts as filler along with the unused one, while the ordinary text between
    // them does not.
    EXPECT_EQ(CTextLog::FillerLines(), (std::vector<std::string>{expected[0], expected[2]}));
    EXPECT_TRUE(CTextLog::IsFiller("1 1 0 1\tAlpha--(missing text)\t"));
    // The word MISSING in the tag alone does not make a filler when the text is an ordinary one.
    EXPECT_FALSE(CTextLog::IsFiller("1 1 0 1\tUnits lost:\tMISSING"));
    // Stop empties the log and ends the recording, so neither the earlier lines nor the block
    // drawn after it are found.
    CTextLog::Stop();
    renderer.DrawTextBlock(&block);
    EXPECT_TRUE(CTextLog::Lines().empty());
}

TEST_F(RendererTest, ShapesAndLabels)
{
    CDDStaticScene scene;
    scene.NewLine(1, CPt2i(0, 0), CPt2i(3, 0), RED, -1);
    // Only the outline is drawn, and the right and bottom edges belong to it: (8, 4) is GREEN
    // while (6, 3) inside stays GREY.
    scene.NewRectangle(2, CRect(5, 2, 8, 4), GREEN, -1);
    CPt2iList single;
    single.push_back(CPt2i(12, 6));
    scene.NewPolygon(3, single, BLUE, 0);
    CPt2iList triangle;
    // The triangle is given by three points without repeating the first. The edge from (14, 3)
    // back to (10, 0) passes x = 12 at y = 1.5, which is drawn on row 1.
    for (CPt2i p : {CPt2i(10, 0), CPt2i(14, 0), CPt2i(14, 3)}) triangle.push_back(p);
    scene.NewPolygon(4, triangle, BLUE, 0);
    // The ends are 4,000,000,000 apart, more than a signed 32-bit int holds, so the line must be
    // cut to the screen without overflow and without stepping through the columns outside it.
    scene.NewLine(5, CPt2i(-2000000000, 7), CPt2i(2000000000, 7), RED, -1);
    scene.PrepareForRendering();
    m_renderer.Render(&scene);
    EXPECT_EQ(Pixel(0, 0), RED);
    EXPECT_EQ(Pixel(3, 0), RED);
    EXPECT_EQ(Pixel(5, 2), GREEN);
    EXPECT_EQ(Pixel(8, 4), GREEN);
    EXPECT_EQ(Pixel(6, 3), GREY);
    EXPECT_EQ(Pixel(12, 6), GREY) << "a polygon of one point draws nothing";
    EXPECT_EQ(Pixel(12, 0), BLUE);
    EXPECT_EQ(Pixel(14, 2), BLUE);
    EXPECT_EQ(Pixel(12, 1), BLUE) << "the closing edge back to the first point";
    EXPECT_EQ(Pixel(0, 7), RED);
    EXPECT_EQ(Pixel(15, 7), RED);
}

TEST_F(RendererTest, BlitsOutsideTheBufferAreRefused)
{
    auto pImage = Picture({{RED, RED}});
    // Two columns from x = 15 would reach 17 on a screen 16 wide. These calls do not clip; they
    // refuse what does not fit, so callers have to clip first.
    EXPECT_EQ(m_renderer.BltIBuf(15, 0, pImage.get(), CRect(0, 0, 2, 1), DRAW_STYLE_COPY, 1.0f), E_INVALIDARG);
    EXPECT_EQ(m_renderer.BltIBuf(-1, 0, pImage.get(), CRect(0, 0, 2, 1), DRAW_STYLE_COPY, 1.0f), E_INVALIDARG);
    EXPECT_EQ(m_renderer.BltIBuf2(CRect(10, 0, 20, 2), pImage.get(), CRect(0, 0, 2, 1), DRAW_STYLE_COPY, 0, 1.0f),
              E_INVALIDARG);
    EXPECT_EQ(m_renderer.BltIBuf(0, 0, pImage.get(), CRect(1, 0, 3, 1), DRAW_STYLE_COPY, 1.0f), E_INVALIDARG)
        << "a source outside the picture";
    EXPECT_EQ(m_renderer.BltIBufFromSet(0, 0, nullptr, nullptr, 1.0f), E_INVALIDARG);
    // This pixel lies in the part of the first blit that would have fitted, so a refused blit must
    // not draw even that part.
    EXPECT_EQ(Pixel(15, 0), GREY);
}

TEST_F(RendererTest, RenderSceneAndLoadingScreenPresent)
{
    CDDStaticScene scene;
    CDDImageSet* pRed = AddSet(Picture({{RED}}), 1, 1, false, false);
    scene.NewSprite2(pRed, 1, 0, 0, 0);
    // RenderScene composes and presents in one call, unlike Render, which only fills the buffer.
    // With the loading screen's own present, the count below reaches 2.
    EXPECT_EQ(m_renderer.RenderScene(&scene), S_OK);
    EXPECT_EQ(scene.GetRenderCount(), 1);
    EXPECT_EQ(Pixel(0, 0), RED);
    EXPECT_EQ(m_renderer.ShowLoadingScreen(true), S_OK);
    EXPECT_EQ(Pixel(0, 0), 0u);
    EXPECT_EQ(m_renderer.GetPresentCount(), 2);
    // The cast selects the overload for scenes, as a bare nullptr has no type to choose by.
    EXPECT_EQ(m_renderer.Render(static_cast<CDDScene*>(nullptr)), E_FAIL);
    // A 3D scene cannot be composed as 2D, so it is refused with E_FAIL just like a null one.
    CDDScene other(SCENE_TYPE_3D);
    EXPECT_EQ(m_renderer.Render(&other), E_FAIL);
}

TEST_F(RendererTest, CursorStack)
{
    EXPECT_EQ(m_renderer.GetCursorName(), PLAT_CURSOR_ARROW);
    // A pushed cursor reaches the platform at once, and PopCursor puts the one below it back.
    m_renderer.PushCursor(PLAT_CURSOR_WAIT);
    EXPECT_EQ(PLAT_GetCursor(), PLAT_CURSOR_WAIT);
    m_renderer.PopCursor();
    EXPECT_EQ(PLAT_GetCursor(), PLAT_CURSOR_ARROW);
    // One pop more than there were pushes: the arrow at the bottom must stay, so unbalanced calls
    // cannot empty the stack.
    m_renderer.PopCursor();
    EXPECT_EQ(m_renderer.GetCursorName(), PLAT_CURSOR_ARROW);
}

} // namespace

namespace {

// A back end whose 2D frames are its image buffer, as the OpenGL one's are.
class CBufferFrameRenderer : public CMemoryRenderer {
public:
    // Open to the tests, which set it to false to play a frame that did not come from the image
    // buffer.
    bool m_bInBuffer = true;
    int m_nWaits = 0;

protected:
    bool IsFrameInImageBuffer() const override { return m_bInBuffer; }
    // Counts the call instead of waiting, so the tests run through their made-up clock times
    // without delay.
    void WaitForFrameSlot() override { ++m_nWaits; }
};

} // namespace

TEST(RendererPresentTest, AFrameAtRestIsKeptBackUntilItChangesARepaintIsAskedOrASecondHasPassed)
{
    CBufferFrameRenderer renderer;
    ASSERT_EQ(renderer.Init(nullptr, 16, 8, false), S_OK);
    renderer.Clear(GREY);
    enum EChange { NONE, PIXEL, REPAINT, NOT_IN_BUFFER };
    // Times are in milliseconds and the renderer compares them by unsigned difference. At 1000 the
    // last present, at 66, is 934 ago, so the frame is kept back; at 1066 it is exactly 1000 ago
    // and shown. From 4294967290 it is 6 to the wrap and 1010 beyond it, 1016 together, so that
    // frame is shown too, and the one 10 later is not.
    const struct {
        uint32_t nNow;
        EChange eChange;
        bool bPresented;
    } frames[] = {
        {0, NONE, true},        // nothing shown yet
        {16, NONE, false},      // at rest
        {33, PIXEL, true},      // one pixel changed
        {50, NONE, false},      //
        {66, REPAINT, true},    // the window was exposed
        {1000, NONE, false},    // less than a second since the last one shown
        {1066, NONE, true},     // a second: shown again
        {1083, NOT_IN_BUFFER, true}, // a 3D frame is always shown
        {1100, NONE, true},     // and what the 3D frame covered is shown again
        {4294967290u, NONE, true}, // long after
        {1010, NONE, true},     // a second later, across the clock's wrap
        {1020, NONE, false},
    };
    int nPresents = 0;
    int nKept = 0;
    for (const auto& f : frames) {
        // Set anew for each frame, because NOT_IN_BUFFER holds for that one frame only. The next
        // frame has to be presented although its pixels are unchanged, since the screen last
        // showed something else.
        renderer.m_bInBuffer = f.eChange != NOT_IN_BUFFER;
        if (f.eChange == PIXEL) renderer.GetImageBuffer()->SetPixel(3, 2, RED);
        if (f.eChange == REPAINT) renderer.AskForRepaint();
        ASSERT_EQ(renderer.PresentIfChanged(f.nNow), S_OK);
        nPresents += f.bPresented ? 1 : 0;
        nKept += f.bPresented ? 0 : 1;
        // Each frame adds to exactly one of the two counts. A frame kept back must wait for a
        // frame slot once, as it has no present to hold the loop up.
        EXPECT_EQ(renderer.GetPresentCount(), nPresents) << "at " << f.nNow;
        EXPECT_EQ(renderer.m_nWaits, nKept) << "at " << f.nNow;
        EXPECT_EQ(renderer.GetKeptBackFrames(), nKept) << "at " << f.nNow;
    }
}

namespace {

// A back end that shows a frame's changed parts alone: its screen takes the whole buffer on Present and the
// parts' pixels on PresentChanged.
class CPartsRenderer : public CBufferFrameRenderer {
public:
    // What the pretended screen shows, laid out byte for byte like the image buffer, padding of
    // the rows included. Present gives it its size, so a whole frame must come before
    // PresentChanged copies parts into it.
    std::vector<uint8_t> m_screen;
    std::vector<CRect> m_parts;

    // Clears the parts, as a whole frame has none, and calls the base class so that
    // GetPresentCount still counts it. PresentChanged does not, so that count tells whole frames
    // from partial ones.
    HRESULT Present() override
    {
        m_parts.clear();
        const CMyImage& buffer = *GetImageBuffer();
        m_screen.assign(buffer.GetPixels(), buffer.GetPixels() + size_t(buffer.GetPitch()) * buffer.GetHeight());
        return CBufferFrameRenderer::Present();
    }
    // Compares as many bytes as the screen holds, so it says something only after the first
    // Present. A change that the renderer failed to report in its parts shows up here as a
    // difference.
    bool ScreenShowsBuffer() const
    {
        const CMyImage& buffer = *GetImageBuffer();
        return std::equal(m_screen.begin(), m_screen.end(), buffer.GetPixels());
    }

protected:
    HRESULT PresentChanged(std::span<const CRect> changed) override
    {
        m_parts.assign(changed.begin(), changed.end());
        const CMyImage& buffer = *GetImageBuffer();
        for (const CRect& part : changed)
            for (int y = part.top; y < part.bottom; ++y) {
                // The image buffer has three bytes per pixel, so a part starting at x = 32 begins
                // 96 bytes into its row. The same offset serves both sides because the two layouts
                // are equal.
                const size_t nAt = size_t(y) * size_t(buffer.GetPitch()) + size_t(part.left) * 3;
                std::copy_n(buffer.GetPixels() + nAt, size_t(part.GetWidth()) * 3, m_screen.begin() + ptrdiff_t(nAt));
            }
        return S_OK;
    }
};

} // namespace

// On a buffer of 100 x 70 (squares of 32 cut at the edges), each frame's changes reach the screen through the
// parts that hold them, and nothing else is drawn.
TEST(RendererPresentTest, OnlyTheSquaresAFrameChangedAreShownAgain)
{
    CPartsRenderer renderer;
    ASSERT_EQ(renderer.Init(nullptr, 100, 70, false), S_OK);
    renderer.Clear(GREY);
    CMyImage& buffer = *renderer.GetImageBuffer();
    // Both ends are included, so equal x values give a column and equal y values a row. The
    // reference capture draws into the renderer's own buffer.
    const auto line = [&buffer](int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) buffer.SetPixel(x, y, RED);
    };
    // Changed squares that touch are joined when they form a rectangle: column 50 touches three
    // squares one above the other, giving (32, 0) to (64, 70). The pixels at (40, 5) and (99, 69)
    // are far apart and stay two parts, the second only 4 x 6 where the buffer ends. Row 10
    // changes three squares and row 40 two; as their widths differ, they remain separate parts.
    const struct {
        std::function<void()> change;
        std::vector<CRect> parts;
    } frames[] = {
        {[] {}, {}},   // the first frame is presented whole
        {[&] { buffer.SetPixel(3, 2, RED); }, {CRect(0, 0, 32, 32)}},
        {[&] {
             buffer.SetPixel(40, 5, BLUE);
             buffer.SetPixel(99, 69, BLUE);
         },
         {CRect(32, 0, 64, 32), CRect(96, 64, 100, 70)}},
        {[&] { line(50, 0, 50, 69); }, {CRect(32, 0, 64, 70)}},
        {[&] { line(0, 33, 99, 33); }, {CRect(0, 32, 100, 64)}},
        {[&] {
             line(10, 10, 70, 10);
             line(10, 40, 40, 40);
         },
         {CRect(0, 0, 96, 32), CRect(0, 32, 64, 64)}},
        {[] {}, {}},   // at rest: kept back
        {[&] { buffer.SetPixel(3, 2, GREY); }, {CRect(0, 0, 32, 32)}},   // back to what was presented first
    };
    uint32_t nNow = 0;
    for (const auto& f : frames) {
        f.change();
        // A frame kept back calls neither present function, so without this the parts of the frame
        // before would still be in the list.
        renderer.m_parts.clear();
        ASSERT_EQ(renderer.PresentIfChanged(nNow += 16), S_OK);
        EXPECT_TRUE(renderer.ScreenShowsBuffer()) << "at " << nNow;
        EXPECT_EQ(renderer.m_parts, f.parts) << "at " << nNow;
    }
    EXPECT_EQ(renderer.GetKeptBackFrames(), 1);
    // Only the first frame was presented whole; the others went through PresentChanged or, once,
    // were kept back.
    EXPECT_EQ(renderer.GetPresentCount(), 1);
}

namespace {

// A simple generator, so that the frames' changes are the same in every run.
class CTestDraws {
public:
    // Gives 0 to nRange - 1; nRange must be above zero. The multiplication wraps, which is well
    // defined for unsigned numbers. The low 8 bits are shifted out because the low bits of such a
    // generator repeat after few steps.
    int Next(int nRange)
    {
        m_nSeed = m_nSeed * 1103515245u + 12345u;
        return int((m_nSeed >> 8) % uint32_t(nRange));
    }

private:
    // One row of numbers feeds all choices of a test, so adding or removing a single Next call
    // changes every draw after it.
    uint32_t m_nSeed = 2024;
};

// The byte counts are compared first, so that std::equal does not run past the end of the second
// buffer.
bool SameBuffers(const CRenderer& a, const CRenderer& b)
{
    const CMyImage& x = *a.GetImageBuffer();
    const CMyImage& y = *b.GetImageBuffer();
    const size_t nBytes = size_t(x.GetPitch()) * size_t(x.GetHeight());
    return nBytes == size_t(y.GetPitch()) * size_t(y.GetHeight()) && std::equal(x.GetPixels(), x.GetPixels() + nBytes, y.GetPixels());
}

} // namespace

// A scrolling scene that changes from frame to frame (field and screen sprites moved, scaled, mirrored, faded,
// hidden, given other cells and layers, added and deleted, a picture redrawn in place, a text, a line and a
// rectangle changed, the view scrolled, the blend changed) is composed in parts by one renderer and whole by
// another: every frame comes out the same, pixel for pixel, and the screen shows it; most frames draw only
// some squares again; a frame in which nothing changed draws nothing, and nothing is presented.
TEST(RendererPartsTest, AFrameComposedInPartsEqualsTheWholeFrame)
{
    constexpr int W = 200, H = 150;
    CSceneFiles files;
    files.RegisterFont();
    auto pBack = MakeImage(400, 300, IMAGE_FORMAT_BGR24, 0);
    // The colour depends on both x and y, so a part drawn from a wrong place of the background or
    // at a stale scroll position differs from the whole frame; a plain background would hide that.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) pBack->SetPixel(x, y, uint32_t(x & 0xFF) | uint32_t(y & 0xFF) << 8 | uint32_t((x * y) & 0xFF) << 16);
    CDDScrollScene scene;
    ASSERT_NE(scene.NewBackground(files.Save("back.bmp", *pBack).c_str(), CRect(0, 0, W, H), W * 3, IMAGE_FORMAT_BGR24),
              nullptr);
    std::vector<std::unique_ptr<CDDImageSet>> sets;
    auto pKeyed = MakeImage(24, 10, IMAGE_FORMAT_BGR24, KEY);
    auto pAlpha = MakeImage(16, 16, IMAGE_FORMAT_BGRA32, 0);
    // Draws a disc in each of the two 12-pixel cells and leaves the key colour around it. The
    // second disc's colour changes with x, so mirroring it can be seen.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 24; ++x)
            if ((x % 12 - 6) * (x % 12 - 6) + (y - 5) * (y - 5) < 20) pKeyed->SetPixel(x, y, x < 12 ? RED : 0x00205080u + uint32_t(x));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) pAlpha->SetPixel(x, y, uint32_t((x * 16 + y * 5) & 0xFF) << 24 | 0x0060A0E0u);
    // Taken before the picture is moved into its set, so that a later change can redraw it in
    // place while the set owns it.
    CMyImage* pRedrawn = pAlpha.get();
    sets.push_back(MakeSet(std::move(pKeyed), 1, 2, true, false));
    sets.push_back(MakeSet(std::move(pAlpha), 1, 1, false, true));
    sets.push_back(MakeSet(MakeImage(9, 7, IMAGE_FORMAT_BGR24, BLUE), 1, 1, false, false));
    CTestDraws draw;
    std::vector<int> ids;
    int nNextId = 1;
    // About one sprite in five goes on the screen and the others on the field. IDs only count up
    // and are not used twice. Some sprites may start partly outside the view, which the clipping
    // has to cope with in both renderers.
    const auto addSprite = [&] {
        CDDImageSet* pSet = sets[size_t(draw.Next(3))].get();
        CDDSprite* pSprite = draw.Next(5) == 0
                                 ? scene.NewScreenSprite2(nullptr, pSet, nNextId, draw.Next(W), draw.Next(H), -1)
                                 : scene.NewFieldSprite2(pSet, nNextId, draw.Next(400), draw.Next(300), -1);
        ASSERT_NE(pSprite, nullptr);
        ids.push_back(nNextId++);
    };
    for (int i = 0; i < 40; ++i) addSprite();
    // The fixed IDs 500 to 502 stay clear of the sprites: 40 at the start and at most three new
    // ones in each of the 119 later frames do not reach 400.
    CTextBlock* pText = scene.NewText(500, TEST_FONT_ID, u"AB", CPt2i(20, 30));
    CDDLine* pLine = scene.NewLine(501, CPt2i(10, 10), CPt2i(60, 40), GREEN, 0x6000);
    CDDRectangle* pRect = scene.NewRectangle(502, CRect(100, 20, 130, 50), RED, 0x6000);
    ASSERT_TRUE(pText && pLine && pRect);

    // Both renderers draw the same scene. This one remembers its last frame and draws only what
    // differs, the other is made to forget and so serves as the yardstick.
    CPartsRenderer parts;
    CBufferFrameRenderer whole;
    ASSERT_EQ(parts.Init(nullptr, W, H, false), S_OK);
    ASSERT_EQ(whole.Init(nullptr, W, H, false), S_OK);
    const auto change = [&](int nKind) {
        // The sprite is drawn by lot before the kind is looked at, so kinds that have no use for
        // it take a number from the generator too.
        CDDSprite* pSprite = ids.empty() ? nullptr : scene.GetSprite(ids[size_t(draw.Next(int(ids.size())))]);
        switch (nKind) {
        // Moves by -4 to 4 in each direction, so the old and the new place often overlap.
        case 0: pSprite->SetPosition(pSprite->GetX() + draw.Next(9) - 4, pSprite->GetY() + draw.Next(9) - 4); break;
        case 1: pSprite->SetZoom(0.5f + float(draw.Next(20)) / 10.0f); break;
        case 2: pSprite->SetVisible(pSprite->IsHidden()); break;
        // Only the first set has a second column; for sprites of the other sets the column stays
        // 0, inside their grid.
        case 3: pSprite->SetCol(draw.Next(2) == 0 || pSprite->GetImageSet() != sets[0].get() ? 0 : 1); break;
        case 4:
            if (pSprite->HasFlags(RENDER_FLAG_MIRRORED))
                pSprite->RemoveFlags(RENDER_FLAG_MIRRORED);
            else
                pSprite->AddFlags(RENDER_FLAG_MIRRORED);
            break;
        case 5:
            pSprite->SetDisabled(true);
            pSprite->SetAlphaFactor(float(draw.Next(10)) / 10.0f);
            break;
        case 6: pSprite->SetLayer(draw.Next(3) * 10); break;
        case 7: {
            const int nId = ids[size_t(draw.Next(int(ids.size())))];
            scene.DeleteSprite(nId, true);
            // The ID leaves the list before the new sprite is added, so no later change can pick a
            // deleted sprite and get null from GetSprite.
            ids.erase(std::find(ids.begin(), ids.end(), nId));
            addSprite();
            break;
        }
        // The pixel is made opaque so that the change shows. It reaches every sprite that uses
        // this picture, though none of them was touched itself.
        case 8: pRedrawn->SetPixel(draw.Next(16), draw.Next(16), 0xFF000000u | uint32_t(draw.Next(0xFFFFFF))); break;
        case 9: pText->SetText(draw.Next(2) ? u"ABBA" : u"AB"); break;
        case 10: pLine->Set(CPt2i(10, 10), CPt2i(draw.Next(W), draw.Next(H)), GREEN, 0x6000); break;
        case 11: pRect->SetRect(CRect(100 + draw.Next(20), 20, 140, 60)); break;
        case 12: scene.Scroll(draw.Next(11) - 5, draw.Next(11) - 5); break;
        case 13: scene.SetBlend(BLUE, float(draw.Next(3)) / 4.0f); break;
        }
    };
    int nInParts = 0, nAtRest = 0;
    for (int nFrame = 0; nFrame < 120; ++nFrame) {
        // Up to three changes a frame, and none in the first. A draw of 0 makes a frame at rest,
        // which is what the check of empty parts further down needs.
        const int nChanges = nFrame == 0 ? 0 : draw.Next(4);
        // Kinds 12 and 13, scrolling and blending, can come up only in frames 19, 39, 59 and so
        // on. They affect the view as a whole, and more of them would leave too few frames drawn
        // in parts for the count at the end.
        for (int i = 0; i < nChanges; ++i) change(draw.Next(nFrame % 20 == 19 ? 14 : 12));
        // Something else drew into the buffer: the next frame is drawn whole.
        if (nFrame == 50) parts.GetImageBuffer()->SetPixel(5, 5, RED);
        scene.PrepareForRendering();
        parts.Render(&scene);
        // Without this the second renderer would also draw in parts, and both could make the same
        // mistake unnoticed.
        whole.ForgetComposedFrame();
        whole.Render(&scene);
        ASSERT_TRUE(SameBuffers(parts, whole)) << "frame " << nFrame;
        // The parts' areas are added up; less than 200 * 150 = 30000 pixels means that the frame
        // was not drawn whole.
        int nArea = 0;
        for (const CRect& part : parts.GetRedrawnParts()) nArea += part.GetWidth() * part.GetHeight();
        if (nArea < W * H) ++nInParts;
        // Read before presenting, because a frame at rest must raise it by exactly one.
        const int nKeptBack = parts.GetKeptBackFrames();
        ASSERT_EQ(parts.PresentIfChanged(uint32_t(nFrame) * 16), S_OK);
        ASSERT_TRUE(parts.ScreenShowsBuffer()) << "frame " << nFrame;
        // Frame 50 is left out: the foreign pixel forces a full redraw even if the scene itself
        // did not change.
        if (nFrame > 0 && nChanges == 0 && nFrame != 50) {
            ++nAtRest;
            EXPECT_TRUE(parts.GetRedrawnParts().empty()) << "frame " << nFrame;
            EXPECT_EQ(parts.GetKeptBackFrames(), nKeptBack + 1) << "frame " << nFrame;
        }
    }
    // Without these limits the test would also pass if each frame were drawn whole or no frame
    // were ever at rest.
    EXPECT_GT(nInParts, 60);
    EXPECT_GT(nAtRest, 10);
}

// A sprite whose measure is taken from the last frame while nothing it reads changed: each change of what it
// reads (cell, set, crop, size, zoom, alpha, mirroring, place, its picture's pixels or colour key) is drawn
// again, as is a sprite made anew under a deleted one's id, the frame in parts equal to the whole frame, and a
// frame at rest draws nothing.
TEST(RendererPartsTest, ASpriteIsMeasuredAgainWhenWhatItsDrawingReadsChanges)
{
    constexpr int W = 120, H = 90;
    CSceneFiles files;
    CDDScrollScene scene;
    ASSERT_NE(scene.NewBackground(files.Save("back.bmp", *MakeImage(240, 180, IMAGE_FORMAT_BGR24, GREY)).c_str(),
                                  CRect(0, 0, W, H), W * 3, IMAGE_FORMAT_BGR24),
              nullptr);
    // The left cell is plain RED, the right one is split along a slant into BLUE and GREEN. The
    // slant makes mirroring, cropping and scaling of the right cell visible.
    auto pTwoCells = MakeImage(20, 10, IMAGE_FORMAT_BGR24, RED);
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x) pTwoCells->SetPixel(x, y, x + y < 20 ? BLUE : GREEN);
    CMyImage* pPicture = pTwoCells.get();
    std::vector<std::unique_ptr<CDDImageSet>> sets;
    sets.push_back(MakeSet(std::move(pTwoCells), 1, 2, false, false));
    sets.push_back(MakeSet(MakeImage(10, 10, IMAGE_FORMAT_BGR24, GREEN), 1, 1, false, false));
    // Both sprites use the first set, one placed on the screen and one on the field, as the two
    // are placed and scaled in different ways.
    CDDSprite* pScreen = scene.NewScreenSprite2(nullptr, sets[0].get(), 1, 20, 20, -1);
    CDDSprite* pField = scene.NewFieldSprite2(sets[0].get(), 2, 100, 80, -1);
    ASSERT_TRUE(pScreen && pField);
    // The view is 120 x 90, so centring it on (100, 80) makes it start at (40, 35), and the field
    // sprite appears at (60, 45) on the screen.
    scene.CenterOn(CPt2i(100, 80));
    struct SChange {
        const char* pszName;
        std::function<void(CDDSprite&)> apply;
    };
    // The changes build on each other in this order and are not undone: "set back" and "crop gone"
    // need the step before them, and the slanted cell chosen first is the one that later steps
    // crop, mirror and redraw. In the second pass the red pixel and the colour key are already
    // set, and the frame must be drawn again all the same.
    const SChange changes[] = {
        {"cell", [](CDDSprite& s) { s.SetCol(1); }},
        {"set", [&](CDDSprite& s) { s.SetImageSet(sets[1].get()); }},
        {"set back", [&](CDDSprite& s) { s.SetImageSet(sets[0].get()); }},
        {"crop", [](CDDSprite& s) { s.SetSourceRect(CRect(2, 2, 8, 6)); }},
        {"crop gone", [](CDDSprite& s) { s.SetSourceRect(CRect()); }},
        {"size", [](CDDSprite& s) { s.SetWidth(6); }},
        {"height", [](CDDSprite& s) { s.SetHeight(5); }},
        {"zoom", [](CDDSprite& s) { s.SetZoom(2.0f); }},
        {"faded", [](CDDSprite& s) {
             s.SetDisabled(true);
             s.SetAlphaFactor(0.5f);
         }},
        {"fainter", [](CDDSprite& s) { s.SetAlphaFactor(0.25f); }},
        {"mirrored", [](CDDSprite& s) { s.AddFlags(RENDER_FLAG_MIRRORED); }},
        {"moved", [](CDDSprite& s) { s.SetPosition(s.GetX() + 1, s.GetY()); }},
        {"picture redrawn", [&](CDDSprite&) { pPicture->SetPixel(15, 5, RED); }},
        {"colour key", [&](CDDSprite&) { pPicture->SetColourKey(RED); }},
    };
    CPartsRenderer parts;
    CBufferFrameRenderer whole;
    ASSERT_EQ(parts.Init(nullptr, W, H, false), S_OK);
    ASSERT_EQ(whole.Init(nullptr, W, H, false), S_OK);
    // Compares the two renderers and also checks whether anything was drawn again. A stale measure
    // fails the first check; a measure taken anew without need fails the second in a frame at
    // rest.
    const auto frame = [&](const std::string& name, bool bAtRest) {
        scene.PrepareForRendering();
        parts.Render(&scene);
        whole.ForgetComposedFrame();
        whole.Render(&scene);
        EXPECT_TRUE(SameBuffers(parts, whole)) << name;
        EXPECT_EQ(parts.GetRedrawnParts().empty(), bAtRest) << name;
    };
    frame("first", false);
    for (CDDSprite* pSprite : {pScreen, pField})
        for (const SChange& change : changes) {
            const std::string name = std::string(change.pszName) + (pSprite == pScreen ? " on the screen" : " on the field");
            // The frame at rest before each change shows that the earlier change is done with, so
            // the redraw that follows belongs to the new change alone.
            frame(name + ", at rest", true);
            change.apply(*pSprite);
            frame(name, false);
        }
    // A sprite made anew under the id of a deleted one (likely in its memory) is measured anew.
    scene.DeleteSprite(1, true);
    // Set and place are those the deleted sprite began with, but the old one had since been
    // scaled, mirrored and moved. A measure kept for its ID or address would therefore draw the
    // wrong thing.
    ASSERT_NE(scene.NewScreenSprite2(nullptr, sets[0].get(), 1, 20, 20, -1), nullptr);
    frame("made again", false);
    frame("made again, at rest", true);
}

// What is drawn again is what changed, not the squares about it: a small sprite that changes its cell, and one that
// moves across a square's edge, are drawn again in their own bounds (the old and the new place), and the frame in
// parts equals the whole frame; a sprite beside them in the same square is not drawn again.
TEST(RendererPartsTest, OnlyWhatChangedIsDrawnAgainNotTheWholeSquares)
{
    // The background is as large as the view, so nothing scrolls and the screen sprites' places
    // can be compared directly with the parts.
    constexpr int W = 128, H = 96;
    CSceneFiles files;
    CDDScrollScene scene;
    ASSERT_NE(scene.NewBackground(files.Save("back.bmp", *MakeImage(W, H, IMAGE_FORMAT_BGR24, GREY)).c_str(),
                                  CRect(0, 0, W, H), W * 3, IMAGE_FORMAT_BGR24),
              nullptr);
    auto pTwoCells = MakeImage(20, 10, IMAGE_FORMAT_BGR24, RED);
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x) pTwoCells->SetPixel(x, y, BLUE);
    std::unique_ptr<CDDImageSet> pSet = MakeSet(std::move(pTwoCells), 1, 2, false, false);
    CDDSprite* pCells = scene.NewScreenSprite2(nullptr, pSet.get(), 1, 40, 36, -1);
    CDDSprite* pMoving = scene.NewScreenSprite2(nullptr, pSet.get(), 2, 86, 70, -1);
    // This sprite covers (52, 50) to (62, 60), in the same 32-pixel square as the first one but
    // without touching it.
    CDDSprite* pBeside = scene.NewScreenSprite2(nullptr, pSet.get(), 3, 52, 50, -1);
    ASSERT_TRUE(pCells && pMoving && pBeside);
    CPartsRenderer parts;
    CBufferFrameRenderer whole;
    ASSERT_EQ(parts.Init(nullptr, W, H, false), S_OK);
    ASSERT_EQ(whole.Init(nullptr, W, H, false), S_OK);
    // Returns its own copy of the parts, so a result stays as it was when a later frame is
    // rendered.
    const auto frame = [&](const char* pszName) {
        scene.PrepareForRendering();
        parts.Render(&scene);
        whole.ForgetComposedFrame();
        whole.Render(&scene);
        EXPECT_TRUE(SameBuffers(parts, whole)) << pszName;
        return parts.GetRedrawnParts();
    };
    frame("first");
    EXPECT_TRUE(frame("at rest").empty());
    pCells->SetCol(1);
    // The sprite's cell is 10 x 10 at (40, 36), and those bounds are the whole part: neither the
    // square from (32, 32) to (64, 64) nor the sprite beside it is included.
    EXPECT_EQ(frame("another cell"), std::vector<CRect>{CRect(40, 36, 50, 46)});
    // From (86, 70) to (98, 70): the squares of columns 64 to 96 and 96 to 128 join into one part, which is the
    // old place and the new one.
    pMoving->SetPosition(98, 70);
    EXPECT_EQ(frame("moved"), std::vector<CRect>{CRect(86, 70, 108, 80)});
}

// A sprite that draws nothing any more (moved off the screen, its cell outside the grid) in a frame in which
// another comes into the list: the place it covered is drawn again, and the frame in parts equals the whole frame.
TEST(RendererPartsTest, ASpriteThatNoLongerDrawsIsDrawnOverWhileTheListChanges)
{
    constexpr int W = 96, H = 64;
    CSceneFiles files;
    CDDScrollScene scene;
    ASSERT_NE(scene.NewBackground(files.Save("back.bmp", *MakeImage(W, H, IMAGE_FORMAT_BGR24, GREY)).c_str(),
                                  CRect(0, 0, W, H), W * 3, IMAGE_FORMAT_BGR24),
              nullptr);
    // The grid has one row of two cells, so row 1, which the second case selects, does not exist.
    std::unique_ptr<CDDImageSet> pSet = MakeSet(MakeImage(20, 10, IMAGE_FORMAT_BGR24, RED), 1, 2, false, false);
    struct SChange {
        const char* pszName;
        std::function<void(CDDSprite&)> apply;
    };
    const SChange changes[] = {
        {"off the screen", [](CDDSprite& s) { s.SetPosition(W + 40, 20); }},
        {"cell outside the grid", [](CDDSprite& s) { s.SetRow(1); }},
    };
    int nId = 1;
    for (const SChange& change : changes) {
        CDDSprite* pGoing = scene.NewScreenSprite2(nullptr, pSet.get(), nId++, 40, 20, -1);
        ASSERT_NE(pGoing, nullptr);
        // New renderers for each case, so that neither starts with a frame remembered from the
        // case before.
        CPartsRenderer parts;
        CBufferFrameRenderer whole;
        ASSERT_EQ(parts.Init(nullptr, W, H, false), S_OK);
        ASSERT_EQ(whole.Init(nullptr, W, H, false), S_OK);
        const auto frame = [&] {
            scene.PrepareForRendering();
            parts.Render(&scene);
            whole.ForgetComposedFrame();
            whole.Render(&scene);
            return SameBuffers(parts, whole);
        };
        ASSERT_TRUE(frame()) << change.pszName;
        // The old sprite stops drawing and a new one starts within the same frame. One sprite is
        // drawn before and one after, so the number alone does not give the change away; the red
        // left at (40, 20) would.
        change.apply(*pGoing);
        ASSERT_NE(scene.NewScreenSprite2(nullptr, pSet.get(), nId++, 4, 50, -1), nullptr);
        EXPECT_TRUE(frame()) << change.pszName;
        // The last two IDs handed out are the newcomer and the sprite that went. Both are deleted
        // so that the next case begins with an empty scene.
        scene.DeleteSprite(nId - 1, true);
        scene.DeleteSprite(nId - 2, true);
    }
}

// A sprite that shows another cell of its set, of the same size at the same place, is drawn again whichever cell
// it takes: the far cells of a grid of 12-pixel cells (edges 0 and 12 against 96 and 108) included.
TEST(RendererPartsTest, ASpriteThatShowsAnotherCellIsDrawnAgain)
{
    constexpr int W = 64, H = 48, CELL = 12, CELLS = 9;
    CSceneFiles files;
    CDDScrollScene scene;
    ASSERT_NE(scene.NewBackground(files.Save("back.bmp", *MakeImage(W, H, IMAGE_FORMAT_BGR24, GREY)).c_str(),
                                  CRect(0, 0, W, H), W * 3, IMAGE_FORMAT_BGR24),
              nullptr);
    auto pCells = MakeImage(CELL * CELLS, CELL * CELLS, IMAGE_FORMAT_BGR24, 0);
    // Each cell has one colour of its own: the column times 25 in green and the row times 25 in
    // red, at most 200 for the ninth. If the wrong cell or a stale one is shown, the buffers
    // differ.
    for (int y = 0; y < CELL * CELLS; ++y)
        for (int x = 0; x < CELL * CELLS; ++x) pCells->SetPixel(x, y, uint32_t(x / CELL * 25) << 8 | uint32_t(y / CELL * 25));
    std::unique_ptr<CDDImageSet> pSet = MakeSet(std::move(pCells), CELLS, CELLS, false, false);
    CDDSprite* pSprite = scene.NewScreenSprite2(nullptr, pSet.get(), 1, 20, 16, -1);
    ASSERT_NE(pSprite, nullptr);
    CPartsRenderer parts;
    CBufferFrameRenderer whole;
    ASSERT_EQ(parts.Init(nullptr, W, H, false), S_OK);
    ASSERT_EQ(whole.Init(nullptr, W, H, false), S_OK);
    // The first number is the column, the second the row. The jumps go between the corners of the
    // grid and back to the first cell, and the last two cells swap column and row, so a comparison
    // that mixes up the two would miss a change.
    const CPt2i cells[] = {{0, 0}, {0, 8}, {0, 0}, {8, 0}, {8, 8}, {0, 0}, {1, 3}, {3, 1}};
    for (const CPt2i& cell : cells) {
        pSprite->SetCol(cell.x);
        pSprite->SetRow(cell.y);
        scene.PrepareForRendering();
        parts.Render(&scene);
        // The comparison needs a frame that owes nothing to the one before, or a cell that was not
        // drawn again could be missing in both buffers.
        whole.ForgetComposedFrame();
        whole.Render(&scene);
        EXPECT_TRUE(SameBuffers(parts, whole)) << "column " << cell.x << ", row " << cell.y;
    }
}
