// The replay record: a round trip through its file, a file built by hand, broken and cut files, and the
// names a replay may have.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "Common/FileBytes.h"
#include "Common/LogFolderTest.h"
#include "MainCode/Campaign/CampaignFixture.h"
#include "MainCode/Multiplayer/ReplayBttlData.h"
#include "Platform/TempFolder.h"

namespace {

// Takes a recorded battle through writing and reading, on disk and in memory. SRecordedBattle
// fills a small campaign and a replay that points into it; Written returns the replay's bytes and
// ReadBytes parses a byte vector, so tests can patch or cut a good file without a disk. The orders
// carry values derived from their specification, which lets a test recompute what it expects.
// After a refusal the record must be empty, even if it held a complete replay before.
struct SOrderSpec
{
    int nSlot;
    int nDivision;
    int nFrame;
};

// Listed out of order on purpose: after reading, the order of frame 30 comes first, then slot 0
// and slot 1 of frame 300.
const std::vector<SOrderSpec> ORDERS = {{1, 4, 300}, {0, 2, 30}, {0, 1, 300}};

COrderInformation MakeOrder(const SOrderSpec& spec)
{
    // The target depends on the division, so division 4 aims at (404, 700) and an order paired
    // with the wrong division is noticed.
    return COrderInformation(spec.nSlot, spec.nDivision, spec.nFrame,
                             new COrder(16, CPt2i(400 + spec.nDivision, 700), 3, COrientation(4, 1)));
}

// A recorded battle of the small campaign: two sides led by persons 32 and 92, formations for side 1.
struct SRecordedBattle {
    // Declared before the replay and therefore destroyed after it, because the replay and its
    // sides point into this campaign. For the same reason the struct must not be copied: the
    // copy's replay would still point at the first campaign.
    CCampaignData campaign;
    CReplayBttlData replay;

    SRecordedBattle()
    {
        FillSmallCampaign(campaign);
        replay.m_pCampaign = &campaign;
        replay.m_nReplaySeed = 1765432;
        replay.m_nLocalSlot = 1;
        // A value the reader accepts; 4 is refused as beyond the known bits.
        replay.m_nBattleFlags = 2;
        replay.m_strBattlefieldName = "field";
        replay.m_nWeather = 5;
        replay.m_nGameKind = 0;
        // The sides hold pointers to persons of the campaign, so the persons must be in the
        // campaign before this runs.
        replay.m_Sides[0].m_Persons.Add(campaign.m_PersonList.FindById(32));
        replay.m_Sides[1].m_Persons.Add(campaign.m_PersonList.FindById(92));
        replay.m_Sides[1].m_nLordID = 92;
        // Only side 1 gets formations, so reading them into the wrong side would show.
        replay.m_FormationSets[1].m_BattFormations.Add(std::make_unique<CBattFormation>(16));
        replay.m_FormationSets[1].m_DivFormations.Add(std::make_unique<CDivFormation>(8));
        for (const SOrderSpec& spec : ORDERS) replay.AddOrder(MakeOrder(spec));
    }

    Bytes Written()
    {
        CFile file;
        file.OpenMemoryWrite();
        EXPECT_TRUE(replay.Write(file));
        return file.GetMemory();
    }
};

bool ReadBytes(CReplayBttlData& replay, const Bytes& bytes)
{
    CFile file;
    file.OpenMemory(bytes.data(), bytes.size());
    return replay.Read(file);
}

void ExpectEmptyAfterRefusal(const CReplayBttlData& replay)
{
    // No readable file has version 0, so this value can stand for an empty record.
    EXPECT_EQ(replay.m_nReplayVersion, 0);
    EXPECT_EQ(replay.m_Orders.GetCount(), 0);
    EXPECT_EQ(replay.m_pCampaign, nullptr);
    for (const CFormationSet& set : replay.m_FormationSets) EXPECT_EQ(set.m_BattFormations.GetCount(), 0);
}

} // namespace

