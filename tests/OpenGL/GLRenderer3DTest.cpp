// Tests of the native 3D pass on an X display (Xvfb with Mesa): coarse facts of a read-back frame
// of a small scene (sky above, ground at the view's centre, each material group in its colour, a
// billboard, the overlay's sprite), display lists across frames, the billboards' and the overlay sprites'
// batches (their draws and where their quads land), and the pass's helpers.
#include "GLFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "Engine/DDSprite.h"
#include "Engine3D/3DScrollScene.h"
#include "Engine3D/CameraProjection.h"
#include "Engine3D/SkyBoxInfo.h"
#include "Math/Degrees.h"
#include "Platform/TempFolder.h"

namespace {

uint8_t Red(uint32_t c) { return uint8_t(c & 0xff); }
uint8_t Green(uint32_t c) { return uint8_t((c >> 8) & 0xff); }
uint8_t Blue(uint32_t c) { return uint8_t((c >> 16) & 0xff); }

void SetRgb(float a[4], float r, float g, float b)
{
    a[0] = r;
    a[1] = g;
    a[2] = b;
}

// Ground of two face groups over (-4000, -4000) - (4000, 4000): the west half green, the east half
// blue.
void FillGround(CMesh& mesh)
{
    mesh.InitFrames(1);
    auto pFrame = std::make_unique<CFrameData>(6, 1);
    pFrame->m_vertices = {{-4000, 0, -4000}, {0, 0, -4000}, {4000, 0, -4000}, {-4000, 0, 4000}, {0, 0, 4000}, {4000, 0, 4000}};
    pFrame->m_normals[0] = CVec3f(0, 1, 0);
    mesh.SetFrame(0, std::move(pFrame));
    mesh.SetVertexCount(6);
    mesh.SetNormalCount(1);
    // Counter-clockwise seen from above (x east, z south).
    const int faces[4][3] = {{0, 3, 4}, {0, 4, 1}, {1, 4, 5}, {1, 5, 2}};
    for (const auto& f : faces) {
        CFace face;
        for (int i = 0; i < 3; ++i) face.m_anVertex[i] = f[i];
        mesh.GetFaces().push_back(face);
    }
    mesh.GetMaterials().assign(2, CMaterial());
    SetRgb(mesh.GetMaterials()[0].m_afAmbient, 0, 1, 0);
    SetRgb(mesh.GetMaterials()[0].m_afDiffuse, 0, 1, 0);
    SetRgb(mesh.GetMaterials()[1].m_afAmbient, 0, 0, 1);
    SetRgb(mesh.GetMaterials()[1].m_afDiffuse, 0, 0, 1);
    mesh.GetFaceGroups() = {{{0, 1}, 0}, {{2, 3}, 1}};
}

class GLRenderer3D : public GLRendererFixture {
protected:
    void SetUp() override
    {
        GLRendererFixture::SetUp();
        if (IsSkipped()) return;
        m_pRenderer->Setup3DState();
        m_pScene = std::make_unique<C3DScrollScene>(m_pRenderer.get());
        m_pScene->SetLightDirection(CVec3f(0.0f, 1.0f, 0.0f));
        CMeshList terrain(true);
        auto pGround = std::make_unique<CMesh>();
        FillGround(*pGround);
        pGround->SetId(0);
        terrain.Append(std::move(pGround));
        m_pScene->CreateTerrainObjects(terrain, CIntToStrMap(), 0, 0, 0);
        CSkyBoxInfo sky;
        sky.m_nColour = 0xE06020;
        ASSERT_NE(m_pScene->BuildSkyBox(&sky, 10, 10, 100, ""), nullptr);
        m_pScene->SetZoom(80, false);
    }
    void TearDown() override
    {
        m_pScene.reset();
        GLRendererFixture::TearDown();
    }
    std::vector<uint8_t> RenderAndRead()
    {
        m_pScene->PrepareForRendering();
        EXPECT_EQ(m_pRenderer->Render(m_pScene.get()), S_OK);
        glFinish();
        return ReadBack();
    }

    // Two square pictures of a side in the folder: a red one and a blue one whose shade steps by nStep a column.
    static void WriteRedAndBluePictures(const CTempFolder& folder, int nSide, uint32_t nStep, std::string (&paths)[2])
    {
        for (int k = 0; k < 2; ++k) {
            CMyImage picture;
            ASSERT_EQ(picture.Create(nSide, nSide, nSide * 3, IMAGE_FORMAT_BGR24), S_OK);
            for (int y = 0; y < nSide; ++y)
                for (int x = 0; x < nSide; ++x)
                    picture.SetPixel(x, y, k == 0 ? 0x2040ff : 0xff4020 + uint32_t(x) * nStep);
            paths[k] = folder / (k == 0 ? "red.bmp" : "blue.bmp");
            ASSERT_EQ(picture.Save(paths[k].c_str()), S_OK);
        }
    }
    // The frame and its draws with the overlay's shared draws off [0] and on [1]. The overlay sets its filters on
    // the texture bound as it begins, the last frame's: the second round begins both ways on textures that have
    // them alike.
    void RenderWithAndWithoutSharedDraws(std::vector<uint8_t> (&frames)[2], int (&anDraws)[2])
    {
        for (int nRound = 0; nRound < 2; ++nRound)
            for (const bool bShared : {false, true}) {
                m_pRenderer->SetSharedDrawsOn(bShared);
                frames[bShared] = RenderAndRead();
                anDraws[bShared] = m_pRenderer->GetDrawCallCount();
            }
    }

    // A sheet of one 8 x 8 picture per tile: the left half red, the right half white.
    CBillboard* NewTwoColourSheet(int nId, int nFirstTile, int nColumns)
    {
        CMyImage picture;
        EXPECT_EQ(picture.Create(8, 8 * nColumns, 32 * nColumns, IMAGE_FORMAT_BGRA32), S_OK);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8 * nColumns; ++x) picture.SetPixel(x, y, x % 8 < 4 ? 0xff0000ffu : 0xffffffffu);
        CBillboard* pSheet = m_pScene->NewBillboard(nId, nFirstTile, nColumns == 1);
        EXPECT_TRUE(pSheet->BuildGrid(nColumns, 1, picture));
        EXPECT_TRUE(m_pRenderer->CreateBillboardTextures(pSheet, picture));
        return pSheet;
    }

    std::unique_ptr<C3DScrollScene> m_pScene;
};

bool IsRed(uint32_t c) { return Red(c) > 150 && Green(c) < 80 && Blue(c) < 80; }
bool IsWhite(uint32_t c) { return Red(c) > 150 && Green(c) > 150 && Blue(c) > 150; }

