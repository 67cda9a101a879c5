// The castle pieces' meshes built from boxes, roofs and quads, each face mapping a cell of one shared picture.
#include "DemoCastleMeshes.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "DemoData.h"
#include "Graphics/Image.h"
#include "Math/Vec3f.h"

// A named namespace: the maker is built in batches, and these helpers' names are common ones.
namespace demo_castle_meshes {

// The picture's cells: four columns and two rows of 64 x 64 pixels.
enum ECell { STONE, WOOD, ROOF, PLASTER, CLOTH, DARK, FLAGSTONE, IRON };
constexpr int CELL_SIDE = 64;
constexpr int CELL_COLUMNS = 4;
constexpr int PICTURE_WIDTH = CELL_SIDE * CELL_COLUMNS, PICTURE_HEIGHT = CELL_SIDE * 2;
// A face longer than this shows its cell again along its length (the cells do not repeat by themselves).
constexpr float TILE = 100.0f;

constexpr float WALL_HEIGHT = 100.0f;
constexpr float MERLON = 25.0f;

class CObjBuilder {
public:
    // A quad with corners counter-clockwise seen from the side its normal points to, its cell spread from corner 0
    // (u 0, v 0) over corner 1 (u 1) and corner 3 (v 1), tiled when the sides are long.
    void Quad(const CVec3f& a, const CVec3f& b, const CVec3f& c, const CVec3f& d, ECell cell)
    {
        const int nU = std::max(1, int((b - a).Length() / TILE + 0.5f));
        const int nV = std::max(1, int((d - a).Length() / TILE + 0.5f));
        CVec3f normal = (b - a).Cross(d - a);
        normal.Normalize(1e-6f);
        m_normals.push_back(normal);
        const int nNormal = int(m_normals.size());
        for (int i = 0; i < nU; ++i)
            for (int j = 0; j < nV; ++j) {
                const float u0 = float(i) / float(nU), u1 = float(i + 1) / float(nU);
                const float v0 = float(j) / float(nV), v1 = float(j + 1) / float(nV);
                const auto at = [&](float u, float v) {
                    return a + u * (b - a) + v * (d - a) + (u * v) * (c - b - d + a);
                };
                const int p = Vertex(at(u0, v0)), q = Vertex(at(u1, v0));
                const int r = Vertex(at(u1, v1)), s = Vertex(at(u0, v1));
                const int t = TexCoords(cell);
                Face(p, q, r, t, t + 1, t + 2, nNormal);
                Face(p, r, s, t, t + 2, t + 3, nNormal);
            }
    }
    // A box from (x0, y0, z0) to (x1, y1, z1), its bottom left open (it stands on something).
    void Box(float x0, float y0, float z0, float x1, float y1, float z1, ECell cell, ECell top)
    {
        const CVec3f p000(x0, y0, z0), p100(x1, y0, z0), p010(x0, y1, z0), p110(x1, y1, z0);
        const CVec3f p001(x0, y0, z1), p101(x1, y0, z1), p011(x0, y1, z1), p111(x1, y1, z1);
        Quad(p001, p101, p111, p011, cell);  // z1 side
        Quad(p100, p000, p010, p110, cell);  // z0 side
        Quad(p101, p100, p110, p111, cell);  // x1 side
        Quad(p000, p001, p011, p010, cell);  // x0 side
        Quad(p011, p111, p110, p010, top);   // top
    }
    // A roof from the rectangle (x0, z0)-(x1, z1) at height y0 up to the rectangle (x2, z2)-(x3, z3) at y1 (a ridge
    // when the upper rectangle is flat in one direction), closed on top.
    void Roof(float x0, float z0, float x1, float z1, float y0, float x2, float z2, float x3, float z3, float y1)
    {
        const CVec3f a(x0, y0, z0), b(x1, y0, z0), c(x1, y0, z1), d(x0, y0, z1);
        const CVec3f e(x2, y1, z2), f(x3, y1, z2), g(x3, y1, z3), h(x2, y1, z3);
        Quad(d, c, g, h, ROOF);
        Quad(b, a, e, f, ROOF);
        Quad(c, b, f, g, ROOF);
        Quad(a, d, h, e, ROOF);
        if (x3 > x2 && z3 > z2) Quad(h, g, f, e, ROOF);
        // The eaves' underside, seen from below.
        Quad(a, b, c, d, DARK);
    }
    // Merlons along the side from (x0, z0) to (x1, z1) (one of them constant) on a wall top at height y.
    void Merlons(float x0, float z0, float x1, float z1, float fDepth, float y)
    {
        const bool bAlongX = z0 == z1;
        const float fLength = bAlongX ? x1 - x0 : z1 - z0;
        const int n = std::max(1, int(fLength / (2.0f * MERLON)));
        const float fStep = fLength / float(n), fWidth = fStep / 2.0f;
        for (int i = 0; i < n; ++i) {
            const float s = (bAlongX ? x0 : z0) + fStep * float(i) + fWidth / 2.0f;
            const float zA = std::min(z0, z0 + fDepth), zB = std::max(z0, z0 + fDepth);
            const float xA = std::min(x0, x0 + fDepth), xB = std::max(x0, x0 + fDepth);
            if (bAlongX) Box(s, y, zA, s + fWidth, y + MERLON, zB, STONE, STONE);
            else Box(xA, y, s, xB, y + MERLON, s + fWidth, STONE, STONE);
        }
    }
    std::string Text() const
    {
        std::string text = "# demo castle piece\no demo\n";
        char line[128];
        for (const CVec3f& v : m_vertices) {
            std::snprintf(line, sizeof line, "v %.2f %.2f %.2f\n", double(v.x), double(v.y), double(v.z));
            text += line;
        }
        for (const auto& [u, v] : m_texCoords) {
            std::snprintf(line, sizeof line, "vt %.5f %.5f\n", double(u), double(v));
            text += line;
        }
        for (const CVec3f& n : m_normals) {
            std::snprintf(line, sizeof line, "vn %.4f %.4f %.4f\n", double(n.x), double(n.y), double(n.z));
            text += line;
        }
        text += m_faces;
        return text;
    }

private:
    int Vertex(const CVec3f& v)
    {
        m_vertices.push_back(v);
        return int(m_vertices.size());
    }
    // The cell's four corners, a pixel inside its edges (the picture is filtered).
    int TexCoords(ECell cell)
    {
        const float u0 = float((cell % CELL_COLUMNS) * CELL_SIDE + 1) / PICTURE_WIDTH;
        const float u1 = float((cell % CELL_COLUMNS + 1) * CELL_SIDE - 1) / PICTURE_WIDTH;
        const float v0 = float((cell / CELL_COLUMNS) * CELL_SIDE + 1) / PICTURE_HEIGHT;
        const float v1 = float((cell / CELL_COLUMNS + 1) * CELL_SIDE - 1) / PICTURE_HEIGHT;
        for (const auto& uv : {std::pair{u0, v1}, std::pair{u1, v1}, std::pair{u1, v0}, std::pair{u0, v0}})
            m_texCoords.push_back(uv);
        return int(m_texCoords.size()) - 3;
    }
    void Face(int a, int b, int c, int ta, int tb, int tc, int n)
    {
        char line[96];
        std::snprintf(line, sizeof line, "f %d/%d/%d %d/%d/%d %d/%d/%d\n", a, ta, n, b, tb, n, c, tc, n);
        m_faces += line;
    }

