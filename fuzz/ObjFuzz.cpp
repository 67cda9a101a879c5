// Fuzz target: the Wavefront OBJ loader, read as frame 0 and then as frame 1 of the same mesh.
#include <string_view>

#include "Engine3D/Mesh.h"
#include "Engine3D/ObjLoader.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzInput::QuietLog();
    const std::string_view text(reinterpret_cast<const char*>(pData), nSize);
    CMesh mesh;
    CObjLoader loader;
    if (loader.LoadObjText(&mesh, 0, text, "fuzz.obj")) loader.LoadObjText(&mesh, 1, text, "fuzz.obj");
    return 0;
}
