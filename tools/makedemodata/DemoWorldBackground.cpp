// The world map's big background painted from the land grid: grass in meadows of lighter and darker green,
// the sea deep in its middle and shallow at the shore with a beach, forests of tree crowns, mountain peaks with
// snow on the highest, a winding river, a dirt road, sand and hills, the map's dark edge. Each pixel takes the
// kind of the grid cell it lies in, looked up through a small wobble so that shores and edges do not run
// along the cells' straight borders; every cell's middle keeps its own kind. Round each castle lie its fields.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <thread>
#include <vector>

#include "DemoData.h"
#include "Graphics/Image.h"
#include "MainCode/WorldMap/WrldGeography.h"

namespace {

constexpr int MAX_PAINT_THREADS = 4;

constexpr uint32_t PaintRgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

enum class EKind : uint8_t { Plain, Sea, Edge, River, Forest, DenseForest, Mountain, Snow, Road, Sand, Hills, Coast };

struct SKindColour {
    uint32_t nGridColour;
    EKind eKind;
};
const SKindColour KIND_COLOURS[] = {
    {PaintRgb(0, 0, 0), EKind::Edge},           {PaintRgb(125, 167, 217), EKind::River}, {PaintRgb(163, 211, 156), EKind::Forest},
    {PaintRgb(230, 149, 71), EKind::DenseForest}, {PaintRgb(230, 230, 230), EKind::Snow}, {PaintRgb(237, 28, 36), EKind::Road},
    {PaintRgb(199, 178, 153), EKind::Sand},     {PaintRgb(153, 134, 117), EKind::Hills}, {PaintRgb(255, 255, 0), EKind::Coast},
    {PaintRgb(255, 162, 0), EKind::Coast},      {PaintRgb(225, 225, 0), EKind::Coast},    {PaintRgb(0, 84, 166), EKind::Sea},
    {PaintRgb(0, 64, 128), EKind::Sea},         {PaintRgb(0, 44, 88), EKind::Sea},       {PaintRgb(0, 37, 73), EKind::Sea},
    {PaintRgb(0, 22, 44), EKind::Sea},
};

EKind KindOf(uint32_t nColour)
{
    for (const SKindColour& entry : KIND_COLOURS)
        if (entry.nGridColour == nColour) return entry.eKind;
    const SWrldPathColour* pRow = CWrldGeography::FindPathColour(nColour);
    return pRow && pRow->bMountain ? EKind::Mountain : EKind::Plain;
}

bool IsWater(EKind eKind) { return eKind == EKind::Sea; }

uint32_t PaintHash(int x, int y, uint32_t nSalt)
{
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + nSalt * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// std::lround for a float, without the library call: half away from zero. |v| < 2^23 here, so the fraction
// v - trunc(v) is exact and the result is the library's to the bit.
int PaintRound(float v)
{
    const float fWhole = std::trunc(v), fPart = v - fWhole;
    return static_cast<int>(fWhole) + (fPart >= 0.5f ? 1 : fPart <= -0.5f ? -1 : 0);
}

float PaintUnit(int x, int y, uint32_t nSalt) { return static_cast<float>(PaintHash(x, y, nSalt) & 0xFFFF) / 65535.0f; }

// Value noise in [0, 1] along one row: lattice values every nScale pixels, blended smoothly between them. The the lattice values of the row's two lattice lines and the blend
// weights of the places between lattice points are worked out once a row, not four hashes a pixel.
class CRowNoise {
public:
    CRowNoise(int nScale, uint32_t nSalt, int nWidth)
        : m_nScale(nScale), m_nSalt(nSalt), m_Top(static_cast<size_t>(nWidth / nScale + 2)), m_Bottom(m_Top.size()),
          m_Weights(static_cast<size_t>(nScale))
    {
        for (int n = 0; n < nScale; ++n) {
            const float f = static_cast<float>(n) / static_cast<float>(nScale);
            m_Weights[static_cast<size_t>(n)] = f * f * (3.0f - 2.0f * f);
        }
    }

    void StartRow(int y)
    {
        const int gy = y / m_nScale;
        m_fY = m_Weights[static_cast<size_t>(y % m_nScale)];
        for (size_t gx = 0; gx < m_Top.size(); ++gx) {
            m_Top[gx] = PaintUnit(static_cast<int>(gx), gy, m_nSalt);
            m_Bottom[gx] = PaintUnit(static_cast<int>(gx), gy + 1, m_nSalt);
        }
    }

    // x from 0 to the width given.
    float At(int x) const
    {
        const size_t gx = static_cast<size_t>(x / m_nScale);
        const float fx = m_Weights[static_cast<size_t>(x % m_nScale)];
        const float a = m_Top[gx], b = m_Top[gx + 1], c = m_Bottom[gx], d = m_Bottom[gx + 1];
        return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * m_fY;
    }

private:
    int m_nScale;
    uint32_t m_nSalt;
    std::vector<float> m_Top, m_Bottom, m_Weights;
    float m_fY = 0.0f;
};

uint32_t PaintMix(uint32_t nFrom, uint32_t nTo, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    uint32_t nOut = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const float a = static_cast<float>((nFrom >> shift) & 0xFF), b = static_cast<float>((nTo >> shift) & 0xFF);
        nOut |= static_cast<uint32_t>(PaintRound(a + (b - a) * t)) << shift;
    }
    return nOut;
}

uint32_t PaintShade(uint32_t nColour, int nBy)
{
    uint32_t nOut = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        nOut |= static_cast<uint32_t>(std::clamp(static_cast<int>((nColour >> shift) & 0xFF) + nBy, 0, 255)) << shift;
    return nOut;
}

class CBackgroundPainter {
public:
    CBackgroundPainter(const CMyImage& grid, int nCell)
        : m_nColumns(grid.GetWidth()), m_nRows(grid.GetHeight()), m_nCell(nCell), m_WobbleX(23, 11, Width()),
          m_WobbleY(23, 12, Width()), m_EdgeNoise(9, 3, Width()), m_SandNoise(7, 5, Width()), m_MeadowNoise(97, 1, Width()),
          m_GrassNoise(31, 2, Width()), m_SeaNoise(19, 7, Width()), m_RockNoise(5, 10, Width()), m_HillNoise(6, 13, Width())
    {
        // A river or road winds the same at every place along it: the wave is worked out once a place.
        m_Wave.resize(static_cast<size_t>(std::max(Width(), m_nRows * m_nCell)));
        for (size_t n = 0; n < m_Wave.size(); ++n) m_Wave[n] = std::sin(static_cast<float>(n) / 11.0f);
        m_Kinds.resize(static_cast<size_t>(m_nColumns) * m_nRows);
        for (int y = 0; y < m_nRows; ++y)
            for (int x = 0; x < m_nColumns; ++x) m_Kinds[Index(x, y)] = KindOf(grid.GetPixelColour(x, y));
        m_Shore.resize(m_Kinds.size());
        for (int y = 0; y < m_nRows; ++y)
            for (int x = 0; x < m_nColumns; ++x)
                for (int d = 0; d < 9; ++d) {
                    const EKind eOther = KindAt(x + d % 3 - 1, y + d / 3 - 1);
                    if (eOther != EKind::Edge && IsWater(eOther) != IsWater(m_Kinds[Index(x, y)])) m_Shore[Index(x, y)] = 1;
                }
    }