    std::vector<CVec3f> m_vertices, m_normals;
    std::vector<std::pair<float, float>> m_texCoords;
    std::string m_faces;
};

// A stretch of wall over the whole box, merlons along both long sides (all four sides of a square piece: a tower).
void Wall(CObjBuilder& obj, float hx, float hz, float fHeight)
{
    obj.Box(-hx, 0.0f, -hz, hx, fHeight, hz, STONE, FLAGSTONE);
    const float d = std::min(hx, hz) * 0.3f;
    if (hx >= hz) {
        obj.Merlons(-hx, -hz, hx, -hz, d, fHeight);
        obj.Merlons(-hx, hz, hx, hz, -d, fHeight);
    }
    if (hz >= hx) {
        obj.Merlons(-hx, -hz, -hx, hz, d, fHeight);
        obj.Merlons(hx, -hz, hx, hz, -d, fHeight);
    }
}

// Two towers with the gateway between them: closed doors set back in the opening, a beam over it, a roof on top.
void Gate(CObjBuilder& obj, float hx, float hz)
{
    const float fTower = hx * 0.3f, fOpening = 110.0f, fTop = 160.0f;
    obj.Box(-hx, 0.0f, -hz, -hx + 2.0f * fTower, fTop, hz, STONE, FLAGSTONE);
    obj.Box(hx - 2.0f * fTower, 0.0f, -hz, hx, fTop, hz, STONE, FLAGSTONE);
    const float gx = hx - 2.0f * fTower;
    obj.Box(-gx, fOpening, -hz, gx, fTop, hz, WOOD, FLAGSTONE);
    // The doors, each leaf with an iron band, between dark jambs.
    obj.Box(-gx, 0.0f, -hz * 0.2f, -2.0f, fOpening, hz * 0.2f, WOOD, WOOD);
    obj.Box(2.0f, 0.0f, -hz * 0.2f, gx, fOpening, hz * 0.2f, WOOD, WOOD);
    obj.Box(-gx, 40.0f, -hz * 0.25f, gx, 52.0f, hz * 0.25f, IRON, IRON);
    obj.Box(-2.0f, 0.0f, -hz * 0.2f, 2.0f, fOpening, hz * 0.2f, DARK, DARK);
    obj.Roof(-hx, -hz, hx, hz, fTop, -hx * 0.8f, 0.0f, hx * 0.8f, 0.0f, fTop + 60.0f);
}

// The keep: a flagstone court with L-shaped walls at its corners (its sides open in their middles), and in its
// middle a tower of three storeys, each under its own roof.
void Keep(CObjBuilder& obj, float hx, float hz)
{
    obj.Box(-hx, 0.0f, -hz, hx, 6.0f, hz, STONE, FLAGSTONE);
    const float fThick = 48.0f, fGap = 230.0f;
    for (const float sx : {-1.0f, 1.0f})
        for (const float sz : {-1.0f, 1.0f}) {
            const auto box = [&](float x0, float z0, float x1, float z1) {
                obj.Box(std::min(x0, x1), 0.0f, std::min(z0, z1), std::max(x0, x1), WALL_HEIGHT, std::max(z0, z1),
                        STONE, FLAGSTONE);
            };
            box(sx * hx, sz * hz, sx * fGap, sz * (hz - fThick));
            box(sx * hx, sz * (hz - fThick), sx * (hx - fThick), sz * fGap);
        }
    // Storeys of white plaster, narrowing upwards.
    struct SStorey { float hx, hz, y0, y1, roofX, roofZ, roofTop; };
    const SStorey storeys[] = {{160, 140, 6, 130, 200, 175, 165}, {120, 100, 165, 255, 155, 130, 290},
                               {85, 70, 290, 365, 115, 95, 0}};
    for (const SStorey& s : storeys) {
        obj.Box(-s.hx, s.y0, -s.hz, s.hx, s.y1, s.hz, PLASTER, ROOF);
        if (s.roofTop > 0.0f)
            obj.Roof(-s.roofX, -s.roofZ, s.roofX, s.roofZ, s.y1, -s.hx * 0.8f, -s.hz * 0.8f, s.hx * 0.8f, s.hz * 0.8f,
                     s.roofTop);
        else
            obj.Roof(-s.roofX, -s.roofZ, s.roofX, s.roofZ, s.y1, -s.hx * 0.6f, 0.0f, s.hx * 0.6f, 0.0f, s.y1 + 70.0f);
    }
}

// A wooden deck on four legs that reach the ground under it, with rails round it.
void Platform(CObjBuilder& obj, float hx, float hz, float fLift)
{
    obj.Box(-hx, -12.0f, -hz, hx, 0.0f, hz, WOOD, WOOD);
    const float fLeg = 14.0f;
    for (const float sx : {-1.0f, 1.0f})
        for (const float sz : {-1.0f, 1.0f}) {
            const float x = sx * (hx - fLeg), z = sz * (hz - fLeg);
            obj.Box(x - fLeg, -fLift, z - fLeg, x + fLeg, -12.0f, z + fLeg, WOOD, WOOD);
            obj.Box(x - 4.0f, 0.0f, z - 4.0f, x + 4.0f, 40.0f, z + 4.0f, WOOD, WOOD);
        }
    obj.Box(-hx, 34.0f, -hz, hx, 42.0f, -hz + 6.0f, WOOD, WOOD);
    obj.Box(-hx, 34.0f, hz - 6.0f, hx, 42.0f, hz, WOOD, WOOD);
    obj.Box(-hx, 34.0f, -hz + 6.0f, -hx + 6.0f, 42.0f, hz - 6.0f, WOOD, WOOD);
    obj.Box(hx - 6.0f, 34.0f, -hz + 6.0f, hx, 42.0f, hz - 6.0f, WOOD, WOOD);
}

// A garrison post: a floor, four posts and a pointed roof.
void Post(CObjBuilder& obj, float hx, float hz)
{
    obj.Box(-hx, 0.0f, -hz, hx, 12.0f, hz, WOOD, WOOD);
    for (const float sx : {-1.0f, 1.0f})
        for (const float sz : {-1.0f, 1.0f})
            obj.Box(sx * hx * 0.8f - 4.0f, 12.0f, sz * hz * 0.8f - 4.0f, sx * hx * 0.8f + 4.0f, 90.0f,
                    sz * hz * 0.8f + 4.0f, WOOD, WOOD);
    obj.Roof(-hx, -hz, hx, hz, 90.0f, 0.0f, 0.0f, 0.0f, 0.0f, 130.0f);
}

// A ladder lying on the ground along its length.
void Ladder(CObjBuilder& obj, float hx, float hz)
{
    const bool bAlongX = hx > hz;
    const float fLength = bAlongX ? hx : hz, fWidth = bAlongX ? hz : hx;
    const auto box = [&](float a0, float w0, float a1, float w1, float h) {
        if (bAlongX) obj.Box(a0, 0.0f, w0, a1, h, w1, WOOD, WOOD);
        else obj.Box(w0, 0.0f, a0, w1, h, a1, WOOD, WOOD);
    };
    box(-fLength, -fWidth, fLength, -fWidth + 6.0f, 8.0f);
    box(-fLength, fWidth - 6.0f, fLength, fWidth, 8.0f);
    for (float a = -fLength + 15.0f; a + 5.0f < fLength; a += 30.0f)
        box(a, -fWidth + 6.0f, a + 5.0f, fWidth - 6.0f, 6.0f);
}

// A banner: a pole with a tall cloth beside it.
void Banner(CObjBuilder& obj, float hx, float hz)
{
    obj.Box(-hx, 0.0f, -2.0f, -hx + 4.0f, 170.0f, 2.0f, WOOD, WOOD);
    obj.Box(-hx + 4.0f, 100.0f, -1.0f, hx, 165.0f, 1.0f, CLOTH, CLOTH);
    // The ground bounds: the pole's foot spread over the box.
    obj.Box(-hx, 0.0f, -hz, hx, 1.0f, hz, WOOD, WOOD);
}

uint32_t Shade(int r, int g, int b, int d)
{
    return DEMO_Rgb(r + d, g + d, b + d);
}

uint32_t CellPixel(ECell cell, int x, int y)
{
    const int n = ((x * 7 + y * 13) ^ (x * y)) % 9 - 4;
    switch (cell) {
    case STONE: {
        // Courses of blocks, each course's joints offset by half a block.
        const int nCourse = y / 16, nX = (x + (nCourse % 2) * 12) % 24;
        if (y % 16 == 0 || nX == 0) return DEMO_Rgb(70, 68, 62);
        return Shade(150, 146, 136, n * 3 + (nCourse * 7 + x / 24 * 5) % 11);
    }
    case WOOD: return x % 16 == 0 ? DEMO_Rgb(60, 38, 20) : Shade(120, 80, 45, n * 2 + (y * 3 + x) % 7);
    case ROOF: return y % 8 == 0 ? DEMO_Rgb(30, 34, 44) : Shade(60, 68, 84, n + ((x + (y / 8) * 4) % 8 == 0 ? -15 : 0));
    case PLASTER: {
        // White walls with dark timbers at the edges and across the middle.
        const bool bTimber = x < 4 || x >= CELL_SIDE - 4 || y < 4 || y >= CELL_SIDE - 4 || (y >= 30 && y < 34);
        return bTimber ? DEMO_Rgb(55, 40, 30) : Shade(228, 224, 214, n);
    }
    case CLOTH: return x % 32 < 4 ? DEMO_Rgb(240, 230, 200) : Shade(180, 30, 30, n);
    case DARK: return Shade(30, 26, 22, n);
    case FLAGSTONE: return x % 20 == 0 || y % 20 == 0 ? DEMO_Rgb(90, 88, 80) : Shade(160, 156, 146, n * 2);
    case IRON: return Shade(50, 50, 55, n);
    }
    return 0;
}

} // namespace demo_castle_meshes

