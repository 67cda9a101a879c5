// Fuzz target: a font's look-up file (".luf"), loaded with a fixed 64 x 32 glyph picture and then
// used to measure and wrap a text. The font loader reads files, so the input goes to a temporary one.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Fonts/GameFont.h"
#include "Graphics/Image.h"
#include "FuzzInput.h"

namespace {

struct STempFont {
    std::string folder;
    std::string picture;
    std::string lookup;
};

const STempFont& TempFont()
{
    static const STempFont s_font = [] {
        STempFont font;
        char szTemplate[] = "/tmp/fontfuzz-XXXXXX";
        if (!mkdtemp(szTemplate)) std::abort();
        font.folder = szTemplate;
        font.picture = font.folder + "/font.bmp";
        font.lookup = font.folder + "/font.luf";
        CMyImage image;
        if (FAILED(image.Create(32, 64, 64 * 3, IMAGE_FORMAT_BGR24)) || FAILED(image.Save(font.picture.c_str())))
            std::abort();
        return font;
    }();
    return s_font;
}

void RemoveTempFont()
{
    const STempFont& font = TempFont();
    std::remove(font.picture.c_str());
    std::remove(font.lookup.c_str());
    std::remove(font.folder.c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzInput::QuietLog();
    static const bool s_bCleanUp = std::atexit(RemoveTempFont) == 0;
    (void)s_bCleanUp;
    const STempFont& temp = TempFont();
    CFile file;
    if (!file.Open(temp.lookup.c_str(), "wb") || (nSize > 0 && !file.Write(pData, unsigned(nSize))) || !file.Close())
        std::abort();
    CGameFont font;
    font.Load(1, temp.picture.c_str(), temp.lookup.c_str());
    CSize2i size;
    font.MeasureText(size, u"Ab c\nde", 1);
    font.WrapText(u"Ab c de fg", 8);
    return 0;
}
