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
// Unit keys: army slot x 2000 + division x 80 + battalion x 20 + unit.
inline constexpr int BATTLE_UNIT_INSTANCE_COUNT = 8000;
inline constexpr int BATTLE_STRUCTURE_INSTANCE_FIRST = 40003;
// Structure ids (placement id + 100) that have an instance.
inline constexpr int BATTLE_STRUCTURE_ID_COUNT = 40041;
// Structures with flag bit 0x1000 or 0x1000000 take their own range, clear of the volleys' ids.
inline constexpr int BATTLE_FLAGGED_STRUCTURE_INSTANCE_FIRST = 400000;
inline constexpr int BATTLE_HIGHLIGHT_INSTANCE_OFFSET = 80044;
inline constexpr int BATTLE_CENTRE_MARKER_INSTANCE_FIRST = 100045;
inline constexpr int BATTLE_OBJECTIVE_MARKER_INSTANCE_FIRST = 100070;
inline constexpr int BATTLE_DIVISION_MARKER_COUNT = 25;
inline constexpr int BATTLE_PARTICLE_INSTANCE_FIRST = 100596;
inline constexpr int BATTLE_PARTICLE_INSTANCE_COUNT = 2500;
inline constexpr SBattleIdRange BATTLE_INSTANCE_ID_RANGES[] = {
    {"unit billboards", 0, BATTLE_UNIT_INSTANCE_COUNT},
    {"structures", BATTLE_STRUCTURE_INSTANCE_FIRST, BATTLE_STRUCTURE_ID_COUNT},
    {"unit highlights", BATTLE_HIGHLIGHT_INSTANCE_OFFSET, BATTLE_UNIT_INSTANCE_COUNT},
    {"division centre markers", BATTLE_CENTRE_MARKER_INSTANCE_FIRST, BATTLE_DIVISION_MARKER_COUNT},
    {"division objective markers", BATTLE_OBJECTIVE_MARKER_INSTANCE_FIRST, BATTLE_DIVISION_MARKER_COUNT},
    {"weather particles", BATTLE_PARTICLE_INSTANCE_FIRST, BATTLE_PARTICLE_INSTANCE_COUNT},
    {"dust", 110597, 10000},
    {"smoke puffs", 130598, 10000},
    {"structure smoke", 140599, 10000},
    {"volleys", 150609, 2500},
    {"fire columns", 30622 * 5, BATTLE_STRUCTURE_ID_COUNT * 5},
    {"flagged structures", BATTLE_FLAGGED_STRUCTURE_INSTANCE_FIRST, BATTLE_STRUCTURE_ID_COUNT},
};
// --- end of billboard instances ---

// --- billboards and renderer textures ---
// A billboard's frame textures: texture base = billboard (or texture slot) x 1500, one id per frame.
inline constexpr int BATTLE_TEXTURES_PER_BILLBOARD = 1500;
// A structure kind's terrain icon is billboard kind + 2404 (kinds 0 to 999).
inline constexpr int BATTLE_TERRAIN_ICON_BILLBOARD_FIRST = 2404;
inline constexpr int BATTLE_DETAIL_TEXTURE_SLOT_FIRST = 6549;
inline constexpr int BATTLE_WATER_TEXTURE_SLOT_FIRST = 21550;
inline constexpr int BATTLE_WATER_TEXTURE_SLOT_COUNT = 101;
// Flag and camp textures, clear of every billboard's frames (unit sheet 15's reach 22500 to 22924).
inline constexpr int BATTLE_DRESSING_TEXTURE_ID_FIRST = 50000000;
inline constexpr int BATTLE_DRESSING_TEXTURE_ID_COUNT = 1000000;
inline constexpr SBattleIdRange BATTLE_BILLBOARD_ID_RANGES[] = {
    {"unit sheets", 0, 2403},
    {"orientation arrow", 2403, 1},
    {"terrain icons", BATTLE_TERRAIN_ICON_BILLBOARD_FIRST, 1001},
    {"effects and markers", 6412, 6550 - 6412},
};
inline constexpr SBattleIdRange BATTLE_TEXTURE_ID_RANGES[] = {
    {"unit sheets", 0, 2403 * BATTLE_TEXTURES_PER_BILLBOARD},
    {"orientation arrow", 2403 * BATTLE_TEXTURES_PER_BILLBOARD, BATTLE_TEXTURES_PER_BILLBOARD},
    {"terrain icons", BATTLE_TERRAIN_ICON_BILLBOARD_FIRST * BATTLE_TEXTURES_PER_BILLBOARD,
     1001 * BATTLE_TEXTURES_PER_BILLBOARD},
    {"effects and markers", 6412 * BATTLE_TEXTURES_PER_BILLBOARD,
     (BATTLE_DETAIL_TEXTURE_SLOT_FIRST - 6412) * BATTLE_TEXTURES_PER_BILLBOARD},
    {"detail textures", BATTLE_DETAIL_TEXTURE_SLOT_FIRST * BATTLE_TEXTURES_PER_BILLBOARD,
     (BATTLE_WATER_TEXTURE_SLOT_FIRST - BATTLE_DETAIL_TEXTURE_SLOT_FIRST) * BATTLE_TEXTURES_PER_BILLBOARD},
    {"water boxes", BATTLE_WATER_TEXTURE_SLOT_FIRST * BATTLE_TEXTURES_PER_BILLBOARD,
     BATTLE_WATER_TEXTURE_SLOT_COUNT * BATTLE_TEXTURES_PER_BILLBOARD},
    {"burning arrow", 32663 * BATTLE_TEXTURES_PER_BILLBOARD, BATTLE_TEXTURES_PER_BILLBOARD},
    {"flags and camps", BATTLE_DRESSING_TEXTURE_ID_FIRST, BATTLE_DRESSING_TEXTURE_ID_COUNT},
};
// --- end of billboards and renderer textures ---