    int Width() const { return m_nColumns * m_nCell; }

    // Before the pixels of row y.
    void StartRow(int y)
    {
        for (CRowNoise* pNoise : {&m_WobbleX, &m_WobbleY, &m_EdgeNoise, &m_SandNoise, &m_MeadowNoise, &m_GrassNoise,
                                  &m_SeaNoise, &m_RockNoise, &m_HillNoise})
            pNoise->StartRow(y);
    }

    // A pixel of the row started last; x from 0 to the width.
    uint32_t Pixel(int x, int y) const
    {
        // The wobble stays under half a cell less the beach: the middle of every cell keeps the cell's own kind.
        const int nWobble = m_nCell / 4;
        const int wx = x + static_cast<int>(PaintRound((m_WobbleX.At(x) - 0.5f) * 2.0f * nWobble));
        const int wy = y + static_cast<int>(PaintRound((m_WobbleY.At(x) - 0.5f) * 2.0f * nWobble));
        const int cx = std::clamp(wx / m_nCell, 0, m_nColumns - 1), cy = std::clamp(wy / m_nCell, 0, m_nRows - 1);
        const EKind eKind = KindAt(cx, cy);
        const int lx = std::clamp(wx - cx * m_nCell, 0, m_nCell - 1), ly = std::clamp(wy - cy * m_nCell, 0, m_nCell - 1);
        const float fShore = ShoreDistance(cx, cy, lx, ly, IsWater(eKind));
        switch (eKind) {
        case EKind::Sea: return SeaPixel(x, y, fShore);
        case EKind::Edge: return PaintShade(PaintRgb(40, 34, 28), static_cast<int>(m_EdgeNoise.At(x) * 12.0f));
        case EKind::Forest: return ForestPixel(x, y, cx, cy, lx, ly, 4, PaintRgb(34, 84, 36));
        case EKind::DenseForest: return ForestPixel(x, y, cx, cy, lx, ly, 7, PaintRgb(26, 66, 30));
        case EKind::Mountain: return PeakPixel(x, lx, ly, PaintRgb(128, 112, 92), false);
        case EKind::Snow: return PeakPixel(x, lx, ly, PaintRgb(150, 140, 130), true);
        case EKind::River: return BandPixel(x, y, cx, cy, lx, ly, EKind::River, PaintRgb(64, 118, 196), 3);
        case EKind::Road: return BandPixel(x, y, cx, cy, lx, ly, EKind::Road, PaintRgb(156, 124, 84), 2);
        case EKind::Sand: return PaintShade(PaintRgb(208, 188, 142), static_cast<int>((m_SandNoise.At(x) - 0.5f) * 24.0f));
        case EKind::Hills: return HillPixel(x, lx, ly);
        case EKind::Coast: return PaintMix(PaintRgb(222, 204, 150), PaintRgb(96, 156, 200), 1.0f - std::min(fShore, 12.0f) / 12.0f);
        case EKind::Plain: break;
        }
        return ShoreSand(GrassPixel(x, y), fShore);
    }

private:
    size_t Index(int x, int y) const { return static_cast<size_t>(x) + static_cast<size_t>(m_nColumns) * y; }
    EKind KindAt(int x, int y) const
    {
        return x < 0 || y < 0 || x >= m_nColumns || y >= m_nRows ? EKind::Edge : m_Kinds[Index(x, y)];
    }

