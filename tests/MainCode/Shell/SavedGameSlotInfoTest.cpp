// Tests of the save-slot description: its file layout, broken and hostile files, atomic saving.
#include "MainCode/Shell/SavedGameSlotInfo.h"

#include "Platform/TempFolder.h"
#include "System/File.h"
#include "System/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Appends the low byte first: 4031 is 0x0FBF and becomes BF 0F 00 00. The unsigned cast keeps the
// shifts well defined for negative values such as -1.
void PutSlot32(Bytes& bytes, int32_t value)
{
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(uint32_t(value) >> (8 * i)));
}

// The closing zero marks the end, with no length stored, so an empty text still takes one byte.
void PutText(Bytes& bytes, const std::string& text)
{
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
}

// Each unit goes out low byte first and two zero bytes close the text, so "Aldo" takes 10 bytes.
void PutWide(Bytes& bytes, const std::u16string& text)
{
    for (char16_t unit : text) {
        bytes.push_back(static_cast<uint8_t>(unit));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    bytes.insert(bytes.end(), {0, 0});
}

// Builds a record without calling Write, so a mistake shared by Read and Write cannot hide. The
// order is the layout itself: version, five narrow texts, three wide texts, three numbers. The
// parameters are the parts that tests spoil one at a time.
Bytes HandBuiltSlot(int32_t nVersion, const std::string& flag = "images\\cmn\\nationflags\\cmn_btn_NationFlag012.bmp",
                const std::string& portrait = "prt_leaderMini.bmp")
{
    Bytes bytes;
    PutSlot32(bytes, nVersion);
    for (const std::string& text : {std::string("Spring war"), std::string("03/07/26"), std::string("14:05:09"), flag, portrait}) {
        PutText(bytes, text);
    }
    for (const std::u16string& text : {std::u16string(u"BCE 250, Spring"), std::u16string(u"Vorsan"), std::u16string(u"Aldo")}) {
        PutWide(bytes, text);
    }
    // Clan colour, clan id and leader id, all different so that swapped fields show up.
    PutSlot32(bytes, 7);
    PutSlot32(bytes, 12);
    PutSlot32(bytes, 4031);
    return bytes;
}

bool ReadBytes(CSavedGameSlotInfo& info, const Bytes& bytes)
{
    CFile file;
    EXPECT_TRUE(file.OpenMemory(bytes.data(), bytes.size()));
    return info.Read(file);
}

// The record is not const because Write changes it: a new record's version goes from -1 to 1.
Bytes Written(CSavedGameSlotInfo& info)
{
    CFile file;
    EXPECT_TRUE(file.OpenMemoryWrite());
    EXPECT_TRUE(info.Write(file));
    return file.GetMemory();
}

// The version is left out because it differs between callers: 1 after a good read of an empty
// record, 2 after a refused version 2, otherwise -1.
void ExpectReset(const CSavedGameSlotInfo& info)
{
    for (const CMyString* pText : {&info.m_strSlotName, &info.m_strSavingDate, &info.m_strSavingTime,
                                   &info.m_strFlagPicture, &info.m_strLeaderPortrait}) {
        EXPECT_EQ(pText->GetLength(), 0);
    }
    for (const CMyWideString* pText : {&info.m_strCampaignDate, &info.m_strClanName, &info.m_strLeaderName}) {
        EXPECT_EQ(pText->GetLength(), 0);
    }
    EXPECT_EQ(info.m_nClanColour, -1);
    EXPECT_EQ(info.m_nClanId, -1);
    EXPECT_EQ(info.m_nLeaderId, -1);
}

}  // namespace

TEST(SavedGameSlotInfo, EmptyRecordIs27BytesAndRoundTrips)
{
    CSavedGameSlotInfo info;
    EXPECT_EQ(info.m_nVersion, -1);
    const Bytes bytes = Written(info);
    // 4 bytes of version, 5 closing zeros of narrow texts, 3 of two bytes for the wide ones and 3
    // numbers of 4 bytes: 4 + 5 + 6 + 12 = 27.
    EXPECT_EQ(bytes.size(), 27u);
    EXPECT_EQ(info.m_nVersion, 1);
    CSavedGameSlotInfo read;
    EXPECT_TRUE(ReadBytes(read, bytes));
    EXPECT_EQ(read.m_nVersion, 1);
    ExpectReset(read);
}

TEST(SavedGameSlotInfo, HandBuiltRecordReadsAndWritesBackTheSameBytes)
{
    const Bytes bytes = HandBuiltSlot(1);
    CSavedGameSlotInfo info;
    ASSERT_TRUE(ReadBytes(info, bytes));
    EXPECT_EQ(info.m_strSlotName.GetText(), "Spring war");
    EXPECT_EQ(info.m_strSavingTime.GetText(), "14:05:09");
    EXPECT_EQ(info.m_strLeaderPortrait.GetText(), "prt_leaderMini.bmp");
    EXPECT_EQ(info.m_strClanName.GetText(), u"Vorsan");
    EXPECT_EQ(info.m_nClanColour, 7);
    EXPECT_EQ(info.m_nClanId, 12);
    EXPECT_EQ(info.m_nLeaderId, 4031);
    EXPECT_EQ(Written(info), bytes);
}

