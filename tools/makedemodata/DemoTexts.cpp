// Demo local text file (UTF-16LE) and the text-key map that gives each text key its block index.
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DataStructures/StrUtil.h"
#include "DemoData.h"
#include "Fonts/FontNames.h"
#include "System/File.h"

namespace {

// Gathers the texts of all subsystems into one ordered list and writes it twice: as a UTF-16LE
// text file of blocks and as a binary map from key to block index. A text's place in the list is
// its block index, so both files must come from the same unchanged list. Keyed tables come first,
// in table order, and texts with a fixed index follow, with filler blocks between them. The whole
// list is checked before either file is opened.
const char* const LOCAL_TEXT_PATH = "data\\cmn\\fonts\\cmn_data_EnglishTextDefs.txt";
const char* const TEXTS_TEXT_KEY_MAP_PATH = "data\\cmn\\cmn_data_EnglishTextDefs.map";
const char* const KEY_PREFIX = "LOCALTEXT_";
constexpr size_t MAX_KEY_LINE = 1023;
// Both limits are inclusive, and this one counts UTF-16 units, not bytes: a text of 4095 units
// passes and one of 4096 is refused.
constexpr size_t MAX_TEXT = 4095;

// Every subsystem's texts, in file order; later subsystems add their function here.
using TextTable = std::span<const SDemoText> (*)();
// The order here decides the block indices. A table put in the middle moves every keyed text after
// it, while texts with a fixed index stay where they are.
const TextTable s_tables[] = {
    DEMO_GetFrontEndTexts,
    DEMO_GetNameTexts,
    DEMO_GetDialogTexts,
    DEMO_GetNinjaMissionTexts,
    DEMO_GetEventTexts,
    DEMO_GetEventDbTexts,
    DEMO_GetNetworkScreenTexts,
    DEMO_GetAfterBattleTexts,
    DEMO_GetWorldPanelTexts,
    DEMO_GetWorldScreenTexts,
    DEMO_GetMoreNameTexts,
    DEMO_GetTctcTexts,
    DEMO_GetLobbyTexts,
    DEMO_GetRoleNameTexts,
    DEMO_GetArmyManagementTexts,
    DEMO_GetBattleSceneTexts,
    DEMO_GetBattleBoxTexts,
    DEMO_GetTreatyTexts,
    DEMO_GetWorldBoxTexts,
    DEMO_GetPalaceTexts,
    DEMO_GetTwoPlayerBoxTexts,
    DEMO_GetPalacePageTexts,
    DEMO_GetScreenTexts,
    DEMO_GetEventAnswerTexts,
    DEMO_GetOpeningNameTexts,
    DEMO_GetListNameTexts,
};

// The texts asked for by block index; they stand after every keyed text, the blocks up to each of
// them filled with unused ones, so that no keyed text moves.
using IndexedTable = std::span<const SDemoIndexedText> (*)();
const IndexedTable s_indexedTables[] = {
    DEMO_GetAfterBattleIndexedTexts,
    DEMO_GetLobbyIndexedTexts,
    DEMO_GetBattleSceneIndexedTexts,
    DEMO_GetBattlePopupIndexedTexts,
    DEMO_GetPalaceIndexedTexts,
    DEMO_GetScreenIndexedTexts,
};
// Begins with KEY_PREFIX so that filler blocks pass CheckText; the block index appended to it
// keeps each filler key unique.
constexpr const char* FILLER_KEY = "LOCALTEXT_DEMO_FILLER_";

// Block 0 is what a screen gets for a key that the map does not know.
const SDemoText s_fallbackBlock = {"LOCALTEXT_MISSING", 0, 0, "Default", nullptr, u"(missing text)"};

void AppendUtf16(std::vector<uint8_t>& out, std::u16string_view text)
{
    // Bytes are split by hand, low byte first, so the file is little-endian on any host. U+FEFF
    // comes out as FF FE, and 'A' as 41 00.
    for (char16_t unit : text) {
        out.push_back(static_cast<uint8_t>(unit & 0xFF));
        out.push_back(static_cast<uint8_t>(unit >> 8));
    }
}

// Swaps the prefix LOCALTEXT_ for LUID_ and appends the layout. The pointer is moved past the
// prefix unchecked, so the key must have it; CheckText tests that before it calls this. A text
// without a font gets the bare key, and one without an alignment gets LEFT.
std::string KeyLine(const SDemoText& text)
{
    std::string line = std::string("LUID_") + (text.pszKey + std::strlen(KEY_PREFIX));
    if (!text.pszFont) return line;
    line += ";" + std::to_string(text.nWidth) + ";" + std::to_string(text.nHeight) + ";" + text.pszFont;
    line += std::string(";") + (text.pszAlign ? text.pszAlign : "LEFT");
    return line;
}

bool CheckText(const SDemoText& text, std::set<std::string>& keys)
{
    if (std::strncmp(text.pszKey, KEY_PREFIX, std::strlen(KEY_PREFIX)) != 0)
        return DEMO_Fail("text key %s does not begin with %s", text.pszKey, KEY_PREFIX);
    // The set is shared by the whole run, so a key repeated in two different tables is caught as
    // well as one repeated within a table.
    if (!keys.insert(text.pszKey).second) return DEMO_Fail("text key %s is listed twice", text.pszKey);
    const std::u16string body = text.pszText;
    if (body.find(u"LUID_") != std::u16string::npos)
        return DEMO_Fail("the text of %s holds LUID_, which would start a block", text.pszKey);
    if (body.size() > MAX_TEXT || KeyLine(text).size() > MAX_KEY_LINE)
        return DEMO_Fail("the text or key line of %s is too long", text.pszKey);
    return true;
}

// Clears bOk on a clash but carries on, so one run reports every clash. The returned list is
// usable only if bOk is still true.
std::vector<SDemoText> CollectTexts(std::deque<std::string>& fillerKeys, bool& bOk)
{
    std::vector<SDemoText> texts{s_fallbackBlock};
    for (TextTable table : s_tables) {
        const std::span<const SDemoText> part = table();
        texts.insert(texts.end(), part.begin(), part.end());
    }
    // The map sorts the fixed texts by index, which the loop below needs because it can only
    // extend the list upward.
    std::map<int, SDemoText> indexed;
    for (IndexedTable table : s_indexedTables)
        for (const SDemoIndexedText& entry : table())
            if (!indexed.emplace(entry.nIndex, entry.text).second) bOk = DEMO_Fail("text block %d is listed twice", entry.nIndex);
    for (const auto& [nIndex, text] : indexed) {
        if (nIndex < static_cast<int>(texts.size()))
            bOk = DEMO_Fail("text block %d is taken by a keyed text (%zu of them)", nIndex, texts.size());
        // With 900 blocks so far and a text wanted at 902, fillers take 900 and 901 and the text
        // lands at 902.
        while (static_cast<int>(texts.size()) < nIndex) {
            fillerKeys.push_back(FILLER_KEY + std::to_string(texts.size()));
            texts.push_back({fillerKeys.back().c_str(), 0, 0, "Default", nullptr, u"(unused)"});
        }
        texts.push_back(text);
    }
    return texts;
}

bool WriteBytes(const char* pszPath, const std::vector<uint8_t>& bytes)
{
    if (!DEMO_PrepareFile(pszPath)) return false;
    CFile file;
    if (!file.Open(pszPath, "wb")) return DEMO_Fail("cannot create %s", pszPath);
    const bool bWritten = file.Write(bytes.data(), static_cast<unsigned>(bytes.size()));
    if (!file.Close() || !bWritten) return DEMO_Fail("cannot write %s", pszPath);
    return true;
}

bool WriteLocalText(const std::vector<SDemoText>& texts)
{
    std::vector<uint8_t> bytes;
    AppendUtf16(bytes, u"\uFEFF");
    AppendUtf16(bytes, u"Demo local texts, English\r\n\r\n");
    for (const SDemoText& text : texts) {
        AppendUtf16(bytes, STR_ToWideString(KeyLine(text)));
        AppendUtf16(bytes, u"\r\n");
        AppendUtf16(bytes, text.pszText);
        AppendUtf16(bytes, u"\r\n\r\n");
    }
    // Everything after this line is font definitions that the game does not read.
    AppendUtf16(bytes, u"LUID_SPECIAL_BITMAP_FONT_DEF\r\n");
    for (int nFont = 0; nFont < FONT_COUNT; ++nFont) {
        AppendUtf16(bytes, STR_ToWideString(FONT_GetFontName(nFont)));
        AppendUtf16(bytes, u"\r\n");
    }
    return WriteBytes(LOCAL_TEXT_PATH, bytes);
}

bool WriteTextKeyMap(const std::vector<SDemoText>& texts)
{
    if (!DEMO_PrepareFile(TEXTS_TEXT_KEY_MAP_PATH)) return false;
    CFile file;
    if (!file.Open(TEXTS_TEXT_KEY_MAP_PATH, "wb")) return DEMO_Fail("cannot create %s", TEXTS_TEXT_KEY_MAP_PATH);
    // Layout of the map: a 32-bit count, then for each block its full key, LOCALTEXT_ included,
    // and its 32-bit index.
    file.WriteValue<int32_t>(static_cast<int32_t>(texts.size()));
    for (size_t i = 0; i < texts.size(); ++i) {
        file.WriteFormatted(texts[i].pszKey);
        file.WriteValue<int32_t>(static_cast<int32_t>(i));
    }
    // The single writes above are not tested; the file's state is asked once, before closing.
    const bool bWritten = file.Ok();
    if (!file.Close() || !bWritten) return DEMO_Fail("cannot write %s", TEXTS_TEXT_KEY_MAP_PATH);
    return true;
}

} // namespace

bool DEMO_WriteTexts()
{
    // Filler texts point into these strings, so the deque must outlive the list. It is a deque
    // because adding to its end leaves the earlier strings in place.
    std::deque<std::string> fillerKeys;
    bool bOk = true;
    const std::vector<SDemoText> texts = CollectTexts(fillerKeys, bOk);
    if (!bOk) return false;
    std::set<std::string> keys;
    for (const SDemoText& text : texts)
        if (!CheckText(text, keys)) return false;
    return WriteLocalText(texts) && WriteTextKeyMap(texts);
}
