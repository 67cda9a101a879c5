// Tests of CLocalTextManager: reading the UTF-16 local text file, key lines, limits and look-ups.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "DataStructures/StrUtil.h"
#include "Engine/LocalTextManager.h"
#include "Platform/TempFolder.h"

namespace {

// Splits each unit low byte first, so the bytes are little-endian UTF-16 whatever the machine's
// own byte order: u'A' (0x0041) becomes 41 00. Neither a byte order mark nor a closing zero is
// added; a test that needs one puts it in the text itself.
std::vector<uint8_t> Utf16Bytes(std::u16string_view text)
{
    std::vector<uint8_t> bytes;
    for (char16_t unit : text) {
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return bytes;
}

std::u16string Text(const CTextBlock* pBlock)
{
    return pBlock && pBlock->GetText() ? std::u16string(pBlock->GetText()) : std::u16string(u"<none>");
}

std::u16string Tag(const CTextBlock* pBlock)
{
    return pBlock && pBlock->GetTag() ? std::u16string(pBlock->GetTag()) : std::u16string(u"<none>");
}

// A new fixture is built for each test, so blocks start unfilled. The two font numbers set here, 0
// and 1, are the ones the key-line tests expect back for "Default" and "MenuUp".
class LocalTextManagerTest : public ::testing::Test {
protected:
    LocalTextManagerTest() : m_manager(8)
    {
        m_manager.GetFontNames().Set(u"Default", 0);
        m_manager.GetFontNames().Set(u"MenuUp", 1);
    }
    // ReadBytes takes its length in bytes, twice the number of units, so the size of the byte
    // vector is passed and not that of the text.
    void ReadText(std::u16string_view text, int nFirstIndex = 0)
    {
        const std::vector<uint8_t> bytes = Utf16Bytes(text);
        m_manager.ReadBytes(bytes.data(), bytes.size(), nFirstIndex, "test");
    }
    // Dereferences without a check, so the index must lie within the fixture's eight blocks, 0 to
    // 7.
    CTextBlock& Block(int nIndex) { return *m_manager.GetTextBlock(nIndex); }

    CLocalTextManager m_manager;
};

TEST_F(LocalTextManagerTest, KeyLineWithEveryField)
{
    // The tag is what follows "LUID_" up to the first ';'. Of the line breaks after the key line,
    // the one between the two text lines is kept, while the ones before the end of the data are
    // dropped from the text.
    ReadText(u"LUID_HELLO;200;40;Default;CENTRE\r\nFirst line\r\nSecond line\r\n\r\n");
    EXPECT_EQ(Tag(&Block(0)), u"HELLO");
    EXPECT_EQ(Block(0).GetWidth(), 200);
    EXPECT_EQ(Block(0).GetHeight(), 40);
    EXPECT_EQ(Block(0).GetFont(), 0);
    EXPECT_EQ(Block(0).GetAlignment(), 1);
    EXPECT_EQ(Text(&Block(0)), u"First line\r\nSecond line");
    EXPECT_TRUE(Block(0).HasFlags(RENDER_FLAG_TEXT));
}

TEST_F(LocalTextManagerTest, KeyLineFields)
{
    // A font of -1 stands for no font found, either because the name is unknown or because the
    // line has too few fields. Alignment words are matched in exact case, so "centre" falls back
    // to 0, the same as LEFT. In " +12x" the blank, the sign and the trailing letter do not stop
    // the number 12 from being read.
    const struct {
        const char16_t* pszKeyLine;
        int nWidth, nHeight, nFont, nAlignment;
    } cases[] = {
        {u"LUID_A", 0, 0, -1, 0},
        {u"LUID_A;;30;Default", 30, 0, -1, 0},  // runs of ';' are one separator: Default is the height
        {u"LUID_A;10;20;MenuUp;RIGHT", 10, 20, 1, 2},
        {u"LUID_A;10;20;MenuUp;LEFT", 10, 20, 1, 0},
        {u"LUID_A;10;20;MenuUp;centre", 10, 20, 1, 0},
        {u"LUID_A; +12x;7;Default", 12, 7, 0, 0},
        {u"LUID_A;10;20;NoSuchFont;CENTRE", 10, 20, -1, 1},
        {u"LUID_A;-5;999999;Default", 0, 0, 0, 0},  // sizes outside the screen range are refused
        {u"LUID_A;;;;10", 10, 0, -1, 0},
    };
    // All rows are read into block 0 one after the other, so a field absent from a key line must
    // be reset and not left over: the last row expects font -1 and height 0 although the row
    // before it gave font 0.
    for (const auto& c : cases) {
        ReadText(std::u16string(c.pszKeyLine) + u"\r\ntext\r\n");
        // The pointer difference is the row's position in the table, which tells the failing case
        // in the message.
        EXPECT_EQ(Block(0).GetWidth(), c.nWidth) << &c - cases;
        EXPECT_EQ(Block(0).GetHeight(), c.nHeight) << &c - cases;
        EXPECT_EQ(Block(0).GetFont(), c.nFont) << &c - cases;
        EXPECT_EQ(Block(0).GetAlignment(), c.nAlignment) << &c - cases;
        EXPECT_EQ(Tag(&Block(0)), u"A") << &c - cases;
        EXPECT_EQ(Text(&Block(0)), u"text") << &c - cases;
    }
}

TEST_F(LocalTextManagerTest, ByteOrderMarkAndBlankLinesReadLikeWithoutThem)
{
    // The two key lines end differently, one with \r\n and one with \n alone, so both kinds of
    // line end are read in one text.
    const std::u16string body = u"LUID_A;5;6;Default\r\nalpha\r\nLUID_B\nbeta\n";
    CLocalTextManager plain(4);
    const std::vector<uint8_t> bytes = Utf16Bytes(body);
    plain.ReadBytes(bytes.data(), bytes.size(), 0, "plain");
    ReadText(u"\uFEFF\r\n\r\n" + body);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Text(&Block(i)), Text(plain.GetTextBlock(i)));
        EXPECT_EQ(Tag(&Block(i)), Tag(plain.GetTextBlock(i)));
        EXPECT_EQ(Block(i).GetWidth(), plain.GetTextBlock(i)->GetWidth());
    }
    // Comparing the two readers would also pass if both had read nothing, so one text is checked
    // against its literal.
    EXPECT_EQ(Text(&Block(1)), u"beta");
}

