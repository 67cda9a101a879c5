// CBattlefield: the battle map: its battlefield file, structures and grid of cells.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "DataStructures/FreeCellCounts.h"
#include "DataStructures/PathFinder.h"
#include "MainCode/Battlefield/BattleGround.h"
#include "MainCode/Battlefield/BattlefieldCell.h"
#include "MainCode/Battlefield/BattlefieldInfo.h"
#include "MainCode/Battlefield/ProjectileList.h"
#include "MainCode/Battlefield/TerrainList.h"
#include "MainCode/Battlefield/WeatherObjList.h"
#include "MainCode/Battlefield/WeatherParams.h"
#include "MainCode/Army/ArmyList.h"
#include "MainCode/Units/BattList.h"
#include "MainCode/Units/DivList.h"
#include "MainCode/Units/UnitList.h"
#include "Math/IntDivider.h"
#include "Math/Rect.h"
#include "Math/Orientation.h"

class CArmy;
class CPerson;
class CPt2iList;
class CUnit;
class CUnitList;
class CRectList;

// Inclusive column and row range of the cells under a rectangle; empty when last < first.
struct SCellRange
{
    int nFirstColumn = 0;
    int nLastColumn = -1;
    int nFirstRow = 0;
    int nLastRow = -1;
    bool operator==(const SCellRange&) const = default;
};

// The structure lists that FinalizeTerrain fills by the bits of the structures' flags words.
enum ETerrainCategory {
    TERRAIN_LIST_GATES,      // 0x300000
    TERRAIN_LIST_LADDERS,    // 0x40000000
    TERRAIN_LIST_OBSTACLES,  // gates, and 0x1C080008, 0x10, 0x2, 0x80 or 0x4
    TERRAIN_LIST_BIT_20000,
    TERRAIN_LIST_SWAY,       // 0x40, the database objects
    TERRAIN_LIST_PLATFORMS,  // 0x20
    TERRAIN_LIST_BIT_2000000,
    TERRAIN_LIST_KEEPS,      // 0x2
    TERRAIN_LIST_WALLS,      // 0x1C000000
    TERRAIN_LIST_COUNT
};

// What a projectile's trace hit: a unit, a structure, or neither.
struct STraceHit
{
    CUnit* pUnit = nullptr;
    CTerrain* pStructure = nullptr;
};

// What a side may deploy on a field: the most generals and which detachments. No battlefield file holds
// them, so every field starts with these.
struct SDeploymentLimits
{
    int nMaxGenerals = 16;
    bool bLeftStrike = true;
    bool bLeftDelay = true;
    bool bRightStrike = true;
    bool bRightDelay = true;
};

class CBattlefield {
public:
    // The terrain object database, passed through the file-name hook.
    static constexpr const char* TERRAIN_OBJECT_DB_PATH = "data\\bttl\\bttl_data_TerrainObjDB.tom";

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
    // The path through the file-name hook.
    static std::string MapFileName(const std::string& path);
    // The terrain folder, the name and ".ted", passed through the file-name hook.
    static std::string GetFilePath(const char* pszName);

