// Tests of the OpenGL renderer's window, display and presentation on an X display (Xvfb with Mesa):
// the composed frame as it reaches the screen, 3D scenes and the dialogs that cover them, the depth
// change, glyphs over a 3D frame.
#include "GLFixture.h"

#include <GL/glu.h>

#include <algorithm>

#include "Engine/DDDialog.h"
#include "Engine/DDScene.h"
#include "Engine/DDStaticScene.h"
#include "Fonts/FontFixture.h"
#include "Fonts/GameFont.h"

namespace {

// Marks in the image buffer at the corners and the middle.
struct SMark {
    int x, y;
    uint32_t nColour;
};
const SMark MARKS[] = {
    {0, 0, 0x0000FF}, {1023, 0, 0x00FF00}, {0, 767, 0xFF0000}, {1023, 767, 0xFFFFFF}, {512, 384, 0x204080}};

void PaintMarks(CMyImage& buffer)
{
    for (const SMark& mark : MARKS) buffer.SetPixel(mark.x, mark.y, mark.nColour);
}

} // namespace

using GLRenderer = GLRendererFixture;

TEST_F(GLRenderer, OpensA1024x768DisplayWithA24BitImageBuffer)
{
    CPlatWindow* pWindow = m_pRenderer->GetWindow();
    ASSERT_NE(pWindow, nullptr);
    EXPECT_TRUE(pWindow->HasOpenGL());
    EXPECT_EQ(m_pRenderer->GetWindowHandle(), pWindow->GetHandle());
    EXPECT_EQ(m_pRenderer->GetScreenRect(), CRect(0, 0, 1024, 768));
    ASSERT_NE(m_pRenderer->GetImageBuffer(), nullptr);
    EXPECT_EQ(m_pRenderer->GetImageBuffer()->GetFormat(), IMAGE_FORMAT_BGR24);
    EXPECT_EQ(m_pRenderer->GetImageBuffer()->GetPitch(), 3072);
    EXPECT_EQ(m_pRenderer->GetColourDepth(), 24);
    EXPECT_TRUE(m_pRenderer->Supports3D());
    // Xvfb's screen has no 1024 x 768 mode: the display is a window.
    if (!pWindow->IsFullScreen()) {
        EXPECT_EQ(pWindow->GetColourBits(), 24);
    }
    // Mesa on Xvfb is a software rasteriser.
    EXPECT_FALSE(m_pRenderer->IsHardwareAccelerated());
    // ... which draws without anisotropic filtering, the option on as it was.
    EXPECT_TRUE(m_pRenderer->IsAnisotropicOn());
    EXPECT_EQ(m_pRenderer->GetAnisotropyDegree(), 1.0f);
}

TEST_F(GLRenderer, PresentShowsTheComposedFrameTopDownWithOnePixelTransfer)
{
    CDDStaticScene scene;
    ASSERT_EQ(m_pRenderer->Render(&scene), S_OK);
    EXPECT_TRUE(m_pRenderer->IsImageBufferShown());
    PaintMarks(*m_pRenderer->GetImageBuffer());
    const std::vector<uint8_t> frame = PresentAndRead();
    for (const SMark& mark : MARKS) EXPECT_EQ(PixelAt(frame, mark.x, mark.y), mark.nColour) << mark.x << "," << mark.y;
    EXPECT_EQ(PixelAt(frame, 100, 100), 0u);
}

TEST_F(GLRenderer, ThreeDScenesHideTheImageBufferUnlessAFullScreenDialogCoversThem)
{
    PaintMarks(*m_pRenderer->GetImageBuffer());
    CDDScene scene(SCENE_TYPE_3D);
    ASSERT_EQ(m_pRenderer->Render(&scene), S_OK);
    EXPECT_FALSE(m_pRenderer->IsImageBufferShown());
    EXPECT_EQ(PixelAt(PresentAndRead(), 512, 384), 0u) << "the 3D frame, not the image buffer";

    // A full-screen dialog second in the chain is composed in software and shown.
    auto pFirst = std::make_unique<CDDDialog>(CPt2i(0, 0), 1, false);
    pFirst->SetChildDialog(std::make_unique<CDDDialog>(CPt2i(0, 0), 2, true));
    scene.SetDialog(std::move(pFirst));
    ASSERT_EQ(m_pRenderer->Render(&scene), S_OK);
    EXPECT_TRUE(m_pRenderer->IsImageBufferShown());
    EXPECT_EQ(PixelAt(PresentAndRead(), 512, 384), 0x204080u);

    CDDScene unknown(7);
    EXPECT_EQ(m_pRenderer->Render(&unknown), E_FAIL);
    EXPECT_EQ(m_pRenderer->Render(static_cast<CDDScene*>(nullptr)), E_FAIL);
}

TEST_F(GLRenderer, LoadingScreenShowsTheLastTwoDFrameWithoutText)
{
    CDDStaticScene scene;
    ASSERT_EQ(m_pRenderer->Render(&scene), S_OK);
    PaintMarks(*m_pRenderer->GetImageBuffer());
    ASSERT_EQ(m_pRenderer->ShowLoadingScreen(true), S_OK);
    EXPECT_TRUE(m_pRenderer->IsImageBufferShown());
    EXPECT_EQ(m_pRenderer->GetImageBuffer()->GetPixelColour(512, 384), 0x204080u) << "Clear leaves the buffer";
    EXPECT_EQ(PixelAt(PresentAndRead(), 512, 384), 0x204080u) << "no text, the last 2D frame";
}

