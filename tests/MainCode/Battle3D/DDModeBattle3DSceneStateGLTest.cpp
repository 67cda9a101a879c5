// The battle's scene build on the GL renderer (Xvfb with Mesa; skipped without a display or the demo data): the
// fixed-function state the screens before it left does not reach the battle's frames.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "MainCode/Battle3D/DemoBattleGLFixture.h"

namespace {

class DDModeBattle3DSceneStateGL : public CDemoBattleGLTest {};

} // namespace

// A screen before the battle left a small viewport and front faces culled: the scene build puts back the whole
// window and back-face culling, so the first frame, drawn without any set-up of its own, fills the view.
TEST_F(DDModeBattle3DSceneStateGL, TheSceneBuildPutsBackTheBattlesDrawingState)
{
    glViewport(0, 0, 16, 16);
    glCullFace(GL_FRONT);
    ASSERT_NO_FATAL_FAILURE(StartDemoBattle(false, [](CBattleInfo&) {}));
    GLint anViewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, anViewport);
    EXPECT_EQ(std::vector<GLint>(anViewport, anViewport + 4), (std::vector<GLint>{0, 0, WIDTH, HEIGHT}));
    GLint nCulled = 0;
    glGetIntegerv(GL_CULL_FACE_MODE, &nCulled);
    EXPECT_EQ(nCulled, GL_BACK);
    LookAtArmy(0, 81);
    C3DScrollScene& scene = *m_pMode->GetScrollScene();
    m_pMode->RunDrawPasses();
    scene.PrepareForRendering();
    ASSERT_EQ(m_pRenderer->Render(&scene), S_OK);
    glFinish();
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(m_pRenderer->GetWindow()->ReadPixels(pixels, false));
    std::set<uint32_t> colours;
    for (int y = 250; y < 600; y += 25)
        for (int x = 200; x < 880; x += 40) colours.insert(PixelAt(pixels, x, y));
    EXPECT_GT(colours.size(), 3u);
}
