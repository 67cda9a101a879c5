// CWrldInfluenceDisplay: the territory overlay drawn cell by cell from the tile sheet.
#include "MainCode/WorldMap/WrldInfluenceDisplay.h"

#include <algorithm>

#include "Graphics/Image.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/NationList.h"
#include "MainCode/Campaign/WrldInfluenceMap.h"
#include "MainCode/WorldMap/WrldClanColors.h"
#include "Math/Rect.h"
#include "System/Log.h"
#include "System/Profiler.h"

namespace {
// The four values are separate bits, so their sum is a number from 0 to 15 that picks one of the
// sheet's 16 rows. A cell bordered on the left and above takes row 8 + 4 = 12.
constexpr int BORDER_LEFT = 8;
constexpr int BORDER_UP = 4;
constexpr int BORDER_RIGHT = 2;
constexpr int BORDER_DOWN = 1;
} // namespace

// A missing clan is settled before anything reads it. In the treaty kind the player's own clan
// comes before the war test, and without a player clan every other clan stays neutral.
int CWrldInfluenceDisplay::GetClanColumn(int nDisplayKind, const CNation* pClan, const CNation* pPlayer)
{
    if (!pClan) return COLUMN_NEUTRAL;
    if (nDisplayKind != DISPLAY_TREATY) return CWrldClanColors::ColorIndexOf(pClan->m_nColourId);
    if (pClan == pPlayer) return COLUMN_FRIEND;
    if (pPlayer && pPlayer->IsAtWarWith(pClan)) return COLUMN_WAR;
    if (pPlayer && pPlayer->HasMilitaryTreatyWith(pClan)) return COLUMN_FRIEND;
    return COLUMN_NEUTRAL;
}

// Resolves owner and column once per city, then copies them to the cells by nearest city, so that
// drawing only reads the vectors. ComputeTile relies on this having run for the current map.
void CWrldInfluenceDisplay::Prepare(const CWrldInfluenceMap& map, const CNationList& clans, int nPlayerClanId,
                                    int nDisplayKind)
{
    m_nColumns = map.GetColumns();
    m_nRows = map.GetRows();
    m_nDisplayKind = nDisplayKind;
    const CNation* pPlayer = clans.FindByID(nPlayerClanId);
    const int nCities = map.GetCityCount();
    m_cityClan.assign(static_cast<size_t>(nCities), -1);
    m_cityColumn.assign(static_cast<size_t>(nCities), COLUMN_NEUTRAL);
    for (int k = 0; k < nCities; ++k) {
        const CCastle* pCity = map.GetCity(k);
        // A null city or an id without a clan leaves a null pClan, which gives id -1 and the
        // neutral column.
        const CNation* pClan = pCity ? clans.FindByID(pCity->GetNationID()) : nullptr;
        m_cityClan[static_cast<size_t>(k)] = pClan ? pClan->m_nId : -1;
        m_cityColumn[static_cast<size_t>(k)] = GetClanColumn(nDisplayKind, pClan, pPlayer);
    }
    const size_t nCells = static_cast<size_t>(map.GetCellCount());
    // Old contents need no clearing because the loop below overwrites them. It writes up to
    // columns * rows - 1, so the map's cell count must not be smaller than that product.
    m_cellClan.resize(nCells);
    m_cellColumn.resize(nCells);
    m_cellCodes.resize(nCells);
    for (int y = 0; y < m_nRows; ++y)
        for (int x = 0; x < m_nColumns; ++x) {
            // Cells are numbered row by row: with 10 columns, x = 3 and y = 2 give cell 23.
            const int nCell = x + m_nColumns * y;
            const int k = map.GetNearestCityIndex(nCell);
            // An index outside the city tables, such as -1, marks a cell that belongs to nobody.
            const bool bOwned = k >= 0 && k < nCities;
            m_cellClan[static_cast<size_t>(nCell)] = bOwned ? m_cityClan[static_cast<size_t>(k)] : -1;
            m_cellColumn[static_cast<size_t>(nCell)] = bOwned ? m_cityColumn[static_cast<size_t>(k)] : COLUMN_NEUTRAL;
            m_cellCodes[static_cast<size_t>(nCell)] = map.GetCellCode(CPt2i(x, y));
        }
}