TEST(ReplayBttlDataTest, ARecordedBattleComesBackFromItsFileWithTheSameSeedOrdersFormationsAndGenerals)
{
    CTempFolder folder;
    SRecordedBattle battle;
    // The folder is joined as it stands, hence the added slash, and the ending .rpd is supplied by
    // the call.
    const std::string path = CReplayBttlData::MakeFileName(folder.Path() + "/", "demo");
    ASSERT_EQ(path, folder.Path() + "/demo.rpd");
    ASSERT_TRUE(battle.replay.WriteFile(path));

    CReplayBttlData read;
    ASSERT_TRUE(read.ReadFile(path));
    EXPECT_EQ(read.m_nReplayVersion, 2);
    EXPECT_EQ(read.m_nReplaySeed, 1765432);
    EXPECT_EQ(read.m_nLocalSlot, 1);
    EXPECT_EQ(read.m_nBattleFlags, 2);
    EXPECT_EQ(read.m_strBattlefieldName, "field");
    EXPECT_EQ(read.m_nWeather, 5);
    const std::vector<SOrderSpec> sorted = {{0, 2, 30}, {0, 1, 300}, {1, 4, 300}};
    ASSERT_EQ(read.m_Orders.GetCount(), 3);
    auto it = read.m_Orders.begin();
    for (const SOrderSpec& spec : sorted) {
        EXPECT_EQ((*it)->m_nArmySlot, spec.nSlot);
        EXPECT_EQ((*it)->m_nDivisionId, spec.nDivision);
        EXPECT_EQ((*it)->m_nStartFrame, spec.nFrame);
        // Recomputed from the division as in MakeOrder, which ties each target to its own order.
        EXPECT_EQ((*it)->m_pOrder->m_ptTarget, CPt2i(400 + spec.nDivision, 700));
        ++it;
    }
    EXPECT_EQ(read.m_FormationSets[1].m_BattFormations.GetCount(), 1);
    EXPECT_EQ(read.m_FormationSets[1].m_DivFormations.GetCount(), 1);
    EXPECT_EQ(read.m_FormationSets[0].m_BattFormations.GetCount(), 0);
    ASSERT_NE(read.m_pCampaign, nullptr);
    // Reading builds a campaign of its own and must not fall back on the recorded one.
    EXPECT_NE(read.m_pCampaign, &battle.campaign);
    EXPECT_EQ(read.m_pCampaign->m_PersonList.size(), battle.campaign.m_PersonList.size());
    ASSERT_EQ(read.m_Sides[1].m_Persons.size(), 1u);
    // The side's general must be the object inside the campaign just read, since a pointer into
    // the recorded campaign would not survive it.
    EXPECT_EQ(*read.m_Sides[1].m_Persons.begin(), read.m_pCampaign->m_PersonList.FindById(92));

    // The battle mode takes the campaign over; the description keeps pointing at it.
    std::unique_ptr<CCampaignData> pCampaign = read.TakeCampaign();
    // Ownership has passed to pCampaign, so the pointer left in the record is good only while
    // pCampaign lives.
    EXPECT_EQ(pCampaign.get(), read.m_pCampaign);
}

// Version 1, as the first replays were written: no battle flags after the campaign.
TEST(ReplayBttlDataTest, AFileBuiltByHandReadsItsHeadAndItsChainOfRecords)
{
    SRecordedBattle battle;
    CFile parts;
    parts.OpenMemoryWrite();
    // The qualified call writes the battle description alone, without the replay's head and
    // orders, which are put together by hand below.
    battle.replay.CBattleInfo::Write(parts);
    for (CFormationSet& set : battle.replay.m_FormationSets) set.Write(parts);
    battle.campaign.Write(parts);
    CFile order;
    order.OpenMemoryWrite();
    COrderInformation entry = MakeOrder({2, 24, 7});
    entry.Write(order);

    // The head is version 1, seed -77, local slot -1, order list version 1 and order count 1. The
    // order follows it, then battle description, formations and campaign.
    Bytes bytes = CByteBuilder().Ints({1, -77, -1, 1, 1}).Get();
    bytes.insert(bytes.end(), order.GetMemory().begin(), order.GetMemory().end());
    bytes.insert(bytes.end(), parts.GetMemory().begin(), parts.GetMemory().end());

    CReplayBttlData read;
    ASSERT_TRUE(ReadBytes(read, bytes));
    EXPECT_EQ(read.m_nReplayVersion, 1);
    // Version 1 has no flags in the file, so they must come out as 0.
    EXPECT_EQ(read.m_nBattleFlags, 0);
    EXPECT_EQ(read.m_nReplaySeed, -77);
    EXPECT_EQ(read.m_nLocalSlot, -1);
    ASSERT_EQ(read.m_Orders.GetCount(), 1);
    EXPECT_EQ(read.m_Orders.GetFirst()->m_nArmySlot, 2);
    EXPECT_EQ(read.m_Orders.GetFirst()->m_nDivisionId, 24);
    EXPECT_EQ(read.m_Orders.GetFirst()->m_nStartFrame, 7);
    EXPECT_EQ(read.m_strBattlefieldName, "field");
}

