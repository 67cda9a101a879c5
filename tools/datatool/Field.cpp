// datatool field: loads a battlefield headless as the battle does, places its structures, runs frames of the
// structures' update and turning, and prints one line of counts, states, draws and a checksum.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "ArgParse.h"
#include "Commands.h"
#include "MainCode/Battle3D/MeshStructures.h"
#include "MainCode/Battle3D/StructureTurning.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Shell/GameDefs.h"
#include "Math/RandStream.h"
#include "System/File.h"

namespace {

// Builds a battlefield without a window, runs its structures for a given number of frames and
// prints the outcome on one line, so that two runs can be compared. DATATOOL_Field enters the game
// folder, seeds the main stream, loads the field, places the structures from their meshes and
// finalizes the terrain before the first frame. Summary then boils the field down to counts and a
// checksum. The optional free point and route are asked for last, on the field as the frames left
// it.
const char* const FIELD_USAGE = "usage: datatool field GAMEFOLDER NAME SEED FRAMES [open] [free X Y DEPTH] "
                          "[route X1 Y1 X2 Y2]";

// The CRC-32 of zlib (reflected polynomial 0xEDB88320).
uint32_t Crc32(const std::vector<uint8_t>& bytes)
{
    // Starting from all ones and inverting at the end makes an empty input give 0.
    uint32_t uCrc = 0xFFFFFFFFu;
    for (const uint8_t b : bytes)
    {
        uCrc ^= b;
        // One step for each bit of the byte. 0u - 1u is 0xFFFFFFFF and lets the polynomial
        // through, while 0u - 0u is 0 and masks it out, so the XOR happens only when the bit
        // shifted out was set.
        for (int k = 0; k < 8; ++k)
            uCrc = (uCrc >> 1) ^ (0xEDB88320u & (0u - (uCrc & 1u)));
    }
    return ~uCrc;
}

struct SOptions {
    bool bOpen = false;
    bool bFree = false;
    long anFree[3] = {};
    bool bRoute = false;
    long anRoute[4] = {};
};

// The loop has no step of its own: each branch moves i past its word and values, by 1 for open, 4
// for free and 5 for route. For "free 10 20 5 open" i goes from 4 to 8 and meets open next. A free
// or route with too few words after it fails its own branch and falls through to the message about
// missing values. A repeated option overwrites the earlier one.
bool FieldParseOptions(int argc, char** argv, int nFirst, SOptions& options)
{
    // Small enough for an int, so the casts in DATATOOL_Field lose nothing.
    constexpr long COORD = 10000000;
    for (int i = nFirst; i < argc;)
    {
        const std::string word = argv[i];
        if (word == "open")
        {
            options.bOpen = true;
            ++i;
        }
        else if (word == "free" && i + 3 < argc)
        {
            options.bFree = true;
            const char* const apszNames[3] = {"X", "Y", "DEPTH"};
            // X and Y may be negative, DEPTH may not.
            for (int k = 0; k < 3; ++k)
                if (!DATATOOL_ArgLong(apszNames[k], argv[i + 1 + k], k < 2 ? -COORD : 0, COORD, options.anFree[k]))
                    return false;
            i += 4;
        }
        else if (word == "route" && i + 4 < argc)
        {
            options.bRoute = true;
            const char* const apszNames[4] = {"X1", "Y1", "X2", "Y2"};
            for (int k = 0; k < 4; ++k)
                if (!DATATOOL_ArgLong(apszNames[k], argv[i + 1 + k], -COORD, COORD, options.anRoute[k]))
                    return false;
            i += 5;
        }
        else if (word == "free" || word == "route")
            return DATATOOL_Fail("'%s' takes %d values", word.c_str(), word == "free" ? 3 : 4) == 0;
        else
            return DATATOOL_Fail("unknown option '%s': open, free or route", word.c_str()) == 0;
    }
    return true;
}

std::string Summary(CBattlefield& field)
{
    const CTerrainList& structures = field.GetStructures();
    int nRegistered = 0;
    // Counts entries in cells, not structures: one structure listed in four cells adds 4.
    for (int i = 0; i < field.GetColumnCount(); ++i)
        for (int j = 0; j < field.GetRowCount(); ++j)
            nRegistered += static_cast<int>(field.GetCell(i, j)->m_Structures.size());
    std::string lists;
    for (int k = 0; k < TERRAIN_LIST_COUNT; ++k)
        lists += (k ? "/" : "") + std::to_string(field.GetCategoryList(static_cast<ETerrainCategory>(k)).GetCount());
    int nExtension = 0;
    int anStates[TERRAIN_STATE_COUNT] = {};
    for (const CTerrain* pTerrain : structures)
    {
        // A state outside the table is not tallied, which keeps the index in bounds; the states
        // may then add up to less than the structure count.
        nExtension += static_cast<int>(pTerrain->m_ExtensionRects.size());
        if (pTerrain->GetCurrentState() >= 0 && pTerrain->GetCurrentState() < TERRAIN_STATE_COUNT)
            ++anStates[pTerrain->GetCurrentState()];
    }
    // The cast drops the fraction, so swings of 12.9 and 0 print as "12,0". A field without gates
    // prints "-".
    std::string swings;
    for (const CTerrain* pGate : field.GetCategoryList(TERRAIN_LIST_GATES))
        swings += (swings.empty() ? "" : ",") + std::to_string(static_cast<int>(pGate->m_fSwing));
    // The structures are written to a memory file as they would be to disk, and the checksum runs
    // over those bytes. Any difference in what Write stores shows up in it, even where the counts
    // agree.
    CFile memory;
    memory.OpenMemoryWrite();
    structures.Write(memory);
    char line[512];
    std::snprintf(line, sizeof line, "structures %d cells %d lists %s extrects %d states %d/%d/%d/%d/%d gateswing %s "
                  "draws %d crc %08x",
                  structures.GetCount(), nRegistered, lists.c_str(), nExtension, anStates[0], anStates[1],
                  anStates[2], anStates[3], anStates[4], swings.empty() ? "-" : swings.c_str(),
                  MATH_GetRandomDrawCount(), static_cast<unsigned>(Crc32(memory.GetMemory())));
    return line;
}

} // namespace

