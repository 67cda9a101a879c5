// A CGLRenderer opened on a real X display (Xvfb with Mesa) for the OpenGL tests; tests skip without
// one.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "Math/IntList.h"
#include "OpenGL/GLRenderer.h"
#include "Platform/MessageBox.h"
#include "Platform/MessageQueue.h"
#include "Platform/Window.h"

inline bool GLTestHasDisplay()
{
    const char* pszDisplay = std::getenv("DISPLAY");
    const char* pszDriver = std::getenv("SDL_VIDEODRIVER");
    return pszDisplay != nullptr && *pszDisplay != '\0' && (pszDriver == nullptr || std::strcmp(pszDriver, "x11") == 0);
}

inline CIntList GLTestDepths()
{
    CIntList depths;
    for (int n : {24, 32, 16}) depths.push_back(n);
    return depths;
}

class GLRendererFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!GLTestHasDisplay()) GTEST_SKIP() << "no X display (run under xvfb-run)";
        PLAT_EnableMessageBoxes(false);
        m_pRenderer = std::make_unique<CGLRenderer>();
        ASSERT_EQ(m_pRenderer->CreateAppWindow("Torvask", true), S_OK);
        const CIntList depths = GLTestDepths();
        ASSERT_EQ(m_pRenderer->Init(&depths, 1024, 768, true), S_OK);
        // Exact texel checks need plain textures; one test covers compression.
        m_pRenderer->SetCompressionOff(true);
    }
    void TearDown() override
    {
        if (m_pRenderer != nullptr) m_pRenderer->Close();
        m_pRenderer.reset();
        PLAT_ClearMessages();
        PLAT_EnableMessageBoxes(true);
    }

    // What Present puts on the screen: the frame drawn into the back buffer (the software
    // rasteriser on Xvfb shows a swapped frame only some time later), then the swap.
    std::vector<uint8_t> PresentAndRead()
    {
        EXPECT_EQ(m_pRenderer->DrawFrame(), S_OK);
        glFinish();
        std::vector<uint8_t> frame = ReadBack();
        EXPECT_EQ(m_pRenderer->Present(), S_OK);
        return frame;
    }
    std::vector<uint8_t> ReadBack() const
    {
        std::vector<uint8_t> pixels;
        EXPECT_TRUE(m_pRenderer->GetWindow()->ReadPixels(pixels, false));
        return pixels;
    }
    static uint32_t PixelAt(const std::vector<uint8_t>& pixels, int x, int y, int nWidth = 1024)
    {
        const size_t i = (size_t(y) * size_t(nWidth) + size_t(x)) * 3;
        if (i + 2 >= pixels.size()) return 0xFFFFFFFF;
        // As 0x00BBGGRR.
        return uint32_t(pixels[i + 2]) | (uint32_t(pixels[i + 1]) << 8) | (uint32_t(pixels[i]) << 16);
    }

    std::unique_ptr<CGLRenderer> m_pRenderer;
};
