// CLocalTextManager: the texts shown in the user's language, read from the UTF-16 local text file.
#include "Engine/LocalTextManager.h"

#include <algorithm>
#include <string_view>

#include "DataStructures/StrUtil.h"
#include "System/File.h"
#include "System/Log.h"

namespace {

// The file holds at most MAX_FILE_BLOCKS blocks of at most 1023 + 4095 units; a file far beyond
// what real texts need is refused before anything is allocated.
constexpr unsigned MAX_FILE_BYTES = 64u << 20;
// Widths and heights are screen sizes.
constexpr long MAX_BLOCK_SIZE = 32767;

// Marks the start of a block; StoreBlock also cuts this prefix from the key to get the tag.
constexpr std::u16string_view BLOCK_KEY = u"LUID_";
constexpr std::u16string_view END_KEY = u"LUID_SPECIAL_BITMAP_FONT_DEF";

// The byte order mark 0xFEFF counts as a line end, so the first SkipLineEnds drops it and a key on
// the first line is still recognised.
bool IsLineEnd(char16_t c) { return c == u'\n' || c == u'\r' || c == 0xFEFF; }
bool IsBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

size_t SkipLineEnds(std::u16string_view text, size_t nPos)
{
    while (nPos < text.size() && IsLineEnd(text[nPos])) ++nPos;
    return nPos;
}

// Gives the text's size when no line end follows, so the last line needs none.
size_t FindLineEnd(std::u16string_view text, size_t nPos)
{
    while (nPos < text.size() && !IsLineEnd(text[nPos])) ++nPos;
    return nPos;
}

// UTF-16LE bytes up to the first zero unit (a last odd byte is not a unit).
std::u16string DecodeUtf16(const uint8_t* pData, size_t nSize)
{
    std::u16string text;
    text.reserve(nSize / 2);
    for (size_t i = 0; i + 1 < nSize; i += 2) {
        const char16_t unit = static_cast<char16_t>(pData[i] | (pData[i + 1] << 8));
        if (unit == 0) break;
        text.push_back(unit);
    }
    return text;
}

// Fields separated by runs of ';': empty fields do not exist, so a missing field shifts the rest.
std::vector<std::u16string> SplitFields(std::u16string_view header)
{
    std::vector<std::u16string> fields;
    size_t nPos = 0;
    while (nPos < header.size()) {
        while (nPos < header.size() && header[nPos] == u';') ++nPos;
        // Without a further ';' the find gives npos, which min turns into the end of the header.
        // "LUID_A;;40" yields "LUID_A" and "40", so 40 is then read as the width.
        const size_t nEnd = std::min(header.find(u';', nPos), header.size());
        if (nEnd > nPos) fields.emplace_back(header.substr(nPos, nEnd - nPos));
        nPos = nEnd;
    }
    return fields;
}

// A decimal number the way the standard conversion reads it: blanks, a sign, digits up to the first
// other character; no digits give 0.
long ParseNumber(std::u16string_view field)
{
    size_t i = 0;
    while (i < field.size() && IsBlank(field[i])) ++i;
    bool bNegative = false;
    if (i < field.size() && (field[i] == u'-' || field[i] == u'+')) bNegative = field[i++] == u'-';
    // The value is held at 32768 after each digit, so a long run of digits cannot overflow yet
    // still ends above MAX_BLOCK_SIZE and is refused by ParseBlockSize.
    long nValue = 0;
    for (; i < field.size() && field[i] >= u'0' && field[i] <= u'9'; ++i)
        nValue = std::min(nValue * 10 + (field[i] - u'0'), MAX_BLOCK_SIZE + 1);
    return bNegative ? -nValue : nValue;
}

// Bad sizes are logged and become 0, so one wrong field does not stop the file. The number logged
// for a huge value is the held 32768, not the one in the file.
int ParseBlockSize(std::u16string_view field, const char* pszWhat, int nBlock, const char* pszName)
{
    const long nValue = ParseNumber(field);
    if (nValue >= 0 && nValue <= MAX_BLOCK_SIZE) return static_cast<int>(nValue);
    LOG_Write(LOG_LEVEL_BAD_INPUT, "CLocalTextManager::Read - %s: block %d has the %s %ld, outside 0 to %ld; 0 is used\n",
              pszName, nBlock, pszWhat, nValue, MAX_BLOCK_SIZE);
    return 0;
}

// The match is exact and case-sensitive; every other word means left.
int ParseAlignment(std::u16string_view word)
{
    if (word == u"CENTRE") return TEXT_ALIGN_CENTRE;
    if (word == u"RIGHT") return TEXT_ALIGN_RIGHT;
    return TEXT_ALIGN_LEFT;
}

} // namespace

