// Tests of the path resolver: case-insensitive matching, new names, remembered misses, cache refresh,
// folders, deletes.
#include "Platform/PathResolver.h"

#include "Platform/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace {

class PathResolver : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder.MakeFile("Data/CMN/Base.opt");
        m_folder.MakeFile("Data/CMN/base.OPT");
        m_folder.MakeFile("Data/CMN/Other.bin");
        m_folder.MakeFile("Images/Help/Page1.jpg");
        m_folder.EnterFolder();
    }
    CTempFolder m_folder;
};

} // namespace

TEST_F(PathResolver, MatchesEachComponentIgnoringCase)
{
    struct Case {
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        {"data\\cmn\\other.BIN", "Data/CMN/Other.bin"},
        {"Data\\CMN\\base.OPT", "Data/CMN/base.OPT"},              // exact match first
        {"DATA\\cmn\\BASE.opt", "Data/CMN/Base.opt"},              // two candidates: the smaller name
        {"data/cmn\\\\other.bin", "Data/CMN/Other.bin"},           // mixed and doubled separators
        {"DATA\\cmn\\New.Txt", "Data/CMN/New.Txt"},                // a new file keeps the written case
        {"data\\Missing\\Sub\\f.TXT", "Data/Missing/Sub/f.TXT"},   // nothing below a missing folder
        {"images\\HELP\\", "Images/Help/"},
        {".\\images\\help\\page1.JPG", "./Images/Help/Page1.jpg"},
        {"images\\..\\DATA\\cmn", "Images/../Data/CMN"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PLAT_ResolvePath(c.path), c.expected) << c.path;
    }
    const std::string absolute = m_folder.Path() + "\\DATA\\Cmn\\OTHER.bin";
    EXPECT_EQ(PLAT_ResolvePath(absolute.c_str()), m_folder / "Data/CMN/Other.bin");
}

TEST_F(PathResolver, RemembersMissesOfASettledFolderUntilItChangesOrARefresh)
{
    // Data/CMN was last changed long before it is listed: a file another program makes there while its
    // change time is put back is not looked for again.
    const auto settled = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time("Data/CMN", settled);
    bool bFound = true;
    EXPECT_EQ(PLAT_ResolvePath("data\\cmn\\late.dat", false, bFound), "Data/CMN/late.dat");
    EXPECT_FALSE(bFound);
    m_folder.MakeFile("Data/CMN/LATE.dat");
    std::filesystem::last_write_time("Data/CMN", settled);
    EXPECT_EQ(PLAT_ResolvePath("data\\cmn\\late.dat"), "Data/CMN/late.dat") << "the miss is remembered";
    EXPECT_EQ(PLAT_ResolvePath("data\\cmn\\late.dat", true, bFound), "Data/CMN/LATE.dat");
    EXPECT_TRUE(bFound);

    // Once its change time moves, the folder is listed again.
    EXPECT_EQ(PLAT_ResolvePath("data\\cmn\\later.dat"), "Data/CMN/later.dat");
    m_folder.MakeFile("Data/CMN/LATER.dat");
    EXPECT_EQ(PLAT_ResolvePath("data\\cmn\\later.dat"), "Data/CMN/LATER.dat");

    // A file the layer makes is known at once.
    std::filesystem::last_write_time("Images/Help", settled);
    EXPECT_EQ(PLAT_ResolvePath("images\\help\\page2.jpg"), "Images/Help/page2.jpg");
    m_folder.MakeFile("Images/Help/Page2.jpg");
    std::filesystem::last_write_time("Images/Help", settled);
    PLAT_NoteFileCreated("Images/Help/Page2.jpg");
    EXPECT_EQ(PLAT_ResolvePath("images\\help\\page2.jpg"), "Images/Help/Page2.jpg");

    // A cached name that another program replaced with a different case: a refresh finds the new one.
    std::filesystem::rename("Data/CMN/Other.bin", "Data/CMN/OTHER.BIN");
    EXPECT_EQ(PLAT_ResolvePath("data\\cmn\\other.bin"), "Data/CMN/Other.bin");
    EXPECT_EQ(PLAT_ResolvePath("data\\cmn\\other.bin", true), "Data/CMN/OTHER.BIN");

    // So is a folder it makes beside the others.
    std::filesystem::last_write_time(".", settled);
    PLAT_ForgetFolders();
    EXPECT_EQ(PLAT_ResolvePath("shots\\a.bmp"), "shots/a.bmp");
    EXPECT_TRUE(PLAT_CreateFolders("Shots"));
    std::filesystem::last_write_time(".", settled);
    EXPECT_EQ(PLAT_ResolvePath("SHOTS\\a.bmp"), "Shots/a.bmp");
}

TEST_F(PathResolver, CacheFollowsTheCurrentFolder)
{
    EXPECT_EQ(PLAT_ResolvePath("data\\cmn\\other.bin"), "Data/CMN/Other.bin");
    std::filesystem::current_path("Data");
    EXPECT_EQ(PLAT_ResolvePath("cmn\\OTHER.bin"), "CMN/Other.bin");
    EXPECT_EQ(PLAT_ResolvePath("data\\cmn\\other.bin"), "data/cmn/other.bin");
}

TEST_F(PathResolver, CreatesMissingFolders)
{
    EXPECT_TRUE(PLAT_CreateFoldersFor("data\\Shots\\Day1\\shot.bmp"));
    EXPECT_TRUE(std::filesystem::is_directory("Data/Shots/Day1"));
    EXPECT_FALSE(std::filesystem::exists("Data/Shots/Day1/shot.bmp"));
    EXPECT_EQ(PLAT_ResolvePath("DATA\\shots\\day1"), "Data/Shots/Day1") << "new folders are in the cache";
    EXPECT_TRUE(PLAT_CreateFolders("images\\help"));
    EXPECT_TRUE(PLAT_CreateFoldersFor("bare.txt"));
    EXPECT_FALSE(PLAT_CreateFolders("data\\cmn\\other.bin\\sub")) << "a file stands in the way";
}

TEST_F(PathResolver, DeletesAndRenames)
{
    EXPECT_TRUE(PLAT_FileExists("DATA\\CMN\\BASE.opt"));
    EXPECT_TRUE(PLAT_DeleteFile("DATA\\CMN\\BASE.opt"));
    EXPECT_FALSE(std::filesystem::exists("Data/CMN/Base.opt"));
    EXPECT_EQ(PLAT_ResolvePath("DATA\\CMN\\BASE.opt"), "Data/CMN/base.OPT") << "the other spelling is left";
    EXPECT_FALSE(PLAT_DeleteFile("data\\cmn\\nothing.here"));

    EXPECT_TRUE(PLAT_RenameFile("data\\cmn\\base.opt", "data\\cmn\\Renamed.opt"));
    EXPECT_TRUE(std::filesystem::exists("Data/CMN/Renamed.opt"));
    EXPECT_FALSE(PLAT_FileExists("data\\cmn\\base.opt"));
    EXPECT_EQ(PLAT_ResolvePath("data\\cmn\\renamed.OPT"), "Data/CMN/Renamed.opt");
}

TEST(PathParts, FolderAndName)
{
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
    };
    const Case cases[] = {
        {"a/b/c.txt", "a/b", "c.txt"}, {"c.txt", "", "c.txt"}, {"/c.txt", "/", "c.txt"},
        {"a/b/", "a", "b"},            {"/", "/", ""},         {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PLAT_FolderOf(c.path), c.folder) << c.path;
        EXPECT_EQ(PLAT_NameOf(c.path), c.name) << c.path;
    }
}
