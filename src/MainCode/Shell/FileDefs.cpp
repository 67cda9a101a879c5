// The file-id table's functions: paths built from the sorted ranges of FileTable.cpp.
#include "MainCode/Shell/FileDefs.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <span>
#include <string_view>

#include "MainCode/Shell/FileTable.h"
#include "Fonts/FontNames.h"
#include "System/File.h"
#include "System/Log.h"

namespace {

// Number of named colours. Valid colour numbers run from 0 to one below this, and
// GAME_GetColourName answers "" from 18 on. The colour blocks in the id table are one id longer
// (19), so their last id falls on that empty name and means "no colour".
constexpr int FILE_DEFS_COLOUR_COUNT = 18;
// The position in this array is the colour number, and the colour ranges use the offset of an id
// as that number, so the order is part of the file-id scheme. Offset 12 gives "army_green", which
// makes id 2891 (2879 + 12) "images\wrld\wrld_anim_ArmyDotarmy_green.bmp". Moving or respelling a
// name changes the path of the matching id in each colour range.
const char* const s_colourNames[FILE_DEFS_COLOUR_COUNT] = {
    "red",  "orange", "yellow", "green_cyan", "blue",       "purple",    "pink",        "brown", "cyan",
    "black", "white", "green",  "army_green", "turquoise", "rusty_red", "faded_green", "beige", "pale_blue",
};

// Finds the range that holds an id by binary search, or null when the id lies in none. It needs
// ranges sorted by nFirst that do not overlap, because only the last range starting at or below
// the id is tested. The pointer refers to the table's own entry, not to a copy, so it lives as
// long as the table.
const SFileIdRange* FindRange(std::span<const SFileIdRange> ranges, int nFileID)
{
    // The search stops at the first range that starts beyond the id, so the range before it is the
    // only candidate. For id 300 in the rule table it stops at the range starting at 301, and the
    // candidate is 204 to 214.
    const auto it = std::upper_bound(ranges.begin(), ranges.end(), nFileID,
                                     [](int nID, const SFileIdRange& range) { return nID < range.nFirst; });
    // Taken when the id is smaller than the first start, such as id 3 in the rule table, which
    // starts at 7, and also for an empty table. Stepping back from begin() would be undefined.
    if (it == ranges.begin()) return nullptr;
    const SFileIdRange& range = *std::prev(it);
    // The table has gaps, so a start at or below the id is not enough. Id 300 is past the end of
    // its candidate 204 to 214 and belongs to no range.
    return nFileID <= range.nLast ? &range : nullptr;
}

// Alternative nIndex of "prefix{a|b|...}suffix" with extra after it; empty when there is no such
// alternative. A text without braces is its own only alternative.
std::string ListAlternative(std::string_view text, int nIndex, std::string_view extra)
{
    // Only the first brace pair counts. When there is no opening brace, nClose takes over the npos
    // of nOpen, so one test of nClose covers both a missing opening and a missing closing brace.
    const size_t nOpen = text.find('{');
    const size_t nClose = nOpen == std::string_view::npos ? nOpen : text.find('}', nOpen);
    // A plain path is the answer to index 0 only. A higher index gives the empty string, so a
    // range wider than its single text does not repeat the path.
    if (nClose == std::string_view::npos) return nIndex == 0 ? std::string(text) + std::string(extra) : std::string();
    std::string_view alternatives = text.substr(nOpen + 1, nClose - nOpen - 1);
    // Each pass cuts off one alternative with its bar, so after nIndex passes the chosen one
    // stands at the front. For id 102 the index is 1: "yesno_bkg|" is cut from
    // "dlg{yesno_bkg|ipaddress_bkgr}nd.bmp" and the file name becomes "dlgipaddress_bkgrnd.bmp".
    for (int i = 0; i < nIndex; ++i) {
        const size_t nBar = alternatives.find('|');
        // The list has fewer alternatives than the index asks for. This differs from an empty
        // alternative, which is valid: "cmn_btn_small_rectangle{|}.bmp" has two of them, so ids
        // 121 and 122 both give "cmn_btn_small_rectangle.bmp".
        if (nBar == std::string_view::npos) return {};
        alternatives.remove_prefix(nBar + 1);
    }
    // The last alternative has no bar after it. find then gives npos, and substr takes everything
    // that is left.
    const std::string_view chosen = alternatives.substr(0, alternatives.find('|'));
    std::string path(text.substr(0, nOpen));
    // The extra text goes between the alternative and the suffix, which puts a colour name in
    // front of ".bmp" rather than after it.
    path.append(chosen).append(extra).append(text.substr(nClose + 1));
    return path;
}

// The text with its "%d" and "%s" marks replaced, in order, by the values.
std::string FillMarks(std::string_view text, std::initializer_list<std::string_view> values)
{
    // The result is built in a string of its own, so the views in values need to live only until
    // this function returns. Callers rely on that when they pass temporary strings.
    std::string path;
    auto value = values.begin();
    for (size_t i = 0; i < text.size(); ++i) {
        // Both marks are filled the same way, since the values are already text. The length test
        // keeps a '%' at the very end from reading past the text. A '%' without 'd' or 's' after
        // it, or a mark left over once the values are used up, is copied as it stands.
        if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == 'd' || text[i + 1] == 's') &&
            value != values.end()) {
            path.append(*value++);
            // Skips the letter of the mark; the loop itself steps over the '%'.
            ++i;
        } else {
            path.push_back(text[i]);
        }
    }
    return path;
}