    // The distance in pixels from a cell's point to the nearest neighbouring cell across the shore (water for a
    // land cell, land for a water cell); 99 where no neighbour lies across it.
    float ShoreDistance(int cx, int cy, int lx, int ly, bool bWater) const
    {
        float fBest = 99.0f;
        if (!m_Shore[Index(cx, cy)]) return fBest;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const EKind eOther = KindAt(cx + dx, cy + dy);
                if ((dx == 0 && dy == 0) || eOther == EKind::Edge || IsWater(eOther) == bWater) continue;
                const float fx = dx < 0 ? static_cast<float>(lx) : dx > 0 ? static_cast<float>(m_nCell - 1 - lx) : 0.0f;
                const float fy = dy < 0 ? static_cast<float>(ly) : dy > 0 ? static_cast<float>(m_nCell - 1 - ly) : 0.0f;
                fBest = std::min(fBest, std::sqrt(fx * fx + fy * fy));
            }
        return fBest;
    }

    uint32_t GrassPixel(int x, int y) const
    {
        const float fMeadow = m_MeadowNoise.At(x) * 0.7f + m_GrassNoise.At(x) * 0.3f;
        uint32_t nColour = PaintMix(PaintRgb(52, 112, 44), PaintRgb(104, 150, 66), fMeadow);
        nColour = PaintShade(nColour, static_cast<int>((PaintUnit(x, y, 4) - 0.5f) * 10.0f));
        // A bush here and there.
        if ((PaintHash(x / 3, y / 3, 6) & 0x1FF) == 0) nColour = PaintRgb(36, 84, 34);
        return nColour;
    }

