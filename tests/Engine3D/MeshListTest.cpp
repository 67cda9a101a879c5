// Tests of CMeshList and CMeshObjectList ownership and the mesh-list file.
#include <gtest/gtest.h>

#include "DataStructures/RecordBytes.h"
#include "Engine3D/MeshList.h"
#include "MeshFixture.h"

namespace {

// FillSquare comes first because it clears the mesh and sets up its single material; an id or
// texture set earlier could be lost.
std::unique_ptr<CMesh> MakeMesh(int nId, int nTexture)
{
    auto pMesh = std::make_unique<CMesh>();
    FillSquare(*pMesh, 0, 0, 10, 10);
    pMesh->SetId(nId);
    pMesh->SetMaterialTexture(nTexture, 0);
    return pMesh;
}

} // namespace

TEST(MeshListTest, ListFileRoundTripKeepsIdsAndTextures)
{
    CMeshList written(true);
    written.Append(MakeMesh(4, 40));
    written.Append(MakeMesh(9, 90));
    CMeshList read(true);
    ASSERT_TRUE(ReadRecord(read, WriteRecord(written)));
    ASSERT_EQ(read.GetCount(), 2);
    EXPECT_EQ(read.GetAt(1)->GetId(), 9);
    EXPECT_EQ(read.GetAt(1)->GetMaterialTexture(0), 90);
    EXPECT_EQ(read.FindByID(4)->GetFaceCount(), 2);
}

// The list also accepts the record of a bare mesh. The id 7 and texture 70 stored in it give way
// to 0 and 0.
TEST(MeshListTest, ASingleMeshFileBecomesMeshZeroWithTextureZero)
{
    CMeshList read(true);
    ASSERT_TRUE(ReadRecord(read, WriteRecord(*MakeMesh(7, 70))));
    ASSERT_EQ(read.GetCount(), 1);
    EXPECT_EQ(read.GetAt(0)->GetId(), 0);
    EXPECT_EQ(read.GetAt(0)->GetMaterialTexture(0), 0);
}

TEST(MeshListTest, BrokenFilesLeaveTheListAsItWas)
{
    CMeshList written(true);
    written.Append(MakeMesh(4, 40));
    written.Append(MakeMesh(9, 90));
    const Bytes good = WriteRecord(written);
    // Every seventh cut length is tried, each shorter than the full record. The mesh appended
    // beforehand shows that a failed read neither adds to the list nor empties it.
    for (size_t n = 0; n < good.size(); n += 7) {
        CMeshList read(true);
        read.Append(MakeMesh(1, 1));
        EXPECT_FALSE(ReadRecord(read, Bytes(good.begin(), good.begin() + long(n)))) << "cut at " << n;
        EXPECT_EQ(read.GetCount(), 1);
    }
    // A wrong first number, a count of a million with no meshes behind it, and a negative count.
    for (const Bytes& bytes : {Bytes(ByteBuilder().Int(5).Int(0)), Bytes(ByteBuilder().Int(20001).Int(1000000)),
                               Bytes(ByteBuilder().Int(20001).Int(-2))}) {
        CMeshList read(true);
        EXPECT_FALSE(ReadRecord(read, bytes));
        EXPECT_EQ(read.GetCount(), 0);
    }
    CMeshList notOwning(false);
    EXPECT_FALSE(ReadRecord(notOwning, good)) << "meshes read must have an owner";
}

TEST(MeshListTest, RemovalDeletesOnlyWhatTheListOwns)
{
    CMeshList owner(true);
    CMesh* pKept = owner.Append(MakeMesh(1, 0));
    owner.Append(MakeMesh(2, 0));
    owner.Append(MakeMesh(2, 5));
    CMeshList view(false);
    for (CMesh* pMesh : owner) view.Append(pMesh);

    EXPECT_TRUE(view.Remove(1, true)) << "a list that does not own never deletes";
    EXPECT_EQ(owner.FindByID(1), pKept);
    // view still holds the address of the mesh deleted here, so nothing below may walk it.
    EXPECT_TRUE(owner.Remove(2, true));
    EXPECT_EQ(owner.FindByID(2)->GetMaterialTexture(0), 5) << "the first of equal ids goes";
    // With false and an out pointer the mesh is handed over instead of deleted: pTaken owns it
    // from here, and a second removal of id 1 finds nothing.
    std::unique_ptr<CMesh> pTaken;
    EXPECT_TRUE(owner.Remove(1, false, &pTaken));
    EXPECT_EQ(pTaken.get(), pKept);
    EXPECT_FALSE(owner.Remove(1, true));
    EXPECT_EQ(owner.Take(2)->GetId(), 2);
    EXPECT_TRUE(owner.IsEmpty());
}