// Gives the name as a std::string, empty for a number outside 0 to 17, so BuildPath can pass
// offset 18 without a special case.
std::string ColourName(int nColour) { return GAME_GetColourName(nColour); }

// Declared ahead because the two functions call each other: LookUp uses BuildPath for the range it
// finds, and the shadow rule in BuildPath uses LookUp for the path of the base picture.
std::string LookUp(int nFileID, bool bAllowShadow);

// Turns an id into its path by the rule of the range. The id must lie inside the range: this is
// not tested here, and both callers make sure of it first. bAllowShadow is false only when a
// shadow's base picture is being looked up. An empty string means that the id has no path.
std::string BuildPath(const SFileIdRange& range, int nFileID, bool bAllowShadow)
{
    // Offset of the id in its range, 0 for the first id. Every rule except the shadow rule works
    // from it.
    const int n = nFileID - range.nFirst;
    switch (range.eRule) {
    case FILERULE_LIST:
        // A step above 1 gives a whole block of ids the same file. For id 7100 the offset is 23
        // and 23 / 19 = 1, so it gets the second alternative,
        // "bttl_anim_RomeLightInfantryGeneric.bmp", as do all ids from 7096 to 7114. The max keeps
        // a step of 0 from dividing by zero.
        return ListAlternative(range.pszText, n / std::max(range.nStep, 1), {});
    case FILERULE_LIST_COLOUR:
        // The quotient picks the picture and the remainder the colour, so the step must be the
        // number of colours in a block and not 0. For id 7230 the offset is 20: 20 / 19 = 1 gives
        // "ElephantRiderCaptain" and 20 % 19 = 1 gives "orange", so the file is
        // "bttl_anim_RomeElephantRiderCaptainorange.bmp". Remainder 18 adds no colour name.
        return ListAlternative(range.pszText, n / range.nStep, ColourName(n % range.nStep));
    case FILERULE_NUMBER:
        // A step above 0 makes the number start again after that many ids; nAdd is the first
        // number. With step 11 and nAdd 1, id 170 (offset 10) gives volume 11 and id 171 (offset
        // 11) is back at volume 1. With step 0 the number just keeps rising: id 3489 gives 0 + 10,
        // "ArmyFlag10".
        return FillMarks(range.pszText, {std::to_string((range.nStep > 0 ? n % range.nStep : n) + range.nAdd)});
    case FILERULE_PROFILE:
        // Two numbers, both counted from 1: the block of nStep ids is the profile, the place in
        // the block is the clan or save slot. Id 3793 has offset 6 with step 5, so 6 / 5 + 1 = 2
        // and 6 % 5 + 1 = 2 give "profile2" and "slot2". The step must not be 0. nAdd is not used
        // by this rule.
        return FillMarks(range.pszText, {std::to_string(n / range.nStep + 1), std::to_string(n % range.nStep + 1)});
    case FILERULE_COLOUR:
        // The offset is the colour number. Offset 18 fills the mark with nothing, so id 2897 gives
        // "wrld_anim_ArmyDot.bmp".
        return FillMarks(range.pszText, {ColourName(n)});
    case FILERULE_FONT: {
        // The offset is the font number. A null name means there is no such font, and the id then
        // has no path instead of one with a gap where the name belongs.
        const char* pszFont = FONT_GetFontName(n);
        return pszFont ? FillMarks(range.pszText, {pszFont}) : std::string();
    }
    case FILERULE_SHADOW: {
        // Only base ids that have a path (a picture ending in ".bmp") have a shadow.
        if (!bAllowShadow) return {};
        // For this rule nStep is the distance back to the base picture, not a block size. Id 5088
        // looks up 5088 - 1078 = 4010, "bttl_icon_TreeDead4.bmp"; the alpha mask of the same
        // picture is id 6089, as 6089 - 2079 is also 4010. Passing false means that a base which
        // is itself a shadow gives no path, so the recursion never goes deeper than one level.
        const std::string base = LookUp(nFileID - range.nStep, false);
        // A base id without a path gives an empty string here. The test also keeps size() - 4,
        // which is unsigned, from wrapping round in the next step.
        if (base.size() < 4) return {};
        // Drops the four characters of ".bmp" and adds the range's text, which brings its own
        // extension: "bttl_icon_TreeDead4.bmp" becomes "bttl_icon_TreeDead4Shadow.bmp".
        return base.substr(0, base.size() - 4) + range.pszText;
    }
    }
    // Reached only for a rule value that the switch does not list; such an id has no path.
    return {};
}

