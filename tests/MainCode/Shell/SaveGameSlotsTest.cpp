// Tests of the save-game dialog's slots: used and empty slots, the latest mark, deleting, and saving
// that never loses the earlier save.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "MainCode/Shell/DDDlgSaveGame.h"
#include "MainCode/Shell/SavedGameSlotInfo.h"
#include "ShellFixture.h"
#include "System/File.h"

namespace {

// Saves, deletes and reloads slots through CDDDlgSaveGame in the fresh game folder that the base
// fixture enters, then checks both what the dialog answers and what lies on disk. Writer stands in
// for the campaign and can report failure after it has written, so a save breaks midway. Where a
// test opens a second dialog and calls LoadSlots, the answer comes from the files and not from the
// first dialog's memory. Slots count from 0 in calls and from 1 in file names: slot 4 is
// wrld_data_slot5.
class SaveGameSlotsTest : public CShellTest {
protected:
    static std::string RealPath(const std::string& gamePath)
    {
        // Game paths use backslashes, which POSIX file calls take as ordinary name characters, so
        // the standard library needs this converted copy.
        std::string path = gamePath;
        for (char& c : path)
            if (c == '\\') c = '/';
        return path;
    }
    static std::string ReadAll(const std::string& gamePath)
    {
        std::ifstream in(RealPath(gamePath), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static std::function<bool(CFile&)> Writer(const std::string& text, bool bSucceeds = true)
    {
        // The text is captured by value, so the function may outlive the argument. With bSucceeds
        // false the bytes still go out first and the failure comes after them.
        return [text, bSucceeds](CFile& file) { return file.Write(text.data(), text.size()) && bSucceeds; };
    }
    static CSavedGameSlotInfo Info(const char* pszName)
    {
        CSavedGameSlotInfo info;
        info.m_strSlotName = pszName;
        return info;
    }
    static void SetWriteTime(int nSlot, int nSeconds)
    {
        std::filesystem::last_write_time(RealPath(CDDDlgSaveGame::GetInfoPath(nSlot)),
                                         std::filesystem::file_time_type(std::chrono::seconds(nSeconds)));
    }
};

} // namespace

TEST_F(SaveGameSlotsTest, NoFilesLeaveEverySlotEmptyAndUnmarked)
{
    CDDDlgSaveGame dialog(nullptr);
    dialog.LoadSlots();
    EXPECT_FALSE(dialog.AnySlotUsed());
    EXPECT_EQ(dialog.GetLatestSlot(), -1);
    EXPECT_EQ(CDDDlgSaveGame::GetInfoPath(0), "data\\cmn\\profile1\\save_game_slot1_info.slt");
    EXPECT_EQ(CDDDlgSaveGame::GetCampaignPath(4), "data\\cmn\\profile1\\wrld_data_slot5_saved_game.ste");
}

TEST_F(SaveGameSlotsTest, FailedCampaignWriteKeepsTheEarlierSaveAndItsDescription)
{
    CDDDlgSaveGame dialog(nullptr);
    CSavedGameSlotInfo first = Info("first");
    ASSERT_TRUE(dialog.SaveToSlot(2, first, Writer("old campaign")));
    CSavedGameSlotInfo second = Info("second");
    EXPECT_FALSE(dialog.SaveToSlot(2, second, Writer("half a campai", false)));
    EXPECT_EQ(ReadAll(CDDDlgSaveGame::GetCampaignPath(2)), "old campaign");
    CSavedGameSlotInfo loaded;
    ASSERT_TRUE(loaded.LoadFromFile(CDDDlgSaveGame::GetInfoPath(2).c_str()));
    EXPECT_EQ(loaded.m_strSlotName.GetText(), "first");
    size_t nFiles = 0;
    // Two files are the slot's info and its campaign; a leftover from the failed save would make
    // three.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("data/cmn/profile1")) ++nFiles;
    EXPECT_EQ(nFiles, 2u) << "no temporary file stays";

    CDDDlgSaveGame reopened(nullptr);
    reopened.LoadSlots();
    EXPECT_FALSE(reopened.IsSlotEmpty(2));
    EXPECT_EQ(reopened.GetLatestSlot(), 2);
}

TEST_F(SaveGameSlotsTest, LatestMarkFollowsWriteTimesAndDeletion)
{
    CDDDlgSaveGame dialog(nullptr);
    for (int s : {0, 1, 3}) {
        CSavedGameSlotInfo info = Info("slot");
        ASSERT_TRUE(dialog.SaveToSlot(s, info, Writer("campaign")));
    }
    // Fixed times replace those of three quick saves, which could be equal. Slots 1 and 3 tie at
    // 3000, so 1 wins; once it is deleted, 3 beats slot 0 at 1000 without another MarkLatestSlot
    // call.
    SetWriteTime(0, 1000);
    SetWriteTime(1, 3000);
    SetWriteTime(3, 3000);
    EXPECT_EQ(dialog.MarkLatestSlot(), 1) << "equal times keep the lower slot";
    dialog.DeleteSlot(1);
    EXPECT_TRUE(dialog.IsSlotEmpty(1));
    EXPECT_FALSE(std::filesystem::exists(RealPath(CDDDlgSaveGame::GetCampaignPath(1))));
    EXPECT_EQ(dialog.GetLatestSlot(), 3);
    dialog.DeleteSlot(3);
    dialog.DeleteSlot(0);
    EXPECT_EQ(dialog.GetLatestSlot(), -1);
    EXPECT_FALSE(dialog.AnySlotUsed());
}

TEST_F(SaveGameSlotsTest, BrokenDescriptionShowsTheSlotEmpty)
{
    CDDDlgSaveGame dialog(nullptr);
    CSavedGameSlotInfo info = Info("fine");
    ASSERT_TRUE(dialog.SaveToSlot(0, info, Writer("campaign")));
    // Seven bytes: version 1 with its low byte first, then "cut" without a closing zero. The
    // literal is split so that the c is not read as a hex digit of \x00, and the length is given
    // because the text holds zeros.
    std::ofstream(RealPath(CDDDlgSaveGame::GetInfoPath(0)), std::ios::binary) << std::string("\x01\x00\x00\x00" "cut", 7);
    CDDDlgSaveGame reopened(nullptr);
    reopened.LoadSlots();
    EXPECT_TRUE(reopened.IsSlotEmpty(0));
    EXPECT_EQ(reopened.GetLatestSlot(), -1);
}