    // Empties the battlefield info, the armies, the structures, the projectiles, the weather and every cell (the
    // grid itself stays).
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
    // Divides a coordinate of the field by the cell size: the column or row of a point within the bounds.
    int GetCellOf(int nCoordinate) const { return m_CellDivider.Divide(nCoordinate); }
    int GetColumnCount() const { return static_cast<int>(m_Columns.size()); }
    int GetRowCount() const { return m_Columns.empty() ? 0 : static_cast<int>(m_Columns.front().size()); }
    // The cell of grid column and row, or null outside the grid.
    CBattlefieldCell* GetCell(int nColumn, int nRow);
    int GetProjectileTraceStep() const { return m_nProjectileTraceStep; }
    // -1 (none) or the compass eighth from which side 1 deploys.
    int GetDefaultDeployDirection() const { return m_BattlefieldInfo.m_nDefaultDeployDirection; }
    // 0 to 4, or 5 when the weather is drawn as the battle starts.
    int GetWeather() const { return m_BattlefieldInfo.m_nWeather; }
    // A side facing north (within 11.25 degrees) has limits of its own; every other facing shares the second.
    static bool IsNorthFacing(float fAngle) { return fAngle <= 11.25f || fAngle >= 348.75f; }
    const SDeploymentLimits& GetDeploymentLimits(float fFacing) const { return m_DeploymentLimits[IsNorthFacing(fFacing) ? 0 : 1]; }
    void SetDeploymentLimits(bool bNorthFacing, const SDeploymentLimits& limits) { m_DeploymentLimits[bNorthFacing ? 0 : 1] = limits; }
    CBattlefieldInfo& GetBattlefieldInfo() { return m_BattlefieldInfo; }
    const CBattlefieldInfo& GetBattlefieldInfo() const { return m_BattlefieldInfo; }
    CTerrainList& GetStructures() { return m_Structures; }
    // The route points: the battle mode fills them with every node point of the path controller as it begins.
    CPt2iList& GetRoutePoints() { return m_RoutePoints; }
    const CPt2iList& GetRoutePoints() const { return m_RoutePoints; }
    const CTerrainList& GetStructures() const { return m_Structures; }
    const CTerrainList& GetCategoryList(ETerrainCategory category) const { return m_aCategoryLists[category]; }
    // Builds a structure for every terrain object record of the battlefield info that is not built from a
    // mesh (flags 0x40), gives every structure its states from the terrain object database and
    // registers it in the cells. Without a readable database no structure is made.
    void InitTerrainObjects();
    // Sorts the structures into the category lists (emptied first).
    void FinalizeTerrain();
    CWeatherParams& GetWeatherParams() { return m_WeatherParams; }
    const CWeatherParams& GetWeatherParams() const { return m_WeatherParams; }
    // Slow ground, crossing points and the path load of moving units.
    CBattleGround& GetGround() { return m_Ground; }
    const CBattleGround& GetGround() const { return m_Ground; }
    // Ground height at the point: the height map's (at the point less half the map's size when
    // shifted). With structures: the height of the structure the unit stands on (less its height), raised
    // to any greater height of the structures standing at the point; the map's when none was found.
    double GetAltitude(const CPt2i& point, bool bShifted, bool bWithStructures, const CUnit* pUnit) const;

    // Takes the army: it becomes the local army when it is this machine's human player's (a second one
    // replaces the first); its divisions, battalions and units join the lists, and each unit is placed
    // on free ground, with up to 500 further tries (two main-stream draws each) when that fails.
    void AddArmy(std::unique_ptr<CArmy> pArmy);
    CArmy* GetLocalArmy() const { return m_pLocalArmy; }
    const CArmyList& GetArmies() const { return m_Armies; }
    const CDivList& GetDivisions() const { return m_Divisions; }
    const CBattList& GetBattalions() const { return m_Battalions; }
    const CUnitList& GetUnits() const { return m_Units; }
    // The units of GetUnits not counted lost, in its order. A lost unit stays lost, so each call drops those
    // lost since the last one from a list of its own instead of walking every unit again.
    const std::vector<CUnit*>& GetUnitsInPlay();
    // The same walk with a visit of each unit still in play, in that order, reading each unit once: the
    // units lost since the last walk leave the list on the way (UnitsInPlay.h).
    template <class Visit>
    void ForEachUnitInPlay(Visit&& visit);
    // The living units in play with their positions and slots: visit(unit, position, slot), in the same order.
    // Within the army pass (CArmyPassScope) the armies read a compact copy of those values, taken once and taken
    // again only after a unit has moved, died, come back or been counted lost; elsewhere the units themselves.
    template <class Visit>
    void ForEachLivingUnitInPlay(Visit&& visit);
    // Every change of a unit's position, life or loss is noted, so that a copy taken before it is not used.
    void NoteUnitChange() { ++m_nUnitChanges; }
    // Some division (0 to 24) of some army is commanded by the person, and the local army's relation to
    // that army's slot is the relation. False without a person or without a local army.
    bool IsPersonCommandingForRelation(const CPerson* pPerson, int nRelation) const;
    static constexpr int MAX_PLACEMENT_TRIES = 500;

