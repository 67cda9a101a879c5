// Tests of C3DScene: meshes and their name keys, mesh objects in the four lists, billboards and
// instances, the visible list with frustum culling, billboard sorts and the draw lists.
#include <gtest/gtest.h>

#include <cmath>
#include <span>

#include "Engine3D/3DScene.h"
#include "Engine3D/CameraProjection.h"
#include "MeshFixture.h"
#include "Platform/TempFolder.h"

namespace {

// The three overloads turn lists of pointers into ids in list order, so that a failed comparison
// prints readable numbers.
std::vector<int> Ids(const CMeshObjectList& list)
{
    std::vector<int> ids;
    for (const CMeshObject* pObject : list) ids.push_back(pObject->GetId());
    return ids;
}

std::vector<int> Ids(const std::vector<CMeshObject*>& list)
{
    std::vector<int> ids;
    for (const CMeshObject* pObject : list) ids.push_back(pObject->GetId());
    return ids;
}

// The span only views the scene's list, but the returned ids are a copy and stay as they were when
// the scene later sorts or shortens that list.
std::vector<int> Ids(std::span<CBillboardInst* const> list)
{
    std::vector<int> ids;
    for (const CBillboardInst* pInstance : list) ids.push_back(pInstance->GetId());
    return ids;
}

// A scene with square meshes 1 (texture 5) and 2 (texture 3).
class C3DSceneTest : public ::testing::Test {
protected:
    // Runs before each test on a fresh scene. The two meshes get different textures because the
    // draw order depends on the texture, and their ids run against it: mesh 2 has the smaller one.
    void SetUp() override
    {
        for (auto [nId, nTexture] : {std::pair{1, 5}, std::pair{2, 3}}) {
            CMesh* pMesh = m_scene.NewMesh(nId);
            FillSquare(*pMesh, 0, 0, 10, 10);
            pMesh->SetMaterialTexture(nTexture, 0);
        }
        // Sheet 1 is what AddInstance hangs its instances on. If this assertion fails, the test
        // body is not run.
        ASSERT_NE(m_scene.NewBillboard(1, 100, false), nullptr);
    }
    // Puts an instance of sheet 1 into the first map at height 0. The id must be new there,
    // because NewBillboardInst answers a duplicate with null and the result is used at once.
    CBillboardInst* AddInstance(int nId, float x, float z, int nGroup = 0, float fBias = 0.0f)
    {
        CBillboardInst* pInstance = m_scene.NewBillboardInst(nId, 1, false);
        pInstance->m_vPosition = CVec3f(x, 0.0f, z);
        pInstance->m_nGroup = nGroup;
        pInstance->m_fDepthBias = fBias;
        return pInstance;
    }

    C3DScene m_scene;
};

} // namespace

