// CEventDefinitionList: the event database's definitions, found by their id.
#pragma once

#include "MainCode/Campaign/EventDefinition.h"
#include "MainCode/Campaign/EventRecordList.h"

class CEventDefinitionList : public TEventRecordList<CEventDefinition> {
public:
    // The first definition with that id, or null.
    CEventDefinition* FindById(int nId) const;
    bool Read(CFile& file) { return TEventRecordList::Read(file, "Event definition list"); }
};
