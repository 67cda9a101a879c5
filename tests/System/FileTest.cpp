// Tests of CFile: formatted texts, bounded text reads, counts, seeks, buffering, memory blocks, failures.
#include "System/File.h"

#include "Platform/TempFolder.h"
#include "System/AtomicWrite.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using Bytes = std::vector<uint8_t>;

// Copies by the string's length, not up to a zero, so callers can include the ending zero by
// passing the length themselves.
Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Reads through the standard library, so what CFile wrote is checked without relying on CFile. A
// file that cannot be opened gives an empty vector, the same result as an empty file.
Bytes ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Replaces any old content. The stream is a temporary that is destroyed at the end of the
// statement, so the bytes are on file before the function returns and a CFile can open it at once.
void WriteWholeFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// A versioned record in the house form, to show the reader rules.
struct CSample {
    int32_t m_nValue = 0;
    std::string m_name;
    // The version is checked first, because the layout of the rest depends on it. The later reads
    // are not tested one by one: a failed read sets a mark in the file that stays, so the single
    // Ok() at the end reports a failure of either.
    bool Read(CFile& file)
    {
        int32_t nVersion = 0;
        if (!file.ReadValue(nVersion) || nVersion != 1) return false;
        file.ReadValue(m_nValue);
        file.ReadString(m_name, 16);
        return file.Ok();
    }
};

} // namespace

// With no arguments the text is not treated as a format: "%d" and "%%" are written as they stand,
// and nothing is looked up or shortened. The ending zero is part of the output, so an empty text
// still writes one byte.
TEST(FileFormattedWrite, WritesTextsUnchangedWithTheirZero)
{
    struct Case {
        const char* text;
        Bytes expected;
    };
    const Case cases[] = {
        {"abc", {0x61, 0x62, 0x63, 0x00}},
        {"%d", {'%', 'd', 0x00}},
        {"%%", {'%', '%', 0x00}},
        {"", {0x00}},
    };
    for (const Case& c : cases) {
        CFile file;
        ASSERT_TRUE(file.OpenMemoryWrite());
        EXPECT_TRUE(file.WriteFormatted(c.text));
        EXPECT_EQ(file.GetMemory(), c.expected) << c.text;
    }
}

