// Tests of the software display back end on SDL's dummy video driver: the composed frame read back
// from the window's surface at every depth, palettes and their fades, clears, the cursor picture,
// the palette test picture, depth changes and error texts.
#include "DDraw/Display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Engine/EngineFixture.h"
#include "Fonts/FontFixture.h"
#include "Fonts/FontManager.h"
#include "Math/IntList.h"
#include "Platform/MessageBox.h"
#include "Platform/MessageQueue.h"
#include "Platform/TempFolder.h"
#include "Platform/Window.h"

namespace {

// Most tests open a frame of this size, so W - 1 and H - 1 are its last column and row, and W and
// H themselves already lie outside.
constexpr int W = 64;
constexpr int H = 48;

// Init takes the address of the list, so callers keep the result in a named variable that lives
// through the call.
CIntList Depths(std::initializer_list<int> values)
{
    CIntList list;
    for (int n : values) list.push_back(n);
    return list;
}

// Each test gets its own CDisplay, still closed, and opens it itself, so failures before Init can
// be tested too. The SDL driver is chosen through the environment and has to be set before a test
// opens the display.
class Display : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* pszOld = std::getenv("SDL_VIDEODRIVER");
        // Kept apart from the text, because a variable that was set but empty must come back
        // empty, while one that was absent must be removed again.
        m_bHadDriver = pszOld != nullptr;
        // Copied before setenv below, which may invalidate the pointer that getenv returned.
        if (m_bHadDriver) m_strOldDriver = pszOld;
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        PLAT_EnableMessageBoxes(false);
    }
    void TearDown() override
    {
        // The display closes while the dummy driver is still named, and before the queue is
        // emptied, so messages from closing do not reach the next test.
        m_display.Close();
        PLAT_ClearMessages();
        PLAT_EnableMessageBoxes(true);
        if (m_bHadDriver)
            setenv("SDL_VIDEODRIVER", m_strOldDriver.c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
    }

    // With a single depth in the list Init cannot settle for another one: it opens at nBits or
    // fails.
    HRESULT Open(int nBits, bool bFullScreen = false, int w = W, int h = H)
    {
        const CIntList depths = Depths({nBits});
        return m_display.Init(&depths, w, h, bFullScreen);
    }

    // The pixel of the window surface as 0x00BBGGRR.
    uint32_t ShownPixel(int x, int y) const
    {
        std::vector<uint8_t> pixels;
        // No real pixel can equal this value, since the top byte of a composed one is always 0.
        if (!m_display.GetWindow()->ReadPixels(pixels)) return 0xFFFFFFFF;
        // Rows are packed at three bytes a pixel, blue first: at width 64, pixel (3, 4) starts at
        // byte (4 * 64 + 3) * 3 = 777. The width comes from the display because not every test
        // opens it at W.
        const size_t i = (size_t(y) * size_t(m_display.GetWidth()) + size_t(x)) * 3;
        return uint32_t(pixels[i + 2]) | (uint32_t(pixels[i + 1]) << 8) | (uint32_t(pixels[i]) << 16);
    }

    CDisplay m_display;

private:
    std::string m_strOldDriver;
    bool m_bHadDriver = false;
};

// A palette whose entry i is (i, 255 - i, i / 2) in red, green, blue.
std::vector<uint32_t> RampPalette()
{
    std::vector<uint32_t> palette(256);
    // Entry 200 is red 200, green 55, blue 100, or 0x6437C8. Red and green add up to 255, an odd
    // number, so they are never equal and swapping them would show.
    for (uint32_t i = 0; i < 256; ++i) palette[i] = i | ((255 - i) << 8) | ((i / 2) << 16);
    return palette;
}

} // namespace

TEST_F(Display, PresentsTheComposedFrameAtEveryDepth)
{
    struct SCase {
        int nBits;
        int nFormat;
    };
    const SCase cases[] = {{24, IMAGE_FORMAT_BGR24}, {32, IMAGE_FORMAT_BGRA32}, {16, IMAGE_FORMAT_RGB565}};
    for (const SCase& c : cases) {
        ASSERT_EQ(Open(c.nBits), S_OK) << c.nBits;
        EXPECT_EQ(m_display.GetColourDepth(), c.nBits);
        CMyImage* pBuffer = m_display.GetImageBuffer();
        ASSERT_NE(pBuffer, nullptr);
        EXPECT_EQ(pBuffer->GetFormat(), c.nFormat);
        // Each channel is either 0 or 255, so the five and six bit channels of the 16-bit case
        // lose nothing to rounding and one set of expected values serves every depth.
        pBuffer->SetPixel(0, 0, 0x0000FF);
        pBuffer->SetPixel(W - 1, 0, 0x00FF00);
        pBuffer->SetPixel(0, H - 1, 0xFF0000);
        pBuffer->SetPixel(W / 2, H / 2, 0xFFFFFF);
        ASSERT_EQ(m_display.DrawImageBuffer(), S_OK);
        ASSERT_EQ(m_display.Present(), S_OK);
        EXPECT_EQ(ShownPixel(0, 0), 0x0000FFu) << c.nBits;
        EXPECT_EQ(ShownPixel(W - 1, 0), 0x00FF00u) << c.nBits;
        EXPECT_EQ(ShownPixel(0, H - 1), 0xFF0000u) << c.nBits;
        EXPECT_EQ(ShownPixel(W / 2, H / 2), 0xFFFFFFu) << c.nBits;
        // This pixel was never written, so it shows that a new buffer starts out black.
        EXPECT_EQ(ShownPixel(1, 1), 0u) << c.nBits;
        m_display.Close();
    }
}

