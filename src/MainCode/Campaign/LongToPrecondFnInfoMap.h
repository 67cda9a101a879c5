// CLongToPrecondFnInfoMap: the event precondition ids and their precondition-function info records.
#pragma once

#include "MainCode/Campaign/EventFnInfoMap.h"
#include "MainCode/Campaign/PrecondFnInfo.h"

class CLongToPrecondFnInfoMap : public TEventFnInfoMap<CPrecondFnInfo, CPrecondFnInfo::MIN_RECORD_BYTES> {
public:
    int Read(CFile& file) { return TEventFnInfoMap::Read(file, "Event precondition function map"); }
};
