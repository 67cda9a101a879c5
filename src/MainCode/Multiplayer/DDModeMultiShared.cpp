// The network screens' shared rules: name file, minimap paths, battlefield list and typing.
#include "MainCode/Multiplayer/DDModeMultiShared.h"

#include "Engine/DDScene.h"
#include "Engine/TextBlock.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "Platform/FileSystem.h"
#include "System/AtomicWrite.h"
#include "System/File.h"
#include "System/Log.h"

#include <cctype>
#include <cstdio>
#include <string_view>

namespace {

// Gives the network screens one set of rules for typed text, the stored player name and the
// display of battlefields. A typed character goes through MULTI_TypeInto, which deals with Enter
// and Backspace itself and asks BoxTakes and MULTI_GetBoxLimit about the rest. The name file is
// cut to the same length on reading and on writing. Battlefield names from MULTI_ListBattlefields
// have no suffix, the form from which the minimap path is built. The functions keep no state
// between calls.
constexpr char16_t KEY_BACKSPACE = 8;
constexpr char16_t KEY_LINE_FEED = 10;
constexpr char16_t KEY_RETURN = 13;
const char* const BATTLEFIELD_SUFFIX = ".ted";
// The font of texts whose local text block names none.
constexpr int DEFAULT_FONT = 0;

bool IsDigit(char16_t ch) { return ch >= u'0' && ch <= u'9'; }

// Judges the character alone, not its place in the text: "1..2" passes for an address. Space is
// 32, so a name may hold spaces.
bool BoxTakes(EMultiBox box, char16_t ch)
{
    switch (box) {
    case EMultiBox::ADDRESS: return IsDigit(ch) || ch == u'.';
    case EMultiBox::PORT:
    case EMultiBox::MONEY: return IsDigit(ch);
    case EMultiBox::PLAYER_NAME:
    case EMultiBox::SESSION_NAME: return ch >= 32 && ch <= 126;
    }
    return false;
}

} // namespace

bool MULTI_ReadPlayerNameFile(std::u16string& strName)
{
    strName.clear();
    CFile file;
    return file.Open(MULTI_PLAYER_NAME_FILE, "rb") && MULTI_ReadPlayerNameFile(file, strName);
}

// The result is cleared first and set only at the end, so each failure leaves it empty. The checks
// run in file order and stop at the first that fails, which gives the logged reason.
bool MULTI_ReadPlayerNameFile(CFile& file, std::u16string& strName)
{
    strName.clear();
    int32_t nVersion = 0;
    std::u16string name;
    const char* pszWhy = nullptr;
    if (!file.ReadValue(nVersion))
        pszWhy = "cut short before its version";
    else if (nVersion != MULTI_PLAYER_NAME_FILE_VERSION)
        pszWhy = "of another version";
    else if (!file.ReadWideString(name))
        pszWhy = "holding no whole name";
    if (pszWhy != nullptr) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Player name file \"%s\" %s: no name is taken from it\n", MULTI_PLAYER_NAME_FILE,
                  pszWhy);
        return false;
    }
    // A longer stored name is shortened, not refused: 14 characters give the first 10.
    strName = name.substr(0, MULTI_MAX_PLAYER_NAME);
    return true;
}

bool MULTI_WritePlayerNameFile(const std::u16string& strName)
{
    const std::u16string name = strName.substr(0, MULTI_MAX_PLAYER_NAME);
    const bool bWritten = FILE_WriteAtomically(MULTI_PLAYER_NAME_FILE, [&name](CFile& file) {
        bool bOk = file.WriteValue(MULTI_PLAYER_NAME_FILE_VERSION);
        // After a failed write, bOk stays false and the remaining characters are skipped; the
        // result tells FILE_WriteAtomically that the content is incomplete.
        for (char16_t ch : name) bOk = bOk && file.WriteValue(ch);
        return bOk && file.WriteValue(char16_t(0));
    });
    if (!bWritten)
        LOG_Write(LOG_LEVEL_WARNING, "Player name file \"%s\" could not be written: the old file is kept\n",
                  MULTI_PLAYER_NAME_FILE);
    return bWritten;
}

std::string MULTI_GetBattlefieldTitle(const std::string& name)
{
    std::string_view rest = name;
    // Each prefix is searched for in what the one before left, and everything up to its end is
    // dropped: "bttl_data_TerrainData_VRS_Hill4_b" becomes "VRS_Hill4_b", then "Hill4_b".
    for (const std::string_view prefix : {std::string_view("TerrainData_"), std::string_view("VRS_")}) {
        const size_t at = rest.find(prefix);
        if (at != std::string_view::npos) rest.remove_prefix(at + prefix.size());
    }
    // The character functions are undefined for negative values, which a plain char can hold,
    // hence the casts.
    const auto upper = [](char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; };
    const auto lower = [](char c) { return std::islower(static_cast<unsigned char>(c)) != 0; };
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    std::string title;
    char previous = '_';
    for (const char c : rest) {
        // A word starts at an underscore, at a capital after a small letter and at a digit after a
        // letter. "Hill12" gives "Hill 12", as the 2 follows a digit; "4b" stays together.
        const bool bNewWord =
            c == '_' || (upper(c) && lower(previous)) || (digit(c) && (upper(previous) || lower(previous)));
        if (bNewWord && !title.empty() && title.back() != ' ') title += ' ';
        if (c != '_') title += c;
        previous = c;
    }
    while (!title.empty() && title.back() == ' ') title.pop_back();
    // A name with nothing after its prefixes, such as "TerrainData_", is shown whole instead of as
    // an empty title.
    return title.empty() ? name : title;
}