TEST(C3DSceneNameKeyTest, LastComponentWithoutExtension)
{
    // A key keeps a leading backslash when the path has a folder, also where the path was written
    // with a forward slash, and has none for a bare file name. The last two paths give an empty
    // key.
    struct Case {
        const char* pszPath;
        const char* pszKey;
    } cases[] = {
        {"data\\trees\\pine.obj", "\\pine"}, {"x\\dir\\tree.mmf", "\\tree"}, {"y/tree.obj", "\\tree"},
        {"pine.obj", "pine"},                {"a.b", ""},                    {"x\\ab", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(C3DScene::GetNameKey(c.pszPath), c.pszKey) << c.pszPath;
}

TEST_F(C3DSceneTest, MeshFilesAreFoundByTheirNameKey)
{
    CTempFolder folder;
    folder.MakeFile("y/tree.obj", "v 0 0 0\nv 1 0 0\nv 0 0 1\nf 1 2 3\n");
    CMesh* pMesh = m_scene.NewMesh(40);
    ASSERT_TRUE(m_scene.LoadMeshFile(pMesh, (folder / "y/tree.obj").c_str(), 0));
    EXPECT_EQ(pMesh->GetId(), 40);
    // The path asked for shares neither folder nor extension with the file loaded: both reduce to
    // the key "\\tree", which is all that the lookup compares.
    EXPECT_EQ(m_scene.FindMeshByFileName("x\\dir\\tree.mmf"), pMesh);
    CMesh* pOther = m_scene.NewMesh(41);
    // No bush.obj was made, so the load fails. Mesh 41 itself stays in the scene, which is why the
    // first removal below succeeds and only the second finds nothing.
    EXPECT_FALSE(m_scene.LoadMeshFile(pOther, (folder / "y/bush.obj").c_str(), 0));
    EXPECT_EQ(m_scene.FindMeshByFileName("bush.obj"), nullptr) << "a failed load registers nothing";
    EXPECT_TRUE(m_scene.RemoveMesh(41, true));
    EXPECT_FALSE(m_scene.RemoveMesh(41, true));
}

TEST_F(C3DSceneTest, ObjectsGoToTheirListsAndTheResortFlagFollowsTheSortedOnes)
{
    EXPECT_EQ(m_scene.NewObject(9, 77, false, false), nullptr) << "an absent mesh is refused";
    // The two flags choose the list: neither gives list 1, the first alone list 2, the second
    // alone list 3, and both list 4.
    CMeshObject* pPlain = m_scene.NewObject(10, 1, false, false);
    m_scene.NewObject(11, 2, true, false);
    m_scene.NewObject(12, 1, false, true);
    m_scene.NewObject(13, 2, true, true);
    EXPECT_EQ(Ids(m_scene.GetObjectList(1)), std::vector<int>{10});
    EXPECT_EQ(Ids(m_scene.GetObjectList(2)), std::vector<int>{11});
    EXPECT_EQ(Ids(m_scene.GetObjectList(3)), std::vector<int>{12});
    EXPECT_EQ(Ids(m_scene.GetObjectList(4)), std::vector<int>{13});
    EXPECT_EQ(pPlain->m_material.m_nTextureId, 5) << "the mesh's first material is copied";
    EXPECT_EQ(pPlain->m_keptMaterial.m_nTextureId, 5);

    // Preparing clears the resort flag, so what it reads afterwards is due to the removals alone.
    m_scene.PrepareForRendering();
    EXPECT_FALSE(m_scene.NeedsResort());
    EXPECT_TRUE(m_scene.RemoveObject(10, true));
    EXPECT_FALSE(m_scene.NeedsResort()) << "list 1 is sorted every frame anyway";
    std::unique_ptr<CMeshObject> pTaken;
    // With false and a pointer to fill, the object is handed over instead of destroyed. It can
    // still be read through pTaken, while the scene no longer knows its id.
    EXPECT_TRUE(m_scene.RemoveObject(11, false, &pTaken));
    EXPECT_TRUE(m_scene.NeedsResort());
    EXPECT_EQ(pTaken->GetId(), 11);
    EXPECT_FALSE(m_scene.RemoveObject(11, true));
}

TEST_F(C3DSceneTest, LookUpOrderSortingAndGroundCollection)
{
    // Two objects share id 5, one in list 2 and one in list 3, so an object id need not be unique
    // across the lists. The lookup returns the one from list 3 although it was made later.
    m_scene.NewObject(5, 1, true, false)->m_nPriority = 7;
    CMeshObject* pFirst = m_scene.NewObject(5, 1, false, true);
    m_scene.NewObject(6, 2, true, false)->m_bGround = true;
    m_scene.NewObject(4, 1, true, false)->m_bGround = true;
    EXPECT_EQ(m_scene.GetObject(5), pFirst) << "lists 1 and 3 are searched before 2 and 4";
    EXPECT_EQ(m_scene.GetObject(99), nullptr);
    // Object 6 comes first by texture 3 and object 4 next by texture 5. Object 5 uses the same
    // mesh as 4 but goes last through its priority 7.
    m_scene.PrepareForRendering();
    // Priority first, then the mesh texture (mesh 2 has texture 3, mesh 1 texture 5), then the id.
    EXPECT_EQ(Ids(m_scene.GetObjectList(2)), (std::vector<int>{6, 4, 5}));
    CMeshObjectList ground(false);
    // Collection follows the sorted list, so it must come after PrepareForRendering for this order
    // to hold: 6 before 4, and hence mesh 2 before mesh 1.
    m_scene.CollectGroundObjects(&ground);
    EXPECT_EQ(Ids(ground), (std::vector<int>{6, 4}));
    CMeshList meshes(false);
    m_scene.CollectGroundMeshes(&meshes);
    EXPECT_EQ(meshes.GetAt(0)->GetId(), 2);
}

TEST_F(C3DSceneTest, BillboardsAndInstanceMaps)
{
    EXPECT_EQ(m_scene.NewBillboard(2, -1, true), nullptr);
    EXPECT_EQ(m_scene.NewBillboardInst(1, 99, false), nullptr) << "an absent sheet is refused";
    AddInstance(3, 0, 0);
    // The last argument picks the second map. Instance 4 is therefore found neither by
    // GetBillboardInst nor in the visible list, and its removal must name that map too.
    CBillboardInst* pSecond = m_scene.NewBillboardInst(4, 1, true);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_EQ(m_scene.NewBillboardInst(3, 1, false), nullptr) << "an id already present is refused";
    EXPECT_EQ(m_scene.GetBillboardInst(4), nullptr) << "the second map is not searched";
    m_scene.BuildVisibleInstanceList(nullptr);
    EXPECT_EQ(Ids(m_scene.GetVisibleInstances()), std::vector<int>{3});
    std::unique_ptr<CBillboardInst> pTaken;
    m_scene.RemoveBillboardInst(4, true, false, &pTaken);
    // The very object is handed over, not a copy of it.
    EXPECT_EQ(pTaken.get(), pSecond);
    m_scene.RemoveBillboardInst(3, false, true);
    EXPECT_EQ(m_scene.GetBillboardInst(3), nullptr);
    // The list is not rebuilt between the removal and this count, so the removal itself must take
    // the pointer out. Otherwise the list would point to a destroyed instance.
    EXPECT_EQ(m_scene.GetVisibleCount(), 0) << "a removed instance leaves the visible list";
}

TEST_F(C3DSceneTest, ADestroyedInstancesStorageServesTheNextNewInstanceAsNew)
{
    ASSERT_NE(m_scene.NewBillboard(2, 200, false), nullptr);
    // The position, group, bias, row, visibility and tint set here are all checked further down,
    // so that a value left over in reused storage is caught.
    CBillboardInst* pOld = AddInstance(10, 5.0f, 6.0f, 3, 1.5f);
    pOld->m_nRow = 2;
    pOld->m_bVisible = false;
    pOld->m_material.m_bTint = true;
    AddInstance(20, 0.0f, 0.0f);
    m_scene.BuildVisibleInstanceList(nullptr);
    m_scene.RemoveBillboardInst(10, false, true);
    EXPECT_EQ(m_scene.GetBillboardInsts().GetSpareCount(), 1);
    // Sheet 2 exists, so only the id can be the ground for refusal. The check has to come before
    // the spare is taken, or a refused call would use it up.
    EXPECT_EQ(m_scene.NewBillboardInst(20, 2, false), nullptr) << "an id present is refused, the spare kept";
    EXPECT_EQ(m_scene.GetBillboardInsts().GetSpareCount(), 1);

    CBillboardInst* pNew = m_scene.NewBillboardInst(30, 2, false);
    // The pointers are compared as addresses only: from here on pOld names the new instance 30,
    // and nothing of instance 10 may be read through it.
    ASSERT_EQ(pNew, pOld);
    EXPECT_EQ(m_scene.GetBillboardInsts().GetSpareCount(), 0);
    EXPECT_EQ(pNew->GetId(), 30);
    EXPECT_EQ(pNew->m_pBillboard, m_scene.GetBillboard(2));
    EXPECT_EQ(pNew->m_vPosition.x, 0.0f);
    EXPECT_EQ(pNew->m_vPosition.z, 0.0f);
    EXPECT_EQ(pNew->m_nGroup, 0);
    EXPECT_EQ(pNew->m_fDepthBias, 0.0f);
    EXPECT_EQ(pNew->m_nRow, 0);
    EXPECT_TRUE(pNew->m_bVisible);
    EXPECT_FALSE(pNew->m_material.m_bTint);
    EXPECT_EQ(m_scene.GetBillboardInst(10), nullptr);
    m_scene.BuildVisibleInstanceList(nullptr);
    EXPECT_EQ(Ids(m_scene.GetVisibleInstances()), (std::vector<int>{20, 30}));

    // An instance handed over keeps its storage away from the scene.
    std::unique_ptr<CBillboardInst> pTaken;
    m_scene.RemoveBillboardInst(30, false, false, &pTaken);
    EXPECT_EQ(pTaken.get(), pNew);
    EXPECT_EQ(m_scene.GetBillboardInsts().GetSpareCount(), 0);
    // pTaken still owns the storage of instance 30, so a new instance cannot have the same
    // address.
    EXPECT_NE(m_scene.NewBillboardInst(40, 1, false), pNew);
}

// Removed instances leave the built list together, in its order, however many; a new instance in a removed one's
// storage is not listed before the next build.
TEST_F(C3DSceneTest, InstancesRemovedAfterTheBuildLeaveTheVisibleList)
{
    for (int nId = 1; nId <= 6; ++nId) AddInstance(nId, float(nId), 0.0f);
    m_scene.BuildVisibleInstanceList(nullptr);
    m_scene.SortVisibleBillboards();
    // The ids are copied before the removals; a kept span would change along with the list.
    const std::vector<int> sorted = Ids(m_scene.GetVisibleInstances());
    // Ids 5 and 2 are removed against their numerical order, and 9 does not exist, so removing an
    // absent id must leave the list as it is.
    for (const int nId : {5, 2, 9}) m_scene.RemoveBillboardInst(nId, false, true);
    std::unique_ptr<CBillboardInst> pTaken;
    m_scene.RemoveBillboardInst(4, false, false, &pTaken);
    // Instance 7 can get the storage of 5 or 2. If the list still held the old pointer, 7 would
    // appear in it in the place of the removed one.
    ASSERT_NE(AddInstance(7, 0.0f, 0.0f), nullptr);
    // The expected list is derived from the sorted one, so this test holds for whatever order the
    // sort gives and checks only that the survivors keep it.
    std::vector<int> expected;
    for (const int nId : sorted)
        if (nId != 5 && nId != 2 && nId != 4) expected.push_back(nId);
    EXPECT_EQ(Ids(m_scene.GetVisibleInstances()), expected);
    m_scene.BuildVisibleInstanceList(nullptr);
    EXPECT_EQ(Ids(m_scene.GetVisibleInstances()), (std::vector<int>{1, 3, 6, 7}));
}

TEST_F(C3DSceneTest, VisibleListCullsSpheresWhollyBehindAPlane)
{
    m_scene.BuildVisibleInstanceList(nullptr);
    EXPECT_EQ(m_scene.GetVisibleCount(), 0);
    // Plane 0 is x >= 0; the others hold everything.
    CPlane3f planes[6];
    planes[0] = CPlane3f(CVec3f(1, 0, 0), 0.0f);
    for (int i = 1; i < 6; ++i) planes[i] = CPlane3f(CVec3f(0, 1, 0), -1.0e6f);
    // The distance to plane 0 is x itself. At -150 the sphere just touches the plane and is
    // dropped; at -149.5 it reaches half a unit across and stays, so the radius is 150 here and
    // the comparison is strict.
    AddInstance(5, -150.0f, 0);   // touches the plane: behind
    AddInstance(2, -149.5f, 0);   // reaches across it
    AddInstance(8, 500.0f, 0);
    // Well inside all the planes, so only the visibility flag can keep it out.
    AddInstance(7, 500.0f, 0)->m_bVisible = false;
    m_scene.BuildVisibleInstanceList(planes);
    EXPECT_EQ(Ids(m_scene.GetVisibleInstances()), (std::vector<int>{2, 8}));
}

TEST_F(C3DSceneTest, VisibleListHasNoFixedLimit)
{
    // The integer division lays the instances out in rows of 100, so each has a place of its own:
    // instance 50009 stands at x 9, z 500.
    for (int i = 0; i < 50010; ++i) AddInstance(i, float(i % 100), float(i / 100));
    m_scene.BuildVisibleInstanceList(nullptr);
    EXPECT_EQ(m_scene.GetVisibleCount(), 50010);
}

TEST_F(C3DSceneTest, BillboardSortsByHeadingAndByBias)
{
    // Heading 0 looks along -z: the sort key c z + s x + bias puts far (small z) instances first.
    AddInstance(1, 0, 100);
    AddInstance(2, 0, -100);
    AddInstance(3, 50, -100);      // same key as 2: ascending id
    AddInstance(4, 0, -500, 1);    // a later group comes last whatever its depth
    // At heading 0 the sine is 0 and x drops out, so the keys are 100, -100, -100, -500 and, for
    // this one, 300 - 1000 = -700. That puts 5 first, while 4 is held back by its group.
    AddInstance(5, 0, 300, 0, -1000.0f);
    m_scene.BuildVisibleInstanceList(nullptr);
    m_scene.SortVisibleBillboardsByHeading();
    EXPECT_EQ(Ids(m_scene.GetVisibleInstances()), (std::vector<int>{5, 2, 3, 1, 4}));
    // By bias: group, then bias, then tile, then depth, then id.
    m_scene.GetBillboardInst(1)->m_nColumn = 1;
    // Instance 5 leads by bias -1000. Of the three with bias 0, instance 1 goes behind 2 and 3
    // because of its tile column, and those two tie down to the id.
    m_scene.SortVisibleBillboards();
    EXPECT_EQ(Ids(m_scene.GetVisibleInstances()), (std::vector<int>{5, 2, 3, 1, 4}));
    m_scene.GetBillboardInst(3)->m_fDepthBias = -2000.0f;
    // The changed bias takes effect without a new build, since the sort reads the instances as
    // they are now: -2000 moves 3 ahead of 5.
    m_scene.SortVisibleBillboards();
    EXPECT_EQ(Ids(m_scene.GetVisibleInstances()), (std::vector<int>{3, 5, 2, 1, 4}));
}

TEST_F(C3DSceneTest, SortsAgreeWithTheComparisonsOnManyInstances)
{
    // Positions on a coarse grid give many equal keys; groups, biases and tiles vary.
    for (int i = 0; i < 500; ++i) {
        // 7919 has no factor in common with 1000, so the 500 ids are all different but come in
        // scrambled order. The positions repeat on 5 x 7 = 35 points.
        CBillboardInst* pInstance = AddInstance((i * 7919) % 1000, float((i * 37) % 5) * 10.0f, float((i * 11) % 7) * 10.0f,
                                                i % 3, float(i % 4));
        pInstance->m_nColumn = i % 2;
    }
    // A heading other than 0 makes x count in the depth as well as z.
    m_scene.SetCameraOrientation(COrientation(360, 30));
    m_scene.BuildVisibleInstanceList(nullptr);
    m_scene.SortVisibleBillboardsByHeading();
    // The comparisons take cosine and sine as arguments, so the test derives them from the same 30
    // degrees, with the sign turned.
    const float h = 30.0f * 0.017453292f, c = std::cos(-h), s = std::sin(-h);
    const std::span<CBillboardInst* const> visible = m_scene.GetVisibleInstances();
    ASSERT_EQ(visible.size(), 500u);
    // The result must be strictly below 0: unique ids settle every tie, so no two instances
    // compare equal.
    for (size_t i = 1; i < visible.size(); ++i)
        ASSERT_LT(C3DScene::CompareBillboardsByHeading(visible[i - 1], visible[i], c, s), 0) << i;
    // The span taken before is read again after this sort, which relies on the list being
    // reordered in place.
    m_scene.SortVisibleBillboards();
    for (size_t i = 1; i < visible.size(); ++i)
        ASSERT_LT(C3DScene::CompareBillboardsByBias(visible[i - 1], visible[i], c, s), 0) << i;
}

TEST_F(C3DSceneTest, DrawListsMergeCullAndBlink)
{
    C3DCamera camera;
    camera.m_vEye = CVec3f(0, 500, 500);
    camera.m_vLookAt = CVec3f(0, 0, 0);
    camera.m_vUp = CVec3f(0, 1, 0);
    CPlane3f planes[6];
    // The eye looks down and towards smaller z, so the objects put at z 5000 below lie behind it
    // and would be culled by their position.
    CCameraProjection(camera, 45.0, 1024, 768).ExtractFrustum(planes);

    m_scene.NewObject(1, 2, false, false);                               // texture 3, plain
    m_scene.NewObject(2, 1, true, false);                                // texture 5, sorted
    m_scene.NewObject(3, 2, true, false)->m_nPriority = 1;               // after both
    m_scene.NewObject(4, 1, false, false)->m_vPosition = CVec3f(0, 0, 5000);   // behind the eye
    CMeshObject* pAnimated = m_scene.NewObject(5, 1, false, false);
    pAnimated->m_vPosition = CVec3f(0, 0, 5000);
    pAnimated->m_nNextFrame = 1;                                          // animated: never culled
    CMeshObject* pKept = m_scene.NewObject(6, 1, false, false);
    pKept->m_vPosition = CVec3f(0, 0, 5000);
    pKept->m_bNeverCulled = true;
    CMeshObject* pHidden = m_scene.NewObject(7, 1, false, false);
    pHidden->m_bVisible = false;
    pHidden->m_bBlinking = true;
    m_scene.NewObject(8, 1, true, true);
    m_scene.PrepareForRendering();
    m_scene.BuildDrawLists(planes);
    // Object 1 leads with texture 3; 2, 5 and 6 share texture 5 and go by id; 3 waits because of
    // its priority. Object 2 comes from another list than 1, 5 and 6, so the lists are merged by
    // key and not joined end to end. Object 4 is culled and 7 hidden.
    EXPECT_EQ(Ids(m_scene.GetDrawList()), (std::vector<int>{1, 2, 5, 6, 3}));
    EXPECT_EQ(Ids(m_scene.GetSecondLayerDrawList()), std::vector<int>{8});
    EXPECT_FLOAT_EQ(pHidden->m_material.m_afEmission[0], 0.1f) << "blinking objects blink even when hidden";
    m_scene.BuildDrawLists(nullptr);
    // Object 4 comes back, which makes six. Object 7 stays out because it is hidden, and 8 belongs
    // to the second layer.
    EXPECT_EQ(m_scene.GetDrawList().size(), 6u) << "without planes nothing is culled";

    EXPECT_TRUE(C3DScene::IsBoxInFrustum(CVec3f(-10, -10, -10), CVec3f(10, 10, 10), planes));
    EXPECT_FALSE(C3DScene::IsBoxInFrustum(CVec3f(-10, -10, 4000), CVec3f(10, 10, 4100), planes));
}

TEST(CameraProjectionTest, UnprojectInvertsProjectAndTheCentreRayMeetsTheLookAtPoint)
{
    C3DCamera camera;
    camera.m_vEye = CVec3f(100, 700, 2000);
    camera.m_vLookAt = CVec3f(100, 0, -92);
    camera.m_vUp = CVec3f(0, 1, 0);
    const CCameraProjection projection(camera, 45.0, 1024, 768);
    double x = 0, y = 0, dDepth = 0;
    ASSERT_TRUE(projection.Project(camera.m_vLookAt, x, y, dDepth));
    EXPECT_NEAR(x, 512.0, 1e-3);
    // The centre is 384 rows from the top, and counted from the bottom row that is 768 - 1 - 384 =
    // 383.
    EXPECT_NEAR(y, 383.0, 1e-3) << "window rows count upwards from the bottom row";
    // The depth from Project has to be passed back in, because a pixel alone fixes only a ray and
    // not a point on it.
    const CVec3f back = projection.Unproject(512, 383, dDepth);
    EXPECT_NEAR(back.x, 100.0f, 0.05f);
    EXPECT_NEAR(back.y, 0.0f, 0.05f);
    EXPECT_NEAR(back.z, -92.0f, 0.05f);
    const CVec3f vNear = projection.Unproject(0, 0, 0.0);
    // The near plane is 50 away: its top-left corner lies 50 x sqrt(1 + tan(22.5)^2 (1 + 16 / 9)) from the eye.
    EXPECT_NEAR((vNear - camera.m_vEye).Length(), 60.7f, 0.2f);

    CPlane3f planes[6];
    projection.ExtractFrustum(planes);
    for (const CPlane3f& plane : planes) {
        // Unit normals make the plane equation give true distances, which a sphere test needs in
        // order to compare them with a radius.
        EXPECT_NEAR(plane.m_vNormal.Length(), 1.0f, 1e-5);
        EXPECT_GT(plane.m_vNormal.Dot(camera.m_vLookAt) - plane.m_fConstant, 0.0f) << "the look-at point is inside";
    }
    // The look-at point mirrored through the eye: (100, 1400, 4092).
    const CVec3f behind = camera.m_vEye + (camera.m_vEye - camera.m_vLookAt);
    EXPECT_LT(planes[4].m_vNormal.Dot(behind) - planes[4].m_fConstant, 0.0f) << "a point behind the eye is outside";
}
