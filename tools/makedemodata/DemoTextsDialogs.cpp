// Demo texts of the dialog kit: buttons, questions, the loading caption, help, recruitment, the heads
// list and the person sheet with the demo persons' descriptions.
#include <iterator>

#include "DemoData.h"

namespace {

const SDemoText s_dialogTexts[] = {
    {"LOCALTEXT_ZN_BUTTON_LABEL_CONFIRM_OK", 0, 0, "Default", "CENTRE", u"OK"},
    {"LOCALTEXT_ZN_BUTTON_LABEL_CANCEL", 0, 0, "Default", "CENTRE", u"Cancel"},
    {"LOCALTEXT_VRS_TCTC_SAVE_TACTIC_FORM_QUESTION", 320, 0, "Default", nullptr,
     u"Save this formation for later battles?"},
    {"LOCALTEXT_VRS_TCTC_BATTLE_REPLAY_NAME_PROMPT", 320, 0, "Default", nullptr, u"Replay name:"},
    {"LOCALTEXT_VRS_BTTL_LOADING", 300, 0, "Default", nullptr, u"Loading the battle..."},
    {"LOCALTEXT_VRS_HELP_HOTKEY", 110, 0, "Default", nullptr, u"F1: help"},
    {"LOCALTEXT_VRS_HELP_NEXT_PG_UP", 0, 0, "Default", "CENTRE", u"Next"},
    {"LOCALTEXT_VRS_HELP_NEXT_PG_DN", 0, 0, "Default", "CENTRE", u"Next"},
    {"LOCALTEXT_VRS_HELP_PREV_PG_UP", 0, 0, "Default", "CENTRE", u"Back"},
    {"LOCALTEXT_VRS_HELP_PREV_PG_DN", 0, 0, "Default", "CENTRE", u"Back"},
    {"LOCALTEXT_RECRUITMENT_COST_PER_UNIT", 0, 0, "Default", nullptr, u"Cost %d"},
    {"LOCALTEXT_VRS_PALACE_ASSIGN_GOVERNOR_CONFIRM_COST_LABEL", 0, 0, "Default", nullptr, u"Cost:"},
    {"LOCALTEXT_VRS_CMN_CASTLE_DEMOTION_WARNING", 320, 0, "Default", nullptr,
     u"The governor may rebel if he is removed. Remove him anyway?"},
    {"LOCALTEXT_VRS_CMN_CASTLE_NEW_GOVERNOR_WARNING", 320, 0, "Default", nullptr,
     u"The old governor may rebel against the new one. Go ahead?"},
    {"LOCALTEXT_VRS_CONFIRMINFO_GOVERNORCITY_TITLE", 0, 0, "Default", nullptr, u"Cities"},
    {"LOCALTEXT_VRS_CONFIRMINFO_GOVERNORSTRENGTH_TITLE", 0, 0, "Default", nullptr, u"Strength"},
    {"LOCALTEXT_VRS_CONFIRMINFO_OLDGOVERNOR_TITLE", 0, 0, "Default", nullptr, u"Old governor"},
    {"LOCALTEXT_VRS_CONFIRMINFO_OPPOSINGFORCES_TITLE", 0, 0, "Default", nullptr, u"Opposing forces"},
    {"LOCALTEXT_VRS_CONFIRMINFO_REBEL_TITLE", 0, 0, "Default", nullptr, u"Rebel"},
    {"LOCALTEXT_VRS_CONFIRMINFO_ROYALFORCES_TITLE", 0, 0, "Default", nullptr, u"Royal forces"},
    {"LOCALTEXT_VRS_CONFIRMINFO_SUPPORTER_TITLE", 0, 0, "Default", nullptr, u"Supporters"},
    {"LOCALTEXT_VRS_EVENTS_GENERAL_ARMY_ATTACKED_BY_WARRIOR_MONK", 320, 0, "Default", nullptr,
     u"Warrior monks fell upon the army."},
    {"LOCALTEXT_VRS_EVENTS_GENERAL_ARMY_ATTACKED_BY_WARRIOR_MONK_UNITS_LOST_LABEL", 0, 0, "Default", nullptr,
     u"Units lost:"},
    {"LOCALTEXT_VRS_HEADSCUT_COL_HEADER_NAME", 150, 0, "Default", "CENTRE", u"Name"},
    {"LOCALTEXT_VRS_HEADSCUT_COL_HEADER_YEAR", 60, 0, "Default", "CENTRE", u"Year"},
    {"LOCALTEXT_VRS_HEADSCUT_COL_HEADER_TITLE", 130, 0, "Default", "CENTRE", u"Title"},
    {"LOCALTEXT_VRS_HEADSCUT_COL_HEADER_NATION", 130, 0, "Default", "CENTRE", u"Clan"},
    {"LOCALTEXT_VRS_PERSONNEL_INFO_FULL_NAME", 0, 0, "Default", nullptr, u"Name"},
    {"LOCALTEXT_VRS_PERSONNEL_INFO_OTHER_NAME", 0, 0, "Default", nullptr, u"Other name"},
    {"LOCALTEXT_VRS_PERSONNEL_INFO_AGE", 0, 0, "Default", nullptr, u"Age"},
    {"LOCALTEXT_VRS_PERSONNEL_INFO_JOB", 0, 0, "Default", nullptr, u"Post"},
    {"LOCALTEXT_VRS_PERSONNEL_INFO_IDENTITY", 0, 0, "Default", nullptr, u"Title"},
    {"LOCALTEXT_VRS_PERSONNEL_INFO_LOYALTY", 0, 0, "Default", nullptr, u"Loyalty"},
    {"LOCALTEXT_VRS_PERSONNEL_INFO_INFLUENCE", 0, 0, "Default", nullptr, u"Influence"},
    {"LOCALTEXT_VRS_PERSONNEL_INFO_BASE_CITY", 0, 0, "Default", nullptr, u"Home city"},
    {"LOCALTEXT_VRS_PERSONNEL_INFO_POLITICAL_SKILL", 0, 0, "Default", nullptr, u"Politics"},
    {"LOCALTEXT_VRS_PERSONNEL_INFO_LEADERSHIP", 0, 0, "Default", nullptr, u"Leadership"},
    {"LOCALTEXT_VRS_PERSONNEL_INFO_COMBAT_SKILL", 0, 0, "Default", nullptr, u"Combat"},
    {"LOCALTEXT_VRS_PERSONNEL_INFO_UNIT_SKILL", 0, 0, "Default", nullptr, u"Troops"},
    {"LOCALTEXT_VRS_PERSONNEL_INFO_SKILL", 0, 0, "Default", nullptr, u"Skill"},
    {"LOCALTEXT_VRS_PERSONNEL_INFO_BTTL_PERFORMANCE", 0, 0, "Default", nullptr, u"Battle record"},
    {"LOCALTEXT_VRS_TOOLTIP_CITY_STATUS_CAVALRY", 0, 0, "Tooltip", nullptr, u"Riders"},
    {"LOCALTEXT_VRS_TOOLTIP_CITY_STATUS_ASHI", 0, 0, "Tooltip", nullptr, u"Spearmen"},
    {"LOCALTEXT_VRS_TOOLTIP_CITY_STATUS_KSAM", 0, 0, "Tooltip", nullptr, u"Swordsmen"},
    {"LOCALTEXT_VRS_TOOLTIP_CITY_STATUS_ARCHERS", 0, 0, "Tooltip", nullptr, u"Archers"},
    {"LOCALTEXT_VRS_TOOLTIP_CITY_STATUS_RIFLEMEN", 0, 0, "Tooltip", nullptr, u"Musketeers"},
    {"LOCALTEXT_VRS_TOOLTIP_PERSONNEL_INFO_NUM_BTTL", 0, 0, "Tooltip", nullptr, u"Battles fought"},
    {"LOCALTEXT_VRS_TOOLTIP_PERSONNEL_INFO_BRAVERY", 0, 0, "Tooltip", nullptr, u"Bravery"},
    {"LOCALTEXT_VRS_TOOLTIP_PERSONNEL_INFO_FLAGS_CUT", 0, 0, "Tooltip", nullptr, u"Flags taken"},
    {"LOCALTEXT_VRS_TOOLTIP_PERSONNEL_INFO_HEAD_CUT", 0, 0, "Tooltip", nullptr, u"Heads taken"},
    {"LOCALTEXT_VRS_TOOLTIP_PERSONNEL_INFO_SEE_ENTIRE_DESCRIPTION", 0, 0, "Tooltip", nullptr,
     u"Read the whole description"},
    {"LOCALTEXT_VRS_TOOLTIP_PERSONNEL_INFO_SEE_HEADS_CUT_DETAILS", 0, 0, "Tooltip", nullptr,
     u"See the heads taken"},
    {"LOCALTEXT_VRS_PERSON_FICTIONAL_DESC", 275, 0, "Default", nullptr,
     u"Little is recorded of this person's life."},
    {"LOCALTEXT_VRS_DEMO_SHEET_PERSON_DESC", 275, 0, "Default", nullptr,
     u"Born in a border fort, he rose from the ranks of the spearmen after holding a river crossing for "
     u"three days against a much larger host. He is known for his patience in siege and for sparing the "
     u"defenders of castles that yield, and his banner has been carried in every war of his clan for twenty "
     u"years. Ten captains of the enemy fell to his own hand, and each is remembered in the lists of his "
     u"house. In peace he keeps a garden of pines and writes verses that few are allowed to read."},
};

} // namespace

// Row order becomes block order, so a row added in the middle moves the keyed blocks after it; the
// key map is written from the same list and follows. Keys must be unique across all tables, but
// texts may repeat, as the two "Next" and the two "Back" rows do. As an example, the help hotkey's
// row ends up as the key line "LUID_VRS_HELP_HOTKEY;110;0;Default;LEFT" with "F1: help" on the
// line below it. The recruitment cost holds a %d, which is written to the file as it stands.
std::span<const SDemoText> DEMO_GetDialogTexts()
{
    // The view is made from the ends of the array, so its length follows the table without a count
    // to keep in step. Nothing is copied: the caller reads the static rows themselves, which live
    // for the whole run. Neighbouring literals in a row, as in the long description, are joined
    // into one string, so each piece needs its own space at the seam. The joined text has to stay
    // within the 4095 units that CheckText allows.
    return {std::begin(s_dialogTexts), std::end(s_dialogTexts)};
}
