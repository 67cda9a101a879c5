// A unit sheet loaded on the OpenGL renderer (Xvfb): its frames become textures in the nation colour, the
// colour table's later pair for a colour winning over an earlier one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DataStructures/ColorConversion.h"
#include "DataStructures/ColorConversionDB.h"
#include "Engine/ImageShrinkData.h"
#include "Engine3D/3DScene.h"
#include "Engine3D/Billboard.h"
#include "Graphics/Image.h"
#include "MainCode/Battle3D/DDModeBattle3D.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "OpenGL/GLFixture.h"
#include "Platform/PathResolver.h"
#include "System/File.h"

namespace {

// Read as 0x00BBGGRR this is blue 0xCC, green 0x29, red 0x96. The same value fills the picture and
// forms the source side of the colour table, so the two must stay equal for the conversion to find
// it.
constexpr uint32_t SHEET_PURPLE = 0xCC2996;
// Offsets from this id pick the colour: +4 is colour 4 and +18 the uncoloured sheet. Billboard ids
// are counted from 7076, one lower, so file 7081 becomes billboard 5.
constexpr int FIRST_OF_GROUP = 7077;

// The first texel of a sheet's tile (the top-left of its rectangle on its texture page) as the pictures
// hold colours: 0x00BBGGRR.
uint32_t FirstTexel(const CGLRenderer& renderer, const CBillboard& sheet, int nTile)
{
    uint32_t nName = 0;
    // The top byte of a picture colour is zero, so 0xFFFFFFFF cannot be mistaken for a texel.
    if (!renderer.GetTextureName(sheet.m_nFirstTile + nTile, nName)) return 0xFFFFFFFF;
    glBindTexture(GL_TEXTURE_2D, nName);
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    std::vector<uint8_t> texels(size_t(w) * size_t(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
    const CFloatRect uv = sheet.GetTextureRect(nTile);
    // The rectangle holds fractions of the page. Taking the smaller edge finds the corner even
    // when the rectangle is flipped, and rounding undoes the small error of the division.
    const size_t x = size_t(std::lround(std::min(uv.left, uv.right) * float(w)));
    const size_t y = size_t(std::lround(std::min(uv.top, uv.bottom) * float(h)));
    const size_t i = (y * size_t(w) + x) * 4;
    // The texels were read in the byte order blue, green, red, alpha, so the first byte goes to
    // the top of the 0x00BBGGRR value. An index past the page gives the same failure value as a
    // missing texture.
    return i + 2 >= texels.size() ? 0xFFFFFFFF : (uint32_t(texels[i]) << 16) | (uint32_t(texels[i + 1]) << 8) | texels[i + 2];
}

// A game folder with a purple 1 x 2 unit sheet of group 7077 and a colour table whose "Purple to blue" turns
// purple first red, then blue; the working folder while the test runs, the game's renderer a GL one.
class CBillboardTexturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!GLTestHasDisplay()) GTEST_SKIP() << "no X display (run under xvfb-run)";
        m_folder = std::filesystem::temp_directory_path() /
                   ("bill-gl-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(m_folder);
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_folder);
        PLAT_ForgetFolders();
        WriteSheet();
        WriteTable();
        auto pRenderer = std::make_unique<CGLRenderer>();
        ASSERT_EQ(pRenderer->CreateAppWindow("Torvask", true), S_OK);
        const CIntList depths = GLTestDepths();
        ASSERT_EQ(pRenderer->Init(&depths, 1024, 768, true), S_OK);
        // The test compares texels for exact equality, so compression is turned off before a sheet
        // is loaded.
        pRenderer->SetCompressionOff(true);
        m_pRenderer = pRenderer.get();
        GAME_SetRenderer(std::move(pRenderer));
        m_pMode = std::make_unique<CDDModeBattle3D>(std::make_unique<CModeTransition>(std::make_unique<CBattleInfo>()));
        m_pMode->AdoptScene(std::make_unique<C3DScene>());
    }
    void TearDown() override
    {
        // Google Test runs this after a skipped or failed SetUp too, hence the checks for null and
        // empty. The mode goes first, while the renderer its scene was loaded on still exists, and
        // the working folder is left before it is deleted.
        m_pMode.reset();
        if (m_pRenderer != nullptr) m_pRenderer->Close();
        GAME_SetRenderer(nullptr);
        if (!m_previous.empty()) std::filesystem::current_path(m_previous);
        PLAT_ForgetFolders();
        if (!m_folder.empty()) std::filesystem::remove_all(m_folder);
    }