int DATATOOL_Field(int argc, char** argv)
{
    long nSeed = 0;
    long nFrames = 0;
    SOptions options;
    if (argc < 4) return DATATOOL_UsageFail(FIELD_USAGE, "%d arguments given: 4 or more expected", argc);
    if (!DATATOOL_ArgLong("SEED", argv[2], 0, 4294967295L, nSeed) ||
        !DATATOOL_ArgLong("FRAMES", argv[3], 0, 1000000, nFrames) ||
        !FieldParseOptions(argc, argv, 4, options))
        return DATATOOL_Fail("%s", FIELD_USAGE);
    // With an error code the call reports failure instead of throwing. The folder becomes the
    // current one for the whole process, so relative paths opened afterwards start there.
    std::error_code error;
    std::filesystem::current_path(argv[0], error);
    if (error)
        return DATATOOL_Fail("game folder '%s' cannot be entered", argv[0]);
    // Seeded before the field loads, so any draws made by loading and placing follow from SEED
    // too.
    MATH_SeedRandom(RAND_STREAM_MAIN, static_cast<uint32_t>(nSeed));
    CBattlefield field;
    if (!field.Init(argv[1]))
        return DATATOOL_Fail("battlefield '%s' does not load", argv[1]);
    CStructureMeshes meshes(GAME_GetDataPrefix());
    B3D_PlaceMeshStructures(field, meshes.GetLookup(), B3D_GetSceneCorner(field.GetBattlefieldInfo()));
    field.ValidAllDefensePoints();
    field.FinalizeTerrain();
    // Set before the frames so that they act on it; with FRAMES 0 the gates keep the new target
    // but no frame has run.
    if (options.bOpen)
        for (CTerrain* pGate : field.GetCategoryList(TERRAIN_LIST_GATES))
        {
            pGate->SetTargetState(1);
            pGate->m_nCloseDelay = 25;
        }
    for (long i = 0; i < nFrames; ++i)
        B3D_RunStructureFrame(field);
    // Summary is taken before the free and route queries, so its draws and checksum describe the
    // frames alone.
    std::string line = "field " + std::string(argv[1]) + " " + Summary(field);
    if (options.bFree)
    {
        const CPt2i point = field.FindFreePoint(CPt2i(int(options.anFree[0]), int(options.anFree[1])), nullptr,
                                                int(options.anFree[2]), true);
        line += " free " + std::to_string(point.x) + " " + std::to_string(point.y);
    }
    if (options.bRoute)
    {
        const CPt2i from(int(options.anRoute[0]), int(options.anRoute[1]));
        const CPt2i to(int(options.anRoute[2]), int(options.anRoute[3]));
        CPt2iList path;
        const bool bFound = field.GetUnitPath(from, to, path, 0, 5000, false, false);
        // Prints 1 or 0 for found, the number of points in the path, and the length, which comes
        // from a separate call with the same two ends and not from the path above.
        line += " route " + std::to_string(bFound ? 1 : 0) + " " + std::to_string(path.size()) + " " +
                std::to_string(field.GetUnitPathLength(from, to));
    }
    std::printf("%s\n", line.c_str());
    return 0;
}