// Each unit is written low byte first, so U+20AC becomes AC 20, and the ending zero takes two
// bytes. As with narrow texts, a percent sign without arguments stays as it is.
TEST(FileFormattedWrite, WideTextsAreLittleEndianWithZeroUnit)
{
    struct Case {
        const char16_t* text;
        Bytes expected;
    };
    const Case cases[] = {
        {u"ab", {0x61, 0x00, 0x62, 0x00, 0x00, 0x00}},
        {u"%d", {'%', 0x00, 'd', 0x00, 0x00, 0x00}},
        {u"", {0x00, 0x00}},
        {u"\u20ac", {0xAC, 0x20, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        CFile file;
        ASSERT_TRUE(file.OpenMemoryWrite());
        EXPECT_TRUE(file.WriteFormattedWide(c.text));
        EXPECT_EQ(file.GetMemory(), c.expected);
    }
}

TEST(FileFormattedWrite, FormatsWithArguments)
{
    CFile file;
    ASSERT_TRUE(file.OpenMemoryWrite());
    EXPECT_TRUE(file.WriteFormatted("%s-%d", "ab", 7));
    // The length 5 takes in the literal's own ending zero, which WriteFormatted writes as well.
    EXPECT_EQ(file.GetMemory(), ToBytes(std::string("ab-7", 5)));
}

// The read must leave the position just behind the zero, at 4, although the file has more bytes
// and the buffer more room. Otherwise the field after a text would be read from the wrong place.
TEST(FileReadString, StopsAfterTheZero)
{
    const Bytes bytes = {0x61, 0x62, 0x63, 0x00, 0x64, 0x00};
    CFile file;
    ASSERT_TRUE(file.OpenMemory(bytes.data(), bytes.size()));
    char buffer[8] = {};
    EXPECT_TRUE(file.ReadString(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(file.GetPosition(), 4u);
    uint8_t next = 0;
    EXPECT_TRUE(file.ReadValue(next));
    EXPECT_EQ(next, 0x64);
    EXPECT_TRUE(file.Ok());
}

TEST(FileReadString, BoundedReadsFailOnLongOrUnterminatedTexts)
{
    // The texts are built with explicit lengths, since a plain literal would drop the zero that
    // decides the outcome. nBufferSize counts the room for the ending zero.
    struct Case {
        std::string bytes;
        size_t nBufferSize;
        bool bOk;
        const char* expected;
    };
    const Case cases[] = {
        {std::string("abc\0", 4), 4, true, "abc"},     // exactly fits
        {std::string("abc\0", 4), 3, false, ""},       // one byte short
        {std::string("\0", 1), 1, true, ""},           // empty text
        {"abc", 8, false, ""},                         // end of file before the zero
        {"", 8, false, ""},                            // nothing at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes + " / " + std::to_string(c.nBufferSize));
        CFile file;
        ASSERT_TRUE(file.OpenMemory(c.bytes.data(), c.bytes.size()));
        char buffer[8];
        // Filling the buffer first proves that ReadString itself ends the text, also on failure,
        // where it must leave an empty one.
        std::memset(buffer, 'z', sizeof buffer);
        EXPECT_EQ(file.ReadString(buffer, c.nBufferSize), c.bOk);
        EXPECT_STREQ(buffer, c.expected);
        EXPECT_EQ(file.Ok(), c.bOk);

        CFile again;
        ASSERT_TRUE(again.OpenMemory(c.bytes.data(), c.bytes.size()));
        std::string text = "old";
        // The std::string form takes the greatest number of characters without the zero, hence one
        // less than the buffer size: "abc" fits a buffer of 4 and a limit of 3. A failed read must
        // also clear the "old" text.
        EXPECT_EQ(again.ReadString(text, c.nBufferSize - 1), c.bOk);
        EXPECT_EQ(text, c.expected);
        EXPECT_EQ(again.Ok(), c.bOk);
    }
}

// The same rules for 2-byte units: the buffer size counts units, not bytes, and includes the zero
// unit. A file that ends in the middle of a unit fails just like one without the zero.
TEST(FileReadString, WideBoundedReads)
{
    struct Case {
        Bytes bytes;
        size_t nBufferUnits;
        bool bOk;
        std::u16string expected;
    };
    const Case cases[] = {
        {{0x61, 0x00, 0x62, 0x00, 0x00, 0x00}, 3, true, u"ab"},
        {{0x61, 0x00, 0x62, 0x00, 0x00, 0x00}, 2, false, u""},
        {{0x00, 0x00}, 1, true, u""},
        {{0x61, 0x00, 0x62}, 4, false, u""},   // cut inside a unit
        {{0x61, 0x00}, 4, false, u""},         // no zero unit
    };
    for (const Case& c : cases) {
        CFile file;
        ASSERT_TRUE(file.OpenMemory(c.bytes.data(), c.bytes.size()));
        // None of the units is zero beforehand, so the text can end only where ReadWideString puts
        // the zero.
        char16_t buffer[4] = {u'z', u'z', u'z', u'z'};
        EXPECT_EQ(file.ReadWideString(buffer, c.nBufferUnits), c.bOk);
        EXPECT_EQ(std::u16string(buffer), c.expected);
        EXPECT_EQ(file.Ok(), c.bOk);

        CFile again;
        ASSERT_TRUE(again.OpenMemory(c.bytes.data(), c.bytes.size()));
        std::u16string text = u"old";
        EXPECT_EQ(again.ReadWideString(text, c.nBufferUnits - 1), c.bOk);
        EXPECT_EQ(text, c.expected);
    }
}

// Six bytes hold one 32-bit value and half of another. The return value tells about one read,
// while Ok() tells about all of them since opening, which lets a record reader check once at its
// end.
TEST(FileRead, ShortReadFailsAndTheMarkSticks)
{
    const Bytes bytes = {1, 2, 3, 4, 5, 6};
    CFile file;
    ASSERT_TRUE(file.OpenMemory(bytes.data(), bytes.size()));
    uint32_t value = 0;
    EXPECT_TRUE(file.ReadValue(value));
    EXPECT_FALSE(file.ReadValue(value));
    EXPECT_FALSE(file.Ok());
    file.Seek(0);
    EXPECT_TRUE(file.ReadValue(value));
    EXPECT_FALSE(file.Ok()) << "the failure mark stays until the file is opened again";
    ASSERT_TRUE(file.OpenMemory(bytes.data(), bytes.size()));
    EXPECT_TRUE(file.Ok());
}

// ReadCount guards loops and allocations that follow a count from a file: the count is accepted
// only if that many elements of the smallest possible size could still fit in the rest of the
// file.
TEST(FileReadCount, ChecksTheCountAgainstTheBytesLeft)
{
    struct Case {
        int32_t nCount;
        size_t nBytesAfter;
        unsigned nMinBytes;
        bool bOk;
    };
    // Three elements of 4 bytes need 12, so 12 bytes pass and 11 do not. The product of 0x7FFFFFFF
    // and 0x10000 would wrap to -65536 in 32 signed bits and seem to fit in 100 bytes.
    const Case cases[] = {
        {3, 12, 4, true},
        {3, 11, 4, false},
        {0, 0, 4, true},
        {-1, 100, 1, false},
        {0x7FFFFFFF, 100, 0x10000, false},   // the product must not wrap
        {101, 100, 0, false},                // a zero minimum still counts one byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nCount);
        Bytes bytes(4 + c.nBytesAfter, 0);
        std::memcpy(bytes.data(), &c.nCount, 4);
        CFile file;
        ASSERT_TRUE(file.OpenMemory(bytes.data(), bytes.size()));
        // The start value is neither 0 nor a count from the table, so a refused count is seen to
        // be set to 0. A caller that ignores the result then loops over nothing.
        int nCount = -5;
        EXPECT_EQ(file.ReadCount(nCount, c.nMinBytes), c.bOk);
        EXPECT_EQ(nCount, c.bOk ? c.nCount : 0);
        EXPECT_EQ(file.Ok(), c.bOk);
    }
    // Here the count itself is cut, with two of its four bytes present; it fails the same way and
    // also gives 0.
    CFile cut;
    const Bytes two = {1, 0};
    ASSERT_TRUE(cut.OpenMemory(two.data(), two.size()));
    int nCount = 9;
    EXPECT_FALSE(cut.ReadCount(nCount, 1));
    EXPECT_EQ(nCount, 0);
}

// Seek and SeekRelative both return the resulting position, so a relative move by 0 asks where the
// file stands. From 4, a move by -5 would land at -1; it is refused, the position stays, and the
// failure mark is set.
TEST(FileSeek, ReturnsTheAbsolutePosition)
{
    const Bytes bytes(10, 7);
    CFile file;
    ASSERT_TRUE(file.OpenMemory(bytes.data(), bytes.size()));
    EXPECT_EQ(file.Seek(6), 6u);
    EXPECT_EQ(file.SeekRelative(0), 6u);
    EXPECT_EQ(file.SeekRelative(-2), 4u);
    EXPECT_EQ(file.GetBytesLeft(), 6u);
    EXPECT_TRUE(file.Ok());
    EXPECT_EQ(file.SeekRelative(-5), 4u) << "a move before the start does not move";
    EXPECT_FALSE(file.Ok());
}

// After an unknown version the rest of the record is left unread, so the position is 4, right
// behind the version field.
TEST(FileRecord, UnknownVersionStopsJustAfterIt)
{
    const Bytes bytes = {2, 0, 0, 0, 9, 0, 0, 0, 'a', 0};
    CFile file;
    ASSERT_TRUE(file.OpenMemory(bytes.data(), bytes.size()));
    CSample sample;
    EXPECT_FALSE(sample.Read(file));
    EXPECT_EQ(file.GetPosition(), 4u);
}

// The full record has 13 bytes: 4 for the version, 4 for the value and 5 for "name" with its zero.
TEST(FileRecord, RoundTripAndCutRecordFails)
{
    CFile out;
    ASSERT_TRUE(out.OpenMemoryWrite());
    out.WriteValue(int32_t{1});
    out.WriteValue(int32_t{42});
    out.WriteFormatted("name");
    const Bytes bytes = out.GetMemory();

    CFile in;
    CSample sample;
    ASSERT_TRUE(in.OpenMemory(bytes.data(), bytes.size()));
    EXPECT_TRUE(sample.Read(in));
    EXPECT_EQ(sample.m_nValue, 42);
    EXPECT_EQ(sample.m_name, "name");

    // The cuts start at 4 so that the version is whole and the failure must come from the later
    // fields through Ok(). The last cut, at 12 bytes, lacks only the zero of the name.
    for (size_t nCut = 4; nCut < bytes.size(); ++nCut) {
        CFile cut;
        CSample partial;
        ASSERT_TRUE(cut.OpenMemory(bytes.data(), nCut));
        EXPECT_FALSE(partial.Read(cut)) << nCut;
    }
}

class FileOnDisk : public ::testing::Test {
protected:
    // The framework builds a new fixture for each test, so each test gets a folder object of its
    // own and file names can repeat between tests.
    CTempFolder m_folder;
};

// A mode counts only if it is spelled exactly, case included. The check has to come before the
// file is opened, since a "w" passed on to the system would empty the file.
TEST_F(FileOnDisk, ModesAreComparedExactly)
{
    const std::string path = m_folder / "a.bin";
    WriteWholeFile(path, {1, 2, 3});
    CFile file;
    for (const char* mode : {"r", "RB", "rb+", "w", "", "wbt", "rt"}) {
        EXPECT_FALSE(file.Open(path.c_str(), mode)) << mode;
    }
    EXPECT_FALSE(file.Open(path.c_str(), nullptr));
    EXPECT_EQ(ReadWholeFile(path).size(), 3u) << "a refused mode must not touch the file";
    // The failed opening of a missing file comes first, on the same object, to show that it does
    // not hinder the next one.
    for (const char* mode : {"rb", "trb"}) {
        EXPECT_FALSE(file.Open((m_folder / "missing.bin").c_str(), mode));
        ASSERT_TRUE(file.Open(path.c_str(), mode));
        EXPECT_EQ(file.GetSize(), 3u);
        EXPECT_TRUE(file.Close());
    }
    EXPECT_FALSE(file.Open(m_folder.Path().c_str(), "rb")) << "a folder is not a file";
}

// Covers what opening for writing does to an old file, and that the same CFile can be opened again
// after Close in another mode.
TEST_F(FileOnDisk, WriteModesCreateOrEmpty)
{
    const std::string path = m_folder / "a.bin";
    WriteWholeFile(path, {1, 2, 3});
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), "wb"));
    EXPECT_TRUE(file.Close());
    EXPECT_TRUE(ReadWholeFile(path).empty());

    {
        CFile unclosed;
        ASSERT_TRUE(unclosed.Open(path.c_str(), "wb"));
        // The value stays in the object when the block ends without Close; it is stored low byte
        // first, so 0x0201 is found as 1, 2.
        unclosed.WriteValue(int16_t{0x0201});
    }
    EXPECT_EQ(ReadWholeFile(path), (Bytes{1, 2})) << "the destructor flushes";

    const std::string temp = m_folder / "t.tmp";
    ASSERT_TRUE(file.Open(temp.c_str(), "twb"));
    file.WriteFormatted("abc");
    EXPECT_TRUE(file.Close());
    ASSERT_TRUE(file.Open(temp.c_str(), "trb"));
    // Three characters and their zero.
    EXPECT_EQ(file.GetSize(), 4u);
    std::string text;
    EXPECT_TRUE(file.ReadString(text));
    EXPECT_EQ(text, "abc");
}

// Random writes, seeks and reads on a file and on a memory block, checked against a plain byte
// vector: covers reads straddling the buffer, writes larger than it, and every switch between them.
TEST_F(FileOnDisk, MixedReadsWritesAndSeeksMatchAPlainModel)
{
    const std::string path = m_folder / "mix.bin";
    // The file is opened with "wb" and yet read back further down, so a write mode must allow
    // reading too. Reads then have to see bytes that were written but may not be on disk yet.
    CFile disk;
    CFile memory;
    ASSERT_TRUE(disk.Open(path.c_str(), "wb"));
    ASSERT_TRUE(memory.OpenMemoryWrite());
    Bytes model;
    size_t nPosition = 0;
    uint32_t nSeed = 12345;
    // A small generator with a fixed seed, so each run makes the same steps and a failing step
    // number can be repeated. The low 8 bits are dropped because in such a generator they repeat
    // after short cycles. The result lies between 0 and nRange - 1, so nRange must not be 0.
    auto next = [&nSeed](uint32_t nRange) {
        nSeed = nSeed * 1664525u + 1013904223u;
        return (nSeed >> 8) % nRange;
    };
    // The sizes lie well below, just at and well above 65536, the buffer boundary that the tests
    // below aim at.
    const uint32_t sizes[] = {1, 4, 7, 1000, 65535, 65536, 70000, 200000};
    for (int nStep = 0; nStep < 400; ++nStep) {
        const uint32_t nBytes = sizes[next(std::size(sizes))];
        switch (next(3)) {
        case 0: {
            Bytes data(nBytes);
            for (auto& b : data) b = static_cast<uint8_t>(next(256));
            ASSERT_TRUE(disk.Write(data.data(), nBytes));
            ASSERT_TRUE(memory.Write(data.data(), nBytes));
            // The model grows only when the write passes its end; a write in the middle replaces
            // bytes and leaves the size alone. The file and the memory block must do the same,
            // which the size checks at the end of the step confirm.
            if (model.size() < nPosition + nBytes) model.resize(nPosition + nBytes);
            std::copy(data.begin(), data.end(), model.begin() + nPosition);
            nPosition += nBytes;
            break;
        }
        case 1: {
            // The added 1 makes the end of the file a valid target and keeps the range above 0
            // while the model is still empty.
            const auto nTarget = static_cast<unsigned>(next(static_cast<uint32_t>(model.size()) + 1));
            ASSERT_EQ(disk.Seek(nTarget), nTarget);
            ASSERT_EQ(memory.Seek(nTarget), nTarget);
            nPosition = nTarget;
            break;
        }
        default: {
            const size_t nLeft = model.size() - nPosition;
            // The read is cut to what is left, since a read past the end would fail. At the end of
            // the data this leaves a read of 0 bytes, which must succeed.
            const uint32_t nRead = static_cast<uint32_t>(std::min<size_t>(nBytes, nLeft));
            Bytes fromDisk(nRead);
            Bytes fromMemory(nRead);
            ASSERT_TRUE(disk.Read(fromDisk.data(), nRead));
            ASSERT_TRUE(memory.Read(fromMemory.data(), nRead));
            const Bytes expected(model.begin() + nPosition, model.begin() + nPosition + nRead);
            ASSERT_EQ(fromDisk, expected) << "step " << nStep;
            ASSERT_EQ(fromMemory, expected) << "step " << nStep;
            nPosition += nRead;
            break;
        }
        }
        // Position and size are compared after each step, so a wrong switch between reading and
        // writing stops the test where it happens and not many steps later.
        ASSERT_EQ(disk.GetPosition(), nPosition);
        ASSERT_EQ(memory.GetPosition(), nPosition);
        ASSERT_EQ(disk.GetSize(), model.size());
        ASSERT_EQ(memory.GetSize(), model.size());
    }
    EXPECT_TRUE(disk.Close());
    // Checked after Close, when the buffered bytes have reached the disk.
    EXPECT_EQ(ReadWholeFile(path), model);
    EXPECT_EQ(memory.GetMemory(), model);
}

TEST_F(FileOnDisk, ReadsStraddleTheBufferBoundary)
{
    const std::string path = m_folder / "big.bin";
    Bytes bytes(3 * 65536 + 5);
    // The product alone repeats every 256 bytes and would look the same in each 65536-byte block.
    // Adding the block number makes the blocks differ, so bytes taken from the wrong one are
    // noticed.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + (i >> 16));
    WriteWholeFile(path, bytes);
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), "rb"));
    Bytes chunk(13);
    // The read starts 6 bytes before the boundary at 65536 and ends 7 bytes after it, so it needs
    // the end of one buffer and the start of the next.
    file.Seek(65536 - 6);
    ASSERT_TRUE(file.Read(chunk.data(), 13));
    EXPECT_EQ(chunk, Bytes(bytes.begin() + 65530, bytes.begin() + 65543));
    std::string text;
    file.Seek(static_cast<unsigned>(bytes.size() - 3));
    Bytes tail(4);
    // Asks for 4 bytes with 3 left: the call fails, but the 3 bytes are delivered.
    EXPECT_FALSE(file.Read(tail.data(), 4));
    EXPECT_EQ(Bytes(tail.begin(), tail.begin() + 3), Bytes(bytes.end() - 3, bytes.end()))
        << "what was read stays in the buffer";
}

