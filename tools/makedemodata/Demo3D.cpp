// The demo battlefield's 3D files: terrain and a wall piece as ".obj" and in the system's own mesh
// format, a mesh list, the height picture and altitude map record, a billboard sheet with its image
// shrink data, sky box textures and settings, a water box and a decal.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "DemoData.h"
#include "Engine/ImageShrinkData.h"
#include "Engine3D/AltitudeMap3D.h"
#include "Engine3D/DetailTextureObjList.h"
#include "Engine3D/MeshList.h"
#include "Engine3D/SkyBoxInfo.h"
#include "Engine3D/WaterBoxList.h"
#include "Graphics/Image.h"
#include "System/File.h"

namespace {

// Every path built from this ends up below the game's folder with backslashes, so a name passed to
// Path() must be bare or carry its own subfolder, as "sky\\" does in WriteSky.
const char* const FOLDER = "terrain\\demo\\";
// The field is 4000 x 4000 world units centred on the origin; the height picture covers it.
constexpr int FIELD_SIZE = 4000;
// An odd count puts a pixel on the middle of the field: 17 pixels leave 16 gaps. HeightValue's
// hill centre (12, 4) is given in these pixels, so changing the count moves the hill relative to
// the field.
constexpr int HEIGHT_PIXELS = 17;
// Must stay odd: WriteMeshes splits the field at x = 0 and needs a vertex column there. Nine
// vertices leave eight cells of 500 units a side.
constexpr int TERRAIN_VERTICES = 9;  // per side

std::string Path(const char* pszName)
{
    return std::string(FOLDER) + pszName;
}

// Writes a record through the file class.
template <typename T>
bool SaveRecord(const std::string& path, const T& record)
{
    // Has to come before the open. T only needs a Write that takes the open CFile and returns
    // whether it succeeded.
    if (!DEMO_PrepareFile(path)) return false;
    CFile file;
    if (!file.Open(path.c_str(), "wb")) return DEMO_Fail("cannot create %s", path.c_str());
    const bool bWritten = record.Write(file);
    // Close is called first in the condition so that the file is closed even when the write
    // failed; a failure of either one fails the save.
    if (!file.Close() || !bWritten) return DEMO_Fail("cannot write %s", path.c_str());
    return true;
}

// A hill in the north-east and a dip for the water in the south-west, as 8-bit height values.
uint8_t HeightValue(int x, int y)
{
    // Distances from the hill's centre at pixel (12, 4), in units of three pixels.
    const double dx = (x - 12) / 3.0, dy = (y - 4) / 3.0;
    const double hill = 24.0 * std::exp(-(dx * dx + dy * dy));
    // The 0.5 rounds to nearest before the cast cuts the fraction. The centre gives 4 + 24 + 0.5 =
    // 28.5, so 28; far from the hill the exponential vanishes and the ground stays at 4. The peak
    // has to stay below 256 to fit the byte.
    return uint8_t(4.0 + hill + 0.5);
}

bool MakeAltitudeMap(CAltitudeMap3D& map)
{
    CMyImage picture;
    // The third argument rounds the row up to a multiple of four bytes: 17 pixels of one byte take
    // 20.
    if (FAILED(picture.Create(HEIGHT_PIXELS, HEIGHT_PIXELS, (HEIGHT_PIXELS + 3) / 4 * 4, IMAGE_FORMAT_PAL8))) return false;
    std::vector<uint32_t> grey(256);
    // Index i shows as the grey with i in all three channels, so 28 becomes 0x1C1C1C and a pixel's
    // index is also its brightness.
    for (uint32_t i = 0; i < 256; ++i) grey[i] = i * 0x010101u;
    picture.SetOwnedPalette(grey.data(), 256);
    for (int y = 0; y < HEIGHT_PIXELS; ++y)
        for (int x = 0; x < HEIGHT_PIXELS; ++x) picture.SetPixel8(x, y, HeightValue(x, y));
    // The picture is moved into the map and is not usable here afterwards; DEMO_Write3D therefore
    // draws its bitmap again from HeightValue.
    return map.SetPicture(std::move(picture), FIELD_SIZE, FIELD_SIZE);
}

// A grid mesh following the altitude map over x0 .. x1 (z over the whole field), with one normal
// per vertex from the slopes and texture coordinates across the whole field.
struct SGrid {
    std::vector<CVec3f> vertices, normals;
    std::vector<CVec2f> texCoords;
    std::vector<CFace> faces;
};

// Needs at least two columns, since the x step divides by nColumns - 1. Vertices are stored row by
// row, with x running fastest, and the face indices below depend on that order.
SGrid MakeTerrainGrid(const CAltitudeMap3D& map, int nColumns, float x0, float x1)
{
    SGrid grid;
    const int nRows = TERRAIN_VERTICES;
    const float z0 = -FIELD_SIZE / 2.0f, fStep = float(FIELD_SIZE) / float(nRows - 1);
    // The cast to whole units loses nothing here, because the callers' grids and the slope samples
    // all fall on multiples of 500.
    auto height = [&map](float x, float z) { return map.GetAltitude(CPt2i(int(x), int(z)), true); };
    for (int j = 0; j < nRows; ++j)
        for (int i = 0; i < nColumns; ++i) {
            const float x = x0 + (x1 - x0) * float(i) / float(nColumns - 1), z = z0 + fStep * float(j);
            grid.vertices.emplace_back(x, height(x, z), z);
            // Central differences: the normal leans away from the rising side. If the ground is
            // 100 higher at x + 500 than at x - 500, and level along z, this gives (-100, 1000, 0)
            // before scaling. At the field's border one sample lies outside it, for example at x =
            // -2500, so GetAltitude is asked for points beyond the edge.
            CVec3f normal(height(x - fStep, z) - height(x + fStep, z), 2.0f * fStep, height(x, z - fStep) - height(x, z + fStep));
            normal.Normalize(1e-6f);
            grid.normals.push_back(normal);
            // Taken from the position in the whole field and not in this grid, so the east half
            // starts at u = 0.5 and continues where the west half ends.
            grid.texCoords.emplace_back((x + FIELD_SIZE / 2.0f) / FIELD_SIZE, (z + FIELD_SIZE / 2.0f) / FIELD_SIZE);
        }
    // Two faces per cell, counter-clockwise seen from above.
    for (int j = 0; j + 1 < nRows; ++j)
        for (int i = 0; i + 1 < nColumns; ++i) {
            // The cell's corners a, b on row j and d, c on the next row. With nine columns, cell j
            // = 1, i = 2 has a = 11, b = 12, d = 20, c = 21, giving faces (11, 20, 21) and (11,
            // 21, 12).
            const int a = j * nColumns + i, b = a + 1, c = a + nColumns + 1, d = a + nColumns;
            const int triangles[2][3] = {{a, d, c}, {a, c, b}};
            for (const auto& corners : triangles) {
                CFace face;
                // One index serves all three arrays, because each vertex was pushed together with
                // its own normal and texture coordinate.
                for (int k = 0; k < 3; ++k) face.m_anVertex[k] = face.m_anNormal[k] = face.m_anTexCoord[k] = corners[k];
                grid.faces.push_back(face);
            }
        }
    return grid;
}

// A wall piece 128 long, 16 thick and 96 high, standing on y = 0, with one normal per side.
SGrid MakeWallPiece()
{
    SGrid wall;
    const float a = 64.0f, b = 8.0f, h = 96.0f;
    // The bits of the index choose the corner: bit 0 the x side, bit 1 top or bottom, bit 2 the z
    // side. Vertex 5 is thus (64, 0, 8). The table of sides below relies on this numbering.
    for (int i = 0; i < 8; ++i) wall.vertices.emplace_back(i & 1 ? a : -a, i & 2 ? h : 0.0f, i & 4 ? b : -b);
    wall.normals = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
    wall.texCoords = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Each side as (four corners counter-clockwise seen from outside, normal index).
    const int sides[6][5] = {{0, 4, 6, 2, 0}, {1, 3, 7, 5, 1}, {0, 1, 5, 4, 2}, {2, 6, 7, 3, 3}, {0, 2, 3, 1, 4}, {4, 5, 7, 6, 5}};
    // Positions within a side's four corners, not vertex numbers. For side 1 the second triangle
    // 0, 2, 3 picks vertices 1, 7, 5.
    const int triangles[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (const auto& side : sides)
        for (const auto& corners : triangles) {
            CFace face;
            for (int k = 0; k < 3; ++k) {
                face.m_anVertex[k] = side[corners[k]];
                face.m_anNormal[k] = side[4];
                // The corner's position in the side doubles as its texture coordinate index, so
                // each side shows the whole texture once. Vertices, normals and texture
                // coordinates have different counts here and cannot share an index as in the
                // terrain grid.
                face.m_anTexCoord[k] = corners[k];
            }
            wall.faces.push_back(face);
        }
    return wall;
}

// The comment text must stay on one line, as a line break would end the "#" comment and leave the
// rest to be read as data.
bool WriteObj(const std::string& path, const SGrid& grid, const char* pszComment)
{
    if (!DEMO_PrepareFile(path)) return false;
    CFile file;
    if (!file.Open(path.c_str(), "wb")) return DEMO_Fail("cannot create %s", path.c_str());
    std::string text = std::string("# ") + pszComment + "\no demo\n";
    char line[128];
    for (const CVec3f& v : grid.vertices) {
        std::snprintf(line, sizeof line, "v %.3f %.3f %.3f\n", double(v.x), double(v.y), double(v.z));
        text += line;
    }
    for (const CVec2f& uv : grid.texCoords) {
        std::snprintf(line, sizeof line, "vt %.4f %.4f\n", double(uv.x), double(uv.y));
        text += line;
    }
    for (const CVec3f& n : grid.normals) {
        std::snprintf(line, sizeof line, "vn %.4f %.4f %.4f\n", double(n.x), double(n.y), double(n.z));
        text += line;
    }
    for (const CFace& f : grid.faces) {
        // The OBJ format counts from 1, hence the + 1 on every index, and orders each corner as
        // vertex/texture/normal. A wall corner with indices 7, 2, 1 is written as 8/3/2.
        std::snprintf(line, sizeof line, "f %d/%d/%d %d/%d/%d %d/%d/%d\n", f.m_anVertex[0] + 1, f.m_anTexCoord[0] + 1,
                      f.m_anNormal[0] + 1, f.m_anVertex[1] + 1, f.m_anTexCoord[1] + 1, f.m_anNormal[1] + 1,
                      f.m_anVertex[2] + 1, f.m_anTexCoord[2] + 1, f.m_anNormal[2] + 1);
        text += line;
    }
    const bool bWritten = file.Write(text.data(), unsigned(text.size()));
    if (!file.Close() || !bWritten) return DEMO_Fail("cannot write %s", path.c_str());
    return true;
}

// Copies the grid, so the same one can also go to WriteObj. A single frame holds the positions and
// normals, while faces and texture coordinates belong to the mesh itself; the two counts are set
// by hand and must match the frame's arrays.
std::unique_ptr<CMesh> MakeMesh(const SGrid& grid, int nId, int nTexture)
{
    auto pMesh = std::make_unique<CMesh>();
    pMesh->SetId(nId);
    pMesh->InitFrames(1);
    auto pFrame = std::make_unique<CFrameData>();
    pFrame->m_vertices = grid.vertices;
    pFrame->m_normals = grid.normals;
    pMesh->SetFrame(0, std::move(pFrame));
    pMesh->SetVertexCount(int(grid.vertices.size()));
    pMesh->SetNormalCount(int(grid.normals.size()));
    pMesh->GetFaces() = grid.faces;
    pMesh->GetTexCoords() = grid.texCoords;
    pMesh->SetMaterialTexture(nTexture, 0);
    pMesh->MakeSingleGroup();
    return pMesh;
}

bool WriteMeshes(const CAltitudeMap3D& map)
{
    const float fHalf = FIELD_SIZE / 2.0f;
    const SGrid field = MakeTerrainGrid(map, TERRAIN_VERTICES, -fHalf, fHalf);
    const SGrid wall = MakeWallPiece();
    if (!WriteObj(Path("bttl_mesh_DemoField.obj"), field, "demo battlefield terrain") ||
        !WriteObj(Path("bttl_mesh_DemoWall.obj"), wall, "demo wall piece") ||
        !SaveRecord(Path("bttl_mesh_DemoWall.mmf"), *MakeMesh(wall, 0, 0)))
        return false;
    // The terrain as a mesh list of its west and east halves, textured grass and stone.
    CMeshList halves(true);
    // (9 + 1) / 2 = 5 columns over half the field keep the full grid's 500 unit spacing. Both
    // halves have a column at x = 0, with heights and normals taken from the same map, so they
    // meet without a gap or a visible crease.
    halves.Append(MakeMesh(MakeTerrainGrid(map, (TERRAIN_VERTICES + 1) / 2, -fHalf, 0.0f), 0, 0));
    halves.Append(MakeMesh(MakeTerrainGrid(map, (TERRAIN_VERTICES + 1) / 2, 0.0f, fHalf), 1, 1));
    return SaveRecord(Path("bttl_mesh_DemoField.mmf"), halves);
}

bool WriteTextures()
{
    // A fixed hash of the position instead of a random number, so each run draws the same pixels.
    // The unsigned products wrap harmlessly and the result lies in 0 .. 22, which keeps every
    // channel below 256.
    auto noise = [](int x, int y) { return int((x * 73856093u ^ y * 19349663u) % 23u); };
    const auto grass = [&](int x, int y) { return DEMO_Rgb(60 + noise(x, y), 120 + noise(y, x), 40); };
    const auto stone = [&](int x, int y) { return DEMO_Rgb(120 + noise(x, y), 115 + noise(x, y), 105); };
    // Diagonal bands, green 70 .. 98. Their period of 8 divides the 32 pixel width, so the texture
    // repeats without a seam.
    const auto water = [](int x, int y) { return DEMO_Rgb(30, 70 + (x + y) % 8 * 4, 150); };
    return DEMO_Save(Path("bttl_tex_DemoGrass.bmp"), DEMO_Draw(64, 64, IMAGE_FORMAT_BGR24, grass)) &&
           DEMO_Save(Path("bttl_tex_DemoStone.bmp"), DEMO_Draw(64, 64, IMAGE_FORMAT_BGR24, stone)) &&
           DEMO_Save(Path("bttl_tex_DemoWater.bmp"), DEMO_Draw(32, 32, IMAGE_FORMAT_BGR24, water));
}

bool WriteSky()
{
    static const char* const s_names[6] = {"bttl_tex_DemoSkyTop.bmp",   "bttl_tex_DemoSkyBottom.bmp",
                                           "bttl_tex_DemoSkyNorth.bmp", "bttl_tex_DemoSkySouth.bmp",
                                           "bttl_tex_DemoSkyEast.bmp",  "bttl_tex_DemoSkyWest.bmp"};
    CSkyBoxInfo sky;
    for (int i = 0; i < 6; ++i) {
        // Tied to the order of s_names: the first two entries are the top and the bottom, the rest
        // are sides.
        const bool bTop = i == 0, bBottom = i == 1;
        const auto pixel = [bTop, bBottom](int, int y) {
            if (bTop) return DEMO_Rgb(90, 150, 230);
            if (bBottom) return DEMO_Rgb(70, 110, 50);
            return DEMO_Rgb(130 + y, 190 + y / 2, 240);  // lighter towards the horizon
        };
        if (!DEMO_Save(Path("sky\\") + s_names[i], DEMO_Draw(32, 32, IMAGE_FORMAT_BGR24, pixel))) return false;
        // The record holds the bare name, although the picture itself is saved in the "sky\\"
        // subfolder.
        sky.m_names[i] = s_names[i];
    }
    sky.m_nSizeFactor = 2;
    sky.m_dHeightFactor = 0.25;
    return SaveRecord(Path("bttl_data_DemoSky.sky"), sky);
}

bool WriteWaterAndDecal()
{
    CWaterBoxList water;
    auto pBox = std::make_unique<CWaterBox>();
    pBox->m_area = CFloatRect(-1800.0f, 600.0f, -900.0f, 1500.0f);
    pBox->m_fHeight = 60.0f;
    // Six texture units over a square of 900 world units, so one unit covers 150.
    pBox->m_textureRect = CFloatRect(0.0f, 0.0f, 6.0f, 6.0f);
    pBox->m_texture = Path("bttl_tex_DemoWater.bmp");
    water.Add(std::move(pBox));
    CDetailTextureObjList decals;
    auto pRoad = std::make_unique<CDetailTextureObj>();
    pRoad->m_nId = 1;
    pRoad->m_centre = CPt2i(200, -300);
    pRoad->m_size = CSize2i(1200, 120);
    pRoad->m_dAngle = 30.0;
    pRoad->m_texture = Path("bttl_tex_DemoStone.bmp");
    pRoad->m_nPriority = 1;
    decals.Add(std::move(pRoad));
    return SaveRecord(Path("bttl_data_DemoWater.wbx"), water) && SaveRecord(Path("bttl_data_DemoDecals.dtx"), decals);
}

// A soldier sheet of 2 x 2 cells of 32 x 32: each cell's figure is trimmed to 16 x 28 pixels and
// packed at the same place.
bool WriteBillboardSheet()
{
    // Used for both the cell records and the drawn pixels, so the trimmed rectangles always match
    // the visible figure.
    const CRect figure(8, 2, 24, 30);
    CImageShrinkData cells;
    if (!cells.Allocate(2, 2)) return DEMO_Fail("cannot size the soldier sheet's cells");
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            // i is the row and j the column. Cell (1, 0) starts at (0, 32), and its figure covers
            // (8, 34) to (24, 62).
            const CPt2i origin(j * 32, i * 32);
            const CRect full(origin.x, origin.y, origin.x + 32, origin.y + 32);
            cells.SetCell(i, j, full, figure.Translated(origin), figure.Translated(origin));
        }
    const auto pixel = [&figure](int x, int y) -> uint32_t {
        const CPt2i inCell(x % 32, y % 32);
        if (!figure.Contains(inCell)) return 0;
        const bool bHead = inCell.y < 9;
        // Makes the cells tell apart by their red: 150 in the first, 190 in the two beside it on
        // the diagonal, 230 in the last.
        const int nShade = (x / 32 + y / 32) * 40;
        // The alpha byte is set here for the figure; pixels outside it return 0 and have zero
        // alpha.
        return 0xff000000u | (bHead ? DEMO_Rgb(230, 190, 150) : DEMO_Rgb(150 + nShade, 40, 40));
    };
    return DEMO_Save("images\\bttl\\units\\bttl_anim_DemoSoldier.mif",
                     DEMO_Draw(64, 64, IMAGE_FORMAT_BGRA32, pixel)) &&
           SaveRecord("data\\bttl\\unit sets\\bttl_data_DemoSoldier.isd", cells);
}

} // namespace

bool DEMO_Write3D()
{
    // Made first because the terrain meshes read their heights from it.
    CAltitudeMap3D map;
    if (!MakeAltitudeMap(map)) return DEMO_Fail("cannot make the demo height picture");
    const auto height = [](int x, int y) {
        const int v = HeightValue(x, y);
        return DEMO_Rgb(v, v, v);
    };
    if (!DEMO_Save(Path("bttl_data_DemoHeights.bmp"),
                   DEMO_Draw(HEIGHT_PIXELS, HEIGHT_PIXELS, IMAGE_FORMAT_BGR24, height)))
        return false;
    // The chain stops at the first failure, and files written before it are left in place.
    return SaveRecord(Path("bttl_data_DemoHeights.alt"), map) && WriteMeshes(map) && WriteTextures() && WriteSky() &&
           WriteWaterAndDecal() && WriteBillboardSheet();
}
