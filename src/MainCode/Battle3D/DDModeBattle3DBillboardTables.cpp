// CDDModeBattle3D: the tables of the battle's pictures: billboard descriptors by file id, the unit sheets by
// civilisation, type, colour and clan, the image sets by file id, and a billboard's direction row.
#include "MainCode/Battle3D/DDModeBattle3D.h"

#include <algorithm>
#include <iterator>

#include "MainCode/Army/Army.h"
#include "MainCode/Units/Unit.h"
#include "Math/Orientation.h"

namespace {

// Translates between units, file ids and the descriptors needed to draw them. A unit's
// civilisation, type, colour and clan give a sheet file id, and GetBillboardInfo turns that id
// into a billboard id, texture base, cell layout and anchor. The id ranges in the tables must
// agree, because the lookup by unit and the lookup by file id each read their own table. Separate
// helpers choose a sheet row from facing and camera, a row from hit points, and a number for each
// unit.
constexpr int UNIT_SHEET_FIRST = 7076;
constexpr int UNIT_SHEET_LAST = 9478;
constexpr int SHEET_COLOUR_SLOTS = 19;
// The last of the 19 slots, used when there is no valid colour.
constexpr int UNCOLOURED_SLOT = 18;
constexpr CPt2i UNIT_ANCHOR{-102, -79};
constexpr CPt2i WIDE_UNIT_ANCHOR{-100, -80};

// A coloured group of unit sheets: 19 file ids from nFirst, read through one frame-data file.
struct SSheetGroup
{
    int nFirst;
    // Listed for each group because it cannot be computed from nFirst: the numbers mostly go up by
    // one but have gaps and some out of order.
    int nFrameData;
    int nRows;
    int nColumns;
    bool bWide;
};
// The ranges of 19 ids do not overlap, so at most one group matches and the order of the entries
// does not matter. A new group must keep to this.
constexpr SSheetGroup SHEET_GROUPS[] = {
    {7077, 9480, 5, 85, false},  {7096, 9481, 5, 51, false},  {7115, 9482, 5, 33, false},
    {7134, 9483, 9, 41, false},  {7153, 9484, 8, 51, false},  {7172, 9485, 16, 41, false},
    {7191, 9486, 16, 41, false}, {7477, 9502, 5, 55, false},  {7496, 9503, 5, 51, false},
    {7515, 9504, 5, 33, false},  {7534, 9505, 16, 51, false}, {7553, 9506, 16, 51, false},
    {7572, 9507, 16, 51, false}, {7667, 9512, 9, 35, false},  {7858, 9523, 5, 85, false},
    {7877, 9524, 5, 51, false},  {7896, 9525, 5, 33, false},  {7915, 9526, 16, 51, false},
    {7934, 9527, 16, 51, false}, {7953, 9528, 16, 51, false}, {8239, 9544, 8, 55, false},
    {8258, 9545, 5, 51, false},  {8277, 9546, 5, 33, false},  {8296, 9547, 16, 51, false},
    {8315, 9548, 16, 51, false}, {8334, 9549, 16, 51, false}, {8620, 9565, 5, 55, false},
    {8639, 9566, 5, 51, false},  {8658, 9567, 5, 33, false},  {8677, 9568, 9, 51, false},
    {8696, 9570, 9, 51, false},  {8715, 9571, 9, 51, false},  {8810, 9576, 9, 35, false},
    {8849, 9579, 5, 55, false},  {8868, 9580, 5, 51, false},  {8887, 9581, 5, 33, false},
    {8906, 9582, 9, 51, false},  {8925, 9583, 5, 55, false},  {8944, 9584, 9, 51, false},
    {8963, 9585, 9, 51, false},  {8983, 9587, 8, 51, false},  {9002, 9588, 8, 51, false},
    {9021, 9594, 8, 51, false},  {9040, 9589, 8, 31, false},  {9059, 9590, 9, 41, true},
    {9097, 9592, 9, 51, true},   {9136, 9596, 5, 51, false},  {9155, 9598, 5, 33, false},
    {9174, 9599, 9, 51, false},  {9194, 9602, 5, 51, false},  {9213, 9603, 5, 51, false},
    {9232, 9604, 5, 33, false},  {9251, 9605, 9, 51, false},  {9270, 9606, 16, 51, false},
    {9289, 9607, 16, 51, false},
};

// The clans' own sheets come in runs of eight from these ids; a run's cells and wide anchors by position.
constexpr int CLAN_SHEET_RUNS[] = {9309, 9318, 9327};
// Rows and columns for each position in a run; the three runs share the same layout.
constexpr int CLAN_SHEET_CELLS[8][2] = {{8, 51}, {8, 51}, {8, 31}, {9, 41}, {5, 55}, {9, 51}, {9, 51}, {8, 51}};
constexpr bool CLAN_SHEET_WIDE[8] = {false, false, false, true, false, true, true, false};
// Frame data lies at a fixed distance from a clan sheet, so sheet 9309 uses file 9609.
constexpr int CLAN_FRAME_DATA_OFFSET = 300;

// Other descriptors: a run of file ids, the billboard id and texture base (/1500) of the first, how they step.
struct SBillboardRun
{
    int nFirst;
    int nLast;
    int nBillboardId;
    // Kept apart from the billboard id because the two differ in several runs, for example 6460
    // and 6461 in the run from 4957.
    int nTextureBase;
    int nRows;
    int nColumns;
    bool bColourKey;
    CPt2i anchor;
    int nAlphaOffset;  // alpha file id = file id + offset; 0 for none
};
// Ids and texture bases step together with the file id. File 9656 is one step into its run, which
// gives billboard 6417, texture base 6417 times 1500 and alpha file 9659.
constexpr SBillboardRun BILLBOARD_RUNS[] = {
    {3956, 4956, 2404, 2404, 1, 1, true, {0, 0}, 0},
    {4957, 5033, 6460, 6461, 1, 25, true, {-89, -45}, 0},
    {9653, 9653, 6414, 6414, 1, 1, false, {0, 0}, 0},
    {9654, 9654, 6415, 6415, 1, 1, true, {0, 0}, 0},
    {9655, 9657, 6416, 6416, 1, 1, false, {0, 0}, 3},
    {9661, 9661, 6419, 6419, 8, 1, false, {-5, -5}, 0},
    {9662, 9673, 6420, 6420, 1, 1, false, {-150, -160}, 0},
    {9674, 9685, 6432, 6436, 1, 1, false, {-150, -160}, 0},
    {9686, 9686, 6548, 6448, 1, 10, true, {-50, -100}, 0},
    {9687, 9696, 6444, 6449, 1, 10, true, {-50, -100}, 0},
    {9698, 9698, 6455, 6460, 1, 10, true, {-50, -100}, 0},
    {9699, 9702, 6456, 6432, 1, 1, false, {-150, -160}, 0},
    {9707, 9710, 6537, 6538, 1, 4, false, {-10, -10}, 0},
    {9711, 9714, 6541, 6542, 1, 4, false, {-6, -8}, 0},
    {9723, 9724, 6412, 6412, 8, 3, true, {0, 0}, 0},
    {9774, 9774, 6545, 6546, 10, 1, false, {-9, 0}, 0},
    {9775, 9776, 6546, 6547, 1, 1, true, {-15, -2}, 0},
    {9786, 9786, 2403, 2403, 1, 1, true, {-32, -10}, 0},
    {10114, 10114, 6549, 32663, 8, 10, true, {0, 0}, 0},
};

// Expects a file id within the unit range and an info already reset by the caller, since fields
// not set here keep their defaults. File 7100 gives billboard 24, and being in the group from 7096
// it gets colour index 4 and 5 rows of 51 columns.
void FillUnitSheet(int nFileId, CDDModeBattle3D::SBillboardInfo& info)
{
    info.nBillboardId = nFileId - UNIT_SHEET_FIRST;
    info.nTextureBase = info.nBillboardId * CDDModeBattle3D::TEXTURES_PER_BILLBOARD;
    info.anchor = UNIT_ANCHOR;
    info.bColourKey = false;
    for (const SSheetGroup& group : SHEET_GROUPS) {
        if (nFileId < group.nFirst || nFileId >= group.nFirst + SHEET_COLOUR_SLOTS) continue;
        info.nFrameDataFileId = group.nFrameData;
        info.nRows = group.nRows;
        info.nColumns = group.nColumns;
        info.nColourIndex = nFileId - group.nFirst;
        if (group.bWide) info.anchor = WIDE_UNIT_ANCHOR;
        return;
    }
    for (int nRun : CLAN_SHEET_RUNS) {
        // File 9312 is position 3 of the first run: 9 rows, 41 columns, the wide anchor and frame
        // data 9612. No colour index is set, as these sheets have no colour slots.
        const int i = nFileId - nRun;
        if (i < 0 || i >= 8) continue;
        info.nFrameDataFileId = nFileId + CLAN_FRAME_DATA_OFFSET;
        info.nRows = CLAN_SHEET_CELLS[i][0];
        info.nColumns = CLAN_SHEET_CELLS[i][1];
        if (CLAN_SHEET_WIDE[i]) info.anchor = WIDE_UNIT_ANCHOR;
        return;
    }
    // The sheets no unit uses: one uncoloured picture without frame data.
}

// Columns of the unit sheet table: types 0, 1, 2 and 7, 3, 4, 5, 6, 8, 9.
int TypeColumn(int nType)
{
    // Type 7 shares column 2 with type 2, which moves types 8 and 9 to columns 7 and 8.
    static constexpr int COLUMNS[CUnit::TYPE_COUNT] = {0, 1, 2, 3, 4, 5, 6, 2, 7, 8};
    return nType >= 0 && nType < CUnit::TYPE_COUNT ? COLUMNS[nType] : -1;
}

// One row per civilisation from 1 to 9, each entry the first id of a colour group. An id repeated
// within a row means that those types share a sheet, and -1 means that there is none.
constexpr int SHEET_FIRSTS[9][9] = {
    {7191, 7172, 7134, 7153, 7096, 7077, 7115, -1, -1},   {7572, 7553, 7534, 7477, 7496, 7477, 7515, 7667, -1},
    {7953, 7934, 7915, 7858, 7877, 7858, 7896, -1, -1},   {8334, 8315, 8296, 8239, 8258, 8239, 8277, -1, -1},
    {8715, 8696, 8677, 8620, 8639, 8620, 8658, 8810, -1}, {8963, 8944, 8906, 8925, 8868, 8849, 8887, -1, -1},
    {9174, 9174, 9174, 9136, 9136, 9136, 9155, -1, -1},   {9289, 9270, 9251, 9194, 9213, 9194, 9232, -1, -1},
    {9097, 9097, 9059, 8983, 9002, 8983, 9040, -1, 9021},
};

// The three playable clans of civilisation 9 and their own sheets by column (types 0/1, 2/7, 3/5, 4, 6, 9).
struct SClanSheets
{
    int nClan;
    // Complete file ids, to which no colour is added.
    int anSheets[6];
};
constexpr SClanSheets CLAN_SHEETS[] = {
    {12, {9314, 9312, 9309, 9310, 9311, 9316}},
    {9, {9323, 9321, 9318, 9319, 9320, 9325}},
    {22, {9332, 9330, 9327, 9328, 9329, 9334}},
};

// Type 4 of clan 12 uses slot 3 and gets 9310. Type 8 has no slot, so it gives -1, as does a type
// out of range.
int ClanSheet(const SClanSheets& clan, int nType)
{
    static constexpr int SLOTS[CUnit::TYPE_COUNT] = {0, 0, 1, 2, 3, 2, 4, 1, -1, 5};
    const int nSlot = nType >= 0 && nType < CUnit::TYPE_COUNT ? SLOTS[nType] : -1;
    return nSlot >= 0 ? clan.anSheets[nSlot] : -1;
}

} // namespace