    // Cells and area queries. Every query visits the cells of the rectangle's range column by column,
    // row by row within a column, and allocates nothing.
    SCellRange GetCellRange(const CRect& rect) const;
    // Registers the structure under its current shape's bounds, widened outward to multiples of 16.
    void AddStructureToCells(CTerrain* pTerrain);
    // Takes the structure out of the cells of its old state's shape (kind 1) and puts it into those of the new
    // state's.
    void MoveStructureInCells(CTerrain* pTerrain, int nOldState, int nNewState);
    // Null outside the bounds; else the first structure of the point's cell with a bit of the mask
    // whose shape bounds, grown by its extension rectangles, hold the point.
    CTerrain* FindStructureAt(const CPt2i& point, bool bUsePlacedShape, unsigned nFlagMask);
    // Structures with a bit of the mask whose current shape meets the rectangle, each once.
    void CollectObjectsInRect(const CRect& rect, CTerrainList& out, unsigned nFlagMask);
    // Solid structures, once per meeting rectangle and per cell.
    void CollectSolidStructuresInRect(const CRect& rect, CTerrainList& out);
    // Re-registers the unit under the new rectangle; UNIT_UNREGISTERED_RECT takes it out of its cells
    // and keeps its stored rectangle.
    void UpdateUnitCells(const CRect& newRect, CUnit* pUnit);
    // Every unit that stands in at least one cell, once, in the order of registration while none leaves
    // (a leaving unit's place goes to the last one): a contiguous walk over the registered units.
    const std::vector<CUnit*>& GetRegisteredUnits() const { return m_RegisteredUnits; }
    // Alive units whose registered rectangle meets the rectangle, into the friend list when their army
    // is friendly to the slot, else into the other list; a unit is appended once per cell it touches.
    void CollectUnitsInRect(const CRect& rect, CUnitList* pFriends, CUnitList* pOthers, int nArmySlot);
    // The alive units of the set slots (bit k for slot k) meeting the rectangle, slots in ascending order.
    void CollectUnitsOfArmiesInRect(const CRect& rect, CUnitList& out, unsigned nSlotSet);
    void CollectEnemyUnitsInRect(const CRect& rect, CUnitList& out, const CArmy& army);
    void CollectFriendlyUnitsInRect(const CRect& rect, CUnitList& out, const CArmy& army);
    // A unit of a slot that is not the army's own and not friendly to it within 300 of the point.
    bool IsEnemyNear(const CPt2i& point, const CArmy& army);
    // Friendly share F / (F + O) of the strength and second values in the rectangle, each unit
    // counted once however many cells it touches; 0.5 when both are 0.
    float GetStrengthRatioInRect(int nArmySlot, const CRect& rect, int& nFriendStrength, int& nFriendSecond,
                                 int& nOtherStrength, int& nOtherSecond);
    // The units not friendly to the slot in the rectangle ahead of the point by the facing's sector.
    void CollectEnemiesAhead(const COrientation& facing, int nLength, int nArmySlot, const CPt2i& point,
                             CUnitList& out);

    // Free points and placement on the path map. Strict: a cell is free with cost byte 1, 250 or 251;
    // else unless it is 252 or 255. FindFreePoint gives the point that the path map's nearest-free-point
    // table of the unit's class (mounted or not) holds for src's cell, else src on a free cell, else the
    // centre of the first free cell on rings around it (a point outside the grid first walks its row or
    // column back in), else the unit's position or PT2I_NONE. A unit with depth 10000 bounds the rings by its distance.
    CPt2i FindFreePoint(const CPt2i& src, const CUnit* pUnit, int nDepth, bool bStrict) const;
    CPt2i GetFreePointNear(const CPt2i& src, int nDepth) const { return FindFreePoint(src, nullptr, nDepth, true); }
    // The point, or the nearest passable point behind a placed structure along its facing, or on rings of
    // eight directions; the point itself, logged, when none is found.
    CPt2i GetValidPoint(const CPt2i& point, const CTerrain* pTerrain) const;
    // A 10 x 10 open spot near the point, drawn on the main stream (two draws per try); after
    // MAX_OPEN_SPOT_TRIES tries the free point of the path map instead.
    CPt2i FindOpenSpotNear(const CPt2i& point);
    static constexpr int MAX_OPEN_SPOT_TRIES = 200;
    // Registers the unit with its rectangle moved to the point, when nothing blocks it there.
    bool TryPlaceUnit(const CRect& rect, const CPt2i& point, CUnit* pUnit);
    // Another unit, a structure's shape (state 1's footprint for mounted units) or an impassable path-map
    // cell under the rectangle.
    bool IsRectBlocked(const CRect& rect, const CUnit* pUnit);
    bool IsRectOnImpassableCell(const CRect& rect) const;
    // Moves every structure's defence points and main defence point onto passable ground.
    void ValidAllDefensePoints();

