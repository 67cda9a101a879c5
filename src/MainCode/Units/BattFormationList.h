// CBattFormationList: the battalion formations of a formation set, in file order.
#pragma once

#include "MainCode/Units/BattFormation.h"
#include "MainCode/Units/FormationList.h"

class CBattFormationList : public CTypedFormationList<CBattFormation> {
public:
    // Version 2, count, each formation.
    virtual bool Write(CFile& file) const { return WriteList(file); }
    // Appends the stored formations; nothing is added when any part does not read.
    virtual bool Read(CFile& file) { return ReadList(file, "Battalion formation list", nullptr, 0); }

    CBattFormation* FindById(int nId) const { return FindFirstById(nId); }
};
