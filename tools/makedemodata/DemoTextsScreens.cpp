// Texts of the screens' own labels and tooltips that no other table gives: kept in a table of their own,
// after all the others, so that no text's block index moves.
#include "DemoData.h"

namespace {

const SDemoText s_screensTexts[] = {
    {"LOCALTEXT_VRS_TOOLTIP_WRLD_ARMY_CTRL", 240, 0, "Tooltip", nullptr,
     u"Army control. A new army is led by the computer and goes its own way. Press this button to lead "
     u"the army yourself: then a click on the map sends it there."},
};

} // namespace

std::span<const SDemoText> DEMO_GetScreensTexts()
{
    return s_screensTexts;
}
