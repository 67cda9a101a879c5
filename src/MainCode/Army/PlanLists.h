// Division-list steps of the battle plans that keep to reused lists: the position sorts without a new list and the
// slot point with a facing-relative offset.
#pragma once

#include <iterator>

#include "MainCode/Army/Army.h"
#include "MainCode/Units/DivList.h"

// The order of CDivList::SortByX (SortByY): by InsertByX (InsertByY) into the scratch list, reversed for a
// descending sort; the list's storage is reused.
inline void PLAN_SortByPosition(CDivList& list, bool bByX, bool bAscending, CDivList& scratch)
{
    scratch.Clear();
    for (CDivision* pDivision : list) {
        if (bByX) scratch.InsertByX(pDivision);
        else scratch.InsertByY(pDivision);
    }
    list.Clear();
    if (bAscending) {
        list.AppendAll(scratch);
    } else {
        for (auto it = std::make_reverse_iterator(scratch.end()); it != std::make_reverse_iterator(scratch.begin());
             ++it)
            list.Add(*it);
    }
    scratch.Clear();
}

// Slot n's point plus the offset x toward the enemy and y toward the high flank (only facing east or west).
inline CPt2i PLAN_GetSlotPoint(const CArmy& army, int nSlot, int x, int y)
{
    return army.GetSlotPoint(nSlot) + army.GetFacingRelativeOffset(y, x);
}