    // The path controller's route between two world points; without one the straight pair [from, to]
    // and false. The last four arguments play no part.
    bool GetUnitPath(const CPt2i& from, const CPt2i& to, CPt2iList& path, int nMode, int nSpare, bool bGateA,
                     bool bGateB);
    // Both ends moved to free points (the goal first), then GetUnitPath into the emptied path.
    bool GetPathBetweenFreePoints(const CPt2i& from, const CPt2i& to, int nMode, CPt2iList& path);
    // The sum of the rounded distances from the route's first point to each later point.
    int GetUnitPathLength(const CPt2i& from, const CPt2i& to);

    // Heights and lines. The structures of the 0x20000, 0x2000000, wall and keep lists whose extension
    // rectangles hold the point (edges included), once per rectangle; with bFirstOnly only the first.
    void CollectStandingStructuresAt(const CPt2i& point, CTerrainList& out, bool bFirstOnly) const;
    // The first structure of one list whose extension rectangles hold the point (edges included), appended.
    bool FindListedStructureAt(const CPt2i& point, CTerrainList& out) const;
    bool FindStructureOfBit20000At(const CPt2i& point, CTerrainList& out) const;
    bool FindStructureOfBit2At(const CPt2i& point, CTerrainList& out) const;
    // The height map answers no point test: always false.
    bool HeightMapPointTest(const CPt2i&) const { return false; }
    // The first platform whose current shape holds the point.
    bool FindPlatformAt(const CPt2i& point, CTerrainList& out) const;
    // The path controller's line test; the mode plays no part.
    bool IsLineBlocked(const CPt2i& from, const CPt2i& to, int nMode, bool bWorld) const;
    // The target, or when its line from the origin is blocked, the target turned about the origin in steps
    // of 10 degrees (away from the facing) onto free points until the line is free, at most nine turns.
    CPt2i TurnTargetUntilLineFree(const CPt2i& target, const CPt2i& origin, const COrientation& facing) const;
    // Probes every projectile trace step from `from` toward `to` (the end itself never): a structure there
    // at the height (not one placed facing the flight within two sixteenths) is hit below its state's hit
    // chance (one main-stream draw 1..100) or passed (nPassedStructure = 1); then a unit other than the
    // shooter at the height is hit. Mode 2 skips the height tests.
    STraceHit TraceProjectile(const CPt2i& from, const CPt2i& to, const CUnit* pShooter, double dHeight,
                              int& nPassedStructure, int nMode);

    // The nearest main defence point to the point among the structures without a bit of nExcludeFlags
    // within nMaxDistance (any distance in group mode), and their defence points sorted by distance into
    // outPoints. Group mode first gathers up to nGroupSize overlapping structures around the nearest one;
    // a group of fewer than 3 falls back to the given structures without the group's distance waiver.
    CPt2i FindBestDefencePoint(const COrientation& facing, const CPt2i& point, const CTerrainList& structures,
                               CPt2iList& outPoints, int nMaxDistance, unsigned nExcludeFlags, bool bGroupMode,
                               int nGroupSize);
    // What blocks a unit in the rectangle: other units (0x8000 and their kind's bits), structures (0x1 and
    // their kind's bits), impassable ground (0x1008000 when nothing else set 0x8000).
    unsigned GetBlockingFlags(const CRect& rect, const CUnit* pUnit);
    // The rectangle's units within the shorter of its sides from its centre.
    void CollectUnitsNearRect(const CRect& rect, CUnitList& friendOut, CUnitList& otherOut, int nArmySlot,
                              bool bWantFriends, bool bWantOthers);
    // The segment crosses a solid structure's shape (walls only: 0x1C080008 or 0x4); false below 8 long.
    bool IsSegmentCrossingStructure(const CPt2i& a, const CPt2i& b) { return IsSegmentCrossing(a, b, false); }
    bool IsSegmentCrossingWall(const CPt2i& a, const CPt2i& b) { return IsSegmentCrossing(a, b, true); }

