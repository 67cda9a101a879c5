// The world map's five clouds: clusters of round puffs lit from above with a grey-blue underside, 32-bit
// pictures whose alpha fades to nothing at their edges and never covers the map whole, so that the land, the
// castles and the armies show through a cloud drifting over them.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "DemoData.h"
#include "Graphics/Image.h"

namespace {

// The most a cloud covers of what lies under it, at its thickest.
constexpr double CLOUD_MOST_COVER = 0.72;

struct SCloudShape {
    const char* pszPath;
    int nWidth, nHeight;
    int nPuffs;
    uint32_t nSeed;
};
// The first cloud's size is the one the map spawns every cloud by.
const std::array<SCloudShape, 5> CLOUD_SHAPES = {{
    {"images\\wrld\\wrld_icon_cloud1.BMP", 288, 144, 11, 11u},
    {"images\\wrld\\wrld_icon_cloud2.BMP", 256, 128, 9, 23u},
    {"images\\wrld\\wrld_icon_cloud3.BMP", 320, 152, 13, 37u},
    {"images\\wrld\\wrld_icon_cloud4.BMP", 224, 120, 8, 41u},
    {"images\\wrld\\wrld_icon_cloud5.BMP", 304, 136, 12, 53u},
}};

// A puff: its middle and its half sizes across and down.
struct SPuff {
    double x, y, rx, ry;
};

uint32_t NextDraw(uint32_t& nState)
{
    nState = nState * 1664525u + 1013904223u;
    return nState >> 8;
}

double DrawBetween(uint32_t& nState, double dLow, double dHigh)
{
    return dLow + (dHigh - dLow) * double(NextDraw(nState) % 10000u) / 9999.0;
}

// A flat base of long, low puffs and rounded heads on it, bigger towards the middle, all inside the picture
// with a margin for the soft edge.
std::vector<SPuff> MakePuffs(const SCloudShape& shape)
{
    uint32_t nState = shape.nSeed;
    std::vector<SPuff> puffs;
    const double w = shape.nWidth, h = shape.nHeight;
    for (int i = 0; i < 3; ++i)
        puffs.push_back({w * (0.3 + 0.2 * i) + DrawBetween(nState, -6.0, 6.0), h * 0.7, w * 0.14, h * 0.12});
    for (int i = 0; i < shape.nPuffs; ++i) {
        const double t = (i + 0.5) / shape.nPuffs;
        const double dMiddle = 1.0 - std::abs(2.0 * t - 1.0);
        const double r = h * (0.1 + 0.15 * dMiddle) * DrawBetween(nState, 0.8, 1.2);
        const double x = w * (0.18 + 0.64 * t) + DrawBetween(nState, -8.0, 8.0);
        const double y = h * 0.68 - r * (0.2 + 1.1 * dMiddle) + DrawBetween(nState, -3.0, 3.0);
        puffs.push_back({std::clamp(x, 2.0 * r, w - 2.0 * r), std::clamp(y, 2.0 * r, h * 0.7), r, r});
    }
    return puffs;
}

double Smooth(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// A little unevenness at the edges, the same for every run: a hash of the pixel's 4-pixel block, blended.
double Grain(int x, int y, uint32_t nSeed)
{
    const auto hash = [nSeed](int bx, int by) {
        uint32_t n = uint32_t(bx) * 73856093u ^ uint32_t(by) * 19349663u ^ nSeed * 83492791u;
        n = (n ^ (n >> 13)) * 1274126177u;
        return double((n ^ (n >> 16)) & 0xFFFF) / 65535.0;
    };
    const double fx = (x % 4) / 4.0, fy = (y % 4) / 4.0;
    const int bx = x / 4, by = y / 4;
    const double top = hash(bx, by) + (hash(bx + 1, by) - hash(bx, by)) * fx;
    const double bottom = hash(bx, by + 1) + (hash(bx + 1, by + 1) - hash(bx, by + 1)) * fx;
    return top + (bottom - top) * fy;
}

double Density(const std::vector<SPuff>& puffs, double x, double y)
{
    double d = 0.0;
    for (const SPuff& puff : puffs) {
        const double dx = (x - puff.x) / puff.rx, dy = (y - puff.y) / puff.ry;
        d += std::exp(-2.0 * (dx * dx + dy * dy));
    }
    return d;
}

constexpr double CLOUD_EDGE = 0.3;

// Where each column of the cloud begins and ends (the density's edge), for its light: bright at the top, a
// grey-blue underside.
struct SColumn {
    double dTop = 0.0, dBottom = 0.0;
};
std::vector<SColumn> MeasureColumns(const std::vector<SPuff>& puffs, const SCloudShape& shape)
{
    std::vector<SColumn> columns(size_t(shape.nWidth));
    for (int x = 0; x < shape.nWidth; ++x) {
        SColumn& column = columns[size_t(x)];
        column.dTop = shape.nHeight;
        for (int y = 0; y < shape.nHeight; ++y)
            if (Density(puffs, x + 0.5, y + 0.5) >= CLOUD_EDGE) {
                column.dTop = std::min(column.dTop, double(y));
                column.dBottom = y + 1.0;
            }
    }
    return columns;
}

// 0xAABBGGRR of a pixel: the puffs' summed density, a little uneven, gives the alpha.
uint32_t CloudPixel(const std::vector<SPuff>& puffs, const SColumn& column, uint32_t nSeed, int x, int y)
{
    const double d = Density(puffs, x + 0.5, y + 0.5) + 0.1 * (Grain(x, y, nSeed) - 0.5);
    const double dAlpha = CLOUD_MOST_COVER * Smooth((d - CLOUD_EDGE + 0.22) / 0.75);
    const double dDepth = column.dBottom > column.dTop ? (y - column.dTop) / (column.dBottom - column.dTop) : 1.0;
    const double dLight = Smooth(1.25 - 1.1 * dDepth);
    const auto channel = [&](double dShade, double dLit) { return uint32_t(std::lround(dShade + (dLit - dShade) * dLight)); };
    const uint32_t r = channel(160, 252), g = channel(168, 252), b = channel(192, 255);
    return r | (g << 8) | (b << 16) | (uint32_t(std::lround(dAlpha * 255.0)) << 24);
}

} // namespace

bool DEMO_WriteWorldClouds()
{
    for (const SCloudShape& shape : CLOUD_SHAPES) {
        const std::vector<SPuff> puffs = MakePuffs(shape);
        const std::vector<SColumn> columns = MeasureColumns(puffs, shape);
        auto pCloud = DEMO_Draw(shape.nWidth, shape.nHeight, IMAGE_FORMAT_BGRA32, [&](int x, int y) {
            return CloudPixel(puffs, columns[size_t(x)], shape.nSeed, x, y);
        });
        if (!DEMO_Save(shape.pszPath, pCloud)) return false;
    }
    return true;
}