TEST_F(LocalTextManagerTest, BlocksAreSplitWhereverLuidAppears)
{
    // "LUID_" starts a block even in the middle of a line: block 0 ends at "abc " and keeps its
    // blank. The header stands before the first key and fills no block. LUID_C is followed only by
    // an empty line, so its text stays null, and LUID_D shows that the last text needs no line
    // break.
    ReadText(u"Header line, not a block\r\nLUID_A\r\nabc LUID_B;5\r\ndef\r\nLUID_C\r\n\r\nLUID_D\r\nlast");
    EXPECT_EQ(Text(&Block(0)), u"abc ");
    EXPECT_EQ(Tag(&Block(1)), u"B");
    EXPECT_EQ(Block(1).GetWidth(), 5);
    EXPECT_EQ(Text(&Block(1)), u"def");
    EXPECT_EQ(Text(&Block(2)), u"<none>");
    EXPECT_EQ(Text(&Block(3)), u"last");
}

TEST_F(LocalTextManagerTest, NothingAfterTheFontDefinitionLineIsRead)
{
    // Filled beforehand, so the test can tell a block the reader left alone from one it cleared.
    Block(1).SetText(u"before");
    ReadText(u"LUID_A\r\none\r\nLUID_SPECIAL_BITMAP_FONT_DEF\r\nLUID_B\r\ntwo\r\n");
    EXPECT_EQ(Text(&Block(0)), u"one");
    EXPECT_EQ(Text(&Block(1)), u"before");
}

TEST_F(LocalTextManagerTest, FirstIndexAndBlockCountLimitWhatIsStored)
{
    // Keys are counted from the start of the data, and the first index says from which number on
    // they are stored. With first index 1 and two blocks, LUID_A (0) is skipped, LUID_B (1) goes
    // to block 1, and LUID_C and LUID_D (2 and 3) lie past the last block.
    CLocalTextManager small(2);
    small.GetTextBlock(0)->SetText(u"kept");
    const std::vector<uint8_t> bytes = Utf16Bytes(u"LUID_A\na\nLUID_B\nb\nLUID_C\nc\nLUID_D\nd\n");
    small.ReadBytes(bytes.data(), bytes.size(), 1, "test");
    EXPECT_EQ(Text(small.GetTextBlock(0)), u"kept");
    EXPECT_EQ(Text(small.GetTextBlock(1)), u"b");

    // A negative first index acts like 0: LUID_A lands in block 0, and nothing is written before
    // the first block.
    small.ReadBytes(bytes.data(), bytes.size(), -3, "test");
    EXPECT_EQ(Text(small.GetTextBlock(0)), u"a");
}