// Searches the two tables for the id and builds the path from the first range that holds it. With
// bAllowShadow false, ids in shadow ranges answer empty, which is how BuildPath looks up a base
// picture.
std::string LookUp(int nFileID, bool bAllowShadow)
{
    // The order matters because some ids, such as 108 to 117, are in both tables, and the rule
    // range then decides. Its answer is final: if the rule gives an empty path, the fixed table is
    // not tried.
    for (std::span<const SFileIdRange> ranges : {FILE_GetRuleRanges(), FILE_GetFixedRanges()})
        if (const SFileIdRange* pRange = FindRange(ranges, nFileID)) return BuildPath(*pRange, nFileID, bAllowShadow);
    // The id is in neither table, such as id 4, which falls between the fixed ranges 0 to 3 and 5.
    return {};
}

} // namespace

// Builds the path from a range the caller already holds, without choosing a table. This can reach
// an entry that FILE_GetFileName passes over: for id 108 the fixed range 103 to 120 answers from
// its list, although a rule range covers the id too. A shadow range still searches both tables for
// its base picture.
std::string FILE_GetPathInRange(const SFileIdRange& range, int nFileID)
{
    // BuildPath trusts its caller about the range. An id below nFirst would make the offset
    // negative and an id above nLast could run on into a path that is not its own.
    if (nFileID < range.nFirst || nFileID > range.nLast) return {};
    return BuildPath(range, nFileID, true);
}

std::string FILE_GetFileName(int nFileID)
{
    // Written before the search, so the log also shows requests for ids that turn out to have no
    // path.
    LOG_Write(LOG_LEVEL_TRACE, "Entering fn: FILE_GetFileName(%d)\n", nFileID);
    // Shadows are allowed for an id asked for from outside; only the inner look-up of a base
    // picture turns them off.
    return LookUp(nFileID, true);
}

// Goes from id to path to open file. The CFile object belongs to the caller, who goes on to use it
// after a true result.
bool FILE_OpenFile(CFile* pFile, int nFileID, const char* pszMode)
{
    if (!pFile) return false;
    // The empty test comes after the mapping, so it covers both an id without a path and a mapping
    // that returns nothing. CFile::Open is never called with an empty name.
    const std::string path = FILE_MapFileName(FILE_GetFileName(nFileID));
    if (path.empty()) return false;
    return pFile->Open(path.c_str(), pszMode);
}

// Takes the string by value and hands the same text back, so a caller can pass a temporary, as
// FILE_OpenFile does. FILE_OpenFile opens whatever this returns, so a change here redirects every
// file opened through it.
std::string FILE_MapFileName(std::string path) { return path; }

// The result is never null and points to a string constant, so it stays valid for the whole run
// and must not be freed. Numbers below 0 and from 18 up give "", which callers building file names
// can append as it is.
const char* GAME_GetColourName(int nColour)
{
    return nColour >= 0 && nColour < FILE_DEFS_COLOUR_COUNT ? s_colourNames[nColour] : "";
}

// A constant, not a stored setting: no call changes which profile is current. Paths of other
// profiles are still reachable through their own ids, since the profile rule takes the number from
// the id and does not ask here.
int GAME_GetCurrentProfile() { return 1; }
