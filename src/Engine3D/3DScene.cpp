// C3DScene: meshes, mesh objects, billboards and the per-frame lists.
#include "Engine3D/3DScene.h"

#include <algorithm>
#include <cmath>

#include "System/Profiler.h"

namespace {

// Keeps the meshes, mesh objects and billboards of a 3D scene and turns them into culled, ordered
// lists for drawing. Lists 1 and 2 hold the plain and sorted objects of the first layer, 3 and 4
// those of the second. PrepareForRendering sorts them, and BuildDrawLists then merges each pair,
// which relies on that order. Billboard instances of the first map go through
// BuildVisibleInstanceList into m_visible, where the two sorts reorder them in place. Objects and
// instances point to their mesh or billboard without owning it, so those must outlive them.
int Sign(float f)
{
    return f > 0.0f ? 1 : (f < 0.0f ? -1 : 0);
}

// Compares rather than subtracts, since a difference such as -2147483648 - 1 would overflow.
int CompareInts(int a, int b)
{
    return a > b ? 1 : (a < b ? -1 : 0);
}

} // namespace

C3DScene::C3DScene()
    : C3DScene(SCENE_TYPE_3D)
{
}

C3DScene::C3DScene(int nSceneType)
    : CDDScene(nSceneType), m_heading(ORIENT_GetSector16(0))
{
    // All the lists exist from here on; the other methods use them without a null test.
    for (auto& pList : m_objectLists) pList = std::make_unique<CMeshObjectList>(true);
}

// Objects hold plain pointers to meshes, so the objects go first.
C3DScene::~C3DScene()
{
    for (auto& pList : m_objectLists) pList->DeleteAll();
    m_meshes.DeleteAll();
}

void C3DScene::PrepareForRendering()
{
    PROFILER_StartTimer("3dScene::PrepareForRendering", 0);
    // The sorted lists are put in order again only after a change, which NewObject and
    // RemoveObject flag. Code that alters an object's place in the order by other means has to
    // raise the flag as well. Lists 1 and 3 are sorted on every call.
    if (m_bResort) {
        List(2).Sort();
        List(4).Sort();
        m_bResort = false;
    }
    List(1).Sort();
    List(3).Sort();
    CDDScene::BuildRenderList();
    PROFILER_StopTimer("3dScene::PrepareForRendering");
}

CMesh* C3DScene::NewMesh(int nId)
{
    auto pMesh = std::make_unique<CMesh>();
    pMesh->SetId(nId);
    return m_meshes.Append(std::move(pMesh));
}

bool C3DScene::RemoveMesh(int nId, bool bDestroy)
{
    return m_meshes.Remove(nId, bDestroy);
}

// "trees\Oak.msh" becomes "\Oak", but a bare "Oak.msh" becomes "Oak", so the two do not match.
// Exactly four characters are cut, whatever they are: "Oak.mesh" leaves "Oak.".
std::string C3DScene::GetNameKey(const char* pszPath)
{
    if (!pszPath) return {};
    const std::string path(pszPath);
    const size_t nSeparator = path.find_last_of("\\/");
    std::string key = nSeparator == std::string::npos ? path : "\\" + path.substr(nSeparator + 1);
    // The extension with its dot; a shorter key is emptied rather than cut before its start.
    key.resize(key.size() >= 4 ? key.size() - 4 : 0);
    return key;
}

bool C3DScene::LoadMeshFile(CMesh* pMesh, const char* pszPath, int nFrame)
{
    if (!pMesh || !pszPath) return false;
    // The id is put back after LoadFrame on both paths, so the mesh keeps it whatever the load
    // does.
    const int nId = pMesh->GetId();
    if (!pMesh->LoadFrame(pszPath, nFrame)) {
        pMesh->SetId(nId);
        return false;
    }
    pMesh->SetId(nId);
    // The names are recorded only after a successful load. The key has no folder, so files of the
    // same name in different folders share one.
    const std::string key = GetNameKey(pszPath);
    m_meshIdsByName.Set(key.c_str(), nId);
    m_meshNamesById.Set(nId, key.c_str());
    return true;
}