TEST_F(LocalTextManagerTest, LongKeyLinesAndTextsAreCut)
{
    // The key line is far longer than the limit, which counts the five units of "LUID_" too; hence
    // the expected tag is five units shorter than MAX_KEY_LINE_LENGTH.
    const std::u16string longKey = u"LUID_" + std::u16string(2000, u'K');
    const std::u16string longText(5000, u'x');
    ReadText(longKey + u";7\r\n" + longText + u"\r\nLUID_NEXT\r\nn");
    EXPECT_EQ(Tag(&Block(0)).size(), CLocalTextManager::MAX_KEY_LINE_LENGTH - 5);
    EXPECT_EQ(Block(0).GetWidth(), 0); // the width lay beyond the cut
    EXPECT_EQ(Text(&Block(0)).size(), CLocalTextManager::MAX_TEXT_LENGTH);
    // The rest of a text that was cut must be skipped up to the next key, or the following block
    // would be lost or filled with it.
    EXPECT_EQ(Text(&Block(1)), u"n");
}

TEST_F(LocalTextManagerTest, TextEndsAtZeroUnitAndIncompleteUnit)
{
    std::vector<uint8_t> bytes = Utf16Bytes(u"LUID_A\r\nabc");
    // The single byte is the low half of a unit whose high half is absent, so it must be dropped
    // and not completed from beyond the buffer.
    bytes.push_back('d'); // half a unit
    m_manager.ReadBytes(bytes.data(), bytes.size(), 0, "test");
    EXPECT_EQ(Text(&Block(0)), u"abc");

    // The length of 24 units is given because the literal holds a zero unit; without it the string
    // would end after "ab". The zero ends the reading as a whole, not just the first text, so
    // LUID_B is never reached and block 1 stays without text.
    ReadText(std::u16string(u"LUID_A\r\nab\0cd\r\nLUID_B\r\nb", 24));
    EXPECT_EQ(Text(&Block(0)), u"ab");
    EXPECT_EQ(Text(&Block(1)), u"<none>");
}

TEST_F(LocalTextManagerTest, EncodedByAnIndependentConverter)
{
    // The UTF-8 source opens with the byte order mark and holds characters of two and three bytes.
    // The other tests build their input with Utf16Bytes; here the bytes come from iconv, so a
    // mistake shared by that helper and the reader would show.
    const std::string utf8 = "\xEF\xBB\xBFLUID_GREETING;100;0;Default\r\nCaf\xC3\xA9 \xE2\x82\xAC 5 \xE4\xB8\xAD\r\n";
    // Two output bytes for each input byte are enough: an ASCII byte becomes one unit of two
    // bytes, and longer sequences need no more than that per byte.
    std::vector<char> utf16(utf8.size() * 2 + 4);
    iconv_t converter = iconv_open("UTF-16LE", "UTF-8");
    ASSERT_NE(converter, reinterpret_cast<iconv_t>(-1));
    char* pIn = const_cast<char*>(utf8.data());
    size_t nIn = utf8.size();
    char* pOut = utf16.data();
    size_t nOut = utf16.size();
    ASSERT_NE(iconv(converter, &pIn, &nIn, &pOut, &nOut), static_cast<size_t>(-1));
    iconv_close(converter);
    // iconv lowers nOut by what it writes, so the buffer's size less nOut is the length of the
    // converted text.
    m_manager.ReadBytes(reinterpret_cast<const uint8_t*>(utf16.data()), utf16.size() - nOut, 0, "iconv");
    EXPECT_EQ(Tag(&Block(0)), u"GREETING");
    EXPECT_EQ(Block(0).GetWidth(), 100);
    EXPECT_EQ(Text(&Block(0)), u"Caf\u00E9 \u20AC 5 \u4E2D");
}