    // A strip of sand along the shore of a land cell.
    static uint32_t ShoreSand(uint32_t nGrass, float fShore)
    {
        if (fShore >= 4.0f) return nGrass;
        return PaintMix(PaintRgb(220, 200, 146), nGrass, (fShore - 2.0f) / 2.0f);
    }

    uint32_t SeaPixel(int x, int y, float fShore) const
    {
        const float fDepth = std::min(fShore, 40.0f) / 40.0f;
        uint32_t nColour = PaintMix(PaintRgb(86, 160, 206), PaintRgb(22, 70, 140), fDepth);
        nColour = PaintShade(nColour, static_cast<int>((m_SeaNoise.At(x) - 0.5f) * 14.0f));
        // Short white crests of waves in open water, a line of surf at the beach.
        const bool bCrest = (PaintHash(x / 9, y / 4, 8) & 0x3F) == 0 && (y % 4) == 1 && fShore > 10.0f;
        if (bCrest || (fShore >= 1.0f && fShore < 2.5f)) nColour = PaintMix(nColour, PaintRgb(235, 245, 250), 0.6f);
        return nColour;
    }

    // Tree crowns at places scattered by the cell: round, lit from the upper left, on a dark floor.
    uint32_t ForestPixel(int x, int y, int cx, int cy, int lx, int ly, int nTrees, uint32_t nFloor) const
    {
        uint32_t nColour = PaintShade(nFloor, static_cast<int>((PaintUnit(x, y, 9) - 0.5f) * 12.0f));
        for (int t = 0; t < nTrees; ++t) {
            const uint32_t h = PaintHash(cx, cy, 20 + static_cast<uint32_t>(t));
            const int tx = 3 + static_cast<int>(h % static_cast<uint32_t>(m_nCell - 6));
            const int ty = 3 + static_cast<int>((h >> 8) % static_cast<uint32_t>(m_nCell - 6));
            const int dx = lx - tx, dy = ly - ty;
            const int d2 = dx * dx + dy * dy;
            if (d2 > 10) continue;
            nColour = d2 <= 3 && dx + dy < 0 ? PaintRgb(70, 132, 58) : PaintRgb(40, 100, 42);
        }
        return nColour;
    }

    // A peak in each cell: its left face in light, its right face in shadow, snow on its top.
    uint32_t PeakPixel(int x, int lx, int ly, uint32_t nRock, bool bSnowy) const
    {
        const int nMid = m_nCell / 2;
        const int nHalf = 1 + ly * (m_nCell / 2) / m_nCell;
        uint32_t nColour = PaintShade(PaintRgb(112, 104, 78), static_cast<int>((m_RockNoise.At(x) - 0.5f) * 16.0f));
        if (ly >= 1 && std::abs(lx - nMid) <= nHalf + 2) {
            nColour = lx < nMid ? PaintShade(nRock, 30) : PaintShade(nRock, -28);
            if (ly < (bSnowy ? m_nCell / 2 : m_nCell / 4)) nColour = lx < nMid ? PaintRgb(248, 248, 250) : PaintRgb(200, 206, 216);
        }
        return nColour;
    }

    // Hills: a low mound in each cell, lit from the upper left.
    uint32_t HillPixel(int x, int lx, int ly) const
    {
        const float fx = static_cast<float>(lx - m_nCell / 2), fy = static_cast<float>(ly - m_nCell * 2 / 3);
        uint32_t nColour = PaintShade(PaintRgb(120, 132, 72), static_cast<int>((m_HillNoise.At(x) - 0.5f) * 14.0f));
        if (fx * fx + 2.0f * fy * fy < 36.0f) nColour = PaintShade(nColour, fx + fy < 0.0f ? 24 : -22);
        return nColour;
    }