std::string MULTI_GetMinimapPath(const char* pszBattlefield)
{
    // The name is pasted into the path unchanged, so it has to be checked before the path is
    // built.
    if (!CBattlefield::IsValidName(pszBattlefield)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT,
                  "Battlefield name \"%.200s\" refused for a minimap (empty, too long, or holding '/', '\\', ':' "
                  "or \"..\"): the default minimap is shown\n",
                  pszBattlefield ? pszBattlefield : "");
        return MULTI_DEFAULT_MINIMAP;
    }
    const std::string path = std::string("Images\\bttl\\mapdata\\") + pszBattlefield + "Minimap.bmp";
    // The picture is opened only to learn whether it can be; the caller receives the path, not the
    // file.
    CFile file;
    if (!file.Open(path.c_str(), "rb")) return MULTI_DEFAULT_MINIMAP;
    return path;
}

std::vector<std::string> MULTI_ListBattlefields(const char* pszTerrainFolder)
{
    const std::string folder = pszTerrainFolder ? pszTerrainFolder : "";
    const std::string suffix = BATTLEFIELD_SUFFIX;
    std::vector<std::string> names;
    size_t nLeftOut = 0;
    // Folder and pattern are joined without a separator, so the folder must end in its own. A null
    // folder searches for "*.ted" alone.
    for (const std::string& file : PLAT_FindFiles((folder + "*" + suffix).c_str())) {
        // Only a name that ends in the suffix (in any case, as game paths compare) and has a name before it.
        if (file.size() <= suffix.size() || !PLAT_MatchWildcard(("*" + suffix).c_str(), file.c_str())) continue;
        // The limit is tested after the name filter, so only real battlefields count as left out:
        // 503 of them give 500 names and a logged 3.
        if (names.size() == MULTI_MAX_BATTLEFIELDS) {
            ++nLeftOut;
            continue;
        }
        names.push_back(file.substr(0, file.size() - suffix.size()));
    }
    if (nLeftOut > 0)
        LOG_Write(LOG_LEVEL_WARNING, "Battlefield list: %zu battlefields of \"%s\" left out (at most %zu are listed)\n",
                  nLeftOut, folder.c_str(), MULTI_MAX_BATTLEFIELDS);
    return names;
}

// Limits count UTF-16 units. Nine port digits reach 999999999, which still fits in 32 bits.
size_t MULTI_GetBoxLimit(EMultiBox box)
{
    switch (box) {
    case EMultiBox::ADDRESS: return 20;
    case EMultiBox::PORT: return 9;
    case EMultiBox::PLAYER_NAME: return MULTI_MAX_PLAYER_NAME;
    case EMultiBox::SESSION_NAME: return 51;
    case EMultiBox::MONEY: return 6;
    }
    return 0;
}

EMultiEdit MULTI_TypeInto(std::u16string& strText, char16_t ch, EMultiBox box)
{
    if (ch == KEY_RETURN || ch == KEY_LINE_FEED) {
        // An empty player name keeps its box in editing; the other boxes may end empty.
        if (box == EMultiBox::PLAYER_NAME && strText.empty()) return EMultiEdit::IGNORED;
        return EMultiEdit::ENDED;
    }
    if (ch == KEY_BACKSPACE) {
        if (strText.empty()) return EMultiEdit::IGNORED;
        strText.pop_back();
        return EMultiEdit::CHANGED;
    }
    // With 10 characters in the player name, an eleventh is ignored and the text stays as it was;
    // Backspace still works, as it is handled above.
    if (!BoxTakes(box, ch) || strText.size() >= MULTI_GetBoxLimit(box)) return EMultiEdit::IGNORED;
    strText += ch;
    return EMultiEdit::CHANGED;
}

int MULTI_GetFont(const CTextBlock* pBlock)
{
    // A missing block and a negative font number both lead to the default font.
    return pBlock && pBlock->GetFont() >= 0 ? pBlock->GetFont() : DEFAULT_FONT;
}

std::u16string MULTI_Widen(const std::string& text)
{
    std::u16string wide;
    // Without the unsigned step, a signed char of 0xE9 would widen to 0xFFE9 instead of 0x00E9.
    for (char ch : text) wide += char16_t(static_cast<unsigned char>(ch));
    return wide;
}

void MULTI_ShowText(CDDScene* pScene, int nID, bool bShow)
{
    CTextBlock* pText = pScene ? pScene->GetText(nID) : nullptr;
    if (!pText) return;
    if (bShow)
        pText->RemoveFlags(RENDER_FLAG_HIDDEN);
    else
        pText->AddFlags(RENDER_FLAG_HIDDEN);
}

void MULTI_SetText(CDDScene* pScene, int nID, const std::u16string& text)
{
    if (CTextBlock* pText = pScene ? pScene->GetText(nID) : nullptr) pText->SetText(text.c_str());
}
