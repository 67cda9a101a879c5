// Plays the two ending videos of the demo data folder named by TORVASK_DEMO_DATA (written by
// makedemodata) with the game's video player and window. Skipped without the variable.
#include <gtest/gtest.h>

#include "Common/DemoDataFolder.h"

#include <algorithm>
#include <cstdlib>
#include <vector>
#include <filesystem>

#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/VideoWindow.h"
#include "Platform/AudioMixer.h"
#include "Platform/PathResolver.h"
#include "Platform/VideoPlayer.h"

namespace {

class DemoVideosTest : public CDemoDataFolderTest<> {
protected:
    void SetUp() override
    {
        CDemoDataFolderTest::SetUp();
        if (IsSkipped()) return;
        // The window opens an output of its own for the sound: one that plays nowhere.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
};

TEST_F(DemoVideosTest, BothEndingsPlayFromStartToEndWithTheirSound)
{
    for (int nFileID : {0, 1}) {
        const std::string path = PLAT_ResolvePath(FILE_GetFileName(nFileID).c_str());
        CVideoPlayer player;
        ASSERT_EQ(player.Open(path.c_str()), S_OK) << path << ": " << player.GetLastError();
        EXPECT_EQ(player.GetWidth(), 320);
        EXPECT_EQ(player.GetHeight(), 240);
        EXPECT_EQ(player.GetLength(), 3000);
        auto pMixer = CAudioMixer::Create();
        std::vector<int16_t> block(2 * 2205);
        int nLoudest = 0;
        player.Play(pMixer.get(), 0);
        for (uint32_t t = 0; t <= 3000 && !player.IsFinished(); t += 100) {
            player.Update(t);
            pMixer->Mix(block.data(), 2205);
            for (int16_t nSample : block) nLoudest = std::max(nLoudest, std::abs(int(nSample)));
        }
        EXPECT_TRUE(player.IsFinished()) << path;
        EXPECT_GT(nLoudest, 1000) << path << " has sound";
        EXPECT_TRUE(player.GetLastError().empty()) << player.GetLastError();

        CVideoWindow window;
        ASSERT_TRUE(window.Open(nFileID));
        EXPECT_EQ(window.GetRect(), CRect(352, 264, 672, 504));
    }
}

} // namespace