    // A river or a road: a winding band along the run of cells of its kind, on grass.
    uint32_t BandPixel(int x, int y, int cx, int cy, int lx, int ly, EKind eKind, uint32_t nBand, int nHalfWidth) const
    {
        const bool bDown = KindAt(cx, cy - 1) == eKind || KindAt(cx, cy + 1) == eKind;
        const float fAcross = static_cast<float>(bDown ? lx : ly) - static_cast<float>(m_nCell / 2) -
                              2.0f * m_Wave[static_cast<size_t>(bDown ? y : x)];
        const float fOff = std::abs(fAcross);
        if (fOff <= static_cast<float>(nHalfWidth)) return PaintShade(nBand, static_cast<int>((PaintUnit(x, y, 14) - 0.5f) * 10.0f));
        if (fOff <= static_cast<float>(nHalfWidth) + 1.0f) return PaintMix(nBand, PaintRgb(40, 70, 40), 0.5f);
        return GrassPixel(x, y);
    }

    int m_nColumns, m_nRows, m_nCell;
    std::vector<EKind> m_Kinds;
    std::vector<uint8_t> m_Shore;   // 1 for a cell with a neighbour across the shore
    CRowNoise m_WobbleX, m_WobbleY, m_EdgeNoise, m_SandNoise, m_MeadowNoise, m_GrassNoise, m_SeaNoise, m_RockNoise, m_HillNoise;
    std::vector<float> m_Wave;      // sin(n / 11) at each place n along a river or road
};

} // namespace

bool DEMO_PaintWorldBackground(const CMyImage& grid, int nCell, CMyImage& background)
{
    const int nWidth = grid.GetWidth() * nCell, nHeight = grid.GetHeight() * nCell;
    if (FAILED(background.Create(nHeight, nWidth, nWidth * 3, IMAGE_FORMAT_BGR24)))
        return DEMO_Fail("cannot make the world background");
    // The rows are painted on up to four threads, each with a painter of its own and every n-th row (sea and land
    // lie in bands across the map, so each thread gets its share of both); a pixel does not depend on which.
    const int nThreads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, MAX_PAINT_THREADS);
    std::vector<CBackgroundPainter> painters;
    painters.reserve(static_cast<size_t>(nThreads));
    for (int t = 0; t < nThreads; ++t) painters.emplace_back(grid, nCell);
    const auto paintRows = [&](int nFirst) {
        CBackgroundPainter& painter = painters[static_cast<size_t>(nFirst)];
        for (int y = nFirst; y < nHeight; y += nThreads) {
            painter.StartRow(y);
            uint8_t* pRow = background.GetRow(y);
            for (int x = 0; x < nWidth; ++x) {
                const uint32_t nColour = painter.Pixel(x, y);
                pRow[x * 3] = static_cast<uint8_t>(nColour >> 16);
                pRow[x * 3 + 1] = static_cast<uint8_t>(nColour >> 8);
                pRow[x * 3 + 2] = static_cast<uint8_t>(nColour);
            }
        }
    };
    std::vector<std::thread> threads;
    for (int t = 1; t < nThreads; ++t) threads.emplace_back(paintRows, t);
    paintRows(0);
    for (std::thread& thread : threads) thread.join();
    return true;
}