// --- scene objects and meshes ---
// A dressing object's placement record r gives its mesh r + 35107 and its scene object r + 55106; records
// from 0 to 9,999 get them, so that they meet neither each other nor the terrain's edge pieces (45108 on).
constexpr int BATTLE_DRESSING_MESH_ID_OFFSET = 35107;
constexpr int BATTLE_DRESSING_OBJECT_ID_OFFSET = 55106;
constexpr int BATTLE_DRESSING_RECORD_ID_COUNT = 10000;
constexpr int BATTLE_WANDERING_OBJECT_ID = 35103;
inline constexpr SBattleIdRange BATTLE_DRESSING_MESH_RANGES[] = {
    {"dressing meshes", BATTLE_DRESSING_MESH_ID_OFFSET, BATTLE_DRESSING_RECORD_ID_COUNT}};
inline constexpr SBattleIdRange BATTLE_DRESSING_OBJECT_RANGES[] = {
    {"wandering object", BATTLE_WANDERING_OBJECT_ID, 1},
    {"dressing objects", BATTLE_DRESSING_OBJECT_ID_OFFSET, BATTLE_DRESSING_RECORD_ID_COUNT}};
// --- end of scene objects and meshes ---

// --- screen sprites and image sets ---
// A reserve's marker on the minimap: its division number added.
inline constexpr int BATTLE_RESERVE_MARKER_SPRITE_FIRST = 20307;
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
    {"reserve minimap markers", BATTLE_RESERVE_MARKER_SPRITE_FIRST, 25},
    {"army formation panel", 20332, 204},
    {"division formation panel", 20536, 204},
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
    {"side panel portraits", 318, 101},
    {"army formation panel", 419, 205},
    {"division formation panel", 624, 205},
    {"portrait icons", 830, 6},
    {"portrait stars, jobs, grades, family", 837, 13},
    {"camera views button", 850, 1},
};

// The terrain of the scene: tile meshes and their objects (tile id + 15102), the sky box, the skirts, and the
// renderer textures of the tiles (map key + 32476500) and of the sky box's faces.
inline constexpr SBattleIdRange BATTLE_TERRAIN_OBJECT_IDS[] = {
    {"terrain tiles", 15102, 10000},
    {"sky box and its floor under the field", 35104, 2},
    {"terrain skirts", 45108, 4},
};
inline constexpr SBattleIdRange BATTLE_TERRAIN_TEXTURE_IDS[] = {
    {"sky box faces", 33979500, 6},
    {"terrain textures", 32476500, 100000},
};
// The sprites and image sets that the field's instances bring: the end button, the units' minimap dots (unit key
// + 306, image set 295 + colour) and the flags' (276 + colour), the detachment buttons.
inline constexpr SBattleIdRange BATTLE_FIELD_SPRITE_IDS[] = {
    {"end button", 4, 1},
    {"unit minimap dots", 306, 8000},
};
inline constexpr SBattleIdRange BATTLE_FIELD_IMAGE_SET_IDS[] = {
    {"end button", 4, 1},
    {"flag minimap dots", 276, 19},
    {"unit minimap dots", 295, 19},
    {"detachment buttons", 314, 4},
};
// --- end of screen sprites and image sets ---
