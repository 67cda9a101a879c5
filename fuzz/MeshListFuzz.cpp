// Fuzz target: a mesh-list file (or a single mesh, which the list reader also takes).
#include "Engine3D/MeshList.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CFile file;
    FuzzInput::Open(file, pData, nSize);
    CMeshList meshes(true);
    meshes.Read(file);
    return 0;
}
