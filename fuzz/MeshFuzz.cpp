// Fuzz target: one mesh record of the system's own mesh format; a mesh that reads is written back.
#include "Engine3D/Mesh.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CFile file;
    FuzzInput::Open(file, pData, nSize);
    CMesh mesh;
    if (mesh.Read(file)) {
        CFile out;
        out.OpenMemoryWrite();
        mesh.Write(out);
    }
    return 0;
}
