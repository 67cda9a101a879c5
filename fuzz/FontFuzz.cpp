// Fuzz target: a font's look-up file (".luf"), loaded with a fixed 64 x 32 glyph picture and then
// used to measure and wrap a text. The font loader reads files, so each input goes to a temporary
// folder, removed again before the next input (libFuzzer may end the process without running exit
// handlers).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Fonts/GameFont.h"
#include "Graphics/Image.h"
#include "Platform/PathResolver.h"
#include "FuzzInput.h"

namespace {

const std::vector<uint8_t>& PictureBytes()
{
    static const std::vector<uint8_t> s_bytes = [] {
        CMyImage image;
        std::vector<uint8_t> bytes;
        if (FAILED(image.Create(32, 64, 64 * 3, IMAGE_FORMAT_BGR24)) || FAILED(image.EncodeBmp(bytes))) std::abort();
        return bytes;
    }();
    return s_bytes;
}

void WriteFile(const std::string& path, const uint8_t* pData, size_t nSize)
{
    CFile file;
    if (!file.Open(path.c_str(), "wb") || (nSize > 0 && !file.Write(pData, unsigned(nSize))) || !file.Close())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzInput::QuietLog();
    char szFolder[] = "/tmp/fontfuzz-XXXXXX";
    if (!mkdtemp(szFolder)) std::abort();
    const std::string folder = szFolder, picture = folder + "/font.bmp", lookup = folder + "/font.luf";
    WriteFile(picture, PictureBytes().data(), PictureBytes().size());
    WriteFile(lookup, pData, nSize);
    {
        CGameFont font;
        font.Load(1, picture.c_str(), lookup.c_str());
        CSize2i size;
        font.MeasureText(size, u"Ab c\nde", 1);
        font.WrapText(u"Ab c de fg", 8);
    }
    std::remove(picture.c_str());
    std::remove(lookup.c_str());
    std::remove(folder.c_str());
    // The resolver would otherwise keep every temporary folder it has seen.
    PLAT_ForgetFolders();
    return 0;
}