std::string DEMO_CastlePieceObj(const std::string& mesh, unsigned nFlags, int nHalfX, int nHalfZ, int nLift)
{
    using namespace demo_castle_meshes;
    CObjBuilder obj;
    const float hx = float(nHalfX), hz = float(nHalfZ);
    if (nFlags & 0x100000) Gate(obj, hx, hz);
    else if (mesh == "MeshObjKeep_PalaceBase1.obj") Keep(obj, hx, hz);
    else if (nFlags == 0x20) Platform(obj, hx, hz, float(nLift));
    else if (nFlags == 0x10) Post(obj, hx, hz);
    else if (nFlags == 0x40000000) Ladder(obj, hx, hz);
    else if (nFlags == 0x1000 || nFlags == 0x1000000) Banner(obj, hx, hz);
    else Wall(obj, hx, hz, nHalfX == nHalfZ ? WALL_HEIGHT + 40.0f : WALL_HEIGHT);
    return obj.Text();
}

bool DEMO_WriteCastlePicture()
{
    using namespace demo_castle_meshes;
    auto pPicture = DEMO_Draw(PICTURE_WIDTH, PICTURE_HEIGHT, [](int x, int y) {
        return CellPixel(ECell(y / CELL_SIDE * CELL_COLUMNS + x / CELL_SIDE), x % CELL_SIDE, y % CELL_SIDE);
    });
    return DEMO_Save(std::string("terrain\\") + DEMO_CASTLE_PICTURE, pPicture);
}
