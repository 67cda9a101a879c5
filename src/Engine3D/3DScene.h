// C3DScene: the scene the renderer draws natively in 3D: meshes, placed mesh objects in four draw
// lists, billboard sheets and instances, camera, heading, light and fog, and the per-frame visible
// and draw lists; the 2D overlay of its base scene is drawn on top.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "Engine3D/3DCamera.h"
#include "Engine3D/BillboardInstMap.h"
#include "Engine3D/BillboardList.h"
#include "DataStructures/IntToStrMap.h"
#include "DataStructures/StrToIntMap.h"
#include "Engine3D/KeySort.h"
#include "Engine/DDScene.h"
#include "Math/Orientation.h"
#include "Math/Plane3f.h"
#include "Engine3D/MeshList.h"
#include "Engine3D/MeshObjectList.h"

class C3DScene : public CDDScene {
public:
    // Radius of the sphere around a billboard instance's position used for culling.
    static constexpr float BILLBOARD_RADIUS = 150.0f;

    C3DScene();
    ~C3DScene() override;

    // Sorts the sorted lists after changes and the plain lists every time, then builds the 2D
    // overlay's render list.
    void PrepareForRendering() override;
    // Lists the visible instances of the first instance map in ascending id; with the six frustum
    // planes, those whose sphere lies wholly behind one plane are left out.
    virtual void BuildVisibleInstanceList(const CPlane3f* pPlanes);
    // The CPU side of drawing the mesh objects: lists 1 and 2 merged in draw order (blinking
    // objects blink first), then lists 3 and 4; invisible objects and, with planes, unanimated
    // objects whose frame bounds lie wholly behind one plane are left out (unless never culled).
    void BuildDrawLists(const CPlane3f* pPlanes);
    // True unless all eight corners of the box lie behind one and the same plane.
    static bool IsBoxInFrustum(const CVec3f& vMin, const CVec3f& vMax, const CPlane3f planes[6]);

    // Meshes.
    CMesh* NewMesh(int nId);
    bool RemoveMesh(int nId, bool bDestroy);
    // Loads a frame of the mesh (CMesh::LoadFrame) and registers the path's name key under the
    // mesh's id; the mesh keeps the id the scene gave it.
    bool LoadMeshFile(CMesh* pMesh, const char* pszPath, int nFrame);
    CMesh* FindMeshByFileName(const char* pszPath) const;
    // The name of a path's last component with its separator and without its extension:
    // "data\\trees\\pine.obj" gives "\\pine" (either separator gives a backslash).
    static std::string GetNameKey(const char* pszPath);
    CMeshList& GetMeshes() { return m_meshes; }

    // Mesh objects. NewObject refuses an absent mesh (null). The sorted lists are 2 and 4; the
    // second layer is drawn without depth writes.
    CMeshObject* NewObject(int nObjectId, int nMeshId, bool bSorted, bool bSecondLayer);
    // An owning list deletes the object unless bDestroy is clear and pTaken receives it.
    bool RemoveObject(int nId, bool bDestroy, std::unique_ptr<CMeshObject>* pTaken = nullptr);
    CMeshObject* GetObject(int nId) const;
    void CollectGroundObjects(CMeshObjectList* pOut) const;
    void CollectGroundMeshes(CMeshList* pOut) const;
    // List n of 1 plain, 2 sorted, 3 plain second layer, 4 sorted second layer.
    const CMeshObjectList& GetObjectList(int n) const { return *m_objectLists[n >= 1 && n <= 4 ? n - 1 : 0]; }
    bool NeedsResort() const { return m_bResort; }

    // Billboards. NewBillboard refuses a first tile of -1 and NewBillboardInst an absent sheet or
    // an id already present (null).
    CBillboard* NewBillboard(int nId, int nFirstTile, bool bSingleTile);
    CBillboard* GetBillboard(int nId) const { return m_billboards.Find(nId); }
    CBillboardInst* NewBillboardInst(int nInstanceId, int nBillboardId, bool bSecond);
    // Looks only in the first instance map.
    CBillboardInst* GetBillboardInst(int nId) const { return m_instances[0].Find(nId); }
    // The scene owns the instances of both maps: the instance is destroyed unless bDestroy is clear
    // and pTaken receives it; a destroyed instance's storage serves the next NewBillboardInst.
    void RemoveBillboardInst(int nId, bool bSecond, bool bDestroy, std::unique_ptr<CBillboardInst>* pTaken = nullptr);
    const CBillboardInstMap& GetBillboardInsts() const { return m_instances[0]; }

