// CFollowUpIds: the follow-up formation ids of a formation, in order, with the int list record; the
// first few ids are held in place, so reading a formation rarely allocates for them.
#pragma once

#include <algorithm>

#include "MainCode/Units/InPlaceList.h"

class CFile;

class CFollowUpIds : public CInPlaceList<int, 4> {
public:
    bool Contains(int n) const { return std::find(begin(), end(), n) != end(); }

    // Version 1, count, the ids in order.
    bool Write(CFile& file) const;
    // Appends the stored ids to those held. False on another version, a bad count or a record cut
    // short; the ids then are those held before.
    bool Read(CFile& file);
};