// Where the matrix stack puts a point of an instance's quad: translation, the turns of its axis
// flags (the y turn less the camera's heading), then its scale or width and height factors.
CVec3f PlacedByMatrices(const CBillboardInst& instance, float fHeading, float x, float y)
{
    float a = 0.0f, b = 0.0f, c = 0.0f;
    instance.m_qRotation.ToRotationMatrix().ToEulerAnglesXYZ(a, b, c);
    b -= float(double(fHeading) * MATH_DEG_TO_RAD);
    const float toDegrees = float(180.0 / 3.14159265358979323846);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(instance.m_vPosition.x, instance.m_vPosition.y, instance.m_vPosition.z);
    if (instance.m_nAxisFlags & 1) glRotatef(a * toDegrees, 1.0f, 0.0f, 0.0f);
    if (instance.m_nAxisFlags & 2) glRotatef(b * toDegrees, 0.0f, 1.0f, 0.0f);
    if (instance.m_nAxisFlags & 4) glRotatef(c * toDegrees, 0.0f, 0.0f, 1.0f);
    if (instance.m_fScale != 1.0f) glScalef(instance.m_fScale, instance.m_fScale, instance.m_fScale);
    else glScalef(instance.m_fWidthFactor, instance.m_fHeightFactor, 1.0f);
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    glPopMatrix();
    return CVec3f(m[0] * x + m[4] * y + m[12], m[1] * x + m[5] * y + m[13], m[2] * x + m[6] * y + m[14]);
}

} // namespace

TEST_F(GLRenderer3D, SkyAboveGroundBelowEachGroupInItsColour)
{
    for (int nFrame = 0; nFrame < 2; ++nFrame) {
        // The second frame draws the ground from its display list.
        const std::vector<uint8_t> frame = RenderAndRead();
        const uint32_t sky = PixelAt(frame, 5, 5);
        EXPECT_GT(Blue(sky), 150) << "frame " << nFrame << ": the sky in the top corner, " << std::hex << sky;
        EXPECT_GT(Blue(sky), Red(sky));
        const uint32_t west = PixelAt(frame, 400, 500), east = PixelAt(frame, 624, 500);
        EXPECT_GT(Green(west), 100) << "frame " << nFrame << ": the west half, " << std::hex << west;
        EXPECT_LT(Blue(west), 50);
        EXPECT_GT(Blue(east), 100) << "frame " << nFrame << ": the east half in its own group's colour, " << std::hex << east;
        EXPECT_LT(Green(east), 50);
    }
}

TEST_F(GLRenderer3D, DisplayListsFollowARebuiltMesh)
{
    RenderAndRead();
    m_pRenderer->SetDisplayListsOn(true);
    CMesh* pGround = m_pScene->GetObject(0)->m_pMesh;
    pGround->Touch();
    pGround->GetMaterials()[0] = pGround->GetMaterials()[1];
    const std::vector<uint8_t> frame = RenderAndRead();
    EXPECT_GT(Blue(PixelAt(frame, 400, 500)), 100) << "the west half shows its new colour";
}

TEST_F(GLRenderer3D, BillboardAndOverlaySprite)
{
    CTempFolder folder;
    CMyImage red;
    ASSERT_EQ(red.Create(8, 8, 32, IMAGE_FORMAT_BGRA32), S_OK);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) red.SetPixel(x, y, 0xff0000ffu);
    CBillboard* pSheet = m_pScene->NewBillboard(1, 500, true);
    ASSERT_TRUE(pSheet->BuildGrid(1, 1, red));
    ASSERT_TRUE(m_pRenderer->CreateBillboardTextures(pSheet, red));
    CBillboardInst* pSoldier = m_pScene->NewBillboardInst(1, 1, false);
    pSoldier->m_fScale = 40.0f;  // 320 units wide and high
    const CVec3f lookAt = m_pScene->GetCamera().m_vLookAt;
    pSoldier->m_vPosition = lookAt + CVec3f(-160.0f, 0.0f, 0.0f);

    CMyImage yellow;
    ASSERT_EQ(yellow.Create(32, 32, 96, IMAGE_FORMAT_BGR24), S_OK);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) yellow.SetPixel(x, y, 0x00ffff);
    const std::string path = folder / "yellow.bmp";
    ASSERT_EQ(yellow.Save(path.c_str()), S_OK);
    CDDSprite* pSprite = m_pScene->NewSprite3(path.c_str(), 7, 7, 1, 1, 10, 700, 0x6000, false);
    ASSERT_NE(pSprite, nullptr);
    pSprite->AddFlags(RENDER_FLAG_SCREEN);

    const std::vector<uint8_t> frame = RenderAndRead();
    double x = 0, y = 0, dDepth = 0;
    const CCameraProjection projection(m_pScene->GetCamera(), 45.0, 1024, 768);
    ASSERT_TRUE(projection.Project(lookAt + CVec3f(0.0f, 150.0f, 0.0f), x, y, dDepth));
    const uint32_t soldier = PixelAt(frame, int(x), int(y));
    EXPECT_GT(Red(soldier), 150) << "the billboard over the look-at point, " << std::hex << soldier;
    EXPECT_LT(Green(soldier), 80);
    const uint32_t sprite = PixelAt(frame, 20, 710);
    EXPECT_GT(Red(sprite), 200) << "the overlay's sprite at its place, " << std::hex << sprite;
    EXPECT_GT(Green(sprite), 200);
    EXPECT_LT(Blue(sprite), 60);
}

