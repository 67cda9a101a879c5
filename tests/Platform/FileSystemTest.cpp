// Tests of temporary files, file times and wildcard file search.
#include "Platform/FileSystem.h"

#include "Platform/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

// These tests pin down file functions that accept Windows-style paths, with backslashes and any
// letter case, on a POSIX file system. Wildcard matching and the time conversion are checked as
// pure functions. Searches, temporary files and file times work on real files in a temporary
// folder made by each test, and are tried with relative paths too where the test enters that
// folder.
TEST(Wildcard, MatchesStarsAndQuestionMarksIgnoringCase)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool bMatch;
    };
    const Case cases[] = {
        {"*.ted", "Field01.TED", true},
        {"*.ted", "field.tedx", false},
        {"*.ted", ".ted", true},
        {"bat*.rpd", "Battle01.rpd", true},
        {"bat*.rpd", "xbattle.rpd", false},
        {"page?.jpg", "PAGE7.JPG", true},
        {"page?.jpg", "page.jpg", false},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYcZ", false},
        {"*", "", true},
        {"", "", true},
        {"", "a", false},
        {"*?", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PLAT_MatchWildcard(c.pattern, c.name), c.bMatch) << c.pattern << " / " << c.name;
    }
}

TEST(FindFiles, ListsMatchingFilesSortedWithoutFolders)
{
    CTempFolder folder;
    folder.MakeFile("Terrain/b.TED");
    folder.MakeFile("Terrain/A.ted");
    folder.MakeFile("Terrain/c.txt");
    // The folder's own name matches the pattern but it must not be listed, and the file inside it
    // shows that the search does not go down into subfolders.
    folder.MakeFile("Terrain/Sub.ted/inner.ted");
    // The folder was created as Terrain, so the search must convert the backslashes and find it
    // whatever the case.
    const std::string pattern = folder.Path() + "\\TERRAIN\\*.ted";
    // The result holds bare names in their spelling on disk, sorted although b.TED was created
    // first.
    EXPECT_EQ(PLAT_FindFiles(pattern.c_str()), (std::vector<std::string>{"A.ted", "b.TED"}));
    EXPECT_TRUE(PLAT_FindFiles((folder.Path() + "/nowhere/*.ted").c_str()).empty());

    folder.EnterFolder();
    EXPECT_EQ(PLAT_FindFiles("terrain\\a*"), (std::vector<std::string>{"A.ted"}));
}

TEST(TempFile, NamesAreUniqueAndPrivate)
{
    CTempFolder folder;
    folder.MakeFile("Work/keep.txt");
    const std::string first = PLAT_CreateTempFile((folder.Path() + "\\WORK").c_str(), "FS");
    const std::string second = PLAT_CreateTempFile((folder.Path() + "\\WORK").c_str(), "FS");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    for (const std::string& path : {first, second}) {
        // The returned path uses the folder's real spelling, not the WORK that was passed in.
        EXPECT_EQ(std::filesystem::path(path).parent_path(), folder / "Work");
        EXPECT_EQ(std::filesystem::path(path).filename().string().rfind("FS", 0), 0u);
        EXPECT_EQ(std::filesystem::path(path).extension(), ".tmp");
        struct stat info{};
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        // The file already exists, empty, and only its owner may read or write it.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(info.st_size, 0);
    }
    EXPECT_TRUE(PLAT_CreateTempFile((folder.Path() + "/none").c_str(), "FS").empty());
    // A prefix with a path separator is refused, as it would place the file outside the given
    // folder.
    EXPECT_TRUE(PLAT_CreateTempFile(folder.Path().c_str(), "../FS").empty());

    folder.EnterFolder();
    const std::string here = PLAT_CreateTempFile(".", "FS");
    EXPECT_TRUE(std::filesystem::exists(here));
    EXPECT_EQ(std::filesystem::path(here).parent_path(), ".");
}

TEST(FileTime, CountsHundredNanosecondsFrom1601)
{
    // From 1601 to 1970 there are 11644473600 seconds, each of ten million units.
    EXPECT_EQ(PLAT_ToFileTime({0, 0}), 116444736000000000u);
    // 250 ns are two and a half units and the half is dropped.
    EXPECT_EQ(PLAT_ToFileTime({1, 250}), 116444736000000000u + 10000000u + 2u);
    // One second before 1601 would be negative, so the result is held at zero.
    EXPECT_EQ(PLAT_ToFileTime({-11644473601, 0}), 0u);

    CTempFolder folder;
    folder.MakeFile("f.bin");
    uint64_t nWrite = 0;
    // The name is found ignoring case, and times that are not wanted can be passed as null.
    EXPECT_TRUE(PLAT_GetFileTimes((folder.Path() + "/F.BIN").c_str(), nullptr, nullptr, &nWrite));
    EXPECT_GT(nWrite, 116444736000000000u);
    EXPECT_FALSE(PLAT_GetFileTimes((folder.Path() + "/none").c_str(), nullptr, nullptr, &nWrite));
}
