// Golden images of whole composed scenes: each scene is composed headless and the hash of its pixels
// compared with tests/Engine/golden/ComposeHashes.txt. After an intended change of the composition,
// run the tests with TORVASK_UPDATE_GOLDEN=1 to rewrite that file (then review and commit it); a
// mismatch leaves the composed picture as golden-<scene>.bmp in the working folder for a look.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "Engine/DDDialog.h"
#include "Engine/DDScrollScene.h"
#include "Engine/DDStaticScene.h"
#include "Engine/MemoryRenderer.h"
#include "Math/Pt2iList.h"
#include "SceneFixture.h"

namespace {

// Smaller than the 200 x 150 background, so clipping and scrolling take part in the hashes.
constexpr int WIDTH = 160;
constexpr int HEIGHT = 120;
constexpr uint32_t KEY = 0x00FF00FF;

std::string GoldenPath()
{
    // Without the variable the path is relative, so the tests must then be started from the source
    // folder.
    const char* pszSource = std::getenv("TORVASK_SOURCE_DIR");
    return std::string(pszSource ? pszSource : ".") + "/tests/Engine/golden/ComposeHashes.txt";
}

std::map<std::string, std::string> ReadHashes()
{
    std::map<std::string, std::string> hashes;
    std::ifstream file(GoldenPath());
    std::string line;
    while (std::getline(file, line)) {
        // Lines that are empty, begin with '#' or hold fewer than two words are skipped. A file
        // that cannot be opened gives an empty map, and every scene then counts as having no
        // golden hash.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, hash;
        if (fields >> name >> hash) hashes[name] = hash;
    }
    return hashes;
}

void WriteHash(const std::string& name, const std::string& hash)
{
    // The old hashes must be read before the stream below empties the file, or those of the other
    // scenes would be lost. The map also writes them sorted by name, which keeps the file stable
    // whatever the order of the tests.
    std::map<std::string, std::string> hashes = ReadHashes();
    hashes[name] = hash;
    std::ofstream file(GoldenPath(), std::ios::trunc);
    file << "# Hashes (FNV-1a, 64 bits) of the pixels of the scenes composed by GoldenSceneTest.cpp.\n"
            "# Rewritten by running the engine tests with TORVASK_UPDATE_GOLDEN=1.\n";
    for (const auto& [key, value] : hashes) file << key << ' ' << value << '\n';
}

// FNV-1a over the visible bytes of every row (not the padding).
std::string HashPixels(const CMyImage& image)
{
    uint64_t h = 0xcbf29ce484222325ull;
    // For example, a row of 160 pixels at 24 bits counts 480 bytes. Padding has no defined meaning
    // and could change the hash of an identical picture.
    const int nRowBytes = image.GetWidth() * CMyImage::GetBPPForImageFormat(image.GetFormat()) / 8;
    for (int y = 0; y < image.GetHeight(); ++y) {
        const uint8_t* p = image.GetRow(y);
        // XOR first, then multiply: swapping the two gives a different hash (FNV-1) and breaks
        // every stored value. The product wraps at 64 bits on purpose.
        for (int i = 0; i < nRowBytes; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    }
    // Sixteen digits and the closing zero. Leading zeros are printed, so hashes can be compared as
    // text.
    char szHash[17];
    std::snprintf(szHash, sizeof szHash, "%016llx", static_cast<unsigned long long>(h));
    return szHash;
}

void CheckGolden(const std::string& name, const CMyImage& image)
{
    const std::string hash = HashPixels(image);
    const char* pszUpdate = std::getenv("TORVASK_UPDATE_GOLDEN");
    // Unset, empty or beginning with '0' means compare; any other value rewrites the hash and
    // returns without a check, so an update run cannot report a mismatch here.
    if (pszUpdate && *pszUpdate && *pszUpdate != '0') {
        WriteHash(name, hash);
        return;
    }
    const std::map<std::string, std::string> hashes = ReadHashes();
    const auto it = hashes.find(name);
    // A scene without a stored hash fails like a wrong one, so a new scene needs an update run
    // first.
    const bool bMatch = it != hashes.end() && it->second == hash;
    if (!bMatch) image.Save(("golden-" + name + ".bmp").c_str());
    EXPECT_TRUE(bMatch) << name << ": composed " << hash << ", golden "
                        << (it == hashes.end() ? std::string("none") : it->second)
                        << " (see golden-" << name << ".bmp; TORVASK_UPDATE_GOLDEN=1 rewrites the hashes)";
}

class GoldenSceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_files.RegisterFont();
        ASSERT_EQ(m_renderer.Init(nullptr, WIDTH, HEIGHT, false), S_OK);
        // Pixels that no object covers are hashed too, so the frame must start from a known
        // colour.
        m_renderer.Clear(0);
        WritePictures();
    }
    std::string Path(const char* pszName) const { return m_files.Folder() / pszName; }