// A mirrored, a stretched and a turned instance, with the sheet's anchor moved and the camera turned:
// the pixels inside each quad show the picture's half that the matrix stack would put there, and
// those beside it show none.
TEST_F(GLRenderer3D, BatchedQuadsLandWhereTheMatricesPutThem)
{
    CBillboard* pSheet = NewTwoColourSheet(1, 500, 1);
    pSheet->m_offset = CPt2i(-2, -1);
    m_pScene->SetHeading(COrientation(360, 20));
    CBillboardInst* pInstance = m_pScene->NewBillboardInst(1, 1, false);
    const CVec3f lookAt = m_pScene->GetCamera().m_vLookAt;
    CQuatf turned;
    turned.FromAngleAxis(0.6f, CVec3f(0.0f, 0.0f, 1.0f));
    struct SCase {
        const char* pszName;
        bool bMirror;
        float fScale, fWidth, fHeight;
        int nAxisFlags;
        CQuatf rotation;
    };
    const SCase cases[] = {
        {"mirrored", true, 30.0f, 1.0f, 1.0f, 2, CQuatf()},
        {"stretched", false, 1.0f, 45.0f, 20.0f, 2, CQuatf()},
        {"turned", false, 30.0f, 1.0f, 1.0f, 6, turned},
    };
    const CCameraProjection projection(m_pScene->GetCamera(), 45.0, 1024, 768);
    for (const SCase& test : cases) {
        pInstance->m_bMirror = test.bMirror;
        pInstance->m_fScale = test.fScale;
        pInstance->m_fWidthFactor = test.fWidth;
        pInstance->m_fHeightFactor = test.fHeight;
        pInstance->m_nAxisFlags = test.nAxisFlags;
        pInstance->m_qRotation = test.rotation;
        pInstance->m_vPosition = lookAt + CVec3f(30.0f, 40.0f, 0.0f);
        const std::vector<uint8_t> frame = RenderAndRead();
        const float fHeading = m_pScene->GetCameraOrientation().GetAngle();
        const CRect tile = pSheet->GetTileRect(0);
        CFloatRect uv = pSheet->GetTextureRect(0);
        float left = float(tile.left + pSheet->m_offset.x), right = float(tile.right + pSheet->m_offset.x);
        if (test.bMirror) {
            // Mirrored about the anchor, the instance's place.
            std::swap(uv.left, uv.right);
            std::swap(left, right);
            left = -left;
            right = -right;
        }
        const float top = float(tile.top + pSheet->m_offset.y), bottom = float(tile.bottom + pSheet->m_offset.y);
        for (float fx : {-0.4f, 0.2f, 0.8f, 1.4f})
            for (float fy : {0.25f, 0.75f}) {
                const CVec3f point = PlacedByMatrices(*pInstance, fHeading, left + fx * (right - left), top + fy * (bottom - top));
                double x = 0, y = 0, dDepth = 0;
                ASSERT_TRUE(projection.Project(point, x, y, dDepth));
                const uint32_t pixel = PixelAt(frame, int(x), int(y));
                const bool bInside = fx > 0.0f && fx < 1.0f;
                const bool bRedHalf = uv.left + fx * (uv.right - uv.left) < 0.5f * (uv.left + uv.right);
                const std::string where = std::string(test.pszName) + " at (" + std::to_string(fx) + ", " + std::to_string(fy) + ")";
                if (!bInside) {
                    EXPECT_FALSE(IsRed(pixel) || IsWhite(pixel)) << where << ": beside the quad, " << std::hex << pixel;
                } else if (bRedHalf) {
                    EXPECT_TRUE(IsRed(pixel)) << where << ": the picture's red half, " << std::hex << pixel;
                } else {
                    EXPECT_TRUE(IsWhite(pixel)) << where << ": the picture's white half, " << std::hex << pixel;
                }
            }
    }
}

// A figure in a tile with transparent edges is drawn over the part of the tile that holds it: plain and mirrored,
// with the sheet's anchor moved, it shows the pixels it shows when its edges have the faintest alpha (which the
// alpha test discards, and which keep the whole tile drawn).
TEST_F(GLRenderer3D, AFigureWithTransparentEdgesLooksAsOneWhoseEdgesAreFaintlyThere)
{
    m_pRenderer->SetCompressionOff(true);
    CBillboardInst* instances[2] = {};
    for (int nEdgeAlpha = 0; nEdgeAlpha < 2; ++nEdgeAlpha) {
        CMyImage picture;
        ASSERT_EQ(picture.Create(16, 16, 64, IMAGE_FORMAT_BGRA32), S_OK);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const bool bFigure = x >= 3 && x < 9 && y >= 2 && y < 14;
                const uint32_t nColour = x < 6 ? 0x0000ffu : 0xffffffu;
                picture.SetPixel(x, y, (bFigure ? 0xff000000u : uint32_t(nEdgeAlpha) << 24) | nColour);
            }
        CBillboard* pSheet = m_pScene->NewBillboard(1 + nEdgeAlpha, 500 + 100 * nEdgeAlpha, true);
        ASSERT_TRUE(pSheet->BuildGrid(1, 1, picture));
        pSheet->m_offset = CPt2i(-5, -3);
        ASSERT_TRUE(m_pRenderer->CreateBillboardTextures(pSheet, picture));
        instances[nEdgeAlpha] = m_pScene->NewBillboardInst(1 + nEdgeAlpha, 1 + nEdgeAlpha, false);
        instances[nEdgeAlpha]->m_fScale = 20.0f;
        instances[nEdgeAlpha]->m_vPosition = m_pScene->GetCamera().m_vLookAt + CVec3f(30.0f, 40.0f, 0.0f);
    }
    for (const bool bMirror : {false, true}) {
        std::vector<uint8_t> frames[2];
        for (int nShown = 0; nShown < 2; ++nShown) {
            for (int n = 0; n < 2; ++n) {
                instances[n]->m_bVisible = n == nShown;
                instances[n]->m_bMirror = bMirror;
            }
            frames[nShown] = RenderAndRead();
        }
        ASSERT_EQ(frames[0].size(), frames[1].size());
        int nFigure = 0, nApart = 0;
        for (size_t i = 0; i + 2 < frames[0].size(); i += 3) {
            nFigure += frames[0][i + 2] > 150 ? 1 : 0;
            for (size_t k = i; k < i + 3; ++k) nApart += std::abs(int(frames[0][k]) - int(frames[1][k])) > 2 ? 1 : 0;
        }
        EXPECT_GT(nFigure, 3000) << "mirrored " << bMirror << ": the figure is drawn large";
        // A texel is drawn about nine pixels wide: a figure's edge a texel off would part a thousand pixels; the
        // faint edges part the few whose blend of figure and edge lies at the alpha test's threshold.
        EXPECT_LT(nApart, nFigure / 40) << "mirrored " << bMirror << " of " << nFigure;
    }
}

// Tiles 64 apart on pages of their own (the batching keeps the pages of the frame's tiles by tile number, 64 slots),
// listed in turn: each instance shows its own page's colour.
TEST_F(GLRenderer3D, TilesOfLikeNumbersDrawFromTheirOwnPages)
{
    const uint32_t colours[2] = {0xff0000ffu, 0xffff0000u};  // red, blue
    CBillboard* sheets[2] = {};
    for (int k = 0; k < 2; ++k) {
        CMyImage picture;
        ASSERT_EQ(picture.Create(8, 8, 32, IMAGE_FORMAT_BGRA32), S_OK);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) picture.SetPixel(x, y, colours[k]);
        sheets[k] = m_pScene->NewBillboard(1 + k, 500 + 64 * k, true);
        ASSERT_TRUE(sheets[k]->BuildGrid(1, 1, picture));
        ASSERT_TRUE(m_pRenderer->CreateBillboardTextures(sheets[k], picture));
    }
    const CVec3f lookAt = m_pScene->GetCamera().m_vLookAt;
    for (int n = 0; n < 3; ++n) {
        CBillboardInst* p = m_pScene->NewBillboardInst(1 + n, 1 + n % 2, false);
        ASSERT_NE(p, nullptr);
        p->m_fScale = 12.0f;
        p->m_vPosition = lookAt + CVec3f(float(n * 150 - 150), 40.0f, 0.0f);
    }
    const std::vector<uint8_t> frame = RenderAndRead();
    const CCameraProjection projection(m_pScene->GetCamera(), 45.0, 1024, 768);
    const float fHeading = m_pScene->GetCameraOrientation().GetAngle();
    for (int n = 0; n < 3; ++n) {
        const CBillboardInst& instance = *m_pScene->GetBillboardInst(1 + n);
        const CRect tile = instance.m_pBillboard->GetTileRect(0);
        const CPt2i offset = instance.m_pBillboard->m_offset;
        const CVec3f centre = PlacedByMatrices(instance, fHeading, float(tile.left + tile.right) / 2.0f + float(offset.x),
                                               float(tile.top + tile.bottom) / 2.0f + float(offset.y));
        double x = 0, y = 0, dDepth = 0;
        ASSERT_TRUE(projection.Project(centre, x, y, dDepth));
        const uint32_t pixel = PixelAt(frame, int(x), int(y));
        const bool bRed = n % 2 == 0;
        EXPECT_GT(bRed ? Red(pixel) : Blue(pixel), 150) << "instance " << n << ", " << std::hex << pixel;
        EXPECT_LT(bRed ? Blue(pixel) : Red(pixel), 80) << "instance " << n << ", " << std::hex << pixel;
    }
}

