// Tests of the OpenGL renderer when no display or no OpenGL can be had: every call fails cleanly and
// the renderer stays safe to use and to delete.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Engine/DDStaticScene.h"
#include "Math/IntList.h"
#include "OpenGL/GLRenderer.h"
#include "Platform/MessageBox.h"
#include "Platform/MessageQueue.h"

namespace {

// Sets an environment variable for the test's time.
class CScopedEnv {
public:
    CScopedEnv(const char* pszName, const char* pszValue) : m_strName(pszName)
    {
        // The old value is copied into a string before the change, because the pointer getenv
        // returns may go stale once setenv or unsetenv runs. m_bHad tells a variable that was
        // unset from one that was set but empty.
        const char* pszOld = std::getenv(pszName);
        m_bHad = pszOld != nullptr;
        if (m_bHad) m_strOld = pszOld;
        if (pszValue != nullptr)
            setenv(pszName, pszValue, 1);
        else
            unsetenv(pszName);
    }
    // An unset variable is removed again, not restored as an empty string, which programs can
    // treat differently.
    ~CScopedEnv()
    {
        if (m_bHad)
            setenv(m_strName.c_str(), m_strOld.c_str(), 1);
        else
            unsetenv(m_strName.c_str());
    }
    CScopedEnv(const CScopedEnv&) = delete;
    CScopedEnv& operator=(const CScopedEnv&) = delete;

private:
    std::string m_strName;
    std::string m_strOld;
    bool m_bHad = false;
};

// Closes the renderer at its end, so a second call on the same renderer also checks one that is
// already closed.
void ExpectSafeWithoutDisplay(CGLRenderer& renderer)
{
    EXPECT_EQ(renderer.GetWindow(), nullptr);
    EXPECT_EQ(renderer.GetWindowHandle(), nullptr);
    EXPECT_EQ(renderer.Present(), E_FAIL);
    EXPECT_EQ(renderer.Clear(0), E_FAIL);
    CMyImage picture;
    // The picture is valid, with rows of 2 x 3 = 6 bytes padded to a pitch of 8, so the upload can
    // only fail for want of a display.
    ASSERT_EQ(picture.Create(2, 2, 8, IMAGE_FORMAT_BGR24), S_OK);
    EXPECT_EQ(renderer.UploadTexture(picture, 1), E_FAIL);
    EXPECT_FALSE(renderer.LoadBorderedTexture("none.bmp", 2));
    renderer.ReleaseTextures(true);
    renderer.ReleaseDialogResources(nullptr);
    CDDStaticScene scene;
    EXPECT_EQ(renderer.Render(&scene), S_OK) << "composition needs no display";
    renderer.Close();
    renderer.Close();
}

} // namespace

TEST(GLRendererFailure, InitNeedsTheWindowToBeAskedForFirst)
{
    CGLRenderer renderer;
    CIntList depths;
    depths.push_back(24);
    EXPECT_EQ(renderer.Init(&depths, 1024, 768, false), E_FAIL);
    ExpectSafeWithoutDisplay(renderer);
}

TEST(GLRendererFailure, NoOpenGLOnTheDisplayFailsInitAndLeavesARendererSafeToUse)
{
    PLAT_EnableMessageBoxes(false);
    // The dummy driver gives a window but no OpenGL, so CreateAppWindow succeeds and Init is the
    // step that fails. It is declared outside the block so that the renderer is destroyed before
    // the variable is restored.
    const CScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    {
        CGLRenderer renderer;
        ASSERT_EQ(renderer.CreateAppWindow("Torvask", false), S_OK);
        CIntList depths;
        for (int n : {24, 32, 16}) depths.push_back(n);
        EXPECT_EQ(renderer.Init(&depths, 1024, 768, true), E_FAIL);
        ExpectSafeWithoutDisplay(renderer);
        EXPECT_EQ(renderer.ChangeColourDepthDisplayMode(32, true), E_FAIL);
        ExpectSafeWithoutDisplay(renderer);
    }
    PLAT_ClearMessages();
    PLAT_EnableMessageBoxes(true);
}

TEST(GLRendererFailure, NoDisplayFailsTheWindow)
{
    const CScopedEnv driver("SDL_VIDEODRIVER", "x11");
    // With the X11 driver and no DISPLAY there is no server to connect to, so the window itself
    // fails, one step earlier than in the test above.
    const CScopedEnv display("DISPLAY", nullptr);
    CGLRenderer renderer;
    EXPECT_EQ(renderer.CreateAppWindow("Torvask", true), E_FAIL);
    ExpectSafeWithoutDisplay(renderer);
}