    void WritePictures()
    {
        // The colour holds x in the low byte and y in the next, so no two pixels are alike and a
        // shift by a single pixel changes the hash.
        auto pBackground = MakeImage(200, 150, IMAGE_FORMAT_BGR24, 0);
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x) pBackground->SetPixel(x, y, uint32_t(x) | uint32_t(y) << 8 | 0x400000u);
        m_files.Save("background.bmp", *pBackground);

        // Two 16 x 16 cells: an arrow on the key colour pointing right, and a filled square.
        auto pKeyed = MakeImage(32, 16, IMAGE_FORMAT_BGR24, KEY);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                // The shaft is rows 6 to 9 up to x = 8. The head narrows from rows 2 to 14 at x =
                // 9 to row 8 alone at x = 15. Being different left and right, the arrow shows
                // whether mirroring took place.
                if (x <= 8 ? (y >= 6 && y < 10) : std::abs(y - 8) < 16 - x) pKeyed->SetPixel(x, y, 0x000000F0u + uint32_t(x) * 8);
                // The first row and column stay in the key colour, which leaves a square of 15 x
                // 15.
                pKeyed->SetPixel(16 + x, y, x == 0 || y == 0 ? KEY : 0x0000C000u + uint32_t(y) * 4);
            }
        }
        m_files.Save("keyed.bmp", *pKeyed);

        // Alpha climbs from 0 at the left to 240 at x = 15, so no pixel is fully opaque and
        // blending matters in every column but the first.
        auto pAlpha = MakeImage(16, 16, IMAGE_FORMAT_BGRA32, 0);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) pAlpha->SetPixel(x, y, uint32_t(x * 16) << 24 | 0x00FF8000u);
        m_files.Save("alpha.bmp", *pAlpha);

        auto pButton = MakeImage(48, 12, IMAGE_FORMAT_BGR24, 0);
        const uint32_t states[3] = {0x00808080u, 0x00C0C0C0u, 0x00404040u};
        // Three states of 16 pixels, each with a lighter first column that makes a wrongly cut
        // cell visible.
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 48; ++x) pButton->SetPixel(x, y, states[x / 16] + (x % 16 == 0 ? 0x00202020u : 0u));
        m_files.Save("button.bmp", *pButton);
        m_files.SaveFilled("dialog.bmp", 70, 40, IMAGE_FORMAT_BGR24, 0x00302010);
        m_files.SaveFilled("mini.bmp", 40, 30, IMAGE_FORMAT_BGR24, 0x00006000);
    }

    CSceneFiles m_files;
    CMemoryRenderer m_renderer;
};