// Instances of two sheets (seventeen tiles, a page each) in two drawing states (plain and lit up): one
// draw per page and state, however many instances and tiles; the frame's other draws do not grow either.
TEST_F(GLRenderer3D, BillboardDrawsDoNotGrowWithInstances)
{
    NewTwoColourSheet(1, 500, 16);
    NewTwoColourSheet(2, 600, 1);
    const CVec3f lookAt = m_pScene->GetCamera().m_vLookAt;
    int nId = 1, nOtherDraws = -1;
    for (int nCount : {6, 600}) {
        for (; nId <= nCount; ++nId) {
            const int nKind = (nId - 1) % 6;
            CBillboardInst* p = m_pScene->NewBillboardInst(nId, nKind < 4 ? 1 : 2, false);
            ASSERT_NE(p, nullptr);
            p->m_nColumn = nKind < 4 ? nId % 16 : 0;
            if (nKind % 2 == 1) SetRgb(p->m_material.m_afEmission, 0.5f, 0.5f, 0.0f);
            p->m_fScale = 4.0f;
            p->m_vPosition = lookAt + CVec3f(float((nId * 37) % 400 - 200), 10.0f, float((nId * 53) % 200 - 100));
        }
        for (bool bByHeading : {true, false}) {
            m_pRenderer->SetBillboardSortByHeading(bByHeading);
            RenderAndRead();
            EXPECT_EQ(m_pRenderer->GetBillboardDrawCallCount(), 4) << nCount << " instances, sorted by heading " << bByHeading;
        }
        const int nOthers = m_pRenderer->GetDrawCallCount() - m_pRenderer->GetBillboardDrawCallCount();
        EXPECT_GT(nOthers, 0) << "the ground and the sky count too";
        if (nOtherDraws >= 0) {
            EXPECT_EQ(nOthers, nOtherDraws);
        }
        nOtherDraws = nOthers;
    }
}

// Instances in 150 drawing states (three sort groups, fifty emission colours), far more than a frame's key table
// holds at first, interleaved in the scene's order: still one draw per group and state, frame after frame.
TEST_F(GLRenderer3D, BillboardDrawsOfManyStates)
{
    NewTwoColourSheet(1, 500, 1);
    const CVec3f lookAt = m_pScene->GetCamera().m_vLookAt;
    for (int nId = 1; nId <= 300; ++nId) {
        CBillboardInst* p = m_pScene->NewBillboardInst(nId, 1, false);
        ASSERT_NE(p, nullptr);
        p->m_nGroup = nId % 3;
        SetRgb(p->m_material.m_afEmission, float(nId % 50) / 50.0f, 0.0f, 0.0f);
        p->m_fScale = 2.0f;
        p->m_vPosition = lookAt + CVec3f(float((nId * 37) % 400 - 200), 10.0f, float((nId * 53) % 200 - 100));
    }
    for (int nFrame = 0; nFrame < 2; ++nFrame) {
        RenderAndRead();
        EXPECT_EQ(m_pRenderer->GetBillboardDrawCallCount(), 150) << "frame " << nFrame;
    }
}

// A sheet of 3 x 2 frames of 6 x 5 pixels, each texel its own colour: the frames share one page and each
// frame's rectangle on it holds the frame's texels with transparent texels all round. Loading the sheet
// again gives a new page and frees the old one; another texture on one tile's id leaves the page to the
// others.
TEST_F(GLRenderer3D, SheetFramesShareAPageTexelForTexel)
{
    m_pRenderer->SetCompressionOff(true);
    CMyImage picture;
    ASSERT_EQ(picture.Create(10, 18, 72, IMAGE_FORMAT_BGRA32), S_OK);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 18; ++x) picture.SetPixel(x, y, 0xff000000u | uint32_t(x * 4 + 1) | uint32_t(y * 8 + 1) << 8);
    CBillboard* pSheet = m_pScene->NewBillboard(3, 700, false);
    uint32_t nPage = 0, nName = 0;
    for (int nLoad = 0; nLoad < 2; ++nLoad) {
        const uint32_t nOldPage = nPage;
        ASSERT_TRUE(pSheet->BuildGrid(3, 2, picture));
        ASSERT_TRUE(m_pRenderer->CreateBillboardTextures(pSheet, picture));
        ASSERT_TRUE(m_pRenderer->GetTextureName(700, nPage));
        if (nLoad == 1) {
            EXPECT_NE(nPage, nOldPage);
            EXPECT_FALSE(glIsTexture(nOldPage)) << "the first load's page is freed";
        }
    }
    glBindTexture(GL_TEXTURE_2D, nPage);
    m_pRenderer->BindTexture(nPage);
    GLint nWidth = 0, nHeight = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &nWidth);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &nHeight);
    std::vector<uint32_t> texels(size_t(nWidth) * size_t(nHeight));
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
    for (int n = 0; n < 6; ++n) {
        ASSERT_TRUE(m_pRenderer->GetTextureName(700 + n, nName));
        EXPECT_EQ(nName, nPage) << "tile " << n;
        const CFloatRect uv = pSheet->GetTextureRect(n);
        const int x0 = int(std::lround(uv.left * float(nWidth))), y0 = int(std::lround(uv.top * float(nHeight)));
        EXPECT_EQ(int(std::lround(uv.right * float(nWidth))) - x0, 6) << "tile " << n;
        EXPECT_EQ(int(std::lround(uv.bottom * float(nHeight))) - y0, 5) << "tile " << n;
        for (int y = -1; y <= 5; ++y)
            for (int x = -1; x <= 6; ++x) {
                ASSERT_TRUE(x0 + x >= 0 && y0 + y >= 0 && x0 + x < nWidth && y0 + y < nHeight) << "tile " << n;
                const uint32_t texel = texels[size_t(y0 + y) * size_t(nWidth) + size_t(x0 + x)];
                const bool bInside = x >= 0 && x < 6 && y >= 0 && y < 5;
                const uint32_t expected = bInside ? picture.GetRawPixel((n % 3) * 6 + x, (n / 3) * 5 + y) : 0u;
                if (bInside) EXPECT_EQ(texel, expected) << "tile " << n << " at " << x << "," << y;
                else EXPECT_EQ(texel >> 24, 0u) << "tile " << n << ": the gutter at " << x << "," << y;
            }
    }
    ASSERT_EQ(m_pRenderer->UploadTexture(picture, 701), S_OK);
    ASSERT_TRUE(m_pRenderer->GetTextureName(700, nName));
    EXPECT_EQ(nName, nPage);
    EXPECT_TRUE(glIsTexture(nPage)) << "the page stays for the other tiles";
}

