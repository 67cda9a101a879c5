// datatool formations: reads a formation set (or an army formation list, ".frm") and prints its counts, and
// optionally the initial army formation that a terrain and side choose on a seeded main stream.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ArgParse.h"
#include "Commands.h"
#include "MainCode/Campaign/RecordCheck.h"
#include "MainCode/Units/FormationSet.h"
#include "Math/RandStream.h"
#include "Platform/PathResolver.h"
#include "System/File.h"

namespace {

// Reads formations through the game's own classes and prints how many there are, as a check that a
// file loads. The ending of the name picks the reader: ".frm" fills only the army list inside the
// set, other names go through the whole set's reader. The match is on exact case, so "X.FRM" is
// read as a full set. Either way the counts come from the same set object.
bool EndsWith(const std::string& text, const char* pszEnd)
{
    const std::string end(pszEnd);
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

int DATATOOL_Formations(int argc, char** argv)
{
    const char* pszUsage = "usage: datatool formations FILE [TERRAIN SIDE SEED]";
    if (!DATATOOL_ArgCountIs(argc, 1, 4)) return DATATOOL_Fail("%s", pszUsage);
    long nTerrain = 0, nSide = 0, nSeed = 0;
    if (argc == 4 && (!DATATOOL_ArgLong("TERRAIN", argv[1], -2147483647L - 1, 2147483647L, nTerrain) ||
                      !DATATOOL_ArgLong("SIDE", argv[2], -2147483647L - 1, 2147483647L, nSide) ||
                      !DATATOOL_ArgLong("SEED", argv[3], 0, 4294967295L, nSeed)))
        return DATATOOL_Fail("%s", pszUsage);
    CFile file;
    if (!file.Open(argv[0], "rb")) {
        // Looked at only after opening failed, to tell a missing file from one that cannot be
        // opened.
        if (!PLAT_FileExists(argv[0])) return DATATOOL_Fail("'%s' was not found", argv[0]);
        return DATATOOL_Fail("'%s' could not be opened", argv[0]);
    }
    // Cleared just before reading, so the reason fetched below comes from this file.
    RECORD_ResetFirstFailure();
    CFormationSet set;
    const bool bList = EndsWith(argv[0], ".frm");
    if (!(bList ? set.m_ArmyFormations.Read(file) : set.Read(file))) {
        const std::string& reason = RECORD_GetFirstFailure();
        return DATATOOL_Fail("'%s' is refused: %s", argv[0], reason.empty() ? "it does not read" : reason.c_str());
    }
    const CArmyFormationList& armies = set.m_ArmyFormations;
    std::printf("battalions %d divisions %d armies %d maxid %d", set.m_BattFormations.GetCount(),
                set.m_DivFormations.GetCount(), armies.GetCount(), armies.GetMaxId());
    if (argc == 4) {
        MATH_SeedRandom(0, static_cast<uint32_t>(nSeed));
        // The count is taken around the choice, so only its own draws are printed: 40 before and
        // 41 after give "draws 1". The id is -1 when no formation was chosen.
        const int nBefore = MATH_GetRandomDrawCount();
        const CArmyFormation* pInitial = armies.ChooseInitialFormation(int(nTerrain), false, 0, int(nSide));
        std::printf(" initial %d draws %d", pInitial ? pInitial->m_nId : -1, MATH_GetRandomDrawCount() - nBefore);
    }
    std::printf("\n");
    return 0;
}