TEST_F(Display, EightBitFramesShowThroughTheFadedPalette)
{
    ASSERT_EQ(Open(8), S_OK);
    EXPECT_TRUE(m_display.IsPaletteDisplay());
    const std::vector<uint32_t> palette = RampPalette();
    ASSERT_EQ(m_display.SetPalette(palette.data(), true), S_OK);
    CMyImage* pBuffer = m_display.GetImageBuffer();
    // An 8-bit pixel holds a palette index, not a colour; the colour is looked up when the frame
    // is shown.
    pBuffer->SetPixel8(3, 4, 200);
    ASSERT_EQ(m_display.DrawImageBuffer(), S_OK);
    ASSERT_EQ(m_display.Present(), S_OK);
    EXPECT_EQ(ShownPixel(3, 4), palette[200]);

    // Half way to white: each channel is (255 b + stored (255 - b)) / 255 with b = 127.
    ASSERT_EQ(m_display.FadePalette(0xFFFFFF, 0.5f), S_OK);
    const uint32_t nFaded = m_display.GetShownPalette()[200];
    // Red goes from 200 to (32385 + 25600) / 255 = 227 and green from 55 to (32385 + 7040) / 255 =
    // 154, both rounded down.
    EXPECT_EQ(nFaded & 0xFF, (255u * 127 + 200u * 128) / 255);
    EXPECT_EQ((nFaded >> 8) & 0xFF, (255u * 127 + 55u * 128) / 255);
    // No second DrawImageBuffer is needed: the indices on the surface stay the same and only the
    // palette has changed.
    ASSERT_EQ(m_display.Present(), S_OK);
    EXPECT_EQ(ShownPixel(3, 4), nFaded);
    // Factors beyond 1 stay within the channel.
    ASSERT_EQ(m_display.FadePalette(0x0000FF, 3.0f), S_OK);
    // Entry 0 starts as pure green, so a full fade must both empty its green and fill its red
    // without spilling into the next channel.
    EXPECT_EQ(m_display.GetShownPalette()[0], 0x0000FFu);
}

TEST_F(Display, AFreshPaletteCountsAsFadedFullyToWhite)
{
    ASSERT_EQ(Open(8), S_OK);
    const std::vector<uint32_t> palette = RampPalette();
    ASSERT_EQ(m_display.SetPalette(palette.data(), true), S_OK);
    // A skipped fade also returns S_OK, so only the shown palette tells whether it was applied.
    EXPECT_EQ(m_display.BlendScreen(0xFFFFFF, 0.99f, nullptr), S_OK);
    EXPECT_EQ(m_display.GetShownPalette()[10], palette[10]) << "too close to the remembered fade";
    EXPECT_EQ(m_display.BlendScreen(0xFFFFFF, 0.5f, nullptr), S_OK);
    EXPECT_NE(m_display.GetShownPalette()[10], palette[10]);
}

TEST_F(Display, PaletteCallsThatCannotWorkFail)
{
    const std::vector<uint32_t> palette = RampPalette();
    EXPECT_EQ(m_display.FadePalette(0, 0.5f), E_FAIL) << "no palette stored";
    ASSERT_EQ(Open(24), S_OK);
    // Bad arguments are reported ahead of the wrong depth: this 24-bit display gives E_FAIL only
    // once the arguments are good.
    EXPECT_EQ(m_display.SetPalette(nullptr, true), E_INVALIDARG);
    EXPECT_EQ(m_display.SetPalette(palette.data(), false), E_INVALIDARG) << "nothing stored to set";
    EXPECT_EQ(m_display.SetPalette(palette.data(), true), E_FAIL) << "not an 8-bit display";
}