// Texts are searched for their zero over the buffered bytes: texts and 2-byte units that cross the
// buffer's end, texts longer than the buffer, and texts read back from a block being written.
TEST_F(FileOnDisk, TextsStraddleTheBufferBoundary)
{
    const std::string path = m_folder / "texts.bin";
    // The text starts at 65530, so "abcdef" lies before the boundary at 65536 and "ghij" with its
    // zero behind it, up to 65541.
    Bytes bytes(65530, 'x');
    const std::string narrow = "abcdefghij";
    bytes.insert(bytes.end(), narrow.begin(), narrow.end() + 1);
    // Filler up to 131071 puts the low byte of the first wide unit last in one block and its high
    // byte first in the next.
    bytes.resize(131071, 'x');
    const Bytes wide = {0xE9, 0x00, 0x7A, 0x00, 0x00, 0x00}; // the first unit crosses 131072
    bytes.insert(bytes.end(), wide.begin(), wide.end());
    const size_t nLongStart = bytes.size();
    // 200000 characters are more than three blocks of 65536, so the search for the zero has to go
    // on over several refills.
    bytes.resize(nLongStart + 200000, 'y');
    bytes.push_back(0);
    WriteWholeFile(path, bytes);

    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), "rb"));
    Bytes filler(65530);
    // Reads up to the start of the text instead of seeking there, so the text is met in the course
    // of ordinary reading.
    ASSERT_TRUE(file.Read(filler.data(), 65530));
    char buffer[16];
    EXPECT_TRUE(file.ReadString(buffer, sizeof buffer));
    EXPECT_EQ(std::string(buffer), narrow);
    EXPECT_EQ(file.GetPosition(), 65541u);
    ASSERT_TRUE(file.Read(filler.data(), 131071 - 65541));
    char16_t units[4];
    EXPECT_TRUE(file.ReadWideString(units, 4));
    EXPECT_EQ(std::u16string(units), u"\u00E9z");
    EXPECT_EQ(file.GetPosition(), 131077u);
    std::string text;
    // The limit equals the length exactly, which must still pass; with one less, the same text is
    // refused below.
    EXPECT_TRUE(file.ReadString(text, 200000));
    EXPECT_EQ(text, std::string(200000, 'y'));
    EXPECT_EQ(file.GetBytesLeft(), 0u);
    EXPECT_TRUE(file.Ok());

    file.Seek(static_cast<unsigned>(nLongStart));
    EXPECT_FALSE(file.ReadString(text, 199999)) << "one character too long";
    EXPECT_TRUE(text.empty());
    EXPECT_FALSE(file.Ok());

    CFile memory;
    ASSERT_TRUE(memory.OpenMemoryWrite());
    // A narrow and a wide text are written one after the other, then read back from the same open
    // block, with no second opening between writing and reading.
    memory.WriteFormatted("abc");
    memory.WriteFormattedWide(u"de");
    memory.Seek(0);
    EXPECT_TRUE(memory.ReadString(text));
    EXPECT_EQ(text, "abc");
    std::u16string wideText;
    EXPECT_TRUE(memory.ReadWideString(wideText));
    EXPECT_EQ(wideText, u"de");
    EXPECT_FALSE(memory.ReadString(text)) << "nothing is left";
}

