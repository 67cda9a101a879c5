// Tests of the OpenGL renderer's textures on an X display (Xvfb with Mesa): sizes, formats,
// transparency, half size, compression, bordered textures, and what each release deletes.
#include "GLFixture.h"

#include "Engine/DDDialog.h"
#include "Engine/EngineFixture.h"
#include "Platform/TempFolder.h"

namespace {

// Reads the texture now bound to GL_TEXTURE_2D, so a test must upload or bind the one it means
// first. The result stays 0 if OpenGL rejects the query.
GLint LevelParameter(GLint nLevel, GLenum nName)
{
    GLint nValue = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, nLevel, nName, &nValue);
    return nValue;
}

// Level nLevel of the bound texture as rows of blue, green, red, alpha.
std::vector<uint8_t> ReadTexture(GLint nLevel)
{
    // glGetTexImage does not know the size of the vector, so the size has to come from the same
    // level that is read: 4 bytes a texel, 64 bytes for a 4 x 4 level.
    std::vector<uint8_t> texels(size_t(LevelParameter(nLevel, GL_TEXTURE_WIDTH)) *
                                size_t(LevelParameter(nLevel, GL_TEXTURE_HEIGHT)) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, nLevel, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
    return texels;
}

// nWidth is the width of the level read, not of the picture uploaded. In a level 4 wide, the alpha
// of (1, 0) is byte (0 x 4 + 1) x 4 + 3 = 7.
uint32_t TexelAlpha(const std::vector<uint8_t>& texels, int nWidth, int x, int y)
{
    return texels[(size_t(y) * size_t(nWidth) + size_t(x)) * 4 + 3];
}

// Asks OpenGL itself, not the renderer's own record of what is bound.
uint32_t BoundName()
{
    GLint nName = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &nName);
    return uint32_t(nName);
}

} // namespace

using GLTextures = GLRendererFixture;

TEST_F(GLTextures, UploadsPicturesAtPowerOfTwoSidesAndHalfSizeWhenAsked)
{
    struct SCase {
        int w, h;
        bool bFullSize;
        int nTexW, nTexH;
    };
    // Half size is half the power-of-two sides: 100 x 50 needs 128 x 64 and becomes 64 x 32. 2 x 1
    // needs 2 x 2 and becomes 1 x 1, so the least side of 2 holds for full size only.
    const SCase cases[] = {{100, 50, true, 128, 64}, {1, 1, true, 2, 2}, {64, 64, true, 64, 64},
                           {100, 50, false, 64, 32}, {2, 1, false, 1, 1}};
    int nID = 10;
    for (const SCase& c : cases) {
        m_pRenderer->SetFullSizeTextures(c.bFullSize);
        auto pPicture = MakeImage(c.w, c.h, IMAGE_FORMAT_BGR24, 0x0000FF);
        // A fresh id for each case, so that no upload replaces the texture of an earlier one.
        ASSERT_EQ(m_pRenderer->UploadTexture(*pPicture, ++nID), S_OK);
        uint32_t nName = 0;
        ASSERT_TRUE(m_pRenderer->GetTextureName(nID, nName));
        // An upload leaves its texture bound, and the level queries below depend on that.
        EXPECT_EQ(BoundName(), nName);
        EXPECT_EQ(LevelParameter(0, GL_TEXTURE_WIDTH), c.nTexW) << c.w << "x" << c.h;
        EXPECT_EQ(LevelParameter(0, GL_TEXTURE_HEIGHT), c.nTexH) << c.w << "x" << c.h;
        const std::vector<uint8_t> texels = ReadTexture(0);
        // Colours here have red in the low byte, while texels are read back as blue, green, red,
        // alpha. Red 0x0000FF therefore shows as 255 at byte 2 and 0 at byte 0.
        EXPECT_EQ(texels[2], 255) << "red survives the scaling";
        EXPECT_EQ(texels[0], 0);
    }
}

