// The threaded world-map test program holds the move-cost floods without the shell: it has no renderer, so
// the wait cursor they show while they run has nothing to show on.
#include "MainCode/Shell/GameDefs.h"

CWaitCursor::CWaitCursor() = default;

CWaitCursor::~CWaitCursor() = default;