TEST_F(LocalTextManagerTest, ReadFromFileAndMissingFile)
{
    CTempFolder folder;
    const std::vector<uint8_t> bytes = Utf16Bytes(u"\uFEFFLUID_A\r\nfrom file\r\n");
    // The stream is a temporary that is closed at the end of this statement, so the file is
    // complete before Read opens it.
    std::ofstream(folder / "texts.txt", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    Block(0).SetText(u"old");
    // A failure is a negative HRESULT, and a failed read must leave the blocks as they were.
    EXPECT_LT(m_manager.Read((folder / "missing.txt").c_str(), 0), 0);
    EXPECT_EQ(Text(&Block(0)), u"old");
    EXPECT_EQ(m_manager.Read((folder / "texts.txt").c_str(), 0), S_OK);
    EXPECT_EQ(Text(&Block(0)), u"from file");
}

TEST_F(LocalTextManagerTest, TextKeysGiveBlocksAndUnknownOnesGiveBlockZero)
{
    ReadText(u"LUID_ZERO\r\nfallback\r\nLUID_ONE\r\none\r\nLUID_TWO\r\ntwo\r\n");
    EXPECT_EQ(m_manager.GetTextIndex("LOCALTEXT_TWO"), 0); // no map yet
    CStrToIntMap keys;
    keys.Set("LOCALTEXT_TWO", 2);
    // Both indexes lie outside the fixture's eight blocks, one above and one below.
    keys.Set("LOCALTEXT_FAR", 5000);
    keys.Set("LOCALTEXT_NEGATIVE", -1);
    m_manager.SetTagMap(&keys);
    EXPECT_EQ(m_manager.GetTextIndex("LOCALTEXT_TWO"), 2);
    EXPECT_EQ(Text(m_manager.GetTextBlockByTag("LOCALTEXT_TWO")), u"two");
    EXPECT_EQ(m_manager.GetTextIndex("LOCALTEXT_UNKNOWN"), 0);
    EXPECT_EQ(Text(m_manager.GetTextBlockByTag("LOCALTEXT_UNKNOWN")), u"fallback");
    // Indexes from the map file beyond the blocks do not reach outside them.
    EXPECT_EQ(m_manager.GetTextBlockByTag("LOCALTEXT_FAR"), m_manager.GetTextBlock(0));
    EXPECT_EQ(m_manager.GetTextBlockByTag("LOCALTEXT_NEGATIVE"), m_manager.GetTextBlock(0));
    // With no blocks at all there is no block 0 to fall back on, so the result is null.
    EXPECT_EQ(CLocalTextManager(0).GetTextBlock(0), nullptr);
}

TEST_F(LocalTextManagerTest, RandomBytesNeverBreakTheReader)
{
    const std::u16string pieces[] = {u"LUID_", u"LUID_SPECIAL_BITMAP_FONT_DEF", u";", u";;", u"\r\n", u"\uFEFF",
                                     u"Default", u"CENTRE", u"12", u"-9", u"x"};
    // The fixed seed makes each run read the same 200 texts, so a failure can be repeated.
    std::mt19937 random(1234);
    for (int nRound = 0; nRound < 200; ++nRound) {
        std::u16string text;
        const int nPieces = static_cast<int>(random() % 40);
        for (int i = 0; i < nPieces; ++i) text += pieces[random() % std::size(pieces)];
        std::vector<uint8_t> bytes = Utf16Bytes(text);
        // In about half the rounds the data is cut at an arbitrary byte, which can fall inside a
        // key word or in the middle of a unit.
        if (random() % 2 && !bytes.empty()) bytes.resize(random() % bytes.size());
        m_manager.ReadBytes(bytes.data(), bytes.size(), 0, "random");
        // The contents are random, so only limits are checked. The blocks are not cleared between
        // rounds, and the limits must hold for what older rounds left in them too.
        for (int i = 0; i < m_manager.GetBlockCount(); ++i) {
            EXPECT_LE(Block(i).GetTextLength(), static_cast<int>(CLocalTextManager::MAX_TEXT_LENGTH));
            EXPECT_GE(Block(i).GetWidth(), 0);
        }
    }
}

} // namespace