void CDDModeBattle3D::GetBillboardInfo(int nFileId, SBillboardInfo& info)
{
    // Reset first, so an id found in no table returns the defaults and nothing from an earlier
    // call.
    info = SBillboardInfo();
    if (nFileId >= UNIT_SHEET_FIRST && nFileId <= UNIT_SHEET_LAST) {
        FillUnitSheet(nFileId, info);
        return;
    }
    for (const SBillboardRun& run : BILLBOARD_RUNS) {
        if (nFileId < run.nFirst || nFileId > run.nLast) continue;
        const int nStep = nFileId - run.nFirst;
        info.nBillboardId = run.nBillboardId + nStep;
        info.nTextureBase = (run.nTextureBase + nStep) * TEXTURES_PER_BILLBOARD;
        info.nRows = run.nRows;
        info.nColumns = run.nColumns;
        info.bColourKey = run.bColourKey;
        info.anchor = run.anchor;
        // With no offset the alpha file id keeps its default.
        if (run.nAlphaOffset != 0) info.nAlphaFileId = nFileId + run.nAlphaOffset;
        return;
    }
}

// Returns -1 when there is no sheet. Civilisation 2, type 7 and colour 3 lead to column 2, first
// id 7534 and so file 7537.
int CDDModeBattle3D::GetUnitSheetFileId(int nCivilization, int nType, int nColour, int nClan)
{
    const int nColumn = TypeColumn(nType);
    if (nCivilization < 1 || nCivilization > 9 || nColumn < 0) return -1;
    // A clan found here returns at once, without regard to colour and even when the answer is -1.
    // Other clans of civilisation 9 go on to the shared row below.
    if (nCivilization == 9)
        for (const SClanSheets& clan : CLAN_SHEETS)
            if (clan.nClan == nClan) return ClanSheet(clan, nType);
    const int nFirst = SHEET_FIRSTS[nCivilization - 1][nColumn];
    if (nFirst < 0) return -1;
    // A colour outside the 19 slots would reach the next group: it gets the uncoloured slot.
    return nFirst + (nColour >= 0 && nColour < SHEET_COLOUR_SLOTS ? nColour : UNCOLOURED_SLOT);
}

