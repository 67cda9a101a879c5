// CBattlefield: the battle map: its battlefield file, structures and grid of cells.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "DataStructures/PathFinder.h"
#include "MainCode/Battlefield/BattlefieldCell.h"
#include "MainCode/Battlefield/BattlefieldInfo.h"
#include "MainCode/Battlefield/TerrainList.h"
#include "Math/Rect.h"

class CBattlefield {
public:
    // The folder of the battlefield files ("terrain\\" unless set) and the hook every file name
    // passes through (unchanged unless set); the shell sets both.
    using TerrainFolderFunction = std::function<std::string()>;
    using FileNameFunction = std::function<std::string(const std::string& path)>;

    // Battlefield names also arrive from the network, so they are kept short and inside the folder.
    static constexpr size_t MAX_NAME_LENGTH = 200;
    // The cell size starts at the width / 100, so narrower maps have no grid.
    static constexpr int MIN_WIDTH = 100;
    // Limits of a map that the battle can use: extent in world units, cells of the grid.
    static constexpr int MAX_EXTENT = 1 << 20;
    static constexpr int MAX_CELLS = 1 << 18;

    CBattlefield();
    virtual ~CBattlefield();
    CBattlefield(const CBattlefield&) = delete;
    CBattlefield& operator=(const CBattlefield&) = delete;

    // A null function puts the default back.
    static void SetTerrainFolderFunction(TerrainFolderFunction function);
    static void SetFileNameFunction(FileNameFunction function);
    // Not empty, at most MAX_NAME_LENGTH characters, without '/', '\\', ':' or "..".
    static bool IsValidName(const char* pszName);
    // The terrain folder, the name and ".ted", passed through the file-name hook.
    static std::string GetFilePath(const char* pszName);

    // Empties the battlefield info, the structures and every cell (the grid itself stays).
    void Reset();
    // Loads the named battlefield with its companion files and builds the grid. False, with a log
    // line and the battlefield reset without a grid, when the name is refused, the file is missing
    // or broken, or the map's size allows no grid.
    bool Init(const char* pszName);
    // Stores the sizes and bounds and allocates ceil(width / cell size) columns of ceil(height /
    // cell size) cells. False (no grid, bounds empty) for sizes the battle cannot use.
    bool InitCells(int nHeight, int nWidth, int nCellSize);
    // Loads the height-map file named in the battlefield info, when there is one: 1 when it loaded.
    int InitAltitudeMap();

    CRect GetBounds() const { return m_rcBounds; }
    bool IsCastleBattlefield() const;
    bool IsTerrainId43() const { return m_nTerrainId == 43; }
    int GetTerrainId() const { return m_nTerrainId; }
    void SetTerrainId(int nId) { m_nTerrainId = nId; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    int GetCellSize() const { return m_nCellSize; }
    int GetColumnCount() const { return static_cast<int>(m_Columns.size()); }
    int GetRowCount() const { return m_Columns.empty() ? 0 : static_cast<int>(m_Columns.front().size()); }
    // The cell of grid column and row, or null outside the grid.
    CBattlefieldCell* GetCell(int nColumn, int nRow);
    int GetProjectileTraceStep() const { return m_nProjectileTraceStep; }
    // -1 (none) or the compass eighth from which side 1 deploys.
    int GetDefaultDeployDirection() const { return m_BattlefieldInfo.m_nDefaultDeployDirection; }
    // 0 to 4, or 5 when the weather is drawn as the battle starts.
    int GetWeather() const { return m_BattlefieldInfo.m_nWeather; }
    CBattlefieldInfo& GetBattlefieldInfo() { return m_BattlefieldInfo; }
    const CBattlefieldInfo& GetBattlefieldInfo() const { return m_BattlefieldInfo; }
    CTerrainList& GetStructures() { return m_Structures; }

    // The cell size for a map: the smallest size from width / 100 up that divides both extents.
    // False when the width is below MIN_WIDTH or no such size exists.
    static bool FindCellSize(int nWidth, int nHeight, int& nCellSize);

private:
    bool ReadInfo(const std::string& path, const char* pszName);
    void ReadCompanions(const std::string& path);
    bool SizeGrid(const char* pszName);
    // Reset, and the grid freed: what a failed Init leaves.
    void Fail();
    void FreeCells();

    CBattlefieldInfo m_BattlefieldInfo;
    // Owns the structures of the map.
    CTerrainList m_Structures;
    CPathFinder m_PathFinder{500};
    // Set by the battle mode after Init; Init stores the id that the battlefield's name gives.
    int m_nTerrainId = -1;
    int m_nHeight = 0;
    int m_nWidth = 0;
    int m_nProjectileTraceStep = 3;
    CRect m_rcBounds;
    int m_nCellSize = 0;
    // Column i holds the cells of x in [i * cell size, (i + 1) * cell size).
    std::vector<std::vector<CBattlefieldCell>> m_Columns;
};
