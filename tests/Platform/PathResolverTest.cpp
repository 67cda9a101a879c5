// Tests of the path resolver: case-insensitive matching, new names, cache refresh, folders, deletes.
#include "Platform/PathResolver.h"

#include "Platform/TempFolder.h"

#include <gtest/gtest.h>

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

TEST_F(PathResolver, FindsFilesMadeBehindItsBack)
{
    EXPECT_EQ(PLAT_ResolvePath("data\\cmn\\late.dat"), "Data/CMN/late.dat");
    m_folder.MakeFile("Data/CMN/LATE.dat");
    EXPECT_EQ(PLAT_ResolvePath("data\\cmn\\late.dat"), "Data/CMN/LATE.dat") << "a miss re-scans the folder";

    // A cached name that another program replaced with a different case: a refresh finds the new one.
    std::filesystem::rename("Data/CMN/Other.bin", "Data/CMN/OTHER.BIN");
    EXPECT_EQ(PLAT_ResolvePath("data\\cmn\\other.bin"), "Data/CMN/Other.bin");
    EXPECT_EQ(PLAT_ResolvePath("data\\cmn\\other.bin", true), "Data/CMN/OTHER.BIN");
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
