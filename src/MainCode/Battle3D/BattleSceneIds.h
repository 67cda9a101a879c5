// The ids the battle gives the things of its scene: screen sprites and image sets, 3D scene objects and
// meshes, billboard instances, billboards and renderer textures. Each kind has one table of ranges here, and
// no two ranges of a kind meet.
#pragma once

#include <span>

// One range of ids of a kind: [nFirst, nFirst + nCount).
struct SBattleIdRange
{
    const char* pszName;
    int nFirst;
    int nCount;
};

// --- billboard instances ---
// --- end of billboard instances ---

// --- billboards and renderer textures ---
// --- end of billboards and renderer textures ---

// --- scene objects and meshes ---
// A dressing object's placement record r gives its mesh r + 35107 and its scene object r + 55106; records
// from 0 to 19,998 get them, so that the two ranges never meet.
constexpr int BATTLE_DRESSING_MESH_ID_OFFSET = 35107;
constexpr int BATTLE_DRESSING_OBJECT_ID_OFFSET = 55106;
constexpr int BATTLE_DRESSING_RECORD_ID_COUNT = 19999;
constexpr int BATTLE_WANDERING_OBJECT_ID = 35103;
// The dressing pictures' renderer textures, one per file name.
constexpr int BATTLE_DRESSING_TEXTURE_ID_FIRST = 50000000;
constexpr int BATTLE_DRESSING_TEXTURE_ID_COUNT = 4096;
inline constexpr SBattleIdRange BATTLE_DRESSING_MESH_RANGES[] = {
    {"dressing meshes", BATTLE_DRESSING_MESH_ID_OFFSET, BATTLE_DRESSING_RECORD_ID_COUNT}};
inline constexpr SBattleIdRange BATTLE_DRESSING_OBJECT_RANGES[] = {
    {"wandering object", BATTLE_WANDERING_OBJECT_ID, 1},
    {"dressing objects", BATTLE_DRESSING_OBJECT_ID_OFFSET, BATTLE_DRESSING_RECORD_ID_COUNT}};
// --- end of scene objects and meshes ---

// --- screen sprites and image sets ---
// --- end of screen sprites and image sets ---
