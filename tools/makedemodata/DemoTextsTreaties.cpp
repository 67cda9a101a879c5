// Demo texts of the treaty boxes: the offer's panels and the negotiation's options, questions and outcomes.
#include <iterator>

#include "DemoData.h"

namespace {

// Holds the demo words for the treaty offer and the negotiation, one row per text key, and hands
// them out as a read-only view. The number after the key is 0 for the short labels and most
// options, and 260 to 320 for the questions and replies. Keys are plain strings, so the compiler
// notices neither a misspelt nor a repeated one. They follow no single pattern: the allies'
// heading lacks the CONFIRMTREATY that the enemies' heading has. No text holds a placeholder, so
// the 10 in the line about lost regard is fixed wording and does not follow a changed cost.
const SDemoText s_treatyTexts[] = {
    {"LOCALTEXT_VRS_CONFIRMTREATY_OFFERING_NATION", 0, 0, "Default", nullptr, u"Offered by"},
    {"LOCALTEXT_VRS_CONFIRMTREATY_RECEIVING_NATION", 0, 0, "Default", nullptr, u"Offered to"},
    {"LOCALTEXT_VRS_CONFIRMTREATY_NATION_MILITARY_STRENGTH", 0, 0, "Default", nullptr, u"Military"},
    {"LOCALTEXT_VRS_CONFIRMTREATY_NATION_ECO_STRENGTH", 0, 0, "Default", nullptr, u"Economy"},
    {"LOCALTEXT_VRS_TOP_3_STRONG_ALLIES", 0, 0, "Default", nullptr, u"Strongest allies"},
    {"LOCALTEXT_VRS_CONFIRMTREATY_TOP_3_STRONG_ENEMIES", 0, 0, "Default", nullptr, u"Strongest enemies"},
    {"LOCALTEXT_VRS_CONFIRMTREATY_NONE", 0, 0, "Default", nullptr, u"None"},
    {"LOCALTEXT_VRS_CONFIRMTREATY_ACCEPT_OFFER", 260, 0, "Default", nullptr, u"Shall we accept their offer?"},
    {"LOCALTEXT_VRS_TREATY_MAIN_MESSAGE", 300, 0, "Default", nullptr, u"What shall we propose to them?"},
    {"LOCALTEXT_VRS_TREATY_NATIONFRIENDLINESS", 0, 0, "Default", nullptr, u"Their regard for us:"},
    {"LOCALTEXT_VRS_TREATY_OPTION_MAKE_PEACE", 0, 0, "Default", nullptr, u"Make peace"},
    {"LOCALTEXT_VRS_TREATY_OPTION_DECLARE_WAR", 0, 0, "Default", nullptr, u"Declare war"},
    {"LOCALTEXT_VRS_TREATY_OPTION_BREAK_MILITARY", 0, 0, "Default", nullptr, u"Break the alliance"},
    {"LOCALTEXT_VRS_TREATY_OPTION_JOINT_MILITARY_ATTACK", 300, 0, "Default", nullptr, u"Attack a clan together"},
    {"LOCALTEXT_VRS_TREATY_OPTION_SIGN_MILITARY", 0, 0, "Default", nullptr, u"Offer an alliance"},
    {"LOCALTEXT_VRS_TREATY_NEGOTIATE_REQUEST_GOLD", 320, 0, "Default", nullptr,
     u"They ask for gold before they make peace. Pay it?"},
    {"LOCALTEXT_VRS_TREATY_NEGOTIATE_PEACE_OFFER_SUCC", 320, 0, "Default", nullptr, u"They accept peace."},
    {"LOCALTEXT_VRS_TREATY_NEGOTIATE_PEACE_OFFER_FAIL", 320, 0, "Default", nullptr, u"They refuse peace."},
    {"LOCALTEXT_VRS_TREATY_NOT_ENOUGH_GOLD", 320, 0, "Default", nullptr, u"Our treasury cannot pay so much."},
    {"LOCALTEXT_VRS_TREATY_NEGOTIATE_CONFIRM_DECALRE_WAR", 320, 0, "Default", nullptr, u"Declare war on them?"},
    {"LOCALTEXT_VRS_TREATY_DECLARE_WAR_WITH_TREATY_MADE", 320, 0, "Default", nullptr,
     u"We were allied with them not long ago: the other clans will think less of us."},
    {"LOCALTEXT_VRS_TREATY_DECLARE_WAR_WITH_FRIENDLY", 320, 0, "Default", nullptr,
     u"They are our friends: the other clans will think less of us."},
    {"LOCALTEXT_VRS_TREATY_DECLARE_WAR_RESULT", 320, 0, "Default", nullptr, u"We are at war with them."},
    {"LOCALTEXT_VRS_TREATY_OTHER_NATIONS_FRIENDLINESS", 320, 0, "Default", nullptr,
     u"The other clans think less of us."},
    {"LOCALTEXT_VRS_TREATY_NEGOTIATE_CONFIRM_BREAK_MILIT", 320, 0, "Default", nullptr, u"Break the alliance?"},
    {"LOCALTEXT_VRS_TREATY_NEGOTIATE_CONFIRM_SIGN_MILITARY", 320, 0, "Default", nullptr, u"Offer them an alliance?"},
    {"LOCALTEXT_VRS_TREATY_NEGOTIATE_BREAK_MILIT_RESULT", 320, 0, "Default", nullptr, u"The alliance is broken."},
    {"LOCALTEXT_VRS_TREATY_NEGOTIATE_SIGN_MILIT_SUCC", 320, 0, "Default", nullptr, u"They accept the alliance."},
    {"LOCALTEXT_VRS_TREATY_NEGOTIATE_SIGN_MILIT_FAIL", 320, 0, "Default", nullptr, u"They refuse the alliance."},
    {"LOCALTEXT_VRS_TREATY_JOINT_MILITARY_ATTACK_FAIL", 320, 0, "Default", nullptr,
     u"They will not attack with us."},
    {"LOCALTEXT_VRS_TREATY_JOINT_MILITARY_ATTACK_FAIL_REFUSED", 320, 0, "Default", nullptr,
     u"Asking cost us 10 of their regard."},
    {"LOCALTEXT_VRS_TREATY_JOINT_MILITARY_ATTACK_SUCC", 320, 0, "Default", nullptr, u"They will attack with us."},
    {"LOCALTEXT_VRS_TREATY_JOINT_MILITARY_ATTACK_SIGNING_FAIL", 320, 0, "Default", nullptr,
     u"The joint attack could not be agreed."},
    {"LOCALTEXT_VRS_TREATY_JOINT_MILITARY_ATTACK_REQUEST_GOLD", 320, 0, "Default", nullptr,
     u"They ask for gold to attack with us. Pay it?"},
};

} // namespace

// Returns a view of the table, not a copy. The array lives as long as the program, so the span
// stays valid after the call and the caller has nothing to free. The anonymous namespace keeps the
// array's name out of other source files, which reach the rows through this function, in the order
// written above.
std::span<const SDemoText> DEMO_GetTreatyTexts()
{
    // Both ends are taken from the array itself, so the span's length follows the table: a row
    // added or removed above needs no count changed here. The end iterator points one past the
    // last row and marks the limit only.
    return {std::begin(s_treatyTexts), std::end(s_treatyTexts)};
}