// A negative count becomes 0. The array is sized from m_nBlockCount, so that member must stay
// declared before m_blocks.
CLocalTextManager::CLocalTextManager(int nBlockCount)
    : m_nBlockCount(std::max(nBlockCount, 0)), m_blocks(std::make_unique<CTextBlock[]>(m_nBlockCount))
{
}

// Fails only when the file cannot be opened, is too large or cannot be read, and then no stored
// block has changed. Bad content is only logged and still gives S_OK.
HRESULT CLocalTextManager::Read(const char* pszPath, int nFirstIndex)
{
    CFile file;
    if (!file.Open(pszPath, "rb")) {
        LOG_Write(LOG_LEVEL_ERROR, "CLocalTextManager::Read - Error opening LocalTextFile\n");
        return E_FAIL;
    }
    const unsigned nSize = file.GetSize();
    if (nSize > MAX_FILE_BYTES) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CLocalTextManager::Read - %s: %u bytes is more than a local text file holds\n",
                  pszPath, nSize);
        return E_FAIL;
    }
    std::vector<uint8_t> bytes(nSize);
    // An empty file skips the read and succeeds with no blocks.
    if (nSize > 0 && !file.Read(bytes.data(), nSize)) {
        LOG_Write(LOG_LEVEL_ERROR, "CLocalTextManager::Read - Error loading LocalTextFile\n");
        return E_FAIL;
    }
    ReadBytes(bytes.data(), bytes.size(), nFirstIndex, pszPath);
    return S_OK;
}

void CLocalTextManager::ReadBytes(const uint8_t* pData, size_t nSize, int nFirstIndex, const char* pszName)
{
    const std::vector<SFileBlock> blocks = SplitBlocks(DecodeUtf16(pData, nSize), pszName);
    const int nFileBlocks = static_cast<int>(blocks.size());
    if (nFileBlocks > m_nBlockCount)
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CLocalTextManager::Read - %s holds %d blocks; those from %d on are ignored\n",
                  pszName, nFileBlocks, m_nBlockCount);
    const int nEnd = std::min(nFileBlocks, m_nBlockCount);
    // Block i of the file always goes to slot i: nFirstIndex skips leading blocks and does not
    // shift the rest. With first index 10, 12 blocks in the file and 11 slots, only block 10 is
    // stored. Slots outside the range keep what they had.
    for (int i = std::max(nFirstIndex, 0); i < nEnd; ++i) StoreBlock(i, blocks[static_cast<size_t>(i)], pszName);
}

// Cuts the text into blocks: a block starts at every "LUID_" (its key line runs to the line end)
// and its text runs to the next "LUID_"; lines before the first block are skipped.
std::vector<CLocalTextManager::SFileBlock> CLocalTextManager::SplitBlocks(const std::u16string& text,
                                                                         const char* pszName)
{
    std::vector<SFileBlock> blocks;
    const std::u16string_view view(text);
    size_t nPos = SkipLineEnds(view, 0);
    while (nPos < view.size()) {
        const std::u16string_view rest = view.substr(nPos);
        // The end key itself begins with "LUID_", so it must be tested before the block key or it
        // would open one more block.
        if (rest.starts_with(END_KEY)) break;
        if (rest.starts_with(BLOCK_KEY)) {
            if (blocks.size() == static_cast<size_t>(MAX_FILE_BLOCKS)) {
                LOG_Write(LOG_LEVEL_BAD_INPUT, "CLocalTextManager::Read - %s: blocks after the %dth are ignored\n",
                          pszName, MAX_FILE_BLOCKS);
                break;
            }
            const size_t nEnd = FindLineEnd(view, nPos);
            if (nEnd - nPos > MAX_KEY_LINE_LENGTH)
                LOG_Write(LOG_LEVEL_BAD_INPUT, "CLocalTextManager::Read - %s: key line of block %zu cut to %zu units\n",
                          pszName, blocks.size(), MAX_KEY_LINE_LENGTH);
            // Only the stored copy is cut; reading goes on after the real line end, so the excess
            // is not taken for text.
            blocks.push_back({std::u16string(view.substr(nPos, std::min(nEnd - nPos, MAX_KEY_LINE_LENGTH))), {}, false});
            nPos = SkipLineEnds(view, nEnd);
        } else if (!blocks.empty()) {
            // The next key is found anywhere, even in the middle of a line, so a text that
            // contains "LUID_" ends there. Line ends inside the text are kept.
            const size_t nEnd = std::min(view.find(BLOCK_KEY, nPos), view.size());
            if (nEnd - nPos > MAX_TEXT_LENGTH)
                LOG_Write(LOG_LEVEL_BAD_INPUT, "CLocalTextManager::Read - %s: text of block %zu cut to %zu units\n",
                          pszName, blocks.size() - 1, MAX_TEXT_LENGTH);
            blocks.back().text = view.substr(nPos, std::min(nEnd - nPos, MAX_TEXT_LENGTH));
            blocks.back().bHasText = true;
            nPos = nEnd;
        } else {
            // Before the first block only line starts are tested, so a "LUID_" further along such
            // a line is skipped with it.
            nPos = SkipLineEnds(view, FindLineEnd(view, nPos));
        }
    }
    return blocks;
}

