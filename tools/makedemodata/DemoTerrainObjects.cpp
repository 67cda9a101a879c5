// The demo terrain object database, the plain's scenery objects and the castle's mesh-built structures.
#include "DemoTerrainObjects.h"

#include <cstdio>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "DemoCastleMeshes.h"
#include "DemoData.h"
#include "MainCode/Battle3D/MeshStructures.h"
#include "MainCode/Battlefield/BattlefieldInfo.h"
#include "MainCode/Battlefield/PositionedRecord.h"
#include "MainCode/Battlefield/TerrainRectDB.h"
#include "System/File.h"

namespace {

// Builds the demo's terrain object database and places objects on the two demo battlefields. The
// database is filled record by record in memory, with each used state set through one helper, and
// is then written to disk in one go. Field objects refer to its records by type number alone.
// Castle pieces instead come from a fixed table: for each piece a mesh file is written first, then
// a record that names the mesh and carries its own rectangle is added to the battlefield, and the
// defence and attack points follow once all the pieces are in.
void SetState(CTerrainStateRecord& s, bool bAnimated, bool bLoop, int nFirst, int nLast, int nHitChance,
              const CRect& footprint)
{
    s.m_bPresent = true;
    s.m_bAnimated = bAnimated;
    s.m_bLoop = bLoop;
    s.m_nFirstFrame = nFirst;
    s.m_nLastFrame = nLast;
    s.m_nHitChance = nHitChance;
    s.m_aFootprint[0] = footprint;
}

void AddObject(CBattlefieldInfo& info, int nId, int nType, const CPt2i& at)
{
    // The record is built completely before the list takes it over; after the move pRecord is
    // empty and must not be used.
    auto pRecord = std::make_unique<CTerrainObjRecord>();
    pRecord->m_nId = nId;
    pRecord->m_nType = nType;
    pRecord->m_ptPosition = at;
    info.m_TerrainObjRecords.Add(std::move(pRecord));
}

// One row of the castle table. Positions are relative to the castle's corner, which
// DEMO_AddCastleStructures adds when it makes the record. The flags go into both the mesh and the
// record, so one change here alters both.
struct SCastlePiece {
    unsigned nFlags;
    const char* pszMesh;
    CPt2i position;
    float fFacing;
    // Half width and half depth of the piece's box (before its facing).
    int nHalfWidth, nHalfDepth;
    // Used twice: WriteMesh hands it to the mesh builder and the record stores it as its height.
    // Only the platform has one, 300.
    int nHeight;
};

// Walls of path cells 75..90 x 30..43 (200 units each): north wall at y 6000..6200, east at x 17800..18000,
// west at x 15000..15200, south at y 8400..8600 with the gate gap x 16200..16800, the gate in its outer half so
// that a unit before it comes within striking reach of the attack points inside its box.
const SCastlePiece s_pieces[] = {
    {0x100000, "MeshObjGate_Demo.obj", {16500, 8550}, 180.0f, 300, 50, 0},
    {0x4000000, "MeshObjWall_DemoSides.obj", {16000, 6100}, 0.0f, 400, 100, 0},
    {0x8000000, "MeshObjWall_DemoCorner.obj", {15100, 6100}, 0.0f, 100, 100, 0},
    {0x10000000, "MeshObjWall_DemoLong.obj", {17000, 6100}, 0.0f, 400, 100, 0},
    {0x10000000, "MeshObjWall_DemoShort.obj", {17600, 6100}, 0.0f, 200, 100, 0},
    {0x10000000, "MeshObjWall_DemoCross.obj", {17900, 6100}, 0.0f, 100, 100, 0},
    {0x2000000, "MeshObjWallLeft.obj", {17900, 6800}, 90.0f, 100, 300, 0},
    {0x2000000, "MeshObjWallStraight.obj", {17900, 7400}, 90.0f, 100, 300, 0},
    {0x2000000, "MeshObjWallRight.obj", {17900, 8000}, 90.0f, 100, 300, 0},
    {0x20000, "MeshObjWall_DemoEnds.obj", {15100, 7000}, 0.0f, 100, 400, 0},
    {0x2, "MeshObjKeep_PalaceBase1.obj", {16500, 7300}, 0.0f, 600, 500, 0},
    {0x20, "MeshObjPlatform_Demo.obj", {15600, 8000}, 0.0f, 200, 150, 300},
    {0x40000000, "MeshObjLadder_Demo.obj", {16000, 9000}, 0.0f, 20, 100, 0},
    {0x1000, "MeshObjFlag_Standing.obj", {16300, 7000}, 0.0f, 10, 10, 0},
    {0x1000000, "MeshObjFlag_Carried.obj", {16700, 7000}, 0.0f, 10, 10, 0},
    // Garrison posts inside the walls, each facing out over its wall (the castle's second list, oriented).
    {0x10, "MeshObjPost_North.obj", {15800, 6450}, 0.0f, 40, 40, 0},
    {0x10, "MeshObjPost_East.obj", {17500, 7400}, 90.0f, 40, 40, 0},
    {0x10, "MeshObjPost_West.obj", {15500, 6900}, 270.0f, 40, 40, 0},
    {0x10, "MeshObjPost_South.obj", {17300, 8150}, 180.0f, 40, 40, 0},
};

bool WriteMesh(const SCastlePiece& piece)
{
    // The file name in the table is bare; the folder is put in front only here, while the record
    // keeps the bare name. A renamed mesh therefore needs a change in the table alone.
    const std::string path = std::string(B3D_MESH_FOLDER) + piece.pszMesh;
    const bool bTurned = piece.fFacing == 90.0f || piece.fFacing == 270.0f;
    return DEMO_WriteTextFile(path, DEMO_CastlePieceObj(piece.pszMesh, piece.nFlags,
                                                        bTurned ? piece.nHalfDepth : piece.nHalfWidth,
                                                        bTurned ? piece.nHalfWidth : piece.nHalfDepth, piece.nHeight));
}

// The platform's third positioned-record list: the points along which oriented effects (kind 11) drift.
void AddDriftRecords(CTerrainObjRecord& platform)
{
    // Ids count from 1 within this list, apart from the ids of the terrain objects. The three
    // points run diagonally in steps of (150, 100): 15450, 7900, then 15600, 8000, then 15750,
    // 8100.
    int nId = 1;
    for (const CPt2i& at : {CPt2i(15450, 7900), CPt2i(15600, 8000), CPt2i(15750, 8100)}) {
        auto pRecord = std::make_unique<CPositionedRecord>();
        pRecord->m_nId = nId++;
        pRecord->m_ptPoint = at;
        pRecord->m_dFirstValue = 0.0;
        pRecord->m_Orientation.SetAngle(90.0f);
        pRecord->m_dSecondValue = 0.0;
        platform.m_aPositionedLists[2].Add(std::move(pRecord));
    }
}

} // namespace