TEST_F(GLTextures, ColourKeyedAndAlphaPicturesBecomeRGBATextures)
{
    auto pKeyed = MakeImage(4, 4, IMAGE_FORMAT_BGR24, 0x00FF00);
    pKeyed->SetPixel(0, 0, 0xFF00FF);
    // The key is given as a raw pixel value, so it is read back from a pixel already painted in
    // the key colour and not written as a colour constant.
    pKeyed->SetColourKey(pKeyed->GetRawPixel(0, 0));
    ASSERT_EQ(m_pRenderer->UploadTexture(*pKeyed, 1), S_OK);
    std::vector<uint8_t> texels = ReadTexture(0);
    EXPECT_EQ(TexelAlpha(texels, 4, 0, 0), 0u) << "key pixel";
    EXPECT_EQ(TexelAlpha(texels, 4, 1, 0), 255u);

    // The top byte of the fill colour is the alpha, 0x80, and it must arrive unchanged.
    auto pAlpha = MakeImage(4, 4, IMAGE_FORMAT_BGRA32, 0x80FFFFFF);
    ASSERT_EQ(m_pRenderer->UploadTexture(*pAlpha, 2), S_OK);
    texels = ReadTexture(0);
    EXPECT_EQ(TexelAlpha(texels, 4, 2, 2), 0x80u);

    // A palette picture with an alpha byte keeps its alpha.
    CMyImage indexed;
    // Each pixel takes two bytes, palette index then alpha, so a row of 2 pixels has a pitch of 4.
    ASSERT_EQ(indexed.Create(2, 2, 4, IMAGE_FORMAT_PAL8_ALPHA), S_OK);
    const uint32_t palette[2] = {0x000000, 0x0000FF};
    indexed.SetOwnedPalette(palette, 2);
    // Every pixel uses palette entry 1, red, with alphas 0, 60, 120 and 180 in row order. The
    // pixel at (1, 1) is i = 3, hence the 180 checked below.
    for (int i = 0; i < 4; ++i) {
        indexed.GetPixels()[i * 2] = 1;
        indexed.GetPixels()[i * 2 + 1] = uint8_t(i * 60);
    }
    ASSERT_EQ(m_pRenderer->UploadTexture(indexed, 3), S_OK);
    texels = ReadTexture(0);
    EXPECT_EQ(texels[2], 255) << "red through the palette";
    EXPECT_EQ(TexelAlpha(texels, 2, 1, 1), 180u);
}

TEST_F(GLTextures, ReuploadUnderAnIdDeletesTheTextureItHad)
{
    auto pPicture = MakeImage(4, 4, IMAGE_FORMAT_BGR24, 0x123456);
    ASSERT_EQ(m_pRenderer->UploadTexture(*pPicture, 5), S_OK);
    uint32_t nFirst = 0;
    ASSERT_TRUE(m_pRenderer->GetTextureName(5, nFirst));
    // An upload under another id comes between, so the texture of id 5 is no longer the bound one
    // when it is replaced.
    ASSERT_EQ(m_pRenderer->UploadTexture(*pPicture, 6), S_OK);
    ASSERT_EQ(m_pRenderer->UploadTexture(*pPicture, 5), S_OK);
    uint32_t nSecond = 0;
    ASSERT_TRUE(m_pRenderer->GetTextureName(5, nSecond));
    // OpenGL may hand out a freed name again, so equal names are accepted as well. Only a
    // different second name with the first still a texture means a leak.
    EXPECT_TRUE(nSecond == nFirst || !glIsTexture(nFirst)) << "the first texture is still alive";
    EXPECT_TRUE(glIsTexture(nSecond));
}

TEST_F(GLTextures, MissingPicturesGiveABlackTextureUnlessTheyMustExist)
{
    CTempFolder folder;
    // The call reports failure yet still registers a black texture, 32 wide, under the id. With
    // the last argument true, as for id 8 below, the id stays without a texture.
    EXPECT_FALSE(m_pRenderer->LoadTexture((folder / "missing.bmp").c_str(), 7, "", false));
    uint32_t nName = 0;
    ASSERT_TRUE(m_pRenderer->GetTextureName(7, nName));
    m_pRenderer->BindTexture(nName);
    EXPECT_EQ(LevelParameter(0, GL_TEXTURE_WIDTH), 32);
    EXPECT_EQ(ReadTexture(0)[0], 0);

    EXPECT_FALSE(m_pRenderer->LoadTexture((folder / "missing.bmp").c_str(), 8, "", true));
    EXPECT_FALSE(m_pRenderer->GetTextureName(8, nName));

    // 3 x 5 is scaled up to 4 x 8, which gives the height of 8 checked below. Green is byte 1 of a
    // texel.
    auto pPicture = MakeImage(3, 5, IMAGE_FORMAT_BGR24, 0x00FF00);
    ASSERT_EQ(pPicture->Save((folder / "green.bmp").c_str()), S_OK);
    EXPECT_TRUE(m_pRenderer->LoadTexture((folder / "green.bmp").c_str(), 9, nullptr, true));
    ASSERT_TRUE(m_pRenderer->GetTextureName(9, nName));
    m_pRenderer->BindTexture(nName);
    EXPECT_EQ(LevelParameter(0, GL_TEXTURE_HEIGHT), 8);
    EXPECT_EQ(ReadTexture(0)[1], 255);
}