TEST_F(GLRenderer, ColourDepthChangeOpensTheDisplayAgainAndKeepsPresenting)
{
    CPlatWindow* pBefore = m_pRenderer->GetWindow();
    EXPECT_EQ(m_pRenderer->ChangeColourDepthDisplayMode(24, false), S_OK);
    EXPECT_EQ(m_pRenderer->GetWindow(), pBefore) << "same depth: nothing happens";

    ASSERT_EQ(m_pRenderer->UploadTexture(*std::make_unique<CMyImage>(), 1), E_FAIL);
    CMyImage picture;
    ASSERT_EQ(picture.Create(4, 4, 12, IMAGE_FORMAT_BGR24), S_OK);
    ASSERT_EQ(m_pRenderer->UploadTexture(picture, 1), S_OK);

    ASSERT_EQ(m_pRenderer->ChangeColourDepthDisplayMode(32, true), S_OK);
    ASSERT_NE(m_pRenderer->GetWindow(), nullptr);
    EXPECT_TRUE(m_pRenderer->GetWindow()->HasOpenGL());
    EXPECT_EQ(m_pRenderer->GetColourDepth(), 24) << "the image buffer stays 24-bit";
    uint32_t nName = 0;
    EXPECT_FALSE(m_pRenderer->GetTextureName(1, nName)) << "textures died with the old context";

    CDDStaticScene scene;
    ASSERT_EQ(m_pRenderer->Render(&scene), S_OK);
    PaintMarks(*m_pRenderer->GetImageBuffer());
    EXPECT_EQ(PixelAt(PresentAndRead(), 0, 0), 0x0000FFu);
}

TEST_F(GLRenderer, GlyphsOverA3DFrameLeaveKeyPixelsTransparent)
{
    CTempFolder folder;
    ASSERT_TRUE(WriteTestFont(folder));
    CGameFont font;
    ASSERT_EQ(font.Load(0, (folder / "font.bmp").c_str(), (folder / "font.luf").c_str()), S_OK);
    CMyImage* pPicture = font.GetPicture();
    const CRect glyph = font.GetGlyphRect(u'A');
    ASSERT_GT(glyph.GetWidth(), 2);
    // The glyph's left column holds the key colour, the rest is white.
    for (int y = glyph.top; y < glyph.bottom; ++y) pPicture->SetPixel(glyph.left, y, TEST_KEY_COLOUR);

    CDDScene scene(SCENE_TYPE_3D);
    ASSERT_EQ(m_pRenderer->Render(&scene), S_OK);
    // The overlay pass's projection and blending.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, 1024, 0, 768);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(m_pRenderer->DrawGlyph(&font, 100, 200, u'A'), glyph.GetWidth());
    glFinish();
    const std::vector<uint8_t> frame = ReadBack();
    EXPECT_EQ(PixelAt(frame, 100, 200), 0u) << "key pixel";
    EXPECT_EQ(PixelAt(frame, 101, 200), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(frame, 101, 200 + glyph.GetHeight() - 1), 0xFFFFFFu) << "bottom row";
    EXPECT_EQ(PixelAt(frame, 101, 200 + glyph.GetHeight()), 0u);
    m_pRenderer->Reset2DState();
}

// The software rasteriser gets a 2D frame in the front buffer whole, then only the parts the next frames change,
// which the window system takes straight from the image buffer where it can (what the window shows is read from
// it); a 3D frame between them (swapped in) makes the next 2D frame whole again. The state the 3D pass relies on
// comes back after each.
TEST_F(GLRenderer, TwoDFramesOnTheSoftwareRasteriserShowTheirChangedPartsAlone)
{
    CDDStaticScene scene;
    ASSERT_EQ(m_pRenderer->Render(&scene), S_OK);
    CMyImage& buffer = *m_pRenderer->GetImageBuffer();
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) buffer.SetPixel(x, y, uint32_t(x * 0x010203 + y * 0x030101) & 0xFFFFFF);
    const auto shows = [this, &buffer](const char* pszWhen) {
        glFinish();
        std::vector<uint8_t> front;
        ASSERT_TRUE(m_pRenderer->GetWindow()->ReadPixels(front, true));
        EXPECT_TRUE(std::equal(front.begin(), front.end(), buffer.GetPixels())) << pszWhen;
        GLint nDrawBuffer = 0, nBound = 0;
        glGetIntegerv(GL_DRAW_BUFFER, &nDrawBuffer);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &nBound);
        EXPECT_EQ(nDrawBuffer, GL_BACK) << pszWhen;
        EXPECT_EQ(uint32_t(nBound), m_pRenderer->GetBoundTexture()) << pszWhen;
    };
    CMyImage picture;
    ASSERT_EQ(picture.Create(4, 4, 12, IMAGE_FORMAT_BGR24), S_OK);
    ASSERT_EQ(m_pRenderer->UploadTexture(picture, 1), S_OK);
    ASSERT_EQ(m_pRenderer->PresentIfChanged(0), S_OK);
    shows("whole");
    buffer.SetPixel(1023, 767, 0x123456);
    for (int x = 100; x < 300; ++x) buffer.SetPixel(x, 400, 0xABCDEF);
    ASSERT_EQ(m_pRenderer->PresentIfChanged(16), S_OK);
    shows("changed parts");

    CDDScene scene3D(SCENE_TYPE_3D);
    ASSERT_EQ(m_pRenderer->Render(&scene3D), S_OK);
    glClearColor(0.0f, 0.0f, 1.0f, 0.0f);
    m_pRenderer->Clear(0);
    ASSERT_EQ(m_pRenderer->PresentIfChanged(33), S_OK);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    ASSERT_EQ(m_pRenderer->Render(&scene), S_OK);
    buffer.SetPixel(5, 5, 0x654321);
    ASSERT_EQ(m_pRenderer->PresentIfChanged(50), S_OK);
    shows("after a 3D frame");
}
