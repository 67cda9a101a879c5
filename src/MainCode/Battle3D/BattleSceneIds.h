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
// --- end of scene objects and meshes ---

// --- screen sprites and image sets ---
// --- end of screen sprites and image sets ---
