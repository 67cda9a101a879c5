// Tests of the WAV reader: formats and chunk layouts it reads, and a table of broken files it
// refuses with a log line.
#include "Sound/WaveReader.h"

#include "SoundFixtures.h"

namespace {

using WaveReaderTest = SoundFolderTest;

// Offers the reader a buffer ten bytes larger than GetSize() reports, so a reader that delivers
// more than it promises is caught by the later comparison with the expected samples. A read that
// asks for more than is left must still return S_OK; nRead then tells how much of the buffer
// counts, and the rest is cut off.
Bytes ReadAll(CWaveReader& reader)
{
    Bytes out(reader.GetSize() + 10, '\0');
    unsigned nRead = 0;
    EXPECT_EQ(reader.Read(out.data(), static_cast<unsigned>(out.size()), &nRead), S_OK);
    out.resize(nRead);
    return out;
}

// Each case is opened from memory, and its format fields, reported size and samples are compared
// with the values listed beside the file.
TEST_F(WaveReaderTest, ReadsFormatAndSamplesOfEveryLayout)
{
    const Bytes samples = Samples16(TestWave(9));
    // The 16 bytes of FmtBody are followed by an extra size of 22 and then by exactly that many
    // bytes: 2 + 4 + 16. The last part contains zero bytes, so its length of 16 must be given
    // explicitly; otherwise the text would end at the first zero.
    Bytes extensibleFmt = FmtBody({0xFFFE, 2, 44100, 16}) + LittleEndian(uint16_t{22}) + LittleEndian(uint16_t{16}) +
                          LittleEndian(uint32_t{3}) + Bytes("\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71", 16);
    // nExtra is the expected cbSize. It is 0 both for a 16-byte "fmt " body, which has no such
    // field, and for the 18-byte one, which stores a zero there.
    struct SCase {
        const char* pszName;
        Bytes file;
        uint16_t nTag;
        uint16_t nChannels;
        uint32_t nRate;
        uint16_t nBits;
        uint16_t nExtra;
        Bytes data;
    };
    // In "odd chunks first" the LIST chunk holds three bytes, so the reader must step over the
    // RIFF pad byte to find the next chunk, and then over a chunk with no body at all. "data
    // before fmt" shows that the two needed chunks may come in either order, and "trailing bytes"
    // that what follows the RIFF chunk is not taken for samples.
    const SCase cases[] = {
        {"mono16", MakeWav({1, 1, 22050, 16}, samples), 1, 1, 22050, 16, 0, samples},
        {"stereo8", MakeWav({1, 2, 11025, 8}, Bytes("\x80\x81\x7f\x00", 4)), 1, 2, 11025, 8, 0, Bytes("\x80\x81\x7f\x00", 4)},
        {"odd chunks first", Riff(Chunk("LIST", "abc") + Chunk("fmt ", FmtBody({})) + Chunk("junk", "") + Chunk("data", samples)),
         1, 1, 22050, 16, 0, samples},
        {"data before fmt", Riff(Chunk("data", "\x01\x02") + Chunk("fmt ", FmtBody({}))), 1, 1, 22050, 16, 0, "\x01\x02"},
        {"fmt of 18 bytes", Riff(Chunk("fmt ", FmtBody({}) + LittleEndian(uint16_t{0})) + Chunk("data", samples)), 1, 1,
         22050, 16, 0, samples},
        {"extensible", Riff(Chunk("fmt ", extensibleFmt) + Chunk("data", samples)), 0xFFFE, 2, 44100, 16, 22, samples},
        {"trailing bytes", MakeWav({}, samples) + "tail", 1, 1, 22050, 16, 0, samples},
    };
    for (const SCase& c : cases) {
        CWaveReader reader;
        ASSERT_EQ(reader.OpenMemory(c.file.data(), c.file.size(), c.pszName), S_OK) << c.pszName;
        const SWaveFormat* pFormat = reader.GetFormat();
        ASSERT_NE(pFormat, nullptr);
        EXPECT_EQ(pFormat->wFormatTag, c.nTag) << c.pszName;
        EXPECT_EQ(pFormat->nChannels, c.nChannels) << c.pszName;
        EXPECT_EQ(pFormat->nSamplesPerSec, c.nRate) << c.pszName;
        EXPECT_EQ(pFormat->wBitsPerSample, c.nBits) << c.pszName;
        EXPECT_EQ(pFormat->cbSize, c.nExtra) << c.pszName;
        // The stored extra bytes must agree with cbSize, so code that trusts the field can index
        // the vector.
        EXPECT_EQ(pFormat->extra.size(), c.nExtra) << c.pszName;
        EXPECT_EQ(reader.GetSize(), c.data.size()) << c.pszName;
        EXPECT_EQ(ReadAll(reader), c.data) << c.pszName;
    }
}

TEST_F(WaveReaderTest, ReadsInPiecesAndRewinds)
{
    // Five 16-bit samples make 10 bytes, which the reads below take as 4, then 6, then none.
    const Bytes samples = Samples16(TestWave(5));
    const std::string path = WriteFile("Piece.WAV", MakeWav({}, samples));
    CWaveReader reader;
    ASSERT_EQ(reader.Open(path.c_str()), S_OK);
    char buffer[16] = {};
    unsigned nRead = 0;
    ASSERT_EQ(reader.Read(buffer, 4, &nRead), S_OK);
    EXPECT_EQ(nRead, 4u);
    EXPECT_EQ(Bytes(buffer, 4), samples.substr(0, 4));
    // Asks for 16 bytes with 6 left. The short read is a success, and nRead is the only sign of
    // it.
    ASSERT_EQ(reader.Read(buffer, 16, &nRead), S_OK);
    EXPECT_EQ(Bytes(buffer, nRead), samples.substr(4));
    // At the end of the samples a read still returns S_OK; a caller recognises the end by a count
    // of 0, not by an error code.
    ASSERT_EQ(reader.Read(buffer, 16, &nRead), S_OK);
    EXPECT_EQ(nRead, 0u);
    ASSERT_EQ(reader.Rewind(), S_OK);
    EXPECT_EQ(ReadAll(reader), samples);
    // Both pointers are required, and a null one is refused with E_INVALIDARG, which differs from
    // the E_FAIL of a closed reader below.
    EXPECT_EQ(reader.Read(nullptr, 4, &nRead), E_INVALIDARG);
    EXPECT_EQ(reader.Read(buffer, 4, nullptr), E_INVALIDARG);
    reader.Close();
    EXPECT_EQ(reader.GetSize(), 0u);
    EXPECT_EQ(reader.Read(buffer, 4, &nRead), E_FAIL);
}

TEST_F(WaveReaderTest, MissingFileFailsWithoutData)
{
    CWaveReader reader;
    EXPECT_EQ(reader.Open((m_folder / "none.wav").c_str()), E_FAIL);
    EXPECT_EQ(reader.GetSize(), 0u);
    EXPECT_EQ(reader.GetFormat(), nullptr);
}

// Each case must return E_FAIL, leave the reader with no size and no format, and log the stated
// reason.
TEST_F(WaveReaderTest, BrokenFilesFailWithALogLineAndNothingKept)
{
    const Bytes samples = Samples16(TestWave(8));
    const Bytes fmt = Chunk("fmt ", FmtBody({}));
    const Bytes good = MakeWav({}, samples);
    struct SCase {
        const char* pszName;
        Bytes file;
        const char* pszWhy;
    };
    // Sizes in the messages follow from the layout. Eight samples give 16 data bytes, so the good
    // file has 44 + 16 = 60 bytes and a RIFF size of 52; cutting 3 bytes leaves 57. The "data"
    // chunk starts at offset 36, after the 12-byte RIFF header and a "fmt " chunk of 8 + 16 bytes.
    // Two channels of 16 bits need a block alignment of 4, so 2 disagrees.
    const SCase cases[] = {
        {"empty", "", "shorter than a RIFF header"},
        {"short header", "RIFF\x04\x00\x00", "shorter than a RIFF header"},
        {"not RIFF", "RIFX" + good.substr(4), "not a RIFF WAVE file"},
        {"not WAVE", good.substr(0, 8) + "AVI " + good.substr(12), "not a RIFF WAVE file"},
        {"RIFF longer than the file", Riff(fmt + Chunk("data", samples), 1000), "RIFF chunk size 1000 does not fit"},
        {"RIFF too small", Riff(fmt + Chunk("data", samples), 2), "RIFF chunk size 2 does not fit"},
        {"no fmt", Riff(Chunk("data", samples)), "no \"fmt \" chunk"},
        {"fmt of 14 bytes", Riff(Chunk("fmt ", FmtBody({}).substr(0, 14)) + Chunk("data", samples)), "fewer than 16"},
        {"no data", Riff(fmt + Chunk("LIST", "info")), "no \"data\" chunk"},
        {"zero channels", MakeWav({1, 0, 22050, 16, 2}, samples), "zero channels"},
        {"rate 0", MakeWav({1, 1, 0, 16}, samples), "sample rate 0"},
        {"0 bits", MakeWav({1, 1, 22050, 0, 2}, samples), "0 bits per sample"},
        {"block alignment", MakeWav({1, 2, 22050, 16, 2}, samples), "block alignment 2 disagrees"},
        {"block alignment 0 of another format", MakeWav({2, 1, 22050, 4, 0}, samples), "block alignment 0 disagrees"},
        {"data longer than the file", Riff(fmt + Chunk("data", samples, 1 << 20)), "\"data\" chunk of 1048576 bytes at offset 36 runs past the end"},
        {"data cut short", good.substr(0, good.size() - 3), "RIFF chunk size 52 does not fit in the file of 57 bytes"},
        {"chunk before data too long", Riff(fmt + Chunk("LIST", "ab", 500) + Chunk("data", samples)),
         "\"LIST\" chunk of 500 bytes"},
        {"unprintable chunk id", Riff(Chunk("\x01zz\xff", "", 99) + fmt), "\"?zz?\" chunk"},
        {"extra size too big", Riff(Chunk("fmt ", FmtBody({2, 1, 22050, 4, 2}) + LittleEndian(uint16_t{9}) + "abc") +
                                    Chunk("data", samples)),
         "extra size 9 does not fit"},
    };
    for (const SCase& c : cases) {
        CWaveReader reader;
        EXPECT_EQ(reader.OpenMemory(c.file.data(), c.file.size(), c.pszName), E_FAIL) << c.pszName;
        EXPECT_EQ(reader.GetSize(), 0u) << c.pszName;
        EXPECT_EQ(reader.GetFormat(), nullptr) << c.pszName;
        const std::string log = LogText();
        // The log line names Open even though OpenMemory was called, and it carries the case's
        // name, so a line about another case cannot satisfy this one.
        const std::string head = std::string("CWaveReader::Open(") + c.pszName + "): ";
        const size_t nAt = log.find(head);
        ASSERT_NE(nAt, std::string::npos) << c.pszName << "\n" << log;
        // Only the text up to the end of that one line is searched, so a reason logged elsewhere
        // does not count.
        EXPECT_NE(log.substr(nAt, log.find('\n', nAt) - nAt).find(c.pszWhy), std::string::npos)
            << c.pszName << ": " << log.substr(nAt, 200);
    }
}

}  // namespace