namespace {

// The plots of farmland round a castle: bricks of 22 x 14 pixels in rows shifted by half a plot, parted by a
// pixel of grass; most plots are sown, fewer farther out, none at the walls.
constexpr int PLOT_WIDTH = 22, PLOT_HEIGHT = 14, FARM_REACH = 120, FARM_YARD = 26;
// Ripening grain, young crops, flax, fodder: lighter and yellower than the meadows, still the green of open land.
const uint32_t CROPS[] = {PaintRgb(178, 186, 92), PaintRgb(118, 160, 58), PaintRgb(150, 176, 96), PaintRgb(96, 146, 66)};

// For each cell, whether it and its eight neighbours are all open plain: fields keep off shores, woods and roads.
std::vector<bool> OpenPlainCells(const CMyImage& grid)
{
    const int w = grid.GetWidth(), h = grid.GetHeight();
    std::vector<bool> plain(static_cast<size_t>(w) * h), open(plain.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) plain[static_cast<size_t>(y) * w + x] = KindOf(grid.GetPixelColour(x, y)) == EKind::Plain;
    for (int y = 1; y + 1 < h; ++y)
        for (int x = 1; x + 1 < w; ++x) {
            bool bOpen = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) bOpen = bOpen && plain[static_cast<size_t>(y + dy) * w + x + dx];
            open[static_cast<size_t>(y) * w + x] = bOpen;
        }
    return open;
}

// The crop's colour at a pixel of a sown plot, or 0 where the grass stays.
uint32_t FieldPixel(const CPt2i& castle, uint32_t nSalt, int x, int y)
{
    const int ry = y - castle.y + 2 * FARM_REACH, nRow = ry / PLOT_HEIGHT;
    const int rx = x - castle.x + 2 * FARM_REACH + (nRow & 1) * PLOT_WIDTH / 2, nColumn = rx / PLOT_WIDTH;
    const int lx = rx % PLOT_WIDTH, ly = ry % PLOT_HEIGHT;
    if (lx == 0 || ly == 0) return 0;
    const double dx = nColumn * PLOT_WIDTH + PLOT_WIDTH / 2.0 - (nRow & 1) * PLOT_WIDTH / 2 - 2 * FARM_REACH;
    const double dy = nRow * PLOT_HEIGHT + PLOT_HEIGHT / 2.0 - 2 * FARM_REACH;
    const uint32_t h = PaintHash(nColumn, nRow, nSalt);
    const double d = std::hypot(dx, dy), dEdge = FARM_REACH * (0.6 + 0.4 * double(h & 0xFF) / 255.0);
    if (d < FARM_YARD || d > dEdge || (h >> 8) % 6 == 0) return 0;
    // Furrows across or along the plot, every third pixel a little darker.
    const int nFurrow = (h >> 16) & 1 ? lx : ly;
    const int nShade = (nFurrow % 3 == 0 ? -16 : 0) + static_cast<int>(PaintHash(x, y, 77u) % 9) - 4;
    return PaintShade(CROPS[(h >> 12) % std::size(CROPS)], nShade);
}

} // namespace

void DEMO_PaintFarmland(const CMyImage& grid, int nCell, const std::vector<CPt2i>& castles, CMyImage& background)
{
    const std::vector<bool> open = OpenPlainCells(grid);
    for (size_t i = 0; i < castles.size(); ++i) {
        const CPt2i& castle = castles[i];
        const int y0 = std::max(0, castle.y - FARM_REACH), y1 = std::min(background.GetHeight(), castle.y + FARM_REACH);
        const int x0 = std::max(0, castle.x - FARM_REACH), x1 = std::min(background.GetWidth(), castle.x + FARM_REACH);
        for (int y = y0; y < y1; ++y) {
            uint8_t* pRow = background.GetRow(y);
            for (int x = x0; x < x1; ++x) {
                if (!open[static_cast<size_t>(y / nCell) * grid.GetWidth() + x / nCell]) continue;
                const uint32_t nColour = FieldPixel(castle, static_cast<uint32_t>(i) + 1u, x, y);
                if (nColour == 0) continue;
                pRow[x * 3] = static_cast<uint8_t>(nColour >> 16);
                pRow[x * 3 + 1] = static_cast<uint8_t>(nColour >> 8);
                pRow[x * 3 + 2] = static_cast<uint8_t>(nColour);
            }
        }
    }
}