// Screen sprites of two pictures in turn, and others turned with the view about the mini-map's corner (as its
// dots are), draw in a run per picture however many there are; where sprites of the two pictures overlap, the
// later in the list stays on top, and a turned sprite lands where its own turn puts it.
TEST_F(GLRenderer3D, OverlaySpritesDrawInRunsPerPicture)
{
    CTempFolder folder;
    std::string paths[2];
    for (int k = 0; k < 2; ++k) {
        CMyImage picture;
        ASSERT_EQ(picture.Create(16, 16, 48, IMAGE_FORMAT_BGR24), S_OK);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) picture.SetPixel(x, y, k == 0 ? 0x00ffff : 0xff0000);
        paths[k] = folder / (k == 0 ? "yellow.bmp" : "blue.bmp");
        ASSERT_EQ(picture.Save(paths[k].c_str()), S_OK);
    }
    const auto isYellow = [](uint32_t c) { return Red(c) > 200 && Green(c) > 200 && Blue(c) < 60; };
    const auto isBlue = [](uint32_t c) { return Red(c) < 60 && Green(c) < 60 && Blue(c) > 200; };
    int nId = 10;
    const auto add = [&](int nPicture, int x, int y, bool bTurned) {
        const int nLayer = bTurned ? 0x6001 : 0x6000;
        CDDSprite* p = m_pScene->NewSprite3(paths[nPicture].c_str(), 7 + nPicture, nId++, 1, 1, x, y, nLayer, false);
        ASSERT_NE(p, nullptr);
        p->AddFlags(RENDER_FLAG_SCREEN | (bTurned ? RENDER_FLAG_TURNS_WITH_VIEW : 0u));
    };
    m_pScene->SetHeading(COrientation(360, 330));
    // Yellow, blue over it, yellow over the blue; one turned sprite at (600, 100).
    add(0, 100, 600, false);
    add(1, 108, 600, false);
    add(0, 116, 600, false);
    add(0, 600, 100, true);
    int nRow = 0, nFirstDraws = -1;
    for (int nCount : {2, 40}) {
        // Rows of sprites apart from one another at the screen's foot, the pictures in turn.
        for (; nRow < nCount; ++nRow) add(nRow % 2, 32 * (nRow % 20), 700 + 40 * (nRow / 20), false);
        const std::vector<uint8_t> frame = RenderAndRead();
        if (nFirstDraws < 0) nFirstDraws = m_pRenderer->GetDrawCallCount();
        EXPECT_EQ(m_pRenderer->GetDrawCallCount(), nFirstDraws) << nCount << " sprites in rows";
        EXPECT_TRUE(isYellow(PixelAt(frame, 104, 608))) << "the first sprite where it lies alone";
        EXPECT_TRUE(isBlue(PixelAt(frame, 112, 608))) << "the blue sprite over the first";
        EXPECT_TRUE(isYellow(PixelAt(frame, 120, 608))) << "the third sprite over the blue";
        EXPECT_TRUE(isBlue(PixelAt(frame, 32 + 8, 708))) << "a row's blue sprite";
        // The turned sprite's centre (608, 108), turned 330 degrees about the screen's top-left corner (y up).
        EXPECT_TRUE(isYellow(PixelAt(frame, 472, 397))) << "the turned sprite where its turn puts it";
        EXPECT_FALSE(isYellow(PixelAt(frame, 608, 108))) << "nor at its unturned place";
    }
}

// A flag of two frames: a quad 40 wide and 30 high standing in the x-y plane, its top edge moved east in the
// second frame; textured by the id when not -1.
CMesh* NewFlagMesh(C3DScene& scene, int nId, int nTextureId)
{
    CMesh* pMesh = scene.NewMesh(nId);
    pMesh->InitFrames(2);
    for (int nFrame = 0; nFrame < 2; ++nFrame) {
        auto pFrame = std::make_unique<CFrameData>(4, 1);
        const float fWave = nFrame == 0 ? 0.0f : 6.0f;
        pFrame->m_vertices = {{0, 0, 0}, {40, 0, 0}, {fWave, 30, 0}, {40 + fWave, 30, 0}};
        pFrame->m_normals[0] = CVec3f(0.0f, 0.6f, 0.8f);
        pMesh->SetFrame(nFrame, std::move(pFrame));
    }
    pMesh->SetVertexCount(4);
    pMesh->SetNormalCount(1);
    pMesh->GetTexCoords() = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    // Both faces front-facing from the south (+z), where the camera is.
    const int faces[2][3] = {{0, 1, 2}, {2, 1, 3}};
    for (const auto& f : faces) {
        CFace face;
        for (int i = 0; i < 3; ++i) face.m_anVertex[i] = face.m_anTexCoord[i] = f[i];
        pMesh->GetFaces().push_back(face);
    }
    pMesh->GetMaterials().assign(1, CMaterial());
    pMesh->GetMaterials()[0].m_nTextureId = nTextureId;
    pMesh->GetMaterials()[0].m_nMinFilter = 5;
    pMesh->MakeSingleGroup();
    return pMesh;
}

// Flag objects of one texture, as many as asked, each with its own mesh, turned, scaled and between two frames
// in their own ways; with shared draws off for the reference. Textures 900 and 901 are red over white and
// green over white.
class GLRendererMeshBatches : public GLRenderer3D {
protected:
    void SetUp() override
    {
        GLRenderer3D::SetUp();
        if (IsSkipped()) return;
        for (int k = 0; k < 2; ++k) {
            CMyImage picture;
            ASSERT_EQ(picture.Create(16, 16, 64, IMAGE_FORMAT_BGRA32), S_OK);
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) picture.SetPixel(x, y, y < 8 ? (k == 0 ? 0xffff0000u : 0xff00ff00u) : 0xffffffffu);
            ASSERT_EQ(m_pRenderer->UploadTexture(picture, 900 + k), S_OK);
        }
    }
    // Flag n of the texture (-1 untextured), placed about the look-at point by its number.
    void AddFlag(int n, int nTextureId)
    {
        CMesh* pMesh = NewFlagMesh(*m_pScene, 2000 + n, nTextureId);
        CMeshObject* pObject = m_pScene->NewObject(2000 + n, pMesh->GetId(), false, false);
        ASSERT_NE(pObject, nullptr);
        pObject->m_vPosition = m_pScene->GetCamera().m_vLookAt + CVec3f(float((n * 67) % 600 - 300), 5.0f, float((n * 41) % 300 - 150));
        pObject->m_qRotation.FromAngleAxis(0.3f * float(n % 5), CVec3f(0.0f, 1.0f, 0.0f));
        pObject->m_fScale = n % 3 == 0 ? 1.0f : 1.5f;
        pObject->m_nCurrentFrame = 0;
        pObject->m_nNextFrame = n % 2;
        pObject->m_fFrameWeight = 0.25f * float(n % 4);
    }
    int MeshDraws() const { return int(m_pRenderer->GetMeshDrawTextureIds().size()); }
};