TEST_F(GoldenSceneTest, StaticSceneWithDialog)
{
    CDDStaticScene scene;
    ASSERT_NE(scene.NewBackground(Path("background.bmp").c_str()), nullptr);
    CDDImageSet* pKeyed = scene.NewImageSet(Path("keyed.bmp").c_str(), 1, 1, 2, nullptr, true);
    // No colour key for this set, as its transparency is in the alpha of the pixels.
    CDDImageSet* pAlpha = scene.NewImageSet(Path("alpha.bmp").c_str(), 2, 1, 1, nullptr, false);
    ASSERT_NE(pKeyed, nullptr);
    ASSERT_NE(pAlpha, nullptr);
    scene.NewSprite2(pKeyed, 1, 4, 4, -1);
    scene.NewSprite2(pKeyed, 2, 24, 4, -1)->AddFlags(RENDER_FLAG_MIRRORED);
    scene.NewSprite2(pKeyed, 3, 44, 4, -1)->SetCol(1);
    CDDSprite* pScaled = scene.NewSprite2(pKeyed, 4, 64, 2, -1);
    // Stretches the 16 x 16 cell by 2 across and by 1.5 down, so the two scales cannot be mixed up
    // unnoticed.
    pScaled->SetWidth(32);
    pScaled->SetHeight(24);
    CDDSprite* pFaded = scene.NewSprite2(pKeyed, 5, 100, 4, -1);
    pFaded->SetDisabled(true);
    pFaded->SetAlphaFactor(0.5f);
    scene.NewSprite2(pAlpha, 6, 10, 12, 100);
    // The cell would end at (166, 126), so only its first 10 x 10 pixels are inside the frame.
    scene.NewSprite2(pAlpha, 7, 150, 110, -1);
    CDDSprite* pParent = scene.NewSprite2(pKeyed, 8, 120, 30, -1);
    scene.NewSprite2(pParent, pKeyed, 9, 8, 8, 1);
    scene.NewPortraitSprite(pKeyed, 10, u"AB", TEST_FONT_ID, 4, 34, -1, CPt2i(18, 2));
    CTextBlock* pCentred = scene.NewText(20, TEST_FONT_ID, u"Ba AbC", CPt2i(0, 56));
    // Centring needs a width to centre in; here it is the whole frame.
    pCentred->SetWidth(WIDTH);
    pCentred->SetAlignment(TEXT_ALIGN_CENTRE);
    // Starts left of the frame to have glyphs cut at the edge, and holds a line break.
    scene.NewText(21, TEST_FONT_ID, u"A\nWW", CPt2i(-4, 70));
    scene.NewLine(30, CPt2i(0, 100), CPt2i(159, 119), 0x00FFFFFF, 500);
    scene.NewRectangle(31, CRect(2, 90, 40, 116), 0x0000FFFF, 500);
    CPt2iList star;
    // The order of the points makes the star: each edge jumps over a neighbouring corner, so the
    // edges cross, for instance at (60, 106).
    for (CPt2i p : {CPt2i(60, 90), CPt2i(80, 118), CPt2i(50, 100), CPt2i(70, 100), CPt2i(40, 118)}) star.push_back(p);
    scene.NewPolygon(32, star, 0x00FF00FF, 500);

    auto pDialog = std::make_unique<CDDDialog>(Path("dialog.bmp").c_str(), CPt2i(85, 70), -1, 1, false);
    CDDPushCmb* pPressed = pDialog->NewPushCmb3(Path("button.bmp").c_str(), 1, 1, 4, 4, -1, false);
    // One button is hovered and the other pressed, so the picture covers two states besides the
    // normal one.
    pDialog->NewPushCmb3(Path("button.bmp").c_str(), 2, 2, 4, 20, -1, false)->SetHover(true);
    pPressed->SetPressed(true);
    pDialog->NewText(3, TEST_FONT_ID, u"Ab", CPt2i(30, 4));
    scene.SetDialog(std::move(pDialog));

    scene.PrepareForRendering();
    ASSERT_EQ(m_renderer.Render(&scene), S_OK);
    CheckGolden("static-scene", *m_renderer.GetImageBuffer());
}

TEST_F(GoldenSceneTest, ScrollSceneZoomedWithBlendAndMiniMap)
{
    CDDScrollScene scene;
    // The view is the whole frame; WIDTH * 3 is its row length in bytes at 24 bits, 480, which
    // needs no padding to a multiple of 4.
    ASSERT_NE(scene.NewBackground(Path("background.bmp").c_str(), CRect(0, 0, WIDTH, HEIGHT), WIDTH * 3,
                                  IMAGE_FORMAT_BGR24),
              nullptr);
    CDDImageSet* pKeyed = scene.NewImageSet(Path("keyed.bmp").c_str(), 1, 1, 2, nullptr, true);
    CDDImageSet* pAlpha = scene.NewImageSet(Path("alpha.bmp").c_str(), 2, 1, 1, nullptr, false);
    scene.NewFieldSprite2(pKeyed, 1, 30, 30, -1);
    scene.NewFieldSprite2(pKeyed, 2, 100, 60, -1)->AddFlags(RENDER_FLAG_MIRRORED);
    scene.NewFieldSprite2(pAlpha, 3, 150, 100, -1);
    // Reaches to (206, 156), past the edge of the 200 x 150 field.
    scene.NewFieldSprite2(pKeyed, 4, 190, 140, -1);
    // Runs from corner to corner of the field. The end points are field coordinates, which is why
    // the field flag is added.
    scene.NewLine(5, CPt2i(0, 0), CPt2i(199, 149), 0x00FFFFFF, 20000)->AddFlags(RENDER_FLAG_FIELD);
    scene.NewScreenSprite2(nullptr, pKeyed, 6, 2, 2, -1);
    // The rectangle has the 40 x 30 size of mini.bmp, a fifth of the background each way, and
    // stops 2 pixels short of the frame's corner.
    ASSERT_TRUE(scene.NewMiniMap(Path("mini.bmp").c_str(), "", 10, 11, 100, 101, 0, 0, CRect(118, 88, 158, 118)));
    scene.SetZoom(-1);
    // Centring follows the zoom because the zoom decides how much of the field fits the view
    // around that point.
    scene.CenterOn(CPt2i(120, 90));
    scene.SetBlend(0x00000080, 0.25f);

    scene.PrepareForRendering();
    ASSERT_EQ(m_renderer.Render(&scene), S_OK);
    CheckGolden("scroll-scene", *m_renderer.GetImageBuffer());
}

} // namespace
