// CMeshObject: one placed mesh of a 3D scene, with its draw state, its footprint on the ground and
// the blocking rectangles of wall and keep pieces.
#pragma once

#include "Engine3D/Material.h"
#include "Math/Pt2i.h"
#include "Math/Quatf.h"
#include "Math/Vec3f.h"

class CMesh;
class CRect;
class CRectList;

// Bits of a structure's flags word that choose the blocking rectangles of a piece.
constexpr int PIECE_FLAG_PALACE_BASE = 0x2;       // with the palace base mesh
constexpr int PIECE_FLAG_SIDES = 0x4;             // edges on two opposite sides
constexpr int PIECE_FLAG_ENDS = 0x20000;          // edges at the two ends
constexpr int PIECE_FLAG_WALL_TURN = 0x2000000;   // kind read from the wall-turn mesh name
constexpr int PIECE_FLAG_TWO_SIDES = 0x4000000;
constexpr int PIECE_FLAG_CORNER = 0x8000000;
constexpr int PIECE_FLAG_NAME_END = 0x10000000;   // kind read from the end of the mesh name

class CMeshObject {
public:
    CMeshObject() = default;
    virtual ~CMeshObject() = default;

    CMeshObject(const CMeshObject&) = delete;
    CMeshObject& operator=(const CMeshObject&) = delete;

    int GetId() const { return m_nId; }
    // (x, z) of the position, each truncated.
    CPt2i GetPosition2D() const;
    // Steps the emission red, green, blue and alpha by 0.1 up or down; the direction turns at 1
    // and 0, also between two components of one step.
    void Blink();
    // Draw order: priority, then the texture of the mesh's first material, then the id.
    static bool IsDrawnBefore(const CMeshObject* a, const CMeshObject* b);

    // Appends the ground rectangle (x, z) of frame 0's vertices turned by the rotation and moved to
    // the position; false (nothing appended) without a mesh frame.
    bool AddFootprint(CRectList* pOut) const;
    // Appends the rectangles of the ground a wall or keep piece blocks, by its facing (compass
    // point of four), the structure's flags and the mesh's file name; false without a mesh frame.
    bool AddBlockingRects(int nDirection, int nFlags, const char* pszMeshName, CRectList* pOut) const;

    // What the frame's sorting and culling read comes first, so that they touch one cache line.
    int m_nPriority = 0;             // first key of the draw order
    int m_nId = 0;
    CMesh* m_pMesh = nullptr;        // shared; owned by the scene's mesh list
    CVec3f m_vPosition;
    int m_nCurrentFrame = 0;
    int m_nNextFrame = 0;            // equal to the current frame when not animating
    bool m_bVisible = true;
    bool m_bNeverCulled = false;
    bool m_bBlinking = false;        // the renderer calls Blink once per frame while set
    bool m_bBlinkRising = true;
    bool m_bSorted = false;
    bool m_bGround = false;          // terrain: picking and ground collection use it
    float m_fFrameWeight = 1.0f;     // weight of the current frame when two frames are blended
    float m_fScale = 1.0f;
    CQuatf m_qRotation;
    CQuatf m_qRotation2;
    CMaterial m_material;            // drawing material, animated by Blink
    CMaterial m_keptMaterial;        // the mesh's material as it was given

private:
    bool GetFootprint(CRect& rect) const;
};
