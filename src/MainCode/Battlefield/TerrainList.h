// CTerrainList: a list of structures in insertion order: the battlefield's owning list, the cells'
// lists and the result lists of area queries, with the record of a whole set of structures.
#pragma once

#include <memory>
#include <vector>

#include "Math/Pt2i.h"
#include "Math/Rect.h"

class CFile;
class CTerrain;

class CTerrainList {
public:
    CTerrainList();
    ~CTerrainList();
    CTerrainList(const CTerrainList&) = delete;
    CTerrainList& operator=(const CTerrainList&) = delete;

    // Structures added as owned (and those read) are deleted by the list; those added by pointer are
    // only referred to. Null is never added.
    void Add(std::unique_ptr<CTerrain> pTerrain);
    void Add(CTerrain* pTerrain);
    // Appends the pointer unless it is already in the list.
    void AddUnique(CTerrain* pTerrain);
    // Removes every entry of the pointer; with bDelete the list then deletes the structure if it owns
    // it. An owned structure removed without bDelete lives on until the list is cleared.
    void Remove(CTerrain* pTerrain, bool bDelete);
    // Empties the list, deleting the structures it owns.
    void Clear();

    int GetCount() const { return static_cast<int>(m_Items.size()); }
    // Null outside 0..count-1.
    CTerrain* GetAt(int i) const;
    bool Contains(const CTerrain* pTerrain) const;
    std::vector<CTerrain*>::const_iterator begin() const { return m_Items.begin(); }
    std::vector<CTerrain*>::const_iterator end() const { return m_Items.end(); }

    // Clears the pass mark (flag 0x2000) of every structure.
    void ClearMarks() const;

    // The largest structure id, 0 when the list is empty or every id is below 0.
    int GetMaxId() const;
    // Nearest structure without a bit of the mask, closer than 1000; null when none.
    CTerrain* FindNearestWithoutFlags(const CPt2i& point, unsigned nMask) const;
    // The same search as the castle routines ask for it: the radius they give is not read (1000 holds).
    CTerrain* FindNearestWithFlags(const CPt2i& point, int /*nRadius*/, unsigned nExcludedMask) const
    {
        return FindNearestWithoutFlags(point, nExcludedMask);
    }
    // Nearest gate without a bit of the excluded mask, closer than the radius; null when none.
    CTerrain* FindNearestOfKindWithin(const CPt2i& point, int nRadius, unsigned nExcludedMask) const;
    // The first structure standing exactly at the point.
    CTerrain* FindAt(const CPt2i& point) const;
    // Structures whose position lies in the rectangle (right and bottom edges excluded).
    int CountInRect(const CRect& rect) const;
    // The structures' defence points in the rectangle (right and bottom edges excluded).
    int CountDefencePointsInRect(const CRect& rect) const;
    bool AnyOverlaps(const CTerrain& terrain) const;
    // Appends (by pointer) the structures with a bit of the mask whose shape bounds come closer to the
    // point than the squared distance (the nearest point of the bounds, else their centre); every such
    // structure when the squared distance is below 0.
    void CollectNear(CTerrainList& out, unsigned nMask, long long nMaxSquared, const CPt2i& point) const;
    // Appends (by pointer) the structures with a bit of the mask in the given current state.
    void CollectByState(CTerrainList& out, int nState, unsigned nMask) const;
    // Inserts (by pointer) before the first entry farther from the point (bNearestFirst) or nearer to it;
    // equal distances keep the older entry first.
    void InsertByDistance(CTerrain* pTerrain, const CPt2i& point, bool bNearestFirst);
    void SortByDistance(const CPt2i& point, bool bNearestFirst);

    // CTerrain::Update of every structure in list order.
    void Update() const;

    // Version 1, count, each structure's record.
    bool Write(CFile& file) const;
    // Replaces the list by the stored structures (owned). A wrong version, an impossible count or a
    // broken structure fails the read (logged, file marked) and leaves the list empty.
    bool Read(CFile& file);

private:
    std::vector<CTerrain*> m_Items;
    std::vector<std::unique_ptr<CTerrain>> m_Owned;
};