CMesh* C3DScene::FindMeshByFileName(const char* pszPath) const
{
    int32_t nId = 0;
    if (!m_meshIdsByName.Lookup(GetNameKey(pszPath).c_str(), nId)) return nullptr;
    return m_meshes.FindByID(nId);
}

CMeshObject* C3DScene::NewObject(int nObjectId, int nMeshId, bool bSorted, bool bSecondLayer)
{
    CMesh* pMesh = m_meshes.FindByID(nMeshId);
    if (!pMesh) return nullptr;
    auto pObject = std::make_unique<CMeshObject>();
    pObject->m_pMesh = pMesh;
    pObject->m_bSorted = bSorted;
    pObject->m_nId = nObjectId;
    // The object starts with the mesh's first material, if there is one, and m_keptMaterial starts
    // out equal to it.
    if (!pMesh->GetMaterials().empty()) pObject->m_material = pMesh->GetMaterials()[0];
    pObject->m_keptMaterial = pObject->m_material;
    // With the sorted lists switched off, a sorted object goes into the plain list of its layer
    // but keeps its m_bSorted mark.
    if (bSorted && m_bSortedListsEnabled) {
        m_bResort = true;
        return List(bSecondLayer ? 4 : 2).Append(std::move(pObject));
    }
    return List(bSecondLayer ? 3 : 1).Append(std::move(pObject));
}

// Stops at the first list that holds the id, trying the sorted lists first. Only a removal from
// those calls for a new sort.
bool C3DScene::RemoveObject(int nId, bool bDestroy, std::unique_ptr<CMeshObject>* pTaken)
{
    for (int n : {2, 4})
        if (List(n).Remove(nId, bDestroy, pTaken)) {
            m_bResort = true;
            return true;
        }
    for (int n : {1, 3})
        if (List(n).Remove(nId, bDestroy, pTaken)) return true;
    return false;
}

CMeshObject* C3DScene::GetObject(int nId) const
{
    // RemoveObject searches in another order (2, 4, 1, 3), so ids must be unique across the four
    // lists for both methods to mean the same object.
    for (int n : {1, 3, 2, 4})
        if (CMeshObject* pObject = m_objectLists[n - 1]->FindByID(nId)) return pObject;
    return nullptr;
}

void C3DScene::CollectGroundObjects(CMeshObjectList* pOut) const
{
    if (!pOut) return;
    // Only the first layer is searched, and only one of its lists: ground objects are expected in
    // list 2 while the sorted lists are enabled, and in list 1 otherwise.
    for (CMeshObject* pObject : GetObjectList(m_bSortedListsEnabled ? 2 : 1))
        if (pObject->m_bGround) pOut->Append(pObject);
}

void C3DScene::CollectGroundMeshes(CMeshList* pOut) const
{
    if (!pOut) return;
    // Append is called once per object, so a mesh shared by several ground objects is passed
    // several times.
    for (CMeshObject* pObject : GetObjectList(m_bSortedListsEnabled ? 2 : 1))
        if (pObject->m_bGround && pObject->m_pMesh) pOut->Append(pObject->m_pMesh);
}

CBillboard* C3DScene::NewBillboard(int nId, int nFirstTile, bool bSingleTile)
{
    if (nFirstTile == -1) return nullptr;
    auto pBillboard = std::make_unique<CBillboard>();
    pBillboard->m_nId = nId;
    pBillboard->m_nFirstTile = nFirstTile;
    pBillboard->m_nSingleTile = bSingleTile ? 1 : 0;
    return m_billboards.Add(std::move(pBillboard));
}