    // Area geometry (BattlefieldAreas.cpp): three wings of the rectangle for the facing's eight-point
    // sector, in the strips or quadrants ahead of it (the quadrant behind a diagonal facing is not used).
    static void SplitRectByFacing(const CRect& rect, const COrientation& facing, CRect& left, CRect& centre,
                                  CRect& right);

    // Frame passes over the weather's effects, the sway list and the units (BattlefieldPasses.cpp).
    // Fires (kind 10) burn the structures under them, spread downwind and burn the units near them.
    void UpdateFires();
    // Oriented effects (kind 11) fade and grow; those of mode 1 move along the first platform's nearest record.
    void UpdateDriftingObjects();
    // One main-stream draw per database object of the sway list; a quarter of them lean with the gust.
    void UpdateSwayByWind();
    // Fighting units and units of pressed battalions are close to enemies; the others look around every fifth
    // frame, staggered by their index.
    void UpdateUnitCloseToEnemiesFlags();
    // The rectangle spanned by the point and the point moved by 20 times the wind.
    static CRect GetWindRect(const CPt2i& point, const CPt2i& wind);
    // The weather's active effects of the kind whose position lies in the rectangle, in list order.
    void CollectEffectsInRect(const CRect& rect, CWeatherObjList& out, int nKind);
    // The record nearest to the point, by its rounded distance below the battlefield's height; the first of
    // equally near ones; null when none is that near.
    const CPositionedRecord* FindNearestInList(const CPt2i& point, const CPositionedRecordList& records) const;

    // The projectiles in flight; the field steps them once a frame (GetProjectiles().StepAll()).
    CProjectileList& GetProjectiles() { return m_Projectiles; }
    const CProjectileList& GetProjectiles() const { return m_Projectiles; }
    // Takes the projectile into the list, flying over this field.
    CProjectile& AddProjectile(std::unique_ptr<CProjectile> pProjectile);
    // Units that launched a projectile this frame, in launch order, and their projectiles, which wait here
    // until the frame's end hands them to the projectile list (BattlefieldShooters.cpp).
    void AddNewMissile(CUnit& shooter, std::unique_ptr<CProjectile> pProjectile);
    // Every waiting projectile joins the list in launch order; its shooter may shoot again.
    void TakeOverNewMissiles();
    const CUnitList& GetShootingUnits() const { return m_ShootingUnits; }
    // The shooter's waiting projectile joins the list (the battle mode's volleys, which hold it until the
    // release frame of the firing animation); null when the shooter has none waiting.
    CProjectile* LaunchNewMissile(CUnit& shooter);
    // The shooter leaves the firing list and may shoot again; a projectile of its that did not fly is deleted.
    void RemoveShootingUnit(CUnit& shooter);
    // RemoveShootingUnit for each of the shooters in turn, with one walk over the firing list.
    void RemoveShootingUnits(const CUnitList& shooters);

    // A new stamp for a pass that marks units it has seen (CUnit::m_nQueryStamp).
    unsigned NextQueryStamp() { return ++m_nQueryStamp; }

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
    void PlaceUnit(CUnit& unit);
    bool IsSegmentCrossing(const CPt2i& a, const CPt2i& b, bool bWallsOnly);
    bool FindInListAt(ETerrainCategory category, const CPt2i& point, CTerrainList& out) const;
    bool IsCellFree(const CPt2i& cell, bool bStrict) const;
    // The point that the path map's nearest-free-point table of the class holds for a cell of the grid.
    bool LookUpFreePointTable(const CPt2i& source, int nClass, CPt2i& found) const;
    bool WalkFromOutside(const CPt2i& source, bool bStrict, const CPt2i& src, CPt2i& found) const;
    bool FindFreeOnRing(const CPt2i& centre, int r, bool bStrict, CPt2i& cell) const;
    // The first ring around a cell of the grid, up to nRings, that holds a free cell, taken from the free-cell
    // counts over the squares that stay inside the grid; else the first ring past them.
    int SkipBlockedRings(const CPt2i& centre, int nRings, bool bStrict) const;
    // Calls visit(cell) for every cell of the range.
    template <typename TVisit>
    void ForEachCell(const SCellRange& range, TVisit visit);
    // The cell of a point inside the grid, else null.
    CBattlefieldCell* GetCellAt(const CPt2i& point);
    // Puts the unit into the list of registered units, or takes it out, unless it is already so.
    void ListRegisteredUnit(CUnit* pUnit, bool bListed);

