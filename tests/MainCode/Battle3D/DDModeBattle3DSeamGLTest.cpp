// The demo battle's ground drawn by the GL renderer (Xvfb with Mesa; skipped without a display or the demo data)
// with the camera over the field's middle, where two columns of ground tiles meet straight below it: the
// boundary between the view's two middle columns of pixels stands out no more than the view's other column
// boundaries (the ground runs on from tile to tile without a seam).
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "MainCode/Battle3D/DemoBattleGLFixture.h"

namespace {

constexpr int SEAM_ROWS_TOP = 150, SEAM_ROWS_BOTTOM = 640;
constexpr int SEAM_COLUMNS_LEFT = 300, SEAM_COLUMNS_RIGHT = 724;

// The mean difference of red, green and blue between columns x - 1 and x over the view's rows.
double SeamColumnStep(const std::vector<uint8_t>& pixels, int x)
{
    double fSum = 0;
    for (int y = SEAM_ROWS_TOP; y < SEAM_ROWS_BOTTOM; ++y)
        for (int i = 0; i < 3; ++i)
            fSum += std::abs(int(pixels[(size_t(y) * 1024 + size_t(x)) * 3 + i]) -
                             int(pixels[(size_t(y) * 1024 + size_t(x - 1)) * 3 + i]));
    return fSum / (3.0 * (SEAM_ROWS_BOTTOM - SEAM_ROWS_TOP));
}

class DDModeBattle3DSceneDemoSeamGL : public CDemoBattleGLTest {};

TEST_F(DDModeBattle3DSceneDemoSeamGL, TheGroundRunsOnAcrossTheTileEdgeBelowTheCamera)
{
    ASSERT_NO_FATAL_FAILURE(StartDemoBattle(false, [](CBattleInfo&) {}));
    C3DScrollScene& scene = *m_pMode->GetScrollScene();
    scene.SetHeading(COrientation(360, 0));
    scene.CentreOnPoint(CPt2i(10000, 8000));
    const std::vector<uint8_t> pixels = Draw();
    ASSERT_EQ(pixels.size(), size_t(WIDTH) * HEIGHT * 3);
    double fSum = 0;
    for (int x = SEAM_COLUMNS_LEFT; x < SEAM_COLUMNS_RIGHT; ++x) fSum += SeamColumnStep(pixels, x);
    const double fMean = fSum / (SEAM_COLUMNS_RIGHT - SEAM_COLUMNS_LEFT);
    // A seam there measured 2.13 against a mean of 0.16.
    EXPECT_LE(SeamColumnStep(pixels, WIDTH / 2), 3 * fMean) << "a seam at x = " << WIDTH / 2 << ", the mean step "
                                                            << fMean;
}

} // namespace