TEST_F(GLTextures, BorderedTexturesHaveATransparentEdgeOnEveryLevel)
{
    CTempFolder folder;
    ASSERT_EQ(MakeImage(8, 8, IMAGE_FORMAT_BGR24, 0xFFFFFF)->Save((folder / "tile.bmp").c_str()), S_OK);
    for (bool bFullSize : {true, false}) {
        m_pRenderer->SetFullSizeTextures(bFullSize);
        // Both passes load under id 20, so the half-size texture takes the place of the full-size
        // one. The load leaves the texture bound for the queries that follow.
        ASSERT_TRUE(m_pRenderer->LoadBorderedTexture((folder / "tile.bmp").c_str(), 20));
        const int nSide = bFullSize ? 8 : 4;
        EXPECT_EQ(LevelParameter(0, GL_TEXTURE_WIDTH), nSide);
        const std::vector<uint8_t> texels = ReadTexture(0);
        // The first two texels lie on the left and right edges and must be transparent. (1, 1) is
        // the first texel inside the border and stays opaque, even at side 4.
        EXPECT_EQ(TexelAlpha(texels, nSide, 0, 3), 0u);
        EXPECT_EQ(TexelAlpha(texels, nSide, nSide - 1, 1), 0u);
        EXPECT_EQ(TexelAlpha(texels, nSide, 1, 1), 255u);
        // Sides halve from level to level: 8, 4, 2, 1 ends at level 3 and 4, 2, 1 at level 2. The
        // single texel of the last level is all edge, so its alpha must be 0.
        const int nLastLevel = bFullSize ? 3 : 2;
        EXPECT_EQ(LevelParameter(nLastLevel, GL_TEXTURE_WIDTH), 1) << "levels down to 1 x 1";
        EXPECT_EQ(TexelAlpha(ReadTexture(nLastLevel), 1, 0, 0), 0u);
    }
    EXPECT_FALSE(m_pRenderer->LoadBorderedTexture((folder / "none.bmp").c_str(), 21));
}