// On Linux, /dev/full can be opened but refuses written data with a "no space" error. The short
// text fits in the buffer, so the write itself succeeds and the error appears only at the flush.
// Code that saves a file must therefore check the result of Close.
TEST_F(FileOnDisk, FailedWriteIsReportedByClose)
{
    CFile file;
    ASSERT_TRUE(file.Open("/dev/full", "wb"));
    EXPECT_TRUE(file.WriteFormatted("buffered until the flush"));
    EXPECT_FALSE(file.Close());
    EXPECT_FALSE(file.Ok());

    ASSERT_TRUE(file.Open("/dev/full", "wb"));
    file.WriteFormatted("abc");
    // Sync flushes at once and meets the error earlier. Close has to report it again, so a caller
    // that looks only at Close still learns of it.
    EXPECT_FALSE(file.Sync());
    EXPECT_FALSE(file.Close());
}

TEST_F(FileOnDisk, WritesOnAReadOnlyFileFail)
{
    const std::string path = m_folder / "r.bin";
    WriteWholeFile(path, {1, 2, 3});
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), "rb"));
    // The result is not checked here, since for a file on disk the test requires the failure from
    // Close. For the read-only memory block further down, the write itself must fail.
    file.Write("x", 1);
    EXPECT_FALSE(file.Close());
    EXPECT_EQ(ReadWholeFile(path), (Bytes{1, 2, 3}));

    const Bytes block = {1};
    ASSERT_TRUE(file.OpenMemory(block.data(), block.size()));
    EXPECT_FALSE(file.Write("x", 1));
}

