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
// The HUD's screen sprites (and buttons) of the scene's construction, order panels, portraits and icons. The
// icons' ranges are a base plus the division number (0 to 24).
inline constexpr SBattleIdRange BATTLE_HUD_SPRITE_IDS[] = {
    {"small flag and its background", 0, 2},
    {"paused sign", 2, 1},
    {"army order buttons", 5, 8},
    {"side panel", 22, 1},
    {"nation flag (large)", 25, 1},
    {"nation flag (mini)", 28, 1},
    {"nation flag background (large)", 31, 1},
    {"nation flag background (mini)", 35, 1},
    {"division order buttons", 121, 8},
    {"zoom buttons", 130, 5},
    {"view buttons", 135, 4},
    {"pitch slider and knob", 139, 2},
    {"side panel portraits", 142, 25},
    {"minimap picture", 294, 1},
    {"minimap frame", 295, 1},
    {"reserve minimap markers", 20307, 25},
    {"large portrait red cross", 20741, 25},
    {"small portrait stars", 20870, 25},
    {"small portrait ruler", 21074, 25},
    {"small portrait spouse", 21176, 25},
    {"small portrait child", 21278, 25},
    {"small portrait family member", 21380, 25},
    {"small portrait order", 21482, 25},
    {"small portrait red cross", 21584, 25},
    {"morale and strength bar", 21686, 25},
    {"morale frame", 21788, 25},
    {"health bar", 21890, 25},
    {"health frame", 21992, 25},
    {"grade icon", 22094, 25},
    {"large portrait stars", 22121, 25},
    {"large portrait ruler", 22175, 25},
    {"large portrait spouse", 22202, 25},
    {"large portrait child", 22229, 25},
    {"large portrait family member", 22256, 25},
    {"large portrait order", 22283, 25},
    {"camera views button", 22310, 1},
};

// The image sets of the HUD.
inline constexpr SBattleIdRange BATTLE_HUD_IMAGE_SET_IDS[] = {
    {"small flag and its background", 0, 2},
    {"paused sign", 2, 1},
    {"army order buttons", 5, 8},
    {"side panel", 20, 1},
    {"nation flags", 23, 2},
    {"nation flag backgrounds", 27, 2},
    {"pitch slider and knob", 31, 2},
    {"view buttons", 33, 4},
    {"minimap picture and frame", 244, 2},
    {"division order buttons", 246, 8},
    {"order pictures (small, large)", 254, 16},
    {"zoom buttons", 270, 5},
    {"side panel portraits", 318, 512},
    {"portrait icons", 830, 6},
    {"portrait stars, jobs, grades, family", 837, 13},
    {"camera views button", 850, 1},
};

// The terrain of the scene: tile meshes and their objects (tile id + 15102), the sky box, the skirts, and the
// renderer textures of the tiles (map key + 32476500) and of the sky box's faces.
inline constexpr SBattleIdRange BATTLE_TERRAIN_OBJECT_IDS[] = {
    {"terrain tiles", 15102, 10000},
    {"sky box", 35104, 1},
    {"terrain skirts", 45108, 4},
};
inline constexpr SBattleIdRange BATTLE_TERRAIN_TEXTURE_IDS[] = {
    {"sky box faces", 33979500, 6},
    {"terrain textures", 32476500, 100000},
};
// --- end of screen sprites and image sets ---
