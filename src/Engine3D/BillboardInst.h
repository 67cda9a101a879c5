// CBillboardInst: one tile of a billboard sheet placed in the world.
#pragma once

#include "Engine3D/Material.h"
#include "Math/Quatf.h"
#include "Math/Vec3f.h"

class CBillboard;

// An instance starts a cache line: what a frame's passes write and its culling and sorting read fills that line.
class alignas(64) CBillboardInst {
public:
    CBillboardInst() = default;

    CBillboardInst(const CBillboardInst&) = delete;
    CBillboardInst& operator=(const CBillboardInst&) = delete;

    int GetId() const { return m_nId; }
    // The texture tile shown (CBillboard::GetTileIndex of the column and row); -1 without a sheet.
    int GetTileIndex() const;

    CVec3f m_vPosition;
    bool m_bVisible = true;
    bool m_bMirror = false;
    int m_nGroup = 0;                    // first sort key
    float m_fDepthBias = 0.0f;           // added to the sort key
    int m_nId = -1;                      // instance id
    float m_fScale = 1.0f;               // whole quad
    CBillboard* m_pBillboard = nullptr;  // the sheet
    int m_nColumn = 0;
    int m_nRow = 0;
    float m_fWidthFactor = 1.0f;         // applied to the right edge
    float m_fHeightFactor = 1.0f;        // applied to the bottom edge
    int m_nAxisFlags = 2;                // 1, 2, 4: turned about x, y, z by the rotation
    CQuatf m_qRotation;
    CMaterial m_material;                // its tint (a dead soldier's darkening) lies in the second line
    int m_anExtra[6] = {};
};