TEST_F(FileOnDisk, FileTimesAreRecent)
{
    const std::string path = m_folder / "t.bin";
    WriteWholeFile(path, {1});
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), "rb"));
    uint64_t nCreation = 0, nAccess = 0, nWrite = 0;
    ASSERT_TRUE(file.GetFileTime(&nCreation, &nAccess, &nWrite));
    // 2020-01-01 in file-time units; the files made now are later.
    constexpr uint64_t YEAR_2020 = 132223104000000000u;
    EXPECT_GT(nCreation, YEAR_2020);
    EXPECT_GT(nAccess, YEAR_2020);
    EXPECT_GT(nWrite, YEAR_2020);
    // A memory block has no times to report, so the call must return false.
    CFile memory;
    ASSERT_TRUE(memory.OpenMemoryWrite());
    EXPECT_FALSE(memory.GetFileTime(&nCreation, &nAccess, &nWrite));
}

// The new content must take the place of the old file only when the callback and the write have
// both succeeded; otherwise the old bytes stay whole.
TEST_F(FileOnDisk, AtomicWriteReplacesOrLeavesTheOldFile)
{
    const std::string path = m_folder / "save.sav";
    WriteWholeFile(path, {9, 9});
    // These rights differ from what a new file usually gets, so finding them afterwards shows that
    // they were carried over from the old file.
    chmod(path.c_str(), 0640);

    EXPECT_TRUE(FILE_WriteAtomically(path.c_str(), [](CFile& file) { return file.WriteFormatted("new"); }));
    EXPECT_EQ(ReadWholeFile(path), ToBytes(std::string("new", 4)));
    struct stat info{};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask removes the file type bits from st_mode and leaves the rights.
    EXPECT_EQ(info.st_mode & 0777, 0640u);

    // The write succeeds but the callback returns false, and that alone must be enough to drop the
    // new content.
    EXPECT_FALSE(FILE_WriteAtomically(path.c_str(), [](CFile& file) {
        file.WriteFormatted("half");
        return false;
    }));
    EXPECT_EQ(ReadWholeFile(path), ToBytes(std::string("new", 4)));
    // After one successful and one refused write only save.sav may be in the folder, so neither
    // way leaves another file behind.
    size_t nEntries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_folder.Path())) ++nEntries;
    EXPECT_EQ(nEntries, 1u) << "the temporary file is removed";

    // No old file exists here, so there is nothing to replace or to take rights from, and the
    // write must still succeed.
    const std::string fresh = m_folder / "Fresh.opt";
    EXPECT_TRUE(FILE_WriteAtomically(fresh.c_str(), [](CFile& file) { return file.WriteValue(int32_t{5}); }));
    EXPECT_EQ(ReadWholeFile(fresh), (Bytes{5, 0, 0, 0}));
    // The callback would agree, but the folder for the file does not exist, so the call fails.
    EXPECT_FALSE(FILE_WriteAtomically((m_folder / "no/such/folder/x").c_str(), [](CFile&) { return true; }));
}

