// The file-id table as data: sorted id ranges, each with the rule that builds the paths of its ids.
#pragma once

#include <span>
#include <string>

// How the path of an id is built; n is the id minus the first id of its range.
enum EFileRule {
    // The text "prefix{a|b|...}suffix" gives alternative n / nStep between prefix and suffix; a
    // text without braces is the one path of the range. An empty alternative stands for nothing.
    FILERULE_LIST,
    // As FILERULE_LIST, followed by the colour name of n % nStep (blocks of one picture per colour).
    FILERULE_LIST_COLOUR,
    // The text's "%d" becomes (nStep > 0 ? n % nStep : n) + nAdd.
    FILERULE_NUMBER,
    // The text's two "%d" become the profile n / nStep + 1 and the item n % nStep + 1.
    FILERULE_PROFILE,
    // The text's "%s" becomes the colour name of n (colour 18 and above: nothing).
    FILERULE_COLOUR,
    // The text's "%s" becomes the name of font n.
    FILERULE_FONT,
    // The path of id - nStep with its last four characters (".bmp") replaced by the text.
    FILERULE_SHADOW,
};

struct SFileIdRange {
    int nFirst;
    int nLast;
    EFileRule eRule;
    int nStep;
    int nAdd;
    const char* pszText;
};

// The ranges built by a formula (numbered, per-profile, per-colour and per-font files, shadows and
// the battle unit sets). Sorted by first id; no two overlap.
std::span<const SFileIdRange> FILE_GetRuleRanges();
// The fixed paths, listed one per id. Sorted by first id; no two overlap. Some of them also lie in
// a rule range and name the same files: the rule range is asked first.
std::span<const SFileIdRange> FILE_GetFixedRanges();

// The path of an id inside the given range, whichever array holds it; empty outside the range.
std::string FILE_GetPathInRange(const SFileIdRange& range, int nFileID);
