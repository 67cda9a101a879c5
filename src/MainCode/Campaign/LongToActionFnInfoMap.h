// CLongToActionFnInfoMap: the event action ids and their action-function info records.
#pragma once

#include "MainCode/Campaign/ActionFnInfo.h"
#include "MainCode/Campaign/EventFnInfoMap.h"

// The fewest bytes of a stored CActionFnInfo (version 3 with empty texts).
inline constexpr unsigned ACTION_FN_INFO_MIN_BYTES = 48;

class CLongToActionFnInfoMap : public TEventFnInfoMap<CActionFnInfo, ACTION_FN_INFO_MIN_BYTES> {
public:
    int Read(CFile& file) { return TEventFnInfoMap::Read(file, "Event action function map"); }
};