CBillboardInst* C3DScene::NewBillboardInst(int nInstanceId, int nBillboardId, bool bSecond)
{
    CBillboard* pBillboard = m_billboards.Find(nBillboardId);
    if (!pBillboard) return nullptr;
    CBillboardInst* pInstance = m_instances[bSecond ? 1 : 0].Create(nInstanceId);
    if (pInstance) pInstance->m_pBillboard = pBillboard;
    return pInstance;
}

void C3DScene::RemoveBillboardInst(int nId, bool bSecond, bool bDestroy, std::unique_ptr<CBillboardInst>* pTaken)
{
    CBillboardInstMap& instances = m_instances[bSecond ? 1 : 0];
    // An instance destroyed leaves its storage to the next new one.
    CBillboardInst* pRemoved = nullptr;
    // The instance is handed over only when the caller both declines destruction and gives a place
    // for it. With bDestroy false but pTaken null it is still recycled.
    if (!bDestroy && pTaken) {
        if (std::unique_ptr<CBillboardInst> pInstance = instances.Remove(nId)) {
            pRemoved = pInstance.get();
            *pTaken = std::move(pInstance);
        }
    } else {
        pRemoved = instances.Recycle(nId);
    }
    // An instance removed from the first map must not stay in this frame's visible list.
    if (pRemoved && m_nVisible > 0) m_removedVisible.push_back(pRemoved);
}

void C3DScene::DropRemovedVisible() const
{
    if (m_removedVisible.empty()) return;
    // A removed instance's storage may hold a new instance already: that one was not listed either.
    std::sort(m_removedVisible.begin(), m_removedVisible.end());
    const auto itEnd = m_visible.begin() + long(m_nVisible);
    // remove_if keeps the order of those that stay, so a list already sorted remains sorted. The
    // subtraction yields how many were dropped: 5 listed with 2 removed leaves 3.
    m_nVisible -= size_t(itEnd - std::remove_if(m_visible.begin(), itEnd, [this](const CBillboardInst* p) {
                             return std::binary_search(m_removedVisible.begin(), m_removedVisible.end(), p);
                         }));
    m_removedVisible.clear();
}

void C3DScene::SetFog(int nColour, float fDensity, float fStart, float fEnd, int nMode)
{
    m_nFogColour = nColour;
    m_fFogDensity = fDensity;
    m_fFogStart = fStart;
    m_fFogEnd = fEnd;
    m_nFogMode = nMode;
}

void C3DScene::BuildVisibleInstanceList(const CPlane3f* pPlanes)
{
    // The array keeps its size from frame to frame, and grows when more instances are listed.
    const std::vector<CBillboardInst*>& ordered = m_instances[0].GetOrdered();
    // The list is built anew from the instances present now, so earlier removals no longer matter.
    m_removedVisible.clear();
    if (m_visible.size() < ordered.size()) m_visible.resize(ordered.size());
    size_t nVisible = 0;
    if (!pPlanes) {
        for (CBillboardInst* pInstance : ordered) {
            // Each instance is written to the next free slot, but the count moves on only for a
            // visible one, so a hidden one is overwritten by its successor. Entries from
            // m_nVisible on are leftovers.
            m_visible[nVisible] = pInstance;
            nVisible += pInstance->m_bVisible ? 1 : 0;
        }
        m_nVisible = nVisible;
        return;
    }
    // The sphere test of MATH_IsSphereBehindPlane for unit normals: an instance is left out when
    // normal . position - constant <= -radius for some plane. Written without branches, since
    // whether an instance passes is as good as random from one to the next.
    float nx[6], ny[6], nz[6], limit[6];
    // pPlanes must point to six planes.
    for (int i = 0; i < 6; ++i) {
        nx[i] = pPlanes[i].m_vNormal.x;
        ny[i] = pPlanes[i].m_vNormal.y;
        nz[i] = pPlanes[i].m_vNormal.z;
        limit[i] = pPlanes[i].m_fConstant;
    }
    const size_t nCount = ordered.size();
    for (size_t n = 0; n < nCount; ++n) {
        // Instances lie apart in memory; asking for later ones early hides the wait for them.
        if (n + 16 < nCount) __builtin_prefetch(ordered[n + 16]);
        CBillboardInst* pInstance = ordered[n];
        const CVec3f& p = pInstance->m_vPosition;
        unsigned bPasses = pInstance->m_bVisible ? 1u : 0u;
        // A hidden instance starts at 0 and no plane can raise it again. With normal (1, 0, 0) and
        // constant 10, a position at x 12 is 2 in front and passes; one behind the plane passes
        // while it is less than the radius away.
        for (int i = 0; i < 6; ++i) bPasses &= (nx[i] * p.x + ny[i] * p.y + nz[i] * p.z) - limit[i] > -BILLBOARD_RADIUS;
        m_visible[nVisible] = pInstance;
        nVisible += bPasses;
    }
    m_nVisible = nVisible;
}