TEST(SavedGameSlotInfo, BrokenRecordsAreFailedReadsThatLeaveTheRecordReset)
{
    // The cuts are counted from this record. Its first 12 bytes are the version and "Spring w"
    // with no closing zero. Dropping 20 from the end removes the three numbers, the last wide zero
    // and "ldo", leaving a lone "A". Dropping 1 leaves the leader id with three bytes.
    const Bytes good = HandBuiltSlot(1);
    const struct {
        const char* pszName;
        Bytes bytes;
        int nVersionAfter;
    } cases[] = {
        {"empty", {}, -1},
        {"version 2", HandBuiltSlot(2), 2},
        {"cut in a text", Bytes(good.begin(), good.begin() + 12), -1},
        {"cut in the wide texts", Bytes(good.begin(), good.end() - 20), -1},
        {"cut in the ids", Bytes(good.begin(), good.end() - 1), -1},
        {"flag path climbs out", HandBuiltSlot(1, "images\\..\\..\\..\\etc\\passwd"), -1},
        {"flag path absolute", HandBuiltSlot(1, "/etc/passwd"), -1},
        {"flag path with a drive", HandBuiltSlot(1, "C:\\windows\\x.bmp"), -1},
        {"portrait with a folder", HandBuiltSlot(1, "images\\a.bmp", "..\\..\\secretMini.bmp"), -1},
    };
    for (const auto& c : cases) {
        CSavedGameSlotInfo info;
        // A value from before the read shows that a failure also clears old contents, even when
        // the file is empty.
        info.m_strSlotName = "stale";
        EXPECT_FALSE(ReadBytes(info, c.bytes)) << c.pszName;
        ExpectReset(info);
        EXPECT_EQ(info.m_nVersion, c.nVersionAfter) << c.pszName;
    }
}

TEST(SavedGameSlotInfo, FilledFieldsFollowTheirFormats)
{
    // Clan -1 gets flag 062, while 9 is padded to three digits. Below, "Mini" goes in before the
    // extension, and year -250 loses its sign because the era's name already says it.
    EXPECT_EQ(CSavedGameSlotInfo::MakeFlagPicture(-1).GetText(), "images\\cmn\\nationflags\\cmn_btn_NationFlag062.bmp");
    EXPECT_EQ(CSavedGameSlotInfo::MakeFlagPicture(9).GetText(), "images\\cmn\\nationflags\\cmn_btn_NationFlag009.bmp");
    EXPECT_EQ(CSavedGameSlotInfo::MakeMiniPortrait("prt_m_old3.bmp").GetText(), "prt_m_old3Mini.bmp");
    EXPECT_EQ(CSavedGameSlotInfo::MakeCampaignDate(u"BCE", -250, u"January").GetText(), u"BCE 250, January");
}

TEST(SavedGameSlotFile, BrokenOrHostileFileIsAnEmptySlotWithALogLine)
{
    CTempFolder folder;
    ASSERT_EQ(LOG_Open((folder / "result.txt").c_str()), S_OK);
    // The record is complete and has a valid version, so it is the flag path alone that makes the
    // load fail.
    const Bytes hostile = HandBuiltSlot(1, "..\\..\\outside.bmp");
    folder.MakeFile("slot.slt", std::string(hostile.begin(), hostile.end()));
    CSavedGameSlotInfo info;
    EXPECT_FALSE(info.LoadFromFile((folder / "slot.slt").c_str()));
    ExpectReset(info);
    // The log is closed before it is read back, so its lines are in the file by then.
    LOG_Close();
    std::string log;
    CFile file;
    ASSERT_TRUE(file.Open((folder / "result.txt").c_str(), "rb"));
    log.resize(file.GetSize());
    file.Read(log.data(), log.size());
    EXPECT_NE(log.find("outside the game folder"), std::string::npos) << log;
    EXPECT_NE(log.find("the slot is shown empty"), std::string::npos) << log;
}

// One record is saved to a free path and then to a path held by a folder with something in it,
// which a file cannot replace. The refused save must spoil neither that folder nor the slot
// already written.
TEST(SavedGameSlotFile, SavingReplacesTheFileWholeOrNotAtAll)
{
    CTempFolder folder;
    CSavedGameSlotInfo info;
    info.m_strSlotName = "first";
    const std::string path = folder / "slot1.slt";
    ASSERT_TRUE(info.SaveToFile(path.c_str()));
    // A folder where the file should be: the rename fails and the folder is left as it was.
    std::filesystem::create_directories(folder / "blocked.slt/inside");
    EXPECT_FALSE(info.SaveToFile((folder / "blocked.slt").c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "blocked.slt/inside"));
    CSavedGameSlotInfo loaded;
    ASSERT_TRUE(loaded.LoadFromFile(path.c_str()));
    EXPECT_EQ(loaded.m_strSlotName.GetText(), "first");
}