void CDDModeBattle3D::GetImageSetInfo(int nFileId, SImageSetInfo& info)
{
    info = SImageSetInfo();
    if (nFileId >= FILEID_UNIT_DOT && nFileId < FILEID_UNIT_DOT + SHEET_COLOUR_SLOTS) {
        info.nSetId = nFileId - 9438;
        info.nColumns = 2;
        info.bColourKey = false;
        info.nColourIndex = nFileId - FILEID_UNIT_DOT;
    } else if (nFileId >= 328 && nFileId <= 1328) {
        // Maps 328 to set 318 and 1328 to set 1318. The four detachment buttons below take sets
        // 314 to 317, just under this range.
        info.nSetId = nFileId - 10;
        info.bColourKey = false;
    } else if (nFileId >= FILEID_DETACHMENT_BUTTONS && nFileId < FILEID_DETACHMENT_BUTTONS + 4) {
        info.nSetId = 314 + (nFileId - FILEID_DETACHMENT_BUTTONS);
        info.nColumns = 2;
    }
}

// Gives the row for a facing seen relative to the camera. The second value is -1 when the sheet
// has a row for every direction; in a half sheet it is 0 for a direction with its own row and 1
// for one that borrows the row of the opposite side.
CDDModeBattle3D::SDirectionRow CDDModeBattle3D::GetDirectionRow(int nRows, const COrientation& facing,
                                                                 const COrientation& camera)
{
    if (nRows > 8) {
        // Adding 16 keeps the difference from going negative, as % would keep the sign. With
        // facing 14, camera 2 and 9 rows, d is 12, which gives row 4 and second value 1.
        const int d = (facing.GetCompass16() - camera.GetCompass16() + 16) % 16;
        if (nRows != 9) return {d, -1};
        return d <= 8 ? SDirectionRow{d, 0} : SDirectionRow{16 - d, 1};
    }
    const int d = (facing.GetCompass8() - camera.GetCompass8() + 8) % 8;
    if (nRows != 5) return {d, -1};
    // The same folding for eight directions: d of 6 gives row 2 with second value 1.
    return d <= 4 ? SDirectionRow{d, 0} : SDirectionRow{8 - d, 1};
}

