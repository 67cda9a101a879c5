// CDivFormationlist: the division formations of a formation set, in file order, and the picks among them.
#pragma once

#include "MainCode/Units/DivFormation.h"
#include "MainCode/Units/FormationList.h"

class CDivFormationlist : public CTypedFormationList<CDivFormation> {
public:
    // Version 2, count, each formation; the follow-up lists are rebuilt first.
    bool Write(CFile& file);
    // Appends the stored formations; nothing is added when any part does not read.
    bool Read(CFile& file);

    CDivFormation* FindById(int nId) const { return FindFirstById(nId); }
    // 8 when the list holds formation 8, else the first formation's id; -1 for an empty list.
    int GetDefaultId() const;
    // One draw on the main stream, also for a list of one; null (no draw) for an empty list.
    CDivFormation* PickRandom() const;
    // A random pick among the formations sharing a condition bit with the mask; the first
    // formation when none does.
    CDivFormation* PickByConditionMask(int nMask) const;
    // The id after (before) the given one, wrapping; the first (last) id when the id is missing; -1
    // for an empty list.
    int GetNextId(int nId) const;
    int GetPrevId(int nId) const;
    // Each formation's follow-up list names its children (formations whose parent it is) in list order.
    void RebuildFollowUps();
};