TEST_F(FileOnDisk, GamePathsGoThroughTheResolver)
{
    m_folder.MakeFile("Data/CMN/Base.opt", std::string("abc\0", 4));
    // The paths below are relative, so the folder must be entered before they are opened.
    m_folder.EnterFolder();
    CFile file;
    // Backslashes and wrong case in both folder and file name must lead to Data/CMN/Base.opt.
    ASSERT_TRUE(file.Open("data\\cmn\\BASE.OPT", "rb"));
    std::string text;
    EXPECT_TRUE(file.ReadString(text));
    EXPECT_EQ(text, "abc");
    // For a new file the folders are matched with the existing ones, while the file name keeps the
    // spelling given here, as the check of the exact path shows.
    ASSERT_TRUE(file.Open("DATA\\cmn\\New.Opt", "wb"));
    EXPECT_TRUE(file.Close());
    EXPECT_TRUE(std::filesystem::exists(m_folder / "Data/CMN/New.Opt"));

    // Another program renamed the file after the folder was cached: opening still finds it.
    std::filesystem::rename(m_folder / "Data/CMN/Base.opt", m_folder / "Data/CMN/BASE.OPT");
    // The name asked for matches neither the old spelling nor the new one, so it can be found only
    // by comparing without regard to case against the folder as it is now.
    EXPECT_TRUE(file.Open("data\\cmn\\base.opt", "rb"));
}