    static void Prepare(const std::string& path)
    {
        std::string slashed = path;
        for (char& c : slashed)
            if (c == '\\') c = '/';
        std::filesystem::create_directories(std::filesystem::path(slashed).parent_path());
    }
    static std::string Slashed(std::string path)
    {
        for (char& c : path)
            if (c == '\\') c = '/';
        return path;
    }
    void WriteSheet()
    {
        const std::string picture = Slashed(FILE_GetFileName(FIRST_OF_GROUP));
        const std::string cells = Slashed(FILE_GetFileName(9480));
        Prepare(picture);
        Prepare(cells);
        CMyImage image;
        ASSERT_TRUE(SUCCEEDED(image.Create(4, 4, 12, IMAGE_FORMAT_BGR24)));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) image.SetPixel(x, y, SHEET_PURPLE);
        ASSERT_TRUE(SUCCEEDED(image.Save(picture.c_str())));
        CImageShrinkData shrink;
        ASSERT_TRUE(shrink.Allocate(1, 2));
        // Both cells name the same third rectangle, the whole 4 x 4 picture, while their first two
        // run side by side from x = 0 to 8. Two frames thus come from one block of pixels.
        for (int c = 0; c < 2; ++c) shrink.SetCell(0, c, CRect(4 * c, 0, 4 * c + 4, 4), CRect(4 * c, 0, 4 * c + 4, 4), CRect(0, 0, 4, 4));
        CFile file;
        ASSERT_TRUE(file.Open(cells.c_str(), "wb") && shrink.Write(file) && file.Close());
    }
    void WriteTable()
    {
        // Prepare creates the parent of the path it is given, so the "x" is a placeholder and no
        // such file is made.
        Prepare("data/cmn/x");
        CColorConversion entry;
        // The same source colour stands twice with different targets. The test expects 0x1020F0,
        // the second, so swapping the targets would break it.
        entry.Set("Purple", "blue", {int32_t(SHEET_PURPLE), int32_t(SHEET_PURPLE)}, {0xE01010, 0x1020F0});
        CColorConversionDB table;
        table.Add(entry);
        CFile file;
        ASSERT_TRUE(file.Open("data/cmn/cmn_data_PurpleToAll18.cdb", "wb") && table.Write(file) && file.Close());
    }

    std::filesystem::path m_folder;
    std::filesystem::path m_previous;
    // Not owned: GAME_SetRenderer takes the renderer over. It stays null until Init has succeeded.
    CGLRenderer* m_pRenderer = nullptr;
    std::unique_ptr<CDDModeBattle3D> m_pMode;
};

} // namespace

TEST_F(CBillboardTexturesTest, AUnitSheetsFramesBecomeTexturesInItsNationColour)
{
    const int nBlue = FIRST_OF_GROUP + 4, nUncoloured = FIRST_OF_GROUP + 18;
    m_pMode->LoadBillboard(nBlue);
    m_pMode->LoadBillboard(nUncoloured);
    const auto* pScene = dynamic_cast<const C3DScene*>(m_pMode->GetScene());
    const CBillboard* pSheet = pScene->GetBillboard(nBlue - 7076);
    ASSERT_NE(pSheet, nullptr);
    EXPECT_EQ(pSheet->GetTileCount(), 2);
    // Each billboard has 1500 tile ids to itself: file 7081 is billboard 5, whose tiles start at
    // 7500. The two frames are then textures 7500 and 7501.
    EXPECT_EQ(pSheet->m_nFirstTile, (nBlue - 7076) * 1500);
    EXPECT_EQ(FirstTexel(*m_pRenderer, *pSheet, 0), 0x1020F0u);
    EXPECT_EQ(FirstTexel(*m_pRenderer, *pSheet, 1), 0x1020F0u);
    const CBillboard* pUncoloured = pScene->GetBillboard(nUncoloured - 7076);
    ASSERT_NE(pUncoloured, nullptr);
    EXPECT_EQ(FirstTexel(*m_pRenderer, *pUncoloured, 0), SHEET_PURPLE);
}