TEST(ReplayBttlDataTest, BrokenFilesAreRefusedAndLeaveNothingOfWhatTheRecordHeldBefore)
{
    SRecordedBattle battle;
    const Bytes good = battle.Written();
    // The head is five 32-bit integers: version at 0, seed at 4, local slot at 8, order list
    // version at 12 and order count at 16. The first order starts at 20 and has its slot at 24.
    // The last four bytes are the battle flags.
    auto patched = [&](size_t nAt, int32_t nValue) {
        Bytes bytes = good;
        std::memcpy(bytes.data() + nAt, &nValue, sizeof nValue);
        return bytes;
    };
    Bytes trailing = good;
    trailing.push_back(0);
    // Each row damages one place of a good file. With the version patched to 1 the record ends
    // after the campaign, so the four bytes of the flags become surplus and the file is refused.
    const struct {
        const char* pszCase;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"version 3", patched(0, 3)},
        {"version 0", patched(0, 0)},
        {"local slot 4", patched(8, 4)},
        {"local slot -2", patched(8, -2)},
        {"order list version 3", patched(12, 3)},
        {"order count beyond the file", patched(16, 0x7fffffff)},
        {"order count negative", patched(16, -1)},
        {"first order's slot 7", patched(24, 7)},
        {"a battle flag beyond the battle's bits", patched(good.size() - 4, 4)},
        {"version 1 with the battle flags after it", patched(0, 1)},
        {"a byte after the battle flags", trailing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCase);
        CReplayBttlData read;
        // The record is filled from the good file first. On a fresh record the emptiness checked
        // afterwards would prove nothing.
        ASSERT_TRUE(ReadBytes(read, good));
        EXPECT_FALSE(ReadBytes(read, c.bytes));
        ExpectEmptyAfterRefusal(read);
    }
    // Cut anywhere, the file is refused: every tenth prefix and the last few.
    for (size_t nCut = 0; nCut < good.size(); nCut += (nCut + 8 < good.size() ? 10 : 1)) {
        SCOPED_TRACE(nCut);
        CReplayBttlData read;
        EXPECT_FALSE(ReadBytes(read, Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(nCut))));
        ExpectEmptyAfterRefusal(read);
    }
}

TEST(ReplayBttlDataTest, AFileThatCannotBeOpenedIsRefused)
{
    CTempFolder folder;
    CReplayBttlData read;
    EXPECT_FALSE(read.ReadFile(folder / "missing.rpd"));
    // A file that does not open must leave the record in the same empty state as one that does not
    // parse.
    ExpectEmptyAfterRefusal(read);
}

// A replay is outside input: its refusals are named in the log at the default threshold.
class ReplayBttlDataLogTest : public CLogFolderTest {};

TEST_F(ReplayBttlDataLogTest, AMissingOrBrokenFileIsNamedInTheLogAtTheDefaultThreshold)
{
    CReplayBttlData read;
    EXPECT_FALSE(read.ReadFile((m_dir / "missing.rpd").string()));
    // Three bytes are fewer than the version needs, so this file opens but is refused, which leads
    // to the other message.
    TEST_WriteFileBytes(m_dir / "broken.rpd", Bytes{1, 2, 3});
    EXPECT_FALSE(read.ReadFile((m_dir / "broken.rpd").string()));
    const std::string log = LogText();
    // The quote in the searched text ties the message to this very name, and the whole log is
    // printed if it is not found.
    EXPECT_NE(log.find("missing.rpd\" cannot be opened"), std::string::npos) << log;
    EXPECT_NE(log.find("broken.rpd\" refused"), std::string::npos) << log;
}

TEST(ReplayBttlDataTest, AFailedWriteLeavesTheOldReplayWhole)
{
    CTempFolder folder;
    SRecordedBattle battle;
    const std::string path = folder / "demo.rpd";
    ASSERT_TRUE(battle.replay.WriteFile(path));
    const Bytes before = TEST_ReadFileBytes(path);
    // Without a campaign the replay cannot be written, and the file already there must keep every
    // byte.
    battle.replay.m_pCampaign = nullptr;
    EXPECT_FALSE(battle.replay.WriteFile(path));
    EXPECT_EQ(TEST_ReadFileBytes(path), before);
    // One entry in the folder means the failed write left no partial file beside the old replay.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(ReplayBttlDataTest, ReplayNamesNameOnlyFilesInTheReplayFolder)
{
    const std::string longest(CReplayBttlData::MAX_NAME_LENGTH, 'a');
    // A single dot is allowed inside a name, but two in a row are refused anywhere, even in
    // "x..y". Slashes, backslashes and colons are refused because they could lead to another
    // folder or drive. The longest name is tested at its limit and one character over it.
    const struct {
        std::string name;
        bool bAccepted;
    } cases[] = {
        {"demo", true},  {"battle 12.final", true}, {longest, true},  {"", false},
        {"a/b", false},  {"a\\b", false},           {"c:demo", false}, {"..", false},
        {"x..y", false}, {longest + "a", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CReplayBttlData::IsNameAccepted(c.name.c_str()), c.bAccepted);
        // A refused name gives an empty path, so the caller must test for that before opening a
        // file.
        EXPECT_EQ(CReplayBttlData::MakeFileName("replays/", c.name.c_str()).empty(), !c.bAccepted);
    }
    EXPECT_FALSE(CReplayBttlData::IsNameAccepted(nullptr));
}
