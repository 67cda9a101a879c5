// Tests of the OpenGL window on a real display (an X server such as Xvfb); skipped without DISPLAY.
#include "Platform/MessageBox.h"
#include "Platform/MessageQueue.h"
#include "Platform/Window.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool HasX11Display()
{
    const char* pszDisplay = std::getenv("DISPLAY");
    const char* pszDriver = std::getenv("SDL_VIDEODRIVER");
    return pszDisplay != nullptr && *pszDisplay != '\0' && (pszDriver == nullptr || std::strcmp(pszDriver, "x11") == 0);
}

// CPU time of the whole process in seconds (Mesa may draw on threads of its own).
double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace

TEST(WindowGL, OpensA1024x768FixedFunctionContextAndReadsBackWhatWasDrawn)
{
    if (!HasX11Display()) GTEST_SKIP() << "no X display (run under xvfb-run)";
    PLAT_EnableMessageBoxes(false);
    CPlatWindow window;
    SPlatWindowSettings settings;
    settings.bFullScreen = true;
    ASSERT_EQ(window.Create("Torvask", settings), S_OK) << window.GetErrorText();
    ASSERT_TRUE(window.HasOpenGL());
    EXPECT_EQ(window.GetWidth(), 1024);
    EXPECT_EQ(window.GetHeight(), 768);
    if (!window.IsFullScreen()) {
        EXPECT_EQ(window.GetColourBits(), 24);
    }
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_GE(depthBits, 16);

    // A 2D frame as the renderer shows it: black clear, then a top-down 24-bit picture drawn with one
    // pixel transfer from the top-left corner.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const int nW = 4;
    const int nH = 2;
    const uint8_t picture[nH][nW * 3] = {
        {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30},
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 200, 150, 100},
    };
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glRasterPos2f(-1, 1);
    glPixelZoom(1, -1);
    glDrawPixels(nW, nH, GL_BGR, GL_UNSIGNED_BYTE, picture);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    std::vector<uint8_t> pixels;
    ASSERT_TRUE(window.ReadPixels(pixels));
    ASSERT_EQ(pixels.size(), 1024u * 768u * 3u);
    for (int y = 0; y < nH; ++y) {
        EXPECT_EQ(0, std::memcmp(&pixels[y * 1024 * 3], picture[y], nW * 3)) << "row " << y;
    }
    EXPECT_EQ(pixels[(767 * 1024 + 1023) * 3], 0) << "the rest stays black";
    EXPECT_EQ(window.SwapBuffers(), S_OK);

    SPlatMessage message;
    ASSERT_TRUE(PLAT_PeekMessage(message, true));
    EXPECT_EQ(message.nMessage, MSG_SIZE);
    window.Close();
    PLAT_ClearMessages();
    PLAT_EnableMessageBoxes(true);
}

// A still screen must not take a core: frames come at most at the display's refresh rate, and the
// wait for the next one sleeps instead of spinning; a benchmark may switch the cap off.
TEST(WindowGL, FramesAreHeldToTheRefreshRateBySleeping)
{
    if (!HasX11Display()) GTEST_SKIP() << "no X display (run under xvfb-run)";
    PLAT_EnableMessageBoxes(false);
    CPlatWindow window;
    SPlatWindowSettings settings;
    settings.nWidth = 64;
    settings.nHeight = 64;
    ASSERT_EQ(window.Create("Torvask", settings), S_OK) << window.GetErrorText();
    const int nRate = window.GetFrameRateCap();
    ASSERT_GT(nRate, 0);
    ASSERT_EQ(window.SwapBuffers(), S_OK);
    constexpr int FRAMES = 30;
    const double fCpuBefore = ProcessCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < FRAMES; ++i) {
        glClear(GL_COLOR_BUFFER_BIT);
        ASSERT_EQ(window.SwapBuffers(), S_OK);
    }
    const double fSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double fCpu = ProcessCpuSeconds() - fCpuBefore;
    EXPECT_GE(fSeconds, 0.95 * FRAMES / nRate) << nRate << " frames a second";
    EXPECT_LT(fCpu, 0.5 * fSeconds) << "CPU " << fCpu << " s over " << fSeconds << " s";

    // With the cap off (benchmarks), frames are not held back.
    window.SetFrameCapOn(false);
    const auto uncapped = std::chrono::steady_clock::now();
    for (int i = 0; i < FRAMES; ++i) {
        glClear(GL_COLOR_BUFFER_BIT);
        ASSERT_EQ(window.SwapBuffers(), S_OK);
    }
    const double fUncapped = std::chrono::duration<double>(std::chrono::steady_clock::now() - uncapped).count();
    EXPECT_LT(fUncapped, 0.5 * FRAMES / nRate) << "uncapped frames took " << fUncapped << " s";
}

// Parts of a frame of 3 or 4 bytes a pixel go straight into the window, clipped to it, and what the window shows
// is read back; a frame of another size than the window's is refused with nothing shown.
TEST(WindowGL, PutsFramePartsStraightIntoTheWindow)
{
    if (!HasX11Display()) GTEST_SKIP() << "no X display (run under xvfb-run)";
    PLAT_EnableMessageBoxes(false);
    CPlatWindow window;
    ASSERT_EQ(window.Create("Torvask", SPlatWindowSettings()), S_OK) << window.GetErrorText();
    const int nW = window.GetWidth(), nH = window.GetHeight();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(window.SwapBuffers(), S_OK);
    glFinish();
    const auto colour = [](int x, int y, int nSeed) {
        return uint32_t(x * 7 + y * 131 + nSeed * 0x010203) & 0xFFFFFFu;
    };
    for (const int nBytes : {3, 4}) {
        const int nPitch = nW * nBytes + 8;
        std::vector<uint8_t> frame(size_t(nPitch) * size_t(nH), 0);
        for (int y = 0; y < nH; ++y)
            for (int x = 0; x < nW; ++x) {
                const uint32_t c = colour(x, y, nBytes);
                std::memcpy(&frame[size_t(y) * size_t(nPitch) + size_t(x) * size_t(nBytes)], &c, 3);
            }
        const SPlatFramePart parts[] = {{10, 20, 74, 52}, {nW - 5, nH - 3, nW + 40, nH + 40}, {-8, -8, 2, 1}, {5, 5, 5, 9}};
        EXPECT_FALSE(window.PutFrameParts(frame.data(), nPitch, nBytes, nW - 1, nH, parts, 1));
        ASSERT_TRUE(window.PutFrameParts(frame.data(), nPitch, nBytes, nW, nH, parts, std::size(parts)));
        std::vector<uint8_t> shown;
        ASSERT_TRUE(window.ReadPixels(shown, true));
        const auto inPart = [&parts](int x, int y) {
            for (const SPlatFramePart& part : parts)
                if (x >= part.nLeft && x < part.nRight && y >= part.nTop && y < part.nBottom) return true;
            return false;
        };
        int nWrong = 0;
        for (int y = 0; y < nH; ++y)
            for (int x = 0; x < nW; ++x) {
                uint32_t c = 0;
                std::memcpy(&c, &shown[(size_t(y) * size_t(nW) + size_t(x)) * 3], 3);
                const uint32_t nWanted = inPart(x, y) ? colour(x, y, nBytes) : 0u;
                if (c != nWanted && nWrong++ < 5) ADD_FAILURE() << nBytes << " bytes, pixel " << x << "," << y;
            }
        EXPECT_EQ(nWrong, 0) << nBytes << " bytes a pixel";
    }
    window.Close();
    PLAT_ClearMessages();
    PLAT_EnableMessageBoxes(true);
}