TEST_F(GLTextures, CompressedUploadsFallBackToPlainTextures)
{
    m_pRenderer->SetCompressionOff(false);
    auto pPicture = MakeImage(16, 16, IMAGE_FORMAT_BGRA32, 0xFF00FF00);
    ASSERT_EQ(m_pRenderer->UploadTexture(*pPicture, 30), S_OK);
    EXPECT_EQ(LevelParameter(0, GL_TEXTURE_WIDTH), 16);
    // Compared with what the renderer reports, not with true, so the test holds on drivers with
    // and without compression.
    EXPECT_EQ(LevelParameter(0, 0x86A1) != 0, m_pRenderer->HasTextureCompression());
    // OpenGL keeps an error until it is read, so this also covers the upload and the queries
    // above.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLTextures, DialogReleaseDeletesOnlyThatDialogsTextures)
{
    CDDDialog first(CPt2i(0, 0), 1, false);
    CDDDialog second(CPt2i(0, 0), 2, false);
    // The last argument, 4, is the id under which the dialog's texture map is searched below. One
    // set is made into textures for three owners: the first dialog (twice, with the flag off and
    // on), the second dialog, and the scene, which is passed as a null dialog.
    auto pSet = MakeSet(MakeImage(6, 3, IMAGE_FORMAT_BGR24, 0x0000FF), 1, 2, true, false, 4);
    const uint32_t nFirst = m_pRenderer->CreateImageSetTexture(pSet.get(), &first, false);
    const uint32_t nFirstBack = m_pRenderer->CreateImageSetTexture(pSet.get(), &first, true);
    const uint32_t nSecond = m_pRenderer->CreateImageSetTexture(pSet.get(), &second, false);
    const uint32_t nScene = m_pRenderer->CreateImageSetTexture(pSet.get(), nullptr, false);
    for (uint32_t n : {nFirst, nFirstBack, nSecond, nScene}) ASSERT_TRUE(glIsTexture(n)) << n;
    m_pRenderer->BindTexture(nScene);
    EXPECT_EQ(LevelParameter(0, GL_TEXTURE_WIDTH), 8) << "6 x 3 scaled to 8 x 4";
    EXPECT_EQ(LevelParameter(0, GL_TEXTURE_HEIGHT), 4);
    int32_t nStored = 0;
    ASSERT_NE(m_pRenderer->GetDialogTextureMap(&first, false), nullptr);
    EXPECT_TRUE(m_pRenderer->GetDialogTextureMap(&first, false)->Lookup(4, nStored));
    EXPECT_EQ(uint32_t(nStored), nFirst);

    // Bound on purpose before the release: OpenGL falls back to texture 0 when the bound texture
    // is deleted, and the renderer's record has to follow.
    m_pRenderer->BindTexture(nFirst);
    m_pRenderer->ReleaseDialogResources(&first);
    EXPECT_FALSE(glIsTexture(nFirst));
    EXPECT_FALSE(glIsTexture(nFirstBack));
    EXPECT_EQ(m_pRenderer->GetBoundTexture(), 0u) << "a deleted name is no longer bound";
    EXPECT_EQ(m_pRenderer->GetDialogTextureMap(&first, false), nullptr);
    EXPECT_TRUE(glIsTexture(nSecond));

    // Null stands for every dialog here, not for the scene, although null is also what created the
    // scene's texture.
    m_pRenderer->ReleaseDialogResources(nullptr);
    EXPECT_FALSE(glIsTexture(nSecond));
    EXPECT_EQ(m_pRenderer->GetDialogTextureMap(&second, false), nullptr);
    EXPECT_TRUE(glIsTexture(nScene)) << "the scene's textures stay";
}

TEST_F(GLTextures, ReleaseTexturesDeletesOnlyTheDisplayListsItHolds)
{
    const GLuint nBase = glGenLists(3);
    for (GLuint n = nBase; n < nBase + 3; ++n) {
        glNewList(n, GL_COMPILE);
        glEndList();
    }
    // The map gets the first and third of three consecutive names. Deleting the whole range from
    // lowest to highest would also take the middle list, which the test would notice.
    m_pRenderer->GetDisplayLists().Set(1, int32_t(nBase));
    m_pRenderer->GetDisplayLists().Set(2, int32_t(nBase + 2));
    auto pPicture = MakeImage(2, 2, IMAGE_FORMAT_BGR24, 0);
    ASSERT_EQ(m_pRenderer->UploadTexture(*pPicture, 40), S_OK);
    uint32_t nByID = 0;
    ASSERT_TRUE(m_pRenderer->GetTextureName(40, nByID));
    auto pSet = MakeSet(MakeImage(2, 2, IMAGE_FORMAT_BGR24, 0), 1, 1, false, false);
    const uint32_t nScene = m_pRenderer->CreateImageSetTexture(pSet.get(), nullptr, false);

    m_pRenderer->ReleaseTextures(true);
    EXPECT_FALSE(glIsList(nBase));
    EXPECT_TRUE(glIsList(nBase + 1)) << "a list the map never held";
    EXPECT_FALSE(glIsList(nBase + 2));
    EXPECT_EQ(m_pRenderer->GetDisplayLists().GetCount(), 0);
    EXPECT_FALSE(glIsTexture(nByID));
    EXPECT_FALSE(m_pRenderer->GetTextureName(40, nByID));
    // Textures made from image sets outlive this release, unlike the one uploaded by id.
    EXPECT_TRUE(glIsTexture(nScene));
    // The middle list was never handed to the renderer, so the test deletes it itself.
    glDeleteLists(nBase + 1, 1);
}