    // Per-frame lists.
    std::span<CBillboardInst* const> GetVisibleInstances() const
    {
        DropRemovedVisible();
        return {m_visible.data(), m_nVisible};
    }
    int GetVisibleCount() const
    {
        DropRemovedVisible();
        return static_cast<int>(m_nVisible);
    }
    void SortVisibleBillboards();
    void SortVisibleBillboardsByHeading();
    const std::vector<CMeshObject*>& GetDrawList() const { return m_drawList; }
    const std::vector<CMeshObject*>& GetSecondLayerDrawList() const { return m_secondLayerDrawList; }
    // qsort-style comparisons with the cosine and sine of the heading's sort direction.
    static int CompareBillboardsByHeading(const CBillboardInst* a, const CBillboardInst* b, float c, float s);
    static int CompareBillboardsByBias(const CBillboardInst* a, const CBillboardInst* b, float c, float s);

    // Camera, heading, light and fog.
    const C3DCamera& GetCamera() const { return m_camera; }
    void SetCamera(const C3DCamera& camera) { m_camera = camera; }
    COrientation GetCameraOrientation() const { return m_heading; }
    // The scroll scene's SetHeading also moves its camera.
    void SetCameraOrientation(const COrientation& heading) { m_heading = heading; }
    int GetLightColour() const { return m_nLightColour; }
    void SetLightColour(int nColour) { m_nLightColour = nColour; }
    const CVec3f& GetLightDirection() const { return m_vLightDirection; }
    void SetLightDirection(const CVec3f& direction) { m_vLightDirection = direction; }
    int GetFogColour() const { return m_nFogColour; }
    float GetFogDensity() const { return m_fFogDensity; }
    float GetFogStart() const { return m_fFogStart; }
    float GetFogEnd() const { return m_fFogEnd; }
    int GetFogMode() const { return m_nFogMode; }
    void SetFog(int nColour, float fDensity, float fStart, float fEnd, int nMode);
    // Written by the battle mode after it has drawn a frame; nothing in the scene reads it.
    bool IsFrameDrawn() const { return m_bFrameDrawn; }
    void SetFrameDrawn(bool bDrawn) { m_bFrameDrawn = bDrawn; }

protected:
    explicit C3DScene(int nSceneType);

    COrientation m_heading;
    C3DCamera m_camera;

private:
    CMeshObjectList& List(int n) { return *m_objectLists[n - 1]; }
    void MergeInto(std::vector<CMeshObject*>& out, int nPlain, int nSorted, const CPlane3f* pPlanes, bool bBlink);
    bool ShouldDraw(CMeshObject& object, const CPlane3f* pPlanes) const;
    // Takes the instances removed since the visible list was built out of it, in one pass over it.
    void DropRemovedVisible() const;

    bool m_bSortedListsEnabled = true;
    // The visible instances are the first m_nVisible entries; the array only grows. Instances removed while it
    // holds some wait in m_removedVisible until the list is next read, so that removals cost no pass each.
    mutable std::vector<CBillboardInst*> m_visible;
    mutable size_t m_nVisible = 0;
    mutable std::vector<const CBillboardInst*> m_removedVisible;
    bool m_bFrameDrawn = false;
    CMeshList m_meshes{true};
    std::unique_ptr<CMeshObjectList> m_objectLists[4];
    bool m_bResort = true;
    CBillboardList m_billboards;
    CBillboardInstMap m_instances[2];
    int m_nLightColour = 0xffffff;
    CVec3f m_vLightDirection{0.0f, -1.0f, -0.5f};
    int m_nFogColour = 0xffffff;
    float m_fFogDensity = 0.0f;
    float m_fFogEnd = 800000.0f;
    float m_fFogStart = 0.0f;
    int m_nFogMode = 2;  // 2: linear
    CStrToIntMap m_meshIdsByName;
    CIntToStrMap m_meshNamesById;
    // The heading's sort direction, kept by SortVisibleBillboardsByHeading for both sorts.
    float m_fSortCos = 1.0f;
    float m_fSortSin = 0.0f;
    // The billboard sorts' keys and scratch space, kept so that frames allocate nothing.
    std::vector<SKeyRecord<5, CBillboardInst*>> m_biasKeys, m_biasScratch;
    std::vector<SKeyRecord<3, CBillboardInst*>> m_headingKeys, m_headingScratch;
    std::vector<CMeshObject*> m_drawList;
    std::vector<CMeshObject*> m_secondLayerDrawList;
};
