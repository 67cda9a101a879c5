// datatool image: loads a picture with the game's loader and writes it back as a bitmap.
#include "ArgParse.h"
#include "Commands.h"

#include "Graphics/Image.h"
#include "Platform/PathResolver.h"

namespace {

// Passes a picture through the game's loader and saver, which shows whether the game can read it.
// DATATOOL_Image loads, then saves, and puts a failed load into words here by its result code.
const char* DescribeLoadFailure(HRESULT hr)
{
    switch (hr) {
    case E_INVALIDARG: return "could not be opened";
    case E_NOTIMPL: return "is of an unsupported kind (not a bitmap, compressed, or an unsupported depth)";
    case E_OUTOFMEMORY: return "is too large to load";
    default: return "is broken (result.txt in the current folder says why)";
    }
}

} // namespace

int DATATOOL_Image(int argc, char** argv)
{
    if (!DATATOOL_ArgCountIs(argc, 2)) return DATATOOL_Fail("usage: datatool image IN OUT.bmp");
    CMyImage image;
    const HRESULT hrLoad = image.LoadBmp(argv[0]);
    // Asked before the code is put into words, so a missing file is reported as such.
    if (FAILED(hrLoad) && !PLAT_FileExists(argv[0])) return DATATOOL_Fail("'%s' was not found", argv[0]);
    if (FAILED(hrLoad)) return DATATOOL_Fail("'%s' %s", argv[0], DescribeLoadFailure(hrLoad));
    if (FAILED(image.Save(argv[1]))) return DATATOOL_Fail("could not write '%s'", argv[1]);
    return 0;
}