    CBattlefieldInfo m_BattlefieldInfo;
    // Owns the structures of the map.
    CTerrainList m_Structures;
    std::array<CTerrainList, TERRAIN_LIST_COUNT> m_aCategoryLists;
    CWeatherParams m_WeatherParams;
    CProjectileList m_Projectiles;
    CUnitList m_ShootingUnits;
    std::vector<std::unique_ptr<CProjectile>> m_NewMissiles;
    CBattleGround m_Ground;
    CArmy* m_pLocalArmy = nullptr;
    CArmyList m_Armies;
    CDivList m_Divisions;
    CBattList m_Battalions;
    CUnitList m_Units;
    // GetUnitsInPlay's list, rebuilt from m_Units when that has changed since.
    std::vector<CUnit*> m_UnitsInPlay;
    bool m_bUnitsInPlayStale = true;
    // ForEachLivingUnitInPlay's copy for the army pass, 24 bytes a unit, and the change count it was taken at.
    struct SUnitInPlay {
        CUnit* pUnit;
        CPt2i position;
        int nArmySlot;
    };
    std::vector<SUnitInPlay> m_LivingUnitsInPlay;
    unsigned m_nUnitChanges = 0;
    unsigned m_nLivingCopyChanges = 0;
    bool m_bInArmyPass = false;
    friend class CArmyPassScope;
    // Scratch lists of queries, kept so that their passes allocate once.
    CUnitList m_NearFriends;
    CUnitList m_NearOthers;
    CTerrainList m_CrossingScratch;
    mutable CTerrainList m_StandingScratch;
    mutable CFreeCellCounts m_FreeCellCounts;
    // Scratch lists of the fire pass.
    CTerrainList m_FireStructures;
    CUnitList m_FireUnits;
    // Units append themselves here during the battle.
    CUnitList m_SecondUnits;
    CPathFinder m_PathFinder{500};
    CPt2iList m_RoutePoints;
    // Set by the battle mode after Init; Init stores the id that the battlefield's name gives.
    int m_nTerrainId = -1;
    int m_nHeight = 0;
    int m_nWidth = 0;
    int m_nProjectileTraceStep = 3;
    CRect m_rcBounds;
    int m_nCellSize = 0;
    CIntDivider m_CellDivider;
    // Stamp of the last query that counts each unit once.
    unsigned m_nQueryStamp = 0;
    // Column i holds the cells of x in [i * cell size, (i + 1) * cell size).
    std::vector<std::vector<CBattlefieldCell>> m_Columns;
    // The units in the cells, each once; CUnit::m_nRegisteredIndex is a unit's place here. Emptied with the cells.
    std::vector<CUnit*> m_RegisteredUnits;
    SDeploymentLimits m_DeploymentLimits[2];
};

// The army pass of a frame: while it lasts the armies' sensing reads the battlefield's copy of the living units.
class CArmyPassScope {
public:
    // The copy is taken afresh in each pass: between passes units may change unnoted (tests, tools).
    explicit CArmyPassScope(CBattlefield& field) : m_Field(field)
    {
        m_Field.m_bInArmyPass = true;
        m_Field.NoteUnitChange();
    }
    ~CArmyPassScope() { m_Field.m_bInArmyPass = false; }
    CArmyPassScope(const CArmyPassScope&) = delete;
    CArmyPassScope& operator=(const CArmyPassScope&) = delete;

private:
    CBattlefield& m_Field;
};

template <typename TVisit>
inline void CBattlefield::ForEachCell(const SCellRange& range, TVisit visit)
{
    for (int i = range.nFirstColumn; i <= range.nLastColumn; ++i)
    {
        std::vector<CBattlefieldCell>& column = m_Columns[static_cast<size_t>(i)];
        for (int j = range.nFirstRow; j <= range.nLastRow; ++j)
            visit(column[static_cast<size_t>(j)]);
    }
}