// Orders by group, then by depth along the heading with the bias added, then by id, which gives
// equal depths a fixed order. c and s are the cosine and sine of the negated heading.
int C3DScene::CompareBillboardsByHeading(const CBillboardInst* a, const CBillboardInst* b, float c, float s)
{
    if (const int n = CompareInts(a->m_nGroup, b->m_nGroup)) return n;
    const float ka = c * a->m_vPosition.z + s * a->m_vPosition.x + a->m_fDepthBias;
    const float kb = c * b->m_vPosition.z + s * b->m_vPosition.x + b->m_fDepthBias;
    if (const int n = Sign(ka - kb)) return n;
    return CompareInts(a->m_nId, b->m_nId);
}

// Here the bias outranks depth, and instances with the same tile come together before depth is
// looked at. The key words in SortVisibleBillboards follow this order, so a change to one needs
// the same change in the other.
int C3DScene::CompareBillboardsByBias(const CBillboardInst* a, const CBillboardInst* b, float c, float s)
{
    if (const int n = CompareInts(a->m_nGroup, b->m_nGroup)) return n;
    if (a->m_fDepthBias != b->m_fDepthBias) return a->m_fDepthBias > b->m_fDepthBias ? 1 : -1;
    if (const int n = CompareInts(a->GetTileIndex(), b->GetTileIndex())) return n;
    const float d = (c * a->m_vPosition.z + s * a->m_vPosition.x) - (c * b->m_vPosition.z + s * b->m_vPosition.x);
    if (const int n = Sign(d)) return n;
    return CompareInts(a->m_nId, b->m_nId);
}

// The sort keys are taken once per instance, as words in the order of the comparisons; the key
// sort then orders them as the comparisons would.
void C3DScene::SortVisibleBillboards()
{
    // These are the values stored by SortVisibleBillboardsByHeading; this method does not follow a
    // heading changed since then.
    const float c = m_fSortCos, s = m_fSortSin;
    m_biasKeys.clear();
    for (CBillboardInst* p : GetVisibleInstances())
        m_biasKeys.push_back({{KEYSORT_IntWord(p->m_nGroup), KEYSORT_FloatWord(p->m_fDepthBias),
                               KEYSORT_IntWord(p->GetTileIndex()),
                               KEYSORT_FloatWord(c * p->m_vPosition.z + s * p->m_vPosition.x), KEYSORT_IntWord(p->m_nId)},
                              p});
    KEYSORT_Sort(m_biasKeys, m_biasScratch);
    // There is one key per visible instance, so the result fits back into the front of m_visible.
    for (size_t i = 0; i < m_biasKeys.size(); ++i) m_visible[i] = m_biasKeys[i].value;
}

