// Demo texts of the world's event boxes that report a clan's or a person's change: the capital moved, the new
// colour, a clan's elimination and joining, the visitor, the tactic's outcome and the coming of age.
#include <span>

#include "DemoData.h"

namespace {

// Holds the demo words for the world's event boxes and gives them out as one read-only view. Each
// row pairs a key with its UTF-16 words; the number between them is 0 for headings and field
// labels, and 260, 340 or 470 for full sentences. Some events have several wordings under separate
// keys: a fallen capital is told differently to the player who lost it, and coming of age has a
// son, a daughter and a generic form. A failed tactic has one main message and separate rows for
// its results. LOCALTEXT_GOLD_REQUESTED has no VRS part, so the rows cannot be picked by that
// prefix.
const SDemoText WORLD_BOX_TEXTS[] = {
    {"LOCALTEXT_VRS_WRLD_CAPITALMOVEDDLG_MSG_PLAYER", 470, 0, "Default", nullptr,
     u"Your capital has fallen: your clan moves its seat."},
    {"LOCALTEXT_VRS_WRLD_CAPITALMOVEDDLG_MSG", 470, 0, "Default", nullptr,
     u"A clan lost its capital and moves its seat."},
    {"LOCALTEXT_VRS_WRLD_CAPITALMOVEDDLG_CONQUEREDNATION_TITLE", 0, 0, "Default", nullptr, u"Conquered clan:"},
    {"LOCALTEXT_VRS_WRLD_CAPITALMOVEDDLG_OLDCAPITAL_TITLE", 0, 0, "Default", nullptr, u"Old capital:"},
    {"LOCALTEXT_VRS_WRLD_CAPITALMOVEDDLG_NEWCAPITAL_TITLE", 0, 0, "Default", nullptr, u"New capital:"},
    {"LOCALTEXT_VRS_WRLD_CAPITALMOVEDDLG_CONQUERINGNATION_TITLE", 0, 0, "Default", nullptr, u"Conqueror:"},
    {"LOCALTEXT_VRS_WRLD_NATIONCOLORCHANGE_MSG", 470, 0, "Default", nullptr, u"A clan raises a new banner."},
    {"LOCALTEXT_VRS_WRLD_NATIONCOLORCHANGE_NATIONNAME_TITLE", 0, 0, "Default", nullptr, u"Clan:"},
    {"LOCALTEXT_VRS_WRLD_NATIONCOLORCHANGE_TOTALCITIES_TITLE", 0, 0, "Default", nullptr, u"Cities:"},
    {"LOCALTEXT_VRS_WRLD_NATIONCOLORCHANGE_NATIONPOPULATION_TITLE", 0, 0, "Default", nullptr, u"Population:"},
    {"LOCALTEXT_VRS_WRLD_NATIONCOLORCHANGE_NATIONBANNER_TITLE", 0, 0, "Default", nullptr, u"Banner:"},
    {"LOCALTEXT_VRS_WRLD_NATIONELIM_ELIMINATEDNATION_TITLE", 0, 0, "Default", nullptr, u"Eliminated"},
    {"LOCALTEXT_VRS_WRLD_NATIONELIM_TAKEOVERNATION_TITLE", 0, 0, "Default", nullptr, u"Taking over"},
    {"LOCALTEXT_VRS_WRLD_NATIONELIM_NATIONNAME_TITLE", 0, 0, "Default", nullptr, u"Clan:"},
    {"LOCALTEXT_VRS_WRLD_NATIONELIM_RULER_TITLE", 0, 0, "Default", nullptr, u"Ruler:"},
    {"LOCALTEXT_VRS_WRLD_NATION_JOIN_PLAYERS_SURRENDER", 470, 0, "Default", nullptr,
     u"Beaten, this clan surrenders and asks to join yours. Take it in?"},
    {"LOCALTEXT_VRS_WRLD_NATION_JOIN_PLAYERS_PEACEFULLY", 470, 0, "Default", nullptr,
     u"This clan asks to join yours in peace. Take it in?"},
    {"LOCALTEXT_VRS_VISITORDLG_BASICQUESTION_NINJA", 340, 0, "Default", nullptr,
     u"I am a ninja. Hire me, lord, and no castle will keep its secrets."},
    {"LOCALTEXT_GOLD_REQUESTED", 340, 0, "Default", nullptr, u"My art asks for gold."},
    {"LOCALTEXT_VRS_DLGCASTLETAKENTACTIC_SURRENDER", 0, 0, "Default", nullptr, u"The castle surrenders:"},
    {"LOCALTEXT_VRS_DLGCASTLETAKENTACTIC_TACTIC_PERFORMER_TALK", 260, 0, "Default", nullptr,
     u"They opened the gates at the sight of us."},
    {"LOCALTEXT_VRS_DLGTACTICABILITYFAILURE_MAIN_MSG", 470, 0, "Default", nullptr, u"The tactic failed."},
    {"LOCALTEXT_VRS_DLGTACTICABILITYFAILURE_RESULT_DEATH", 470, 0, "Default", nullptr, u"The performer died."},
    {"LOCALTEXT_VRS_DLGTACTICABILITYFAILURE_RESULT_LOST_SOLDIERS", 470, 0, "Default", nullptr,
     u"The army lost soldiers."},
    {"LOCALTEXT_VRS_DLGTACTICABILITYFAILURE_RESULT_ARMY_DELAYED", 470, 0, "Default", nullptr, u"The army is delayed."},
    {"LOCALTEXT_VRS_COMINGOFAGEDLG_SON", 470, 0, "Default", nullptr, u"Your son has come of age."},
    {"LOCALTEXT_VRS_COMINGOFAGEDLG_DAUGHTER", 470, 0, "Default", nullptr, u"Your daughter has come of age."},
    {"LOCALTEXT_VRS_COMINGOFAGEDLG_GENERIC", 470, 0, "Default", nullptr, u"A member of your clan has come of age."},
    {"LOCALTEXT_VRS_COMINGOFAGEDLG_PERSONNAME_TITLE", 0, 0, "Default", nullptr, u"Name:"},
    {"LOCALTEXT_VRS_COMINGOFAGEDLG_PERSONNAME_CITY_TITLE", 0, 0, "Default", nullptr, u"City:"},
};

} // namespace

// Rows come back in table order with no check for repeated keys, so a new row needs a key not used
// above. The span refers to the constant array and copies nothing; because that array has static
// storage duration, callers may keep the span for the whole run.
std::span<const SDemoText> DEMO_GetWorldBoxTexts()
{
    // A built-in array converts to a span by itself, and the length comes from the array's type.
    // This holds only while WORLD_BOX_TEXTS stays an array: a plain pointer carries no length and
    // would not compile here.
    return WORLD_BOX_TEXTS;
}
