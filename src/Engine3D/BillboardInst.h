// CBillboardInst: one tile of a billboard sheet placed in the world.
#pragma once

#include "Engine3D/Material.h"
#include "Math/Quatf.h"
#include "Math/Vec3f.h"

class CBillboard;

class CBillboardInst {
public:
    CBillboardInst() = default;

    CBillboardInst(const CBillboardInst&) = delete;
    CBillboardInst& operator=(const CBillboardInst&) = delete;

    int GetId() const { return m_nId; }
    // The texture tile shown (CBillboard::GetTileIndex of the column and row); -1 without a sheet.
    int GetTileIndex() const;

    // What the frame's culling and sorting read comes first, so that they touch one cache line.
    CVec3f m_vPosition;
    bool m_bVisible = true;
    int m_nGroup = 0;                    // first sort key
    float m_fDepthBias = 0.0f;           // added to the sort key
    int m_nId = -1;                      // instance id
    CBillboard* m_pBillboard = nullptr;  // the sheet
    int m_nColumn = 0;
    int m_nRow = 0;
    CQuatf m_qRotation;
    float m_fScale = 1.0f;               // whole quad
    float m_fWidthFactor = 1.0f;         // applied to the right edge
    float m_fHeightFactor = 1.0f;        // applied to the bottom edge
    bool m_bMirror = false;
    CMaterial m_material;
    int m_nAxisFlags = 2;                // 1, 2, 4: turned about x, y, z by the rotation
    int m_anExtra[6] = {};
};