int CDDModeBattle3D::GetHighlightRow(int nRows, int nHitPoints, int nMaxHitPoints)
{
    const int nLast = std::max(nRows - 1, 0);
    // Also keeps the division below from dividing by zero.
    if (nMaxHitPoints <= 0) return nLast;
    // Full hit points give row 0 and none give the last row. With 10 rows, 50 of 100 gives 9 - 450
    // / 100 = 5. The division rounds down, so 5 of 100 already shows the last row. Hit points
    // outside 0 to the maximum are clamped first.
    const int nRow = nLast - std::min(std::max(nHitPoints, 0), nMaxHitPoints) * nLast / nMaxHitPoints;
    return nRow;
}

// Packs four numbers into one: army 1, division 2, battalion 3 and index 4 give 2000 + 160 + 60 +
// 4 = 2224. Keys stay distinct only while the index is below 20, the battalion below 4 and the
// division below 25.
int CDDModeBattle3D::GetUnitKey(const CUnit& unit)
{
    return unit.m_nArmySlot * 2000 + unit.m_nDivisionNo * 80 + unit.m_nBattalionNo * 20 + unit.m_nIndexInBattalion;
}

int CDDModeBattle3D::GetArmyColour(int nSlot) const
{
    // Checked before the array is indexed; a slot without a side is drawn uncoloured.
    if (nSlot < 0 || nSlot >= static_cast<int>(std::size(m_BattleInfo.m_Sides))) return UNCOLOURED_SLOT;
    return m_BattleInfo.m_Sides[nSlot].m_nNationColor;
}

// The second id is set to -1 in every case. A unit without an army passes civilisation 0, for
// which the sheet lookup also returns -1.
void CDDModeBattle3D::GetUnitBillboardFileIds(const CUnit& unit, int& nFileId, int& nSecondFileId) const
{
    nSecondFileId = -1;
    const int nCivilization = unit.m_pArmy != nullptr ? unit.m_pArmy->m_nCivilization : 0;
    // The army's nation id serves as the clan, and it matters only for civilisation 9.
    const int nClan = unit.m_pArmy != nullptr ? unit.m_pArmy->m_nNationID : -1;
    nFileId = GetUnitSheetFileId(nCivilization, unit.m_nUnitType, GetArmyColour(unit.m_nArmySlot), nClan);
}

int CDDModeBattle3D::GetUnitBillboardId(const CUnit& unit) const
{
    int nFileId = -1, nSecond = -1;
    GetUnitBillboardFileIds(unit, nFileId, nSecond);
    SBillboardInfo info;
    // A file id of -1 lies in none of the ranges, so a unit without a sheet gets the default
    // billboard id. File 7537 would give 461.
    GetBillboardInfo(nFileId, info);
    return info.nBillboardId;
}