// However many flags share a texture, they cost one draw; a second texture and untextured flags a draw each.
TEST_F(GLRendererMeshBatches, FlagsOfOneTextureCostOneDraw)
{
    RenderAndRead();
    const int nScene = MeshDraws();
    int n = 0;
    struct SCase {
        int nFlags;
        int nTextureId;
        int nDraws;  // besides the ground's and the sky's
    };
    for (const SCase& c : {SCase{1, 900, 1}, {50, 900, 1}, {20, 901, 2}, {10, -1, 3}}) {
        for (const int nEnd = n + c.nFlags; n < nEnd; ++n) AddFlag(n, c.nTextureId);
        RenderAndRead();
        EXPECT_EQ(MeshDraws(), nScene + c.nDraws) << n << " flags";
        const std::span<const int> ids = m_pRenderer->GetMeshDrawTextureIds();
        EXPECT_EQ(std::count(ids.begin(), ids.end(), 900), 1) << n << " flags";
    }
    // One by one, each flag is a draw of its own.
    m_pRenderer->SetSharedDrawsOn(false);
    RenderAndRead();
    const int nAll = MeshDraws();
    for (int nRemoved = 0; nRemoved < 2; ++nRemoved) ASSERT_TRUE(m_pScene->RemoveObject(2000 + nRemoved, true));
    RenderAndRead();
    EXPECT_EQ(MeshDraws(), nAll - 2);
}

// The batched flags show the pixels the matrix stack draws them with, lit alike (a turned, scaled or blended
// flag's normal included), whatever the order of the textures.
TEST_F(GLRendererMeshBatches, BatchedFlagsLookAsDrawnOneByOne)
{
    const std::vector<uint8_t> empty = RenderAndRead();
    for (int n = 0; n < 24; ++n) AddFlag(n, n % 3 == 2 ? -1 : 900 + n % 3);
    std::vector<uint8_t> frames[2];
    for (const bool bShared : {false, true}) {
        m_pRenderer->SetSharedDrawsOn(bShared);
        frames[bShared] = RenderAndRead();
    }
    ASSERT_EQ(frames[0].size(), empty.size());
    ASSERT_EQ(frames[1].size(), empty.size());
    int nFlagPixels = 0, nDiffering = 0, nFarOff = 0;
    for (size_t i = 0; i + 2 < empty.size(); i += 3) {
        const uint8_t* a = &frames[0][i];
        const uint8_t* b = &frames[1][i];
        nFlagPixels += a[0] != empty[i] || a[1] != empty[i + 1] || a[2] != empty[i + 2];
        const int nDelta = std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
        nDiffering += nDelta > 0;
        nFarOff += nDelta > 2;
    }
    EXPECT_GT(nFlagPixels, 2000) << "the flags are in view";
    // Corners placed on the CPU may round apart from the matrix stack's in the last bit: an edge pixel may turn.
    EXPECT_LE(nFarOff, nFlagPixels / 200) << nDiffering << " pixels differ of " << nFlagPixels;
}

// A batched flag's transparent texels stay out of the depth buffer (opaque textures are drawn without the alpha
// test): pairs of flags of one half-transparent texture, the nearer drawn first, show the farther one through the
// nearer one's transparent half, as when drawn one by one.
TEST_F(GLRendererMeshBatches, FlagsShowThroughTransparentTexelsOfBatchedFlags)
{
    CMyImage picture;
    ASSERT_EQ(picture.Create(16, 16, 64, IMAGE_FORMAT_BGRA32), S_OK);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) picture.SetPixel(x, y, x < 8 ? 0x00ff0000u : 0xffffffffu);
    ASSERT_EQ(m_pRenderer->UploadTexture(picture, 902), S_OK);
    const std::vector<uint8_t> empty = RenderAndRead();
    for (int n = 0; n < 12; ++n) {
        CMesh* pMesh = NewFlagMesh(*m_pScene, 2000 + n, 902);
        CMeshObject* pObject = m_pScene->NewObject(2000 + n, pMesh->GetId(), false, false);
        ASSERT_NE(pObject, nullptr);
        // Even flags near, odd ones 60 behind and 30 west: the farther one's opaque half behind the nearer one's
        // transparent half.
        const int nPair = n / 2;
        const bool bFar = n % 2 == 1;
        pObject->m_vPosition = m_pScene->GetCamera().m_vLookAt +
                               CVec3f(float(nPair % 3 * 150 - 150 - (bFar ? 30 : 0)), 5.0f,
                                      float(nPair / 3 * 120 - 60 - (bFar ? 60 : 0)));
        pObject->m_fScale = 1.5f;
        pObject->m_nCurrentFrame = pObject->m_nNextFrame = 0;
    }
    std::vector<uint8_t> frames[2];
    for (const bool bShared : {false, true}) {
        m_pRenderer->SetSharedDrawsOn(bShared);
        frames[bShared] = RenderAndRead();
    }
    ASSERT_EQ(frames[1].size(), empty.size());
    int nFlagPixels = 0, nFarOff = 0;
    for (size_t i = 0; i + 2 < empty.size(); i += 3) {
        const uint8_t* a = &frames[0][i];
        const uint8_t* b = &frames[1][i];
        nFlagPixels += a[0] != empty[i] || a[1] != empty[i + 1] || a[2] != empty[i + 2];
        nFarOff += std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])}) > 2;
    }
    EXPECT_GT(nFlagPixels, 500) << "the flags are in view";
    // Texels filtered half-transparent along the halves' border blend over whichever flag was drawn first.
    EXPECT_LE(nFarOff, nFlagPixels / 50) << "of " << nFlagPixels << " flag pixels";
}

// Only opaque flags are drawn without blending: one lit with alpha one half shows what lies behind it, alone or
// with the shared draws.
TEST_F(GLRendererMeshBatches, AHalfTransparentFlagStillShowsWhatLiesBehind)
{
    const std::vector<uint8_t> empty = RenderAndRead();
    AddFlag(0, 900);
    CMeshObject* pObject = m_pScene->GetObject(2000);
    ASSERT_NE(pObject, nullptr);
    pObject->m_nNextFrame = 0;
    for (const bool bShared : {false, true}) {
        m_pRenderer->SetSharedDrawsOn(bShared);
        pObject->m_material.m_afDiffuse[3] = 1.0f;
        const std::vector<uint8_t> opaque = RenderAndRead();
        pObject->m_material.m_afDiffuse[3] = 0.5f;
        const std::vector<uint8_t> half = RenderAndRead();
        ASSERT_EQ(half.size(), empty.size());
        int nFlagPixels = 0, nBlended = 0;
        for (size_t i = 0; i + 2 < empty.size(); i += 3) {
            if (std::equal(&opaque[i], &opaque[i] + 3, &empty[i])) continue;
            ++nFlagPixels;
            nBlended += !std::equal(&half[i], &half[i] + 3, &opaque[i]) && !std::equal(&half[i], &half[i] + 3, &empty[i]);
        }
        EXPECT_GT(nFlagPixels, 100) << "the flag is in view";
        EXPECT_GT(nBlended, nFlagPixels * 9 / 10) << (bShared ? "shared" : "alone");
    }
}

