// The dialog host's kinds of the campaign's battle boxes (battlereport, captured, command, successor, divinfo,
// bttlpopup, reward) over a small campaign of three clans; the frame tests build the same boxes.
#pragma once

#include <map>
#include <set>
#include <string>

#include "HostArguments.h"
#include "KindsEvents.h"

namespace BattleKinds {

// The kinds and the NAMEs each takes (besides timeout).
const std::map<std::string, std::set<std::string>>& Names();
// The box of a kind from its arguments; a value it cannot use throws std::invalid_argument with the reason.
EventKinds::SBox Make(const std::string& kind, const CArguments& args);

} // namespace BattleKinds
