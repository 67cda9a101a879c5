// CMeshList: the mesh and mesh-list file reader and writer.
#include "Engine3D/MeshList.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "Engine3D/RecordCheck.h"
#include "System/File.h"

namespace {

// The smallest mesh record: the header, no frames or faces, the texture-coordinate count and texture.
constexpr unsigned MIN_MESH_BYTES = 37;

} // namespace

// Parsed meshes wait in a local vector and move into the list only after the whole file has been
// read. A return on failure therefore drops them and leaves the list untouched.
bool CMeshList::Read(CFile& file)
{
    if (!OwnsObjects()) return E3D_FailRecord(file, "CMeshList::Read", "meshes read into a list that owns none");
    int32_t nTag = 0;
    if (!file.ReadValue(nTag)) return false;
    std::vector<std::unique_ptr<CMesh>> read;
    if (nTag == 1) {
        // The 1 just read is also the first field of the mesh record, so the position goes back
        // its four bytes for CMesh::Read to find it again.
        file.SeekRelative(-4);
        auto pMesh = std::make_unique<CMesh>();
        if (!pMesh->Read(file)) return false;
        pMesh->SetId(0);
        pMesh->SetMaterialTexture(0, 0);
        read.push_back(std::move(pMesh));
    } else if (nTag == LIST_TAG) {
        int nCount = 0;
        if (!file.ReadCount(nCount, MIN_MESH_BYTES))
            return E3D_FailRecord(file, "CMeshList::Read", "bad mesh count");
        for (int i = 0; i < nCount; ++i) {
            auto pMesh = std::make_unique<CMesh>();
            if (!pMesh->Read(file)) return false;
            read.push_back(std::move(pMesh));
        }
    } else {
        return E3D_FailRecord(file, "CMeshList::Read", "unknown tag %d", nTag);
    }
    for (auto& pMesh : read) Append(std::move(pMesh));
    return true;
}

// A list of one mesh is also written under LIST_TAG, so reading it back keeps the stored id and
// texture. Success is asked of the file once, after the last mesh.
bool CMeshList::Write(CFile& file) const
{
    file.WriteValue(int32_t(LIST_TAG));
    file.WriteValue(int32_t(GetCount()));
    for (const CMesh* pMesh : *this) pMesh->Write(file);
    return file.Ok();
}