// Record numbers are the type numbers that AddObject stores: 0 for the tree, 1 for the hut, 2 for
// the mill. Nothing touches the disk until all records are filled. False means that the folder,
// the opening, the writing or the closing failed.
bool DEMO_WriteTerrainObjectDB()
{
    CTerrainRectDB db;
    db.SetCount(3);
    CTerrainRectRecord& tree = *db.GetRecord(0);
    tree.m_bSolid = true;
    SetState(tree.m_aStates[0], false, false, 0, 0, 30, CRect(-40, -40, 40, 40));
    CTerrainRectRecord& hut = *db.GetRecord(1);
    hut.m_bDestructible = true;
    hut.m_bSolid = true;
    hut.m_nHitPoints = 200;
    SetState(hut.m_aStates[0], false, false, 0, 0, 60, CRect(-100, -80, 100, 80));
    // State 3 plays frames 0 to 5 once, without looping, and state 4 holds frame 5, so the picture
    // doesn't jump when one follows the other. The hit chance falls from 60 to 20 in state 4.
    SetState(hut.m_aStates[3], true, false, 0, 5, 60, CRect(-100, -80, 100, 80));
    SetState(hut.m_aStates[4], false, false, 5, 5, 20, CRect(-100, -80, 100, 80));
    CTerrainRectRecord& mill = *db.GetRecord(2);
    SetState(mill.m_aStates[0], true, true, 0, 7, 40, CRect(-60, -60, 60, 60));
    // The icons drawn for the three kinds: name, anchor and frames (DemoBattleBillboards.cpp draws them).
    for (const auto& [nKind, pszIcon, nFrames] : {std::tuple{0, "Tree", 1}, std::tuple{1, "Hut", 6}, std::tuple{2, "Mill", 8}}) {
        // The frame count must cover the last frame used by the states: the hut's states reach
        // frame 5, so 6 frames; the mill loops 0 to 7, so 8; the tree has only frame 0, so 1.
        CTerrainRectRecord& record = *db.GetRecord(nKind);
        std::snprintf(record.m_acName.data(), record.m_acName.size(), "%s", pszIcon);
        record.m_nValueA = 16;
        record.m_nValueB = 0;
        record.m_nThirdValue = nFrames;
    }
    // The armies' flags: kind 500 of civilisation 6, kind 504 of civilisation 9.
    db.SetCount(505);
    // The highest number, 504, needs the count of 505 set above. The numbers 3 to 499 and 501 to
    // 503 get no data here.
    for (const auto& [nKind, nCivilization] : {std::pair{500, 6}, std::pair{504, 9}}) {
        CTerrainRectRecord& flag = *db.GetRecord(nKind);
        std::snprintf(flag.m_acName.data(), flag.m_acName.size(), "Flag_Civ%d", nCivilization);
        flag.m_nFirstValue = nCivilization;
        flag.m_bDestructible = true;
        flag.m_nHitPoints = 100;
        SetState(flag.m_aStates[0], false, false, 0, 0, 10, CRect(-10, -10, 10, 10));
        // The flags follow the hut's pattern: state 3 runs once to frame 5 and state 4 stays on
        // it, here with a hit chance of 0.
        SetState(flag.m_aStates[3], true, false, 0, 5, 10, CRect(-10, -10, 10, 10));
        SetState(flag.m_aStates[4], false, false, 5, 5, 0, CRect(-10, -10, 10, 10));
    }
    const char* const pszPath = "data\\bttl\\bttl_data_TerrainObjDB.tom";
    if (!DEMO_PrepareFile(pszPath))
        return false;
    CFile file;
    if (!file.Open(pszPath, "wb"))
        return DEMO_Fail("cannot create %s", pszPath);
    // The result is kept until after Close, which stands first in the test below, so the file is
    // closed even when writing failed, and a failed close counts as a failure too.
    const bool bWritten = db.Write(file);
    if (!file.Close() || !bWritten)
        return DEMO_Fail("cannot write %s", pszPath);
    return true;
}

