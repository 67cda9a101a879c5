// Tests of the options record: its file layout, older versions, broken files and atomic saving.
#include "MainCode/Shell/OptionsInfo.h"

#include "Platform/TempFolder.h"
#include "System/File.h"
#include "System/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Compares the options record byte by byte with records built by hand. Put32 and HandBuilt make
// the input for file versions 1 to 5, ReadBytes and Written pass it through an in-memory CFile,
// and Describe turns a record into one text, so a single comparison covers its fields. The last
// two tests use real files in a temporary folder and check the log, the fallback to defaults and
// the replacement of an old file. A change of layout has to be made in HandBuilt, Describe,
// DEFAULTS and the byte counts together.
void Put32(Bytes& bytes, int32_t value)
{
    // Low byte first. The cast to unsigned comes before the shift so that negative numbers give
    // plain two's complement bytes: -5 becomes FB FF FF FF.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(uint32_t(value) >> (8 * i)));
}

// A hand-built record: every field holds a value other than its default.
Bytes HandBuilt(int32_t nVersion)
{
    Bytes bytes;
    Put32(bytes, nVersion);
    bytes.insert(bytes.end(), {0, 1, 0, 0, 0, 0, 0});  // spare flag 3, spare flag 4, five renderer switches
    Put32(bytes, 77);                                    // spare number 3
    Put32(bytes, 350);                                   // scroll speed
    Put32(bytes, 145);                                   // game speed
    bytes.insert(bytes.end(), {0, 0});                   // music, sound effects
    Put32(bytes, 8200);                                  // music volume
    Put32(bytes, 9000);                                  // effects volume
    // A version 1 record ends here, after 4 + 7 + 12 + 2 + 8 = 33 bytes. The later returns work
    // the same way, at 35 bytes for version 2 and 43 for version 3.
    if (nVersion < 2) return bytes;
    bytes.insert(bytes.end(), {0, 0});  // spare flags 1 and 2
    if (nVersion < 3) return bytes;
    Put32(bytes, -5);  // spare number 1
    Put32(bytes, 6);   // spare number 2
    if (nVersion < 4) return bytes;
    bytes.insert(bytes.end(), {1, 1, 0, 1});
    // Version 5 puts two more help flags before the text instead of adding to the end, so the text
    // starts two bytes later than in version 4 and a reader must know the version to find it.
    if (nVersion >= 5) bytes.insert(bytes.end(), {1, 1});
    for (char16_t unit : std::u16string(u"v 1.2")) {
        bytes.push_back(static_cast<uint8_t>(unit));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    // The text has no length in front of it. This zero UTF-16 unit is what ends it, which the
    // tests with a cut record rely on.
    bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

// Gives back the result of Read itself, so callers can expect a failure. Opening must succeed even
// for zero bytes, the shortest case in the cut-short test.
bool ReadBytes(COptionsInfo& options, const Bytes& bytes)
{
    CFile file;
    EXPECT_TRUE(file.OpenMemory(bytes.data(), bytes.size()));
    return options.Read(file);
}

// The record is not const because writing changes it: m_nVersion goes from -1 to 5 in the defaults
// test.
Bytes Written(COptionsInfo& options)
{
    CFile file;
    EXPECT_TRUE(file.OpenMemoryWrite());
    EXPECT_TRUE(options.Write(file));
    return file.GetMemory();
}

// Every field, in declaration order, as text: equal records give equal texts.
std::string Describe(const COptionsInfo& o)
{
    std::string text;
    for (int value : {int(o.m_bSpareFlag1), int(o.m_bSpareFlag2), int(o.m_nSpareNumber1), int(o.m_nSpareNumber2)}) {
        text += std::to_string(value) + ",";
    }
    // The six help flags run together without commas, so the hand-built version 5 record shows
    // 110111 here.
    for (uint8_t flag : o.m_HelpShown) text += std::to_string(flag);
    // Narrows UTF-16 units to char, which keeps the text intact for the ASCII version texts used
    // here.
    text += "," + std::string(o.m_strVersionText.GetText().begin(), o.m_strVersionText.GetText().end()) + ",";
    for (int value : {int(o.m_bSpareFlag3), int(o.m_bSpareFlag4), int(o.m_bAnisotropicFiltering), int(o.m_bFog),
                      int(o.m_bBillboardSorting), int(o.m_bFullSizeTextures), int(o.m_bTextureCompression),
                      int(o.m_bMusicOn), int(o.m_bSoundEffectsOn), int(o.m_nSpareNumber3), int(o.m_nScrollSpeed),
                      int(o.m_nGameSpeed), int(o.m_nMusicVolume), int(o.m_nSoundEffectsVolume), int(o.m_nVersion)}) {
        text += std::to_string(value) + ",";
    }
    return text;
}

// The last number is m_nVersion: -1 marks a record that has been neither read nor written.
const std::string DEFAULTS = "1,1,2,2,000000,0.0,1,0,1,1,1,1,1,1,1,1024,0,20,10000,10000,-1,";

std::string ReadFile(const std::string& path)
{
    // Binary mode keeps line ends as they are, so sizes can be compared. A file that cannot be
    // opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(OptionsInfo, DefaultsAndTheirFileOf57Bytes)
{
    COptionsInfo options;
    EXPECT_EQ(Describe(options), DEFAULTS);
    const Bytes bytes = Written(options);
    EXPECT_EQ(options.m_nVersion, 5);
    Bytes expected;
    Put32(expected, 5);
    // The file order differs from the declaration order: spare flags 3 and 4 come first here,
    // while flags 1 and 2 follow the volumes.
    expected.insert(expected.end(), {1, 0, 1, 1, 1, 1, 1});
    Put32(expected, 1024);
    Put32(expected, 0);
    Put32(expected, 20);
    expected.insert(expected.end(), {1, 1});
    Put32(expected, 10000);
    Put32(expected, 10000);
    expected.insert(expected.end(), {1, 1});
    Put32(expected, 2);
    Put32(expected, 2);
    // Six help flags, then "0.0" as three two-byte units and the zero unit: 6 + 6 + 2 = 14 bytes,
    // which bring the 43 before them to 57.
    expected.insert(expected.end(), {0, 0, 0, 0, 0, 0, '0', 0, '.', 0, '0', 0, 0, 0});
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(bytes.size(), 57u);
}

TEST(OptionsInfo, RoundTripKeepsEveryField)
{
    COptionsInfo read;
    ASSERT_TRUE(ReadBytes(read, HandBuilt(5)));
    EXPECT_EQ(Describe(read), "0,0,-5,6,110111,v 1.2,0,1,0,0,0,0,0,0,0,77,350,145,8200,9000,5,");
    COptionsInfo again;
    ASSERT_TRUE(ReadBytes(again, Written(read)));
    EXPECT_EQ(Describe(again), Describe(read));
    // Comparing bytes as well as fields catches a reader and writer that agree with each other on
    // a wrong order or width.
    EXPECT_EQ(Written(again), HandBuilt(5));
}

// The expected texts show where each version stops: version 2 still has the default numbers 2,2,
// version 3 has -5,6, and version 4 has four help flags read and the last two left at 0.
TEST(OptionsInfo, OlderVersionsLeaveTheirMissingFieldsAtTheDefaults)
{
    const struct {
        int nVersion;
        size_t nBytes;
        const char* pszFields;
    } cases[] = {
        {1, 33, "1,1,2,2,000000,0.0,0,1,0,0,0,0,0,0,0,77,350,145,8200,9000,1,"},
        {2, 35, "0,0,2,2,000000,0.0,0,1,0,0,0,0,0,0,0,77,350,145,8200,9000,2,"},
        {3, 43, "0,0,-5,6,000000,0.0,0,1,0,0,0,0,0,0,0,77,350,145,8200,9000,3,"},
        {4, 59, "0,0,-5,6,110100,v 1.2,0,1,0,0,0,0,0,0,0,77,350,145,8200,9000,4,"},
    };
    for (const auto& c : cases) {
        const Bytes bytes = HandBuilt(c.nVersion);
        ASSERT_EQ(bytes.size(), c.nBytes) << "version " << c.nVersion;
        COptionsInfo options;
        ASSERT_TRUE(ReadBytes(options, bytes)) << "version " << c.nVersion;
        EXPECT_EQ(Describe(options), c.pszFields) << "version " << c.nVersion;
    }
}

TEST(OptionsInfo, UnknownVersionIsRefusedAndChangesNothingElse)
{
    for (int32_t nVersion : {0, 6, -1, 0x7FFFFFFF}) {
        Bytes bytes = HandBuilt(5);
        // Overwrites just the version number. The other 57 bytes stay a complete version 5 record,
        // so the refusal can come from nothing but the number.
        for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(uint32_t(nVersion) >> (8 * i));
        COptionsInfo options;
        EXPECT_FALSE(ReadBytes(options, bytes)) << nVersion;
        EXPECT_EQ(Describe(options), DEFAULTS) << nVersion;
    }
}

TEST(OptionsInfo, RecordCutShortAnywhereIsAFailedReadThatKeepsTheOldValues)
{
    for (int nVersion = 1; nVersion <= 5; ++nVersion) {
        const Bytes full = HandBuilt(nVersion);
        // Stops one byte short of the full length. A version 5 record cut to 59 bytes is as long
        // as a whole version 4 record and must still fail.
        for (size_t nLength = 0; nLength < full.size(); ++nLength) {
            COptionsInfo options;
            // A mark that is neither the default 20 nor the 145 in the record. Game speed lies in
            // bytes 19 to 22, so longer cuts contain it in full; the mark survives only if nothing
            // is copied into the record before the whole read has worked.
            options.m_nGameSpeed = 99;
            const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(nLength));
            EXPECT_FALSE(ReadBytes(options, cut)) << "version " << nVersion << ", " << nLength << " bytes";
            EXPECT_EQ(options.m_nGameSpeed, 99);
            EXPECT_EQ(options.m_nVersion, -1);
            EXPECT_EQ(options.m_strVersionText.GetText(), u"0.0");
        }
    }
}

TEST(OptionsInfo, ScrollSpeedIsStoredAsLevelTimesFifty)
{
    COptionsInfo options;
    options.SetScrollSpeed(7);
    EXPECT_EQ(options.m_nScrollSpeed, 350);
    EXPECT_EQ(options.GetScrollSpeed(), 7);
    EXPECT_EQ(options.GetScrollSpeed() * 50 / 5, 70);
}

TEST(OptionsFile, MissingOrBrokenFileGivesTheDefaults)
{
    CTempFolder folder;
    ASSERT_EQ(LOG_Open((folder / "result.txt").c_str()), S_OK);
    COptionsInfo options;
    // Fog is 1 by default, so a failed load that left the record alone would show up as 0 in the
    // comparison.
    options.m_bFog = 0;
    EXPECT_FALSE(options.LoadFromFile((folder / "none.opt").c_str()));
    EXPECT_EQ(Describe(options), DEFAULTS);

    const Bytes good = HandBuilt(3);
    const Bytes newest = HandBuilt(5);
    const struct {
        const char* pszName;
        Bytes bytes;
    } broken[] = {
        {"empty", {}},
        {"cut short", Bytes(good.begin(), good.begin() + 20)},
        {"unknown version", {9, 0, 0, 0, 1, 1, 1}},
        {"text without its end", Bytes(newest.begin(), newest.end() - 2)},
    };
    for (const auto& c : broken) {
        folder.MakeFile("broken.opt", std::string(c.bytes.begin(), c.bytes.end()));
        options.m_bFog = 0;
        EXPECT_FALSE(options.LoadFromFile((folder / "broken.opt").c_str())) << c.pszName;
        EXPECT_EQ(Describe(options), DEFAULTS) << c.pszName;
    }

    folder.MakeFile("good.opt", std::string(good.begin(), good.end()));
    EXPECT_TRUE(options.LoadFromFile((folder / "good.opt").c_str()));
    EXPECT_EQ(options.m_nGameSpeed, 145);

    // Closed before the log is read back, so that the file holds the messages of the loads above.
    LOG_Close();
    const std::string log = ReadFile(folder / "result.txt");
    size_t nLines = 0;
    for (size_t at = log.find("the default options are used"); at != std::string::npos;
         at = log.find("the default options are used", at + 1)) {
        ++nLines;
    }
    // One message for the missing file and one for each of the four broken ones. The good file
    // adds none.
    EXPECT_EQ(nLines, 5u) << log;
    EXPECT_NE(log.find("none.opt\" not found"), std::string::npos) << log;
}

TEST(OptionsFile, SavingReplacesTheFileWholeOrNotAtAll)
{
    CTempFolder folder;
    folder.MakeFile("data/cmn/cmn_data_option_settings.opt", "old");
    // The paths below are relative and use backslashes, so the saves must land in this temporary
    // folder.
    folder.EnterFolder();
    COptionsInfo options;
    options.m_nMusicVolume = 8400;
    ASSERT_TRUE(options.SaveToFile("data\\cmn\\cmn_data_option_settings.opt"));
    const std::string saved = ReadFile(folder / "data/cmn/cmn_data_option_settings.opt");
    EXPECT_EQ(saved.size(), 57u);
    COptionsInfo loaded;
    ASSERT_TRUE(loaded.LoadFromFile("data\\cmn\\cmn_data_option_settings.opt"));
    // The texts include the version, so saving must leave 5 in the saved record too, not just in
    // the file.
    EXPECT_EQ(Describe(loaded), Describe(options));

    // A folder where the file should be: the rename fails, nothing is replaced, no temporary stays.
    std::filesystem::create_directories(folder / "data/cmn/blocked.opt/inside");
    EXPECT_FALSE(options.SaveToFile("data\\cmn\\blocked.opt"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "data/cmn/blocked.opt/inside"));
    // A folder that does not exist: reported, nothing made.
    EXPECT_FALSE(options.SaveToFile("nowhere\\cmn_data_option_settings.opt"));
    EXPECT_FALSE(std::filesystem::exists(folder / "nowhere"));
    size_t nEntries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder / "data/cmn")) ++nEntries;
    // A temporary file left behind by either failed save into this folder would be a third entry.
    EXPECT_EQ(nEntries, 2u) << "the options file and the blocking folder only";
    EXPECT_EQ(ReadFile(folder / "data/cmn/cmn_data_option_settings.opt"), saved);
}