TEST_F(Display, ClearFillsTheSurfaceThatPresentShows)
{
    ASSERT_EQ(Open(24), S_OK);
    m_display.GetImageBuffer()->SetPixel(5, 5, 0x00FF00);
    ASSERT_EQ(m_display.Clear(0x3366CC), S_OK);
    ASSERT_EQ(m_display.Present(), S_OK);
    EXPECT_EQ(ShownPixel(5, 5), 0x3366CCu) << "the image buffer is not copied by Clear";
    // The green pixel set before Clear is still in the image buffer, and copying the buffer brings
    // it back.
    ASSERT_EQ(m_display.DrawImageBuffer(), S_OK);
    ASSERT_EQ(m_display.Present(), S_OK);
    EXPECT_EQ(ShownPixel(5, 5), 0x00FF00u);
}

TEST_F(Display, CallsWithoutADisplayFailWithoutHarm)
{
    EXPECT_EQ(m_display.Present(), E_POINTER);
    EXPECT_EQ(m_display.Clear(0), E_POINTER);
    EXPECT_EQ(m_display.DrawImageBuffer(), E_POINTER);
    EXPECT_EQ(m_display.DrawGDIText("Loading...", 0, 0, 0xFFFFFF), E_INVALIDARG);
    EXPECT_EQ(m_display.RestoreSurfaces(), E_POINTER);
    EXPECT_EQ(m_display.GetColourDepth(), 0);
    EXPECT_EQ(m_display.CreateAppWindow("Torvask", false), E_FAIL);
    const CIntList none;
    EXPECT_EQ(m_display.Init(&none, W, H, false), E_FAIL);
    const CIntList bad = Depths({12});
    EXPECT_EQ(m_display.Init(&bad, W, H, false), E_FAIL);
    // The failed Init calls must leave no half-made display behind.
    EXPECT_EQ(m_display.Present(), E_POINTER);
    m_display.TestPalette();
    m_display.Close();
}

TEST_F(Display, FullScreenWithoutAModeOfTheSizeFallsBackToAWindow)
{
    // Depth 12 is refused, as in the test above, so Init has to move on to the next entry.
    const CIntList depths = Depths({12, 24});
    ASSERT_EQ(m_display.Init(&depths, 123, 77, true), S_OK);
    EXPECT_TRUE(m_display.IsWindowed());
    EXPECT_EQ(m_display.GetColourDepth(), 24);
    EXPECT_EQ(m_display.GetWindow()->GetWidth(), 123);

    // The dummy display's own size: full screen when the driver allows it, a window otherwise.
    ASSERT_EQ(Open(24, true, 1024, 768), S_OK);
    // Either outcome passes, as long as display and window agree. The display was also opened
    // again here without a Close in between.
    EXPECT_EQ(m_display.IsWindowed(), !m_display.GetWindow()->IsFullScreen());
    m_display.GetImageBuffer()->SetPixel(7, 7, 0x00FF00);
    ASSERT_EQ(m_display.DrawImageBuffer(), S_OK);
    ASSERT_EQ(m_display.Present(), S_OK);
    EXPECT_EQ(ShownPixel(7, 7), 0x00FF00u);
}

TEST_F(Display, CursorPictureIsDrawnCentredWithItsColourKey)
{
    ASSERT_EQ(Open(24), S_OK);
    auto pCursor = MakeImage(5, 5, IMAGE_FORMAT_BGR24, 0x0000FF);
    pCursor->SetPixel(0, 0, 0xFF00FF);
    // The key is read back as a raw pixel, so it is in the image's own format.
    pCursor->SetColourKey(pCursor->GetRawPixel(0, 0));
    m_display.SetCursorPicture(pCursor.get(), CPt2i(20, 20));
    ASSERT_EQ(m_display.Clear(0x00FF00), S_OK);
    ASSERT_EQ(m_display.Present(), S_OK);
    // Centred on (20, 20), the 5 by 5 picture covers 18 to 22 both ways, which makes (18, 18) its
    // key corner and (23, 23) the first pixel beyond it.
    EXPECT_EQ(ShownPixel(20, 20), 0x0000FFu);
    EXPECT_EQ(ShownPixel(22, 22), 0x0000FFu);
    EXPECT_EQ(ShownPixel(18, 18), 0x00FF00u) << "key pixel";
    EXPECT_EQ(ShownPixel(23, 23), 0x00FF00u);
    // At the edge the picture is cut, never written outside the surface.
    m_display.SetCursorPicture(pCursor.get(), CPt2i(W, H));
    // Around (64, 48) the picture would span columns 62 to 66 and rows 46 to 50, of which only 2
    // by 2 pixels are on the surface.
    EXPECT_EQ(m_display.Present(), S_OK);
}

