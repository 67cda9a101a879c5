// CEventInstanceList: the event database's instances, kept in their stored order.
#pragma once

#include "MainCode/Campaign/EventInstance.h"
#include "MainCode/Campaign/EventRecordList.h"

class CEventInstanceList : public TEventRecordList<CEventInstance> {
public:
    bool Read(CFile& file) { return TEventRecordList::Read(file, "Event instance list"); }
};