// Key line fields: key, width, height, font name, alignment word.
void CLocalTextManager::StoreBlock(int nIndex, const SFileBlock& block, const char* pszName)
{
    const std::vector<std::u16string> fields = SplitFields(block.header);
    CTextBlock& dest = m_blocks[static_cast<size_t>(nIndex)];
    // The slot may hold a block from an earlier read; fields missing from this key line must not
    // keep its values.
    dest.Reset();
    if (fields.size() > 1) dest.SetWidth(ParseBlockSize(fields[1], "width", nIndex, pszName));
    if (fields.size() > 2) dest.SetHeight(ParseBlockSize(fields[2], "height", nIndex, pszName));
    if (fields.size() > 3) {
        int32_t nFont = -1;
        if (!m_fontNames.Lookup(fields[3].c_str(), nFont)) {
            // Sets -1 again in case the failed lookup wrote to nFont; the block is still stored,
            // with its font unknown.
            nFont = -1;
            LOG_Write(LOG_LEVEL_BAD_INPUT, "CLocalTextManager::Read - %s: block %d names the unknown font %s\n",
                      pszName, nIndex, STR_ToNarrowString(fields[3]).c_str());
        }
        dest.SetFont(nFont);
    }
    if (fields.size() > 4) dest.SetAlignment(ParseAlignment(fields[4]));

    if (block.bHasText) {
        // Only line ends at the end of the text go, as those before the next key belong to the
        // file's layout; trailing blanks stay.
        std::u16string text = block.text;
        while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n')) text.pop_back();
        dest.SetText(text.c_str());
    }
    const std::u16string& key = fields.empty() ? block.header : fields[0];
    // The key "LUID_MENU_OK" gives the tag "MENU_OK". The min keeps substr from starting past the
    // end, where it would throw.
    dest.SetTag(key.substr(std::min(key.size(), BLOCK_KEY.size())).c_str());
}

// Index 0 is returned both for the block at 0 and for a key not found, so a caller who must tell
// them apart asks HasTextKey first. Without a tag map the result is 0 with nothing logged.
int CLocalTextManager::GetTextIndex(const char* pszKey) const
{
    if (!m_pTagMap) return 0;
    int32_t nIndex = 0;
    if (pszKey && m_pTagMap->Lookup(pszKey, nIndex)) return nIndex;
    LOG_Write(LOG_LEVEL_ERROR, "Warning: Text Block with tag %s not found!\n", pszKey ? pszKey : "(null)");
    return 0;
}

// Makes the same lookup as GetTextIndex but logs nothing, so it suits keys that may be absent.
bool CLocalTextManager::HasTextKey(const char* pszKey) const
{
    int32_t nIndex = 0;
    return m_pTagMap && pszKey && m_pTagMap->Lookup(pszKey, nIndex);
}

CTextBlock* CLocalTextManager::GetTextBlock(int nIndex)
{
    if (nIndex >= 0 && nIndex < m_nBlockCount) return &m_blocks[static_cast<size_t>(nIndex)];
    LOG_Write(LOG_LEVEL_BAD_INPUT, "CLocalTextManager::GetTextBlock - block %d is outside the %d blocks; block 0 is used\n",
              nIndex, m_nBlockCount);
    // A wrong index still gives a usable block; null comes back only when the manager has no
    // blocks. The pointer leads into the manager's own array, so the caller must not delete it.
    return m_nBlockCount > 0 ? &m_blocks[0] : nullptr;
}