// Overlapping screen sprites of two pictures in turn, many deep: one draw for both pictures, and the frame is the
// one a draw per picture gives.
TEST_F(GLRenderer3D, OverlappingSpritesOfTwoPicturesShareADraw)
{
    CTempFolder folder;
    std::string paths[2];
    WriteRedAndBluePictures(folder, 6, 20, paths);
    int nId = 10, nFirstSharedDraws = -1;
    for (int nCount : {20, 400}) {
        // A chain of dots each overlapping the last, the pictures in turn, as the armies' dots meet on the minimap.
        for (; nId < 10 + nCount; ++nId) {
            const int k = nId - 10;
            CDDSprite* p = m_pScene->NewSprite3(paths[k % 2].c_str(), 7 + k % 2, nId, 1, 1, 300 + (k * 3) % 200,
                                                600 + (k * 7) % 120, 0x6000 + k, false);
            ASSERT_NE(p, nullptr);
            p->AddFlags(RENDER_FLAG_SCREEN);
        }
        std::vector<uint8_t> frames[2];
        int anDraws[2] = {};
        RenderWithAndWithoutSharedDraws(frames, anDraws);
        EXPECT_TRUE(frames[0] == frames[1]) << nCount << " sprites: the frames differ";
        EXPECT_GT(anDraws[0], anDraws[1] + nCount / 4) << nCount << " sprites: the chain breaks the single-picture runs";
        if (nFirstSharedDraws < 0) nFirstSharedDraws = anDraws[1];
        EXPECT_EQ(anDraws[1], nFirstSharedDraws) << nCount << " sprites";
    }
}

// Large sprites of two pictures overlapping in turn (panels, the minimap's frame): a software rasteriser draws each
// in a draw of its own rather than both pictures sampled over both in a pair, and the frame is the same.
TEST_F(GLRenderer3D, LargeSpritesOfTwoPicturesAreDrawnApartOnASoftwareRasteriser)
{
    if (m_pRenderer->IsHardwareAccelerated()) GTEST_SKIP() << "a hardware driver draws them in pairs";
    CTempFolder folder;
    std::string paths[2];
    WriteRedAndBluePictures(folder, 64, 1, paths);
    RenderAndRead();
    const int nSceneDraws = m_pRenderer->GetDrawCallCount();
    for (int k = 0; k < 4; ++k) {
        CDDSprite* p = m_pScene->NewSprite3(paths[k % 2].c_str(), 7 + k % 2, 10 + k, 1, 1, 300 + 40 * k, 500 + 20 * k,
                                            0x6000 + k, false);
        ASSERT_NE(p, nullptr);
        p->AddFlags(RENDER_FLAG_SCREEN);
    }
    std::vector<uint8_t> frames[2];
    int anDraws[2] = {};
    RenderWithAndWithoutSharedDraws(frames, anDraws);
    EXPECT_TRUE(frames[0] == frames[1]) << "the frames differ";
    EXPECT_EQ(anDraws[1], nSceneDraws + 4) << "a draw a sprite";
}

// A sprite drawn again where its twin lies is left out only when that changes no pixel: an opaque picture with
// nothing gathered over its twin since. Sprites at (x, 600) in the list's order, each case in its own column.
TEST_F(GLRenderer3D, ASpriteDrawnAgainShowsOverWhatCameBetweenAndHalfTransparentOnesBlendTwice)
{
    CTempFolder folder;
    const uint32_t RED = 0x2020e0, BLUE = 0xe02020;
    std::string paths[3];
    for (int k = 0; k < 3; ++k) {
        CMyImage picture;
        ASSERT_EQ(picture.Create(6, 6, 24, IMAGE_FORMAT_BGRA32), S_OK);
        // Opaque red, opaque blue, half-transparent white.
        const uint32_t colour = k == 0 ? 0xff000000u | RED : k == 1 ? 0xff000000u | BLUE : 0x80ffffffu;
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) picture.SetPixel(x, y, colour);
        paths[k] = folder / ("p" + std::to_string(k) + ".bmp");
        ASSERT_EQ(picture.Save(paths[k].c_str()), S_OK);
    }
    enum { R, B, W };
    const struct {
        int x;
        std::vector<int> pictures;  // in the list's order, on one another
        uint32_t top;  // 0: see below
    } cases[] = {
        {300, {R, R, R}, RED},
        {320, {R, B, R}, RED},  // the second red is not the first's twin: blue came between
        {340, {R, B, R, R}, RED},
        {360, {B, R, B}, BLUE},
        {380, {R, W}, 0},  // once
        {400, {R, W, W}, 0},  // twice: brighter
    };
    int nId = 10;
    for (const auto& c : cases)
        for (const int k : c.pictures) {
            CDDSprite* p = m_pScene->NewSprite3(paths[k].c_str(), 7 + k, nId, 1, 1, c.x, 600, 0x6000 + nId, false);
            ASSERT_NE(p, nullptr);
            p->AddFlags(RENDER_FLAG_SCREEN);
            ++nId;
        }
    for (const bool bShared : {false, true}) {
        m_pRenderer->SetSharedDrawsOn(bShared);
        RenderAndRead();
        const std::vector<uint8_t> frame = RenderAndRead();
        for (const auto& c : cases) {
            if (c.top != 0) {
                EXPECT_EQ(PixelAt(frame, c.x + 3, 603), c.top) << c.x << (bShared ? " shared" : "");
            }
        }
        const uint32_t once = PixelAt(frame, 383, 603), twice = PixelAt(frame, 403, 603);
        EXPECT_GT(Blue(twice), Blue(once) + 20) << (bShared ? "shared" : "");
    }
}