void DEMO_AddFieldObjects(CBattlefieldInfo& info)
{
    // One counter runs through all three groups: the trees get ids 1 to 4, the huts 5 and 6, and
    // the mill 7.
    int nId = 1;
    for (const CPt2i& at : {CPt2i(3000, 3000), CPt2i(3300, 3100), CPt2i(12000, 9000), CPt2i(12200, 9300)})
        AddObject(info, nId++, 0, at);
    for (const CPt2i& at : {CPt2i(8000, 4000), CPt2i(8400, 4000)})
        AddObject(info, nId++, 1, at);
    AddObject(info, nId, 2, CPt2i(10000, 12000));
}

bool DEMO_AddCastleStructures(CBattlefieldInfo& info, const CPt2i& corner)
{
    // Ids follow the table's order from 1 to 19, so a row inserted in the middle renumbers the
    // pieces after it.
    int nId = 1;
    for (const SCastlePiece& piece : s_pieces)
    {
        // The mesh is written before its record is made, so no record names a mesh that failed to
        // write. On failure the pieces added earlier stay in info, and the point lists are not
        // filled.
        if (!WriteMesh(piece))
            return false;
        auto pRecord = std::make_unique<CTerrainObjRecord>();
        pRecord->m_nId = nId++;
        pRecord->m_nType = 1001;
        // The highest flag in the table is 0x40000000, which still fits a signed int, so the cast
        // keeps its value.
        pRecord->m_nFlags = static_cast<int>(piece.nFlags);
        const CPt2i at = piece.position + corner;
        pRecord->m_ptPosition = at;
        pRecord->m_Facing.SetAngle(piece.fFacing);
        pRecord->m_fHeight = static_cast<float>(piece.nHeight);
        const bool bTurned = piece.fFacing == 90.0f || piece.fFacing == 270.0f;
        const int w = bTurned ? piece.nHalfDepth : piece.nHalfWidth;
        const int d = bTurned ? piece.nHalfWidth : piece.nHalfDepth;
        pRecord->m_Rects.push_back(CRect(at.x - w, at.y - d, at.x + w, at.y + d));
        pRecord->m_pMeshInfo = std::make_unique<CTerrainObjMeshInfo>();
        pRecord->m_pMeshInfo->m_MeshName = piece.pszMesh;
        pRecord->m_pMeshInfo->m_TextureName = DEMO_CASTLE_PICTURE;
        if (piece.nFlags == 0x20) AddDriftRecords(*pRecord);
        info.m_TerrainObjRecords.Add(std::move(pRecord));
    }
    // Defence points inside the gate's and the keep's rectangles; attack points before the gate.
    for (const CPt2i& at : {CPt2i(16400, 8550), CPt2i(16600, 8550), CPt2i(16300, 7300), CPt2i(16700, 7300)})
        info.m_PointLists[1].push_back(at + corner);
    // Each post's defence point stands at its wall side.
    for (const CPt2i& at : {CPt2i(15800, 6420), CPt2i(17530, 7400), CPt2i(15470, 6900), CPt2i(17300, 8180)})
        info.m_PointLists[1].push_back(at + corner);
    // Both points lie inside the gate's box, which spans y 8500 to 8600 and x 16200 to 16800
    // before the corner is added.
    for (const CPt2i& at : {CPt2i(16450, 8590), CPt2i(16550, 8590)})
        info.m_PointLists[2].push_back(at + corner);
    return true;
}