TEST_F(Display, PaletteTestPictureIsDrawnAtTenTen)
{
    CTempFolder folder;
    ASSERT_EQ(Open(24), S_OK);
    auto pPicture = MakeImage(4, 4, IMAGE_FORMAT_BGR24, 0x00FF00);
    folder.MakeFile("images/cmn/placeholder");
    ASSERT_EQ(pPicture->Save((folder / "images/cmn/cmn_icon_PaletteTest.bmp").c_str()), S_OK);
    // TestPalette takes no path, so the picture is found relative to the current folder.
    folder.EnterFolder();
    m_display.TestPalette();
    folder.LeaveFolder();
    const CMyImage* pBuffer = m_display.GetImageBuffer();
    EXPECT_EQ(pBuffer->GetPixelColour(10, 10), 0x00FF00u);
    EXPECT_EQ(pBuffer->GetPixelColour(13, 13), 0x00FF00u);
    // The 4 by 4 picture covers 10 to 13, so 9 and 14 are the nearest pixels outside it.
    EXPECT_EQ(pBuffer->GetPixelColour(14, 14), 0u);
    EXPECT_EQ(pBuffer->GetPixelColour(9, 9), 0u);
}

TEST_F(Display, DepthChangesRemakeTheFrameInTheNewDepth)
{
    ASSERT_EQ(Open(24), S_OK);
    EXPECT_EQ(m_display.ChangeColourDepthDisplayMode(24, true), S_OK);
    ASSERT_EQ(m_display.ChangeColourDepthDisplayMode(8, true), S_OK);
    ASSERT_NE(m_display.GetWindow(), nullptr);
    EXPECT_EQ(m_display.GetColourDepth(), 8);
    ASSERT_EQ(m_display.ChangeColourDepthDisplayMode(16, false), S_OK);
    EXPECT_EQ(m_display.GetColourDepth(), 16);
    EXPECT_EQ(m_display.GetImageBuffer()->GetFormat(), IMAGE_FORMAT_RGB565);
    // The buffer is fetched anew after a depth change, since the frame has been remade.
    m_display.GetImageBuffer()->SetPixel(1, 1, 0xFFFFFF);
    ASSERT_EQ(m_display.DrawImageBuffer(), S_OK);
    ASSERT_EQ(m_display.Present(), S_OK);
    EXPECT_EQ(ShownPixel(1, 1), 0xFFFFFFu);
}

TEST_F(Display, TextIsWrittenOntoTheSurfaceInTheDefaultFontAndTheColour)
{
    CTempFolder folder;
    ASSERT_TRUE(WriteTestFont(folder));
    g_FontManager.GetPicturePaths().Set(0, (folder / "font.bmp").c_str());
    g_FontManager.GetLookupPaths().Set(0, (folder / "font.luf").c_str());
    ASSERT_EQ(Open(24), S_OK);
    ASSERT_EQ(m_display.Clear(0), S_OK);
    EXPECT_EQ(m_display.DrawGDIText("AB", 2, 3, 0x0000FF), S_OK);
    EXPECT_EQ(m_display.DrawGDIText(nullptr, 2, 3, 0x0000FF), E_INVALIDARG);
    ASSERT_EQ(m_display.Present(), S_OK);
    EXPECT_EQ(ShownPixel(2, 3), 0x0000FFu) << "A";
    // A starts at column 2 and is 7 wide, so B starts at 9. Row 14 is the last of the glyphs'
    // rows, 3 to 14.
    EXPECT_EQ(ShownPixel(9, 14), 0x0000FFu) << "B after A's 7 columns";
    EXPECT_EQ(ShownPixel(2, 15), 0u) << "below the glyphs";
    // The font manager is global, so later tests would otherwise inherit paths into this test's
    // temporary folder.
    g_FontManager.ClearFonts();
    g_FontManager.GetPicturePaths().Clear();
    g_FontManager.GetLookupPaths().Clear();
}

// Naming a code needs no open display, hence no fixture.
TEST(DisplayErrors, ResultCodesAreNamedWithATrailingBlank)
{
    CDisplay display;
    EXPECT_STREQ(display.GetErrorText(DDERR_SURFACELOST), "DDERR_SURFACELOST ");
    EXPECT_STREQ(display.GetErrorText(DDERR_WASSTILLDRAWING), "DDERR_WASSTILLDRAWING ");
    EXPECT_STREQ(display.GetErrorText(S_OK), "DD_OK ");
    EXPECT_STREQ(display.GetErrorText(E_INVALIDARG), "DDERR_INVALIDPARAMS ");
    // A code without a name gets this fixed text, which has no trailing blank.
    EXPECT_STREQ(display.GetErrorText(12345), "UNKOWN DD ERROR");
}