// Borders separate clans, not cities: neighbouring cells of two cities of one clan get no line
// between them.
CWrldInfluenceDisplay::STile CWrldInfluenceDisplay::ComputeTile(int x, int y, int nDisplayKind) const
{
    const int nCell = x + m_nColumns * y;
    if (IsBlackOrSea(nCell)) return {COLUMN_NEUTRAL, 0};
    const int nClan = m_cellClan[static_cast<size_t>(nCell)];
    const int nColumn = m_cellColumn[static_cast<size_t>(nCell)];
    struct SNeighbour {
        int dx, dy, nBit;
    };
    static constexpr SNeighbour NEIGHBOURS[4] = {
        {-1, 0, BORDER_LEFT}, {0, -1, BORDER_UP}, {1, 0, BORDER_RIGHT}, {0, 1, BORDER_DOWN}};
    int nBorders = 0;
    for (const SNeighbour& n : NEIGHBOURS) {
        // Clamping turns a neighbour beyond the edge into the cell itself. That has the same clan
        // and has already passed the black-or-sea test, so the grid's rim sets no bit.
        const int nx = std::clamp(x + n.dx, 0, m_nColumns - 1);
        const int ny = std::clamp(y + n.dy, 0, m_nRows - 1);
        const int nOther = nx + m_nColumns * ny;
        if (m_cellClan[static_cast<size_t>(nOther)] != nClan ||
            (nDisplayKind == DISPLAY_TREATY && IsBlackOrSea(nOther)))
            nBorders |= n.nBit;
    }
    return {nColumn, nBorders};
}

CWrldInfluenceDisplay::STile CWrldInfluenceDisplay::GetCellTile(int x, int y) const
{
    // Before the first Prepare both sizes are 0, so this test also keeps empty vectors from being
    // indexed.
    if (x < 0 || y < 0 || x >= m_nColumns || y >= m_nRows) return {COLUMN_NEUTRAL, 0};
    return ComputeTile(x, y, m_nDisplayKind);
}

bool CWrldInfluenceDisplay::UpdateInfluenceMap(CMyImage& overlay, const CMyImage& tiles, const CWrldInfluenceMap& map,
                                               const CNationList& clans, int nPlayerClanId, int nDisplayKind)
{
    PROFILER_StartTimer("UpdateInfluenceMap:Total", 0);
    // Draw has more than one return; calling it from here stops the timer on each of them.
    const bool bDrawn = Draw(overlay, tiles, map, clans, nPlayerClanId, nDisplayKind);
    PROFILER_StopTimer("UpdateInfluenceMap:Total");
    return bDrawn;
}

bool CWrldInfluenceDisplay::Draw(CMyImage& overlay, const CMyImage& tiles, const CWrldInfluenceMap& map,
                                 const CNationList& clans, int nPlayerClanId, int nDisplayKind)
{
    const int nTileWidth = tiles.GetWidth() / TILE_COLUMNS;
    const int nTileHeight = tiles.GetHeight() / TILE_ROWS;
    // The products catch what the division drops: a sheet 185 wide gives tiles 10 wide, but 10 *
    // 18 is 180, so it is refused. Prepare runs only after this test, so a refusal leaves the
    // earlier cell data as it was.
    if (map.GetCellCount() == 0 || nTileWidth == 0 || nTileHeight == 0 ||
        tiles.GetWidth() != nTileWidth * TILE_COLUMNS || tiles.GetHeight() != nTileHeight * TILE_ROWS ||
        overlay.GetWidth() != nTileWidth * map.GetColumns() || overlay.GetHeight() != nTileHeight * map.GetRows()) {
        LOG_Write(LOG_LEVEL_WARNING, "CWrldInfluenceDisplay::UpdateInfluenceMap - the pictures do not fit the grid\n");
        return false;
    }
    Prepare(map, clans, nPlayerClanId, nDisplayKind);
    for (int x = 0; x < m_nColumns; ++x)
        for (int y = 0; y < m_nRows; ++y) {
            const STile tile = ComputeTile(x, y, nDisplayKind);
            // With tiles of 10 by 8, column 11 and borders 12 are cut from (110, 96) to (120,
            // 104).
            const CRect src(tile.nColumn * nTileWidth, tile.nBorders * nTileHeight, (tile.nColumn + 1) * nTileWidth,
                            (tile.nBorders + 1) * nTileHeight);
            tiles.DrawTo(overlay, x * nTileWidth, y * nTileHeight, src, DRAW_STYLE_COPY, nullptr);
        }
    return true;
}