void C3DScene::SortVisibleBillboardsByHeading()
{
    // The angle goes from degrees to radians. At 0 degrees c is 1 and s is 0, so depth is z alone;
    // at 90 degrees c is 0 and s is -1, so depth is -x.
    const float h = m_heading.GetAngle() * 0.017453292f;
    m_fSortCos = std::cos(-h);
    m_fSortSin = std::sin(-h);
    const float c = m_fSortCos, s = m_fSortSin;
    m_headingKeys.clear();
    for (CBillboardInst* p : GetVisibleInstances())
        m_headingKeys.push_back({{KEYSORT_IntWord(p->m_nGroup),
                                  KEYSORT_FloatWord(c * p->m_vPosition.z + s * p->m_vPosition.x + p->m_fDepthBias),
                                  KEYSORT_IntWord(p->m_nId)},
                                 p});
    KEYSORT_Sort(m_headingKeys, m_headingScratch);
    for (size_t i = 0; i < m_headingKeys.size(); ++i) m_visible[i] = m_headingKeys[i].value;
}

bool C3DScene::IsBoxInFrustum(const CVec3f& vMin, const CVec3f& vMax, const CPlane3f planes[6])
{
    for (int p = 0; p < 6; ++p) {
        // All eight corners are behind the plane exactly when the corner farthest along its normal is.
        const CVec3f& n = planes[p].m_vNormal;
        const CVec3f farthest(n.x >= 0.0f ? vMax.x : vMin.x, n.y >= 0.0f ? vMax.y : vMin.y, n.z >= 0.0f ? vMax.z : vMin.z);
        // With normal (1, 0, 0) and constant 10, a box from x 2 to 8 gives -2 and is out, and one
        // from 2 to 12 gives 2 and stays. Each plane is tested alone, so a box near a corner of
        // the view can pass without being seen.
        if (n.Dot(farthest) - planes[p].m_fConstant < 0.0f) return false;
    }
    return true;
}

bool C3DScene::ShouldDraw(CMeshObject& object, const CPlane3f* pPlanes) const
{
    if (!object.m_bVisible || !object.m_pMesh) return false;
    // An object between two frames is drawn untested, as the bounds below belong to the current
    // frame only.
    if (!pPlanes || object.m_bNeverCulled || object.m_nCurrentFrame != object.m_nNextFrame) return true;
    CFrameData* pFrame = object.m_pMesh->GetFrame(object.m_nCurrentFrame);
    if (!pFrame) return false;
    // The bounds are worked out at first need and kept in the frame, so objects sharing the mesh
    // share them.
    if (!pFrame->m_bBoundsValid) pFrame->ComputeBounds();
    return IsBoxInFrustum(pFrame->m_vBoundsMin + object.m_vPosition, pFrame->m_vBoundsMax + object.m_vPosition, pPlanes);
}

// Walks a plain and a sorted list as one sequence: the sorted list's next object comes first when
// it is drawn before the plain list's.
void C3DScene::MergeInto(std::vector<CMeshObject*>& out, int nPlain, int nSorted, const CPlane3f* pPlanes, bool bBlink)
{
    out.clear();
    const CMeshObjectList& plain = List(nPlain);
    const CMeshObjectList& sorted = List(nSorted);
    auto itPlain = plain.begin(), itSorted = sorted.begin();
    while (itPlain != plain.end() || itSorted != sorted.end()) {
        // The end tests come first, so neither iterator is read past its list. When IsDrawnBefore
        // does not favour the sorted object, the plain one goes first.
        const bool bTakeSorted =
            itSorted != sorted.end() && (itPlain == plain.end() || CMeshObject::IsDrawnBefore(*itSorted, *itPlain));
        CMeshObject* pObject = bTakeSorted ? *itSorted++ : *itPlain++;
        // Blink comes before ShouldDraw, so what it changes counts in the same pass, and it also
        // runs for objects that are then left out.
        if (bBlink && pObject->m_bBlinking) pObject->Blink();
        if (ShouldDraw(*pObject, pPlanes)) out.push_back(pObject);
    }
}

void C3DScene::BuildDrawLists(const CPlane3f* pPlanes)
{
    // Only the first layer's objects are made to blink here; the second layer passes false.
    MergeInto(m_drawList, 1, 2, pPlanes, true);
    MergeInto(m_secondLayerDrawList, 3, 4, pPlanes, false);
}