// The minimap's dots, copied on the CPU into one layer over the minimap's picture: the frame is the one the dots
// drawn one by one give, also where they overhang the picture's edge and where a sprite drawn between them covers
// the map (the dots after it show over it); the dots cost no draws however many; turned with the view, a dot
// shows where its turn puts it.
TEST_F(GLRenderer3D, MiniMapDotsDrawnInOneLayerLookAsDrawnOneByOne)
{
    CTempFolder folder;
    const auto save = [&folder](const char* pszName, int nSide, auto colourAt) {
        CMyImage picture;
        EXPECT_EQ(picture.Create(nSide, nSide, nSide * 3, IMAGE_FORMAT_BGR24), S_OK);
        for (int y = 0; y < nSide; ++y)
            for (int x = 0; x < nSide; ++x) picture.SetPixel(x, y, colourAt(x, y));
        const std::string path = folder / pszName;
        EXPECT_EQ(picture.Save(path.c_str()), S_OK);
        return path;
    };
    // Dots of 4 x 4, their corners the colour key (the top-left pixel), shaded across and down.
    const auto dot = [](uint32_t colour) {
        return [colour](int x, int y) {
            return (x == 0 || x == 3) && (y == 0 || y == 3) ? 0u : colour + uint32_t(x * 0x080000 + y * 0x0800);
        };
    };
    const std::string map = save("map.bmp", 32, [](int x, int y) { return uint32_t(0x204000 + x * 6 + (y * 6 << 8)); });
    const std::string dots[2] = {save("red.bmp", 4, dot(0x1010f0)), save("blue.bmp", 4, dot(0xf01010))};
    const std::string yellow = save("yellow.bmp", 8, [](int, int) { return 0x00ffffu; });
    const CRect mapRect(40, 40, 72, 72);
    ASSERT_TRUE(m_pScene->NewMiniMap(map.c_str(), nullptr, 50, -1, 60, -1, 0, 0, &mapRect));
    int nId = 100;
    const auto addDot = [&](int k, int x, int y) {
        CDDSprite* p = m_pScene->NewSprite3(dots[k].c_str(), 51 + k, nId++, 1, 1, x, y, y + 0x5fff, true);
        ASSERT_NE(p, nullptr);
        p->AddFlags(RENDER_FLAG_SCREEN | RENDER_FLAG_TURNS_WITH_VIEW);
    };
    // A lone red dot, away from the others; the others in a chain over the rest of the map and past its right edge.
    addDot(0, 44, 64);
    const auto frames = [&](const char* pszCase, int anDraws[2]) {
        std::vector<uint8_t> result[2];
        for (int nRound = 0; nRound < 2; ++nRound)
            for (const bool bShared : {false, true}) {
                m_pRenderer->SetSharedDrawsOn(bShared);
                result[bShared] = RenderAndRead();
                anDraws[bShared] = m_pRenderer->GetDrawCallCount();
            }
        EXPECT_TRUE(result[0] == result[1]) << pszCase << ": the frames differ";
        return result[1];
    };
    m_pScene->SetHeading(COrientation(360, 0));
    int nDots = 0, nLayerDraws = -1;
    for (const int nCount : {8, 80}) {
        for (; nDots < nCount; ++nDots) addDot(nDots % 2, 40 + (nDots * 5) % 34, 40 + (nDots * 3) % 20);
        int anDraws[2] = {};
        const std::vector<uint8_t> frame = frames("the chain", anDraws);
        EXPECT_EQ(PixelAt(frame, 46, 66), 0x2020f0u) << "the lone dot";
        if (nLayerDraws < 0) nLayerDraws = anDraws[1];
        EXPECT_EQ(anDraws[1], nLayerDraws) << nCount << " dots";
        EXPECT_GT(anDraws[0], anDraws[1] + nCount / 4) << nCount << " dots one by one";
    }
    // A sprite not turned with the view over the map, between the chain's rows in the list.
    CDDSprite* pCover = m_pScene->NewSprite3(yellow.c_str(), 53, 99, 1, 1, 50, 48, 50 + 0x5fff, false);
    ASSERT_NE(pCover, nullptr);
    pCover->AddFlags(RENDER_FLAG_SCREEN);
    int anDraws[2] = {};
    frames("a sprite between", anDraws);

    // Turned 330 degrees about the map's centre (56, 56) (y up), the lone dot's middle (46, 66) goes to (42, 60), where
    // a click is turned back to the dot (the scene's own conversion).
    m_pScene->SetHeading(COrientation(360, 330));
    m_pRenderer->SetSharedDrawsOn(true);
    const std::vector<uint8_t> turned = RenderAndRead();
    const uint32_t c = PixelAt(turned, 42, 60);
    EXPECT_TRUE(Red(c) > 200 && Green(c) < 60 && Blue(c) < 60) << std::hex << c;
    const CPt2i back = m_pScene->ScreenToMiniMap(CPt2i(42, 60), true) + mapRect.GetTopLeft();
    EXPECT_LE(std::abs(back.x - 46) + std::abs(back.y - 66), 2) << back.x << ", " << back.y;
    // Half a turn keeps the map over its own square: nothing of it up and left of the square, where a turn about the
    // corner would put it, and the map still at the centre.
    m_pScene->SetHeading(COrientation(360, 180));
    const std::vector<uint8_t> halfTurned = RenderAndRead();
    EXPECT_EQ(PixelAt(halfTurned, 20, 20), PixelAt(turned, 20, 20)) << "the ground up and left of the map";
    EXPECT_NE(PixelAt(halfTurned, 56, 56), PixelAt(halfTurned, 20, 20)) << "the map at its centre";
}

TEST_F(GLRenderer3D, UnprojectAgreesWithTheSceneAndFiltersHaveTheirCodes)
{
    const CVec3f a = m_pRenderer->Unproject(m_pScene.get(), 100, 200, 0.5);
    const CVec3f b = CCameraProjection(m_pScene->GetCamera(), 45.0, 1024, 768).Unproject(100, 200, 0.5);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.z, b.z);
    EXPECT_EQ(CGLRenderer::GetMinFilter(0), GL_NEAREST);
    EXPECT_EQ(CGLRenderer::GetMinFilter(5), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(CGLRenderer::GetMinFilter(6), -1);
}

// A screenshot of 3D frames is the frame presented last, read before its swap (a window's front buffer on the
// software rasteriser reads back black or late); the first one only asks Present to keep the frames.
TEST_F(GLRenderer3D, ScreenshotIsTheFramePresentedLast)
{
    CTempFolder folder;
    CRenderer& renderer = *m_pRenderer;
    const std::string path = folder / "shot.bmp";
    RenderAndRead();
    ASSERT_EQ(m_pRenderer->Present(), S_OK);
    EXPECT_NE(renderer.SaveImageBuffer(path.c_str()), S_OK);
    const std::vector<uint8_t> shown = RenderAndRead();
    ASSERT_EQ(m_pRenderer->Present(), S_OK);
    ASSERT_EQ(renderer.SaveImageBuffer(path.c_str()), S_OK);
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bmp((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_GE(bmp.size(), 54u + shown.size());
    const uint32_t offset = uint32_t(bmp[10]) | (uint32_t(bmp[11]) << 8) | (uint32_t(bmp[12]) << 16);
    ASSERT_EQ(bmp.size(), offset + shown.size());
    // Rows bottom-up in the file, top-down in the read-back frame.
    const size_t nRow = 1024 * 3;
    for (size_t y = 0; y < 768; ++y)
        ASSERT_TRUE(std::equal(shown.begin() + ptrdiff_t(y * nRow), shown.begin() + ptrdiff_t((y + 1) * nRow),
                               bmp.begin() + ptrdiff_t(offset + (767 - y) * nRow)))
            << "row " << y;
    EXPECT_GT(Blue(PixelAt(shown, 5, 5)), 150) << "the frame is drawn";
}
