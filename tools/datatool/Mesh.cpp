// datatool mesh: loads a Wavefront ".obj" or a mesh file of the system's own format (or a mesh-list
// file) and prints the frame, vertex, face and material counts and the bounding box of each mesh.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "ArgParse.h"
#include "Commands.h"
#include "Engine3D/Mesh.h"
#include "Engine3D/MeshList.h"
#include "Engine3D/ObjLoader.h"
#include "Platform/PathResolver.h"
#include "System/File.h"

namespace {

// The match is case-sensitive and takes no dot, so "tent.mmf" ends with "mmf" but "tent.MMF" does
// not. The length is compared first because the subtraction would wrap around for a text shorter
// than its ending.
bool MeshEndsWith(const std::string& text, const char* pszEnd)
{
    const size_t n = std::strlen(pszEnd);
    return text.size() >= n && text.compare(text.size() - n, n, pszEnd) == 0;
}

void PrintMesh(const CMesh& mesh)
{
    CVec3f vMin, vMax;
    // The bounds are computed afresh from frame 0 alone, so an animated mesh may reach beyond the
    // printed box in its later frames. A mesh without frame 0 prints the two vectors as they were
    // constructed.
    if (CFrameData* pFrame = mesh.GetFrame(0)) {
        pFrame->ComputeBounds(mesh.GetVertexCount());
        vMin = pFrame->m_vBoundsMin;
        vMax = pFrame->m_vBoundsMax;
    }
    std::printf("frames %d vertices %d faces %d materials %zu bounds (%g, %g, %g) (%g, %g, %g)\n",
                mesh.GetFrameCount(), mesh.GetVertexCount(), mesh.GetFaceCount(), mesh.GetMaterials().size(),
                double(vMin.x), double(vMin.y), double(vMin.z), double(vMax.x), double(vMax.y), double(vMax.z));
}

int LoadOwnFormat(const char* pszPath)
{
    CFile file;
    if (!file.Open(pszPath, "rb")) return DATATOOL_Fail("'%s' could not be opened", pszPath);
    int32_t nTag = 0;
    // The tag is read only to tell a single mesh (1) from a list and to refuse other files with a
    // clear message.
    if (!file.ReadValue(nTag)) return DATATOOL_Fail("'%s' is too short to hold a mesh", pszPath);
    if (nTag != 1 && nTag != CMeshList::LIST_TAG)
        return DATATOOL_Fail("'%s' is neither a mesh nor a mesh list (tag %d)", pszPath, int(nTag));
    // The reader below has to start at the tag again, so the peek is undone.
    file.Seek(0);
    CMeshList meshes(true);
    if (!meshes.Read(file)) return DATATOOL_Fail("'%s' is broken (result.txt says why)", pszPath);
    // Bytes left over after a successful read count as a failure, not as a mesh that loaded.
    if (file.GetBytesLeft() != 0) return DATATOOL_Fail("'%s' holds %u bytes after the meshes", pszPath, file.GetBytesLeft());
    if (nTag == CMeshList::LIST_TAG) std::printf("meshes %d\n", meshes.GetCount());
    for (const CMesh* pMesh : meshes) {
        // The id goes before the counts on the same line, and only for a list; a single mesh
        // prints its counts alone.
        if (nTag == CMeshList::LIST_TAG) std::printf("mesh %d: ", pMesh->GetId());
        PrintMesh(*pMesh);
    }
    return 0;
}

} // namespace

int DATATOOL_Mesh(int argc, char** argv)
{
    if (!DATATOOL_ArgCountIs(argc, 1)) return DATATOOL_Fail("usage: datatool mesh IN");
    const char* pszPath = argv[0];
    if (!PLAT_FileExists(pszPath)) return DATATOOL_Fail("'%s' was not found", pszPath);
    const std::string path(pszPath);
    // The ending alone picks the loader: "mmf" goes to the tag check and list reader, "obj" to the
    // text loader below.
    if (MeshEndsWith(path, "mmf")) return LoadOwnFormat(pszPath);
    if (!MeshEndsWith(path, "obj")) return DATATOOL_Fail("'%s' is neither a .obj nor a .mmf mesh", pszPath);
    CMesh mesh;
    CObjLoader loader;
    if (!loader.LoadObj(&mesh, 0, pszPath)) return DATATOOL_Fail("'%s': %s", pszPath, loader.GetError().c_str());
    PrintMesh(mesh);
    return 0;
}
