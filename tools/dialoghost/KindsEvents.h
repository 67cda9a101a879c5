// The dialog host's kinds of the world's event boxes (dow, rebellion, newclan, marriage, event, ability,
// ninjareport) over a small campaign of four clans; the frame tests build the same boxes.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "HostArguments.h"

class CDDDialog;

namespace EventKinds {

// What the owner would read of a closed box, and the keys it shows in text-id order.
struct SLine {
    std::string members;
    std::vector<std::string> keys;
};
struct SBox {
    std::unique_ptr<CDDDialog> pDialog;
    std::function<SLine(CDDDialog&)> describe;
};

// The kinds and the NAMEs each takes (besides timeout).
const std::map<std::string, std::set<std::string>>& Names();
// Names whose values are words or lists, not whole numbers.
bool IsWordName(const std::string& name);
// The box of a kind from its arguments; a value it cannot use throws std::invalid_argument with the reason.
SBox Make(const std::string& kind, const CArguments& args);

} // namespace EventKinds
