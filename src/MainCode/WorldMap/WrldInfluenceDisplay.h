// CWrldInfluenceDisplay: the overlay that shows each city's territory in its clan's colour, with
// borders, drawn cell by cell from a sheet of tiles.
#pragma once

#include <cstddef>
#include <vector>

class CMyImage;
class CNation;
class CNationList;
class CWrldInfluenceMap;

class CWrldInfluenceDisplay {
public:
    static constexpr int DISPLAY_INFLUENCE = 1;
    static constexpr int DISPLAY_TREATY = 2;
    static constexpr int TILE_ROWS = 16;
    static constexpr int TILE_COLUMNS = 18;
    static constexpr int COLUMN_NEUTRAL = 10;
    static constexpr int COLUMN_WAR = 0;
    static constexpr int COLUMN_FRIEND = 11;

    // The colour column of a clan: with the treaty kind by its relation to the player's clan (war
    // before treaty), otherwise its colour index; 10 without a clan.
    static int GetClanColumn(int nDisplayKind, const CNation* pClan, const CNation* pPlayer);

    // Draws every cell's tile (column by the owner clan, row by the border bits: 8 left, 4 up,
    // 2 right, 1 down, a neighbour outside the grid being the cell itself) onto the overlay, which
    // must hold the grid's cells at the tile size. Black and sea cells take column 10 and no
    // borders; with the treaty kind a black or sea neighbour is a border. False, with nothing drawn,
    // when the sheet or the overlay does not fit the grid. Timed as "UpdateInfluenceMap:Total"; the
    // mode calls it only while one of the two overlay buttons is pressed, under the wait cursor.
    bool UpdateInfluenceMap(CMyImage& overlay, const CMyImage& tiles, const CWrldInfluenceMap& map,
                            const CNationList& clans, int nPlayerClanId, int nDisplayKind);

    // The tile that a cell takes, for tests and tools: its column and border bits.
    struct STile {
        int nColumn;
        int nBorders;
    };
    STile GetCellTile(int x, int y) const;

private:
    bool IsBlackOrSea(int nCell) const
    {
        const int nCode = m_cellCodes[static_cast<size_t>(nCell)];
        return nCode >= 54 && nCode <= 59;
    }
    // The cell's tile from the prepared owners and codes.
    STile ComputeTile(int x, int y, int nDisplayKind) const;
    bool Draw(CMyImage& overlay, const CMyImage& tiles, const CWrldInfluenceMap& map, const CNationList& clans,
              int nPlayerClanId, int nDisplayKind);
    void Prepare(const CWrldInfluenceMap& map, const CNationList& clans, int nPlayerClanId, int nDisplayKind);

    int m_nColumns = 0;
    int m_nRows = 0;
    int m_nDisplayKind = DISPLAY_INFLUENCE;
    // Per city index: its clan's id (-1 none) and colour column.
    std::vector<int> m_cityClan;
    std::vector<int> m_cityColumn;
    // Per cell: the owner clan's id, its column and the cell code; kept between redraws.
    std::vector<int> m_cellClan;
    std::vector<int> m_cellColumn;
    std::vector<int> m_cellCodes;
};
