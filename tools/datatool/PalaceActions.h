// datatool palace: the input it gives the palace, and the actions of the palace's pages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Math/Pt2i.h"
#include "Platform/WindowMessages.h"

class CDDDlgPalace;

// One window message to the palace at the point.
void DATATOOL_PalaceMessage(CDDDlgPalace& palace, uint32_t nMessage, MSG_WPARAM wParam, const CPt2i& pt);
// A left click on the middle of a shown sprite; false when it is missing or hidden.
bool DATATOOL_PalacePress(CDDDlgPalace& palace, int nSpriteId);
// A key pressed and released.
void DATATOOL_PalaceKey(CDDDlgPalace& palace, int nKey);
// Closes the palace's children and the ones waiting, unanswered, a frame each.
void DATATOOL_PalaceCloseChildren(CDDDlgPalace& palace);
// The pages' actions (governor, transfer, item, marry, ninja, emperor, treaty) from words[i]; i moves to the
// action's last word. result is the message's text key or index ("-" none); extra closes the printed line
// (" cost=C"). False with the reason for a refusal or an unknown action.
bool DATATOOL_PalacePageAction(CDDDlgPalace& palace, const std::vector<std::string>& words, size_t& i,
                               std::string& result, std::string& extra, std::string& reason);
