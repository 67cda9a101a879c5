// Tests of the campaign file: the offset table, loading wanted campaigns, the old version, bad
// tables, and atomic writes that never lose the old file.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>

#include "MainCode/Campaign/CampaignDataList.h"
#include "CampaignFixture.h"
#include "CampaignTestData.h"
#include "System/AtomicWrite.h"

namespace {
// Checks the campaign list's file format and its saving: a list is written to bytes or to disk,
// the result is damaged or trimmed in some tests, and then it is read back. FillList builds three
// campaigns, WriteList turns them into bytes, ReadList loads bytes with or without a set of wanted
// ids, and Ids reduces the outcome to the order of the ids. The bad tables are made by overwriting
// single integers at fixed byte positions, so a change of the header layout must be followed
// there. Names such as "save.ste" are relative and land in the fixture's temporary folder.
class CampaignFileTest : public CCampaignTempDir {
protected:
    // Three campaigns with ids 4, 8 and 2, in that order.
    static void FillList(CCampaignDataList& list)
    {
        for (int nId : {4, 8, 2}) {
            auto* pCampaign = new CCampaignData(nId);
            FillSmallCampaign(*pCampaign);
            // Must follow FillSmallCampaign, which sets the seed to 17 itself. The seeds 400, 800
            // and 200 tell apart campaigns that are otherwise filled alike.
            pCampaign->m_nRandomSeed = nId * 100;
            list.Add(pCampaign);
        }
    }

    static Bytes WriteList(CCampaignDataList& list)
    {
        CFile file;
        file.OpenMemoryWrite();
        // EXPECT rather than ASSERT, since gtest's ASSERT macros return no value and do not
        // compile in a function that returns one.
        EXPECT_TRUE(list.Write(file));
        return file.GetMemory();
    }

    static std::vector<int> Ids(const CCampaignDataList& list)
    {
        std::vector<int> ids;
        for (const CCampaignData* p : list) ids.push_back(p->m_nCampaignID);
        return ids;
    }
};

bool ReadList(CCampaignDataList& list, const Bytes& bytes, const std::set<int>* pWanted)
{
    CFile file;
    file.OpenMemory(bytes.data(), bytes.size());
    const bool bOk = list.Read(file, pWanted);
    // A refused read must also leave the file marked as failed, and a good one must leave it
    // unmarked.
    EXPECT_EQ(file.Ok(), bOk);
    return bOk;
}
} // namespace

TEST_F(CampaignFileTest, TableAndWholeOrSelectiveLoading)
{
    CCampaignDataList list;
    FillList(list);
    const Bytes bytes = WriteList(list);
    // The table: id and offset per campaign, the first record right after it.
    int32_t anHead[8] = {};
    // Version, count and three pairs of id and offset make 8 + 3 * 8 = 32 bytes, hence the first
    // offset of 32.
    std::memcpy(anHead, bytes.data(), sizeof anHead);
    EXPECT_EQ(anHead[0], 201);
    EXPECT_EQ(anHead[1], 3);
    EXPECT_EQ(anHead[2], 4);
    EXPECT_EQ(anHead[3], 32);
    EXPECT_EQ(anHead[4], 8);

    CCampaignDataList all;
    ASSERT_TRUE(ReadList(all, bytes, nullptr));
    EXPECT_EQ(Ids(all), (std::vector<int>{4, 8, 2}));

    // No campaign has id 99: a wanted id that the file lacks does not fail the load.
    const std::set<int> wanted = {8, 99};
    CCampaignDataList some;
    ASSERT_TRUE(ReadList(some, bytes, &wanted));
    ASSERT_EQ(Ids(some), std::vector<int>{8});
    EXPECT_EQ(some.FindByID(8)->m_nRandomSeed, 800);
    const std::string log = LogText();
    EXPECT_NE(log.find("Loading campaignid 8, offset" + std::to_string(anHead[5]) + "\n"), std::string::npos);
    EXPECT_NE(log.find("Loaded campaignid 8, it's real id was 8\n"), std::string::npos);
}

TEST_F(CampaignFileTest, OldVersionKeepsTheWantedInFileOrder)
{
    CCampaignDataList list;
    FillList(list);
    Bytes bytes = WriteList(list);
    // Version 200 has no table.
    Bytes old = CBytes().Ints({200, 3});
    // Drops the 8-byte head and the three 8-byte table entries, so the records follow the new
    // two-integer head directly.
    old.insert(old.end(), bytes.begin() + 8 + 3 * 8, bytes.end());
    const std::set<int> wanted = {2, 4};
    CCampaignDataList read;
    ASSERT_TRUE(ReadList(read, old, &wanted));
    EXPECT_EQ(Ids(read), (std::vector<int>{4, 2}));
}

TEST_F(CampaignFileTest, BadFilesLeaveTheListEmpty)
{
    CCampaignDataList list;
    FillList(list);
    const Bytes good = WriteList(list);
    Bytes unknown = good;
    PutInt(unknown, 0, 202);
    Bytes outside = good;
    // Byte 12 holds the first campaign's offset, byte 16 the second's id and byte 20 the second's
    // offset.
    PutInt(outside, 12, static_cast<int32_t>(good.size()) + 8);
    Bytes negative = good;
    PutInt(negative, 20, -4);
    Bytes twice = good;
    PutInt(twice, 16, 4);
    Bytes count = good;
    // At 8 bytes an entry this count needs 2^32 bytes of table, a size that wraps to 0 in 32 bits.
    PutInt(count, 4, 0x20000000);
    Bytes wrongPlace = good;
    // The first record starts at 32, so 40 points 8 bytes into it. Only campaign 8 is wanted,
    // which makes the load depend on this offset.
    PutInt(wrongPlace, 20, 40);
    const std::set<int> wanted = {8};
    for (const Bytes& bad : {unknown, outside, negative, twice, count, Cut(good, good.size() - 3)}) {
        CCampaignDataList read;
        EXPECT_FALSE(ReadList(read, bad, nullptr));
        EXPECT_TRUE(read.empty());
    }
    CCampaignDataList read;
    EXPECT_FALSE(ReadList(read, wrongPlace, &wanted)) << "an offset into the middle of a record";
    EXPECT_TRUE(read.empty());
}

TEST_F(CampaignFileTest, SavingIntoTheMasterListReplacesTheSameCampaign)
{
    CCampaignDataList list;
    FillList(list);
    ASSERT_TRUE(list.WriteFile("master.ste"));
    CCampaignDataList master;
    ASSERT_TRUE(master.ReadFile("master.ste", nullptr));
    auto* pPlayed = new CCampaignData(8);
    FillSmallCampaign(*pPlayed);
    pPlayed->m_nRandomSeed = 12345;
    // Removing and then adding moves the campaign to the end: 4, 8, 2 becomes 4, 2 and then 4, 2,
    // 8.
    master.Remove(8, true);
    master.Add(pPlayed);
    ASSERT_TRUE(master.WriteFile("master.ste"));
    CCampaignDataList again;
    ASSERT_TRUE(again.ReadFile("master.ste", nullptr));
    EXPECT_EQ(Ids(again), (std::vector<int>{4, 2, 8}));
    EXPECT_EQ(again.FindByID(8)->m_nRandomSeed, 12345);
    CCampaignDataList missing;
    EXPECT_FALSE(missing.ReadFile("nothing.ste", nullptr));
}

TEST_F(CampaignFileTest, AFailedWriteKeepsTheOldFile)
{
    CCampaignDataList list;
    FillList(list);
    ASSERT_TRUE(list.WriteFile("save.ste"));
    const auto nOldSize = std::filesystem::file_size("save.ste");

    // A writer that gives up half way.
    EXPECT_FALSE(FILE_WriteAtomically("save.ste", [&list](CFile& file) {
        list.FindByID(4)->Write(file);
        return false;
    }));

    // A file-size limit below the new file's size, in a child process of its own.
    auto* pExtra = new CCampaignData(11);
    FillSmallCampaign(*pExtra);
    list.Add(pExtra);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // By default SIGXFSZ kills the process. Ignored, it lets the write fail with an error,
        // which WriteFile can then report.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {static_cast<rlim_t>(nOldSize / 2), static_cast<rlim_t>(nOldSize / 2)};
        setrlimit(RLIMIT_FSIZE, &limit);
        // _exit skips the exit handlers and the buffered output that the child copied from the
        // test process.
        _exit(list.WriteFile("save.ste") ? 0 : 3);
    }
    int nStatus = 0;
    ASSERT_EQ(waitpid(pid, &nStatus, 0), pid);
    ASSERT_TRUE(WIFEXITED(nStatus));
    EXPECT_EQ(WEXITSTATUS(nStatus), 3) << "the write is reported as failed";

    EXPECT_EQ(std::filesystem::file_size("save.ste"), nOldSize);
    CCampaignDataList read;
    ASSERT_TRUE(read.ReadFile("save.ste", nullptr));
    EXPECT_EQ(Ids(read), (std::vector<int>{4, 8, 2}));
    int nLeftOver = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir))
        if (entry.path().filename() != "save.ste" && entry.path().filename() != "result.txt") ++nLeftOver;
    EXPECT_EQ(nLeftOver, 0) << "no temporary file is left";
}
