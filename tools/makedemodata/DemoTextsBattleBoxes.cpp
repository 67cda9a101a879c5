// Demo texts of the campaign's battle boxes: the battle report, the command panel, the successor panels, the
// division box and the popularity rewards.
#include <span>

#include "DemoData.h"

namespace {

const SDemoText BATTLE_BOX_TEXTS[] = {
    {"LOCALTEXT_VRS_WRLD_BATTLE_RESULT_EFFICIENCY", 0, 0, "Default", nullptr, u"Efficiency:"},
    {"LOCALTEXT_VRS_WRLD_BATTLE_RESULT_BEGINNING_ARMY_STRENGTH", 0, 0, "Default", nullptr, u"Strength before:"},
    {"LOCALTEXT_VRS_WRLD_BATTLE_RESULT_ENDING_ARMY_STRENGTH", 0, 0, "Default", nullptr, u"Strength after:"},
    {"LOCALTEXT_VRS_WRLD_BATTLE_RESULT_TOTAL", 0, 0, "Default", nullptr, u"Troops:"},
    {"LOCALTEXT_VRS_WRLD_BATTLE_RESULT_KILLED", 0, 0, "Default", nullptr, u"Lost:"},
    {"LOCALTEXT_VRS_WRLD_BATTLE_RESULT_VICTORY", 0, 0, "Default", nullptr, u"Victory!"},
    {"LOCALTEXT_VRS_WRLD_BATTLE_RESULT_DEFEAT", 0, 0, "Default", nullptr, u"Defeat."},
    {"LOCALTEXT_VRS_WRLD_CMMD_BTTL_LEADERSHIP_BONUS", 0, 0, "Default", nullptr, u"Leadership:"},
    {"LOCALTEXT_VRS_WRLD_CMMD_BTTL_MORALE_EFF", 0, 0, "Default", nullptr, u"Morale:"},
    {"LOCALTEXT_VRS_WRLD_CMMD_BTTL_OVERALL_STRENGTH", 0, 0, "Default", nullptr, u"Strength:"},
    {"LOCALTEXT_VRS_CMPGNEND_RULERS_CHILD_AGE", 0, 0, "Default", nullptr, u"Age:"},
    {"LOCALTEXT_VRS_CMPGNEND_RULERS_CHILD_MARRIED_STATUS", 0, 0, "Default", nullptr, u"Married:"},
    {"LOCALTEXT_VRS_CMPGNEND_RULERS_CHILD_MARRY", 0, 0, "Default", nullptr, u"yes"},
    {"LOCALTEXT_VRS_CMPGNEND_RULERS_CHILD_SINGLE", 0, 0, "Default", nullptr, u"no"},
    {"LOCALTEXT_VRS_CMPGNEND_RULERS_CHILD_NUM_CHILDREN", 0, 0, "Default", nullptr, u"Children:"},
    {"LOCALTEXT_VRS_DLGBTTLDIVINFO_MORALE", 0, 0, "Default", nullptr, u"Morale:"},
    {"LOCALTEXT_VRS_DLGBTTLDIVINFO_FATIGUE", 0, 0, "Default", nullptr, u"Fatigue:"},
    {"LOCALTEXT_VRS_DLGBTTLDIVINFO_READNESS", 0, 0, "Default", nullptr, u"Readiness:"},
    {"LOCALTEXT_VRS_DLGBTTLDIVINFO_NUM_UNITS", 0, 0, "Default", nullptr, u"Units:"},
    {"LOCALTEXT_VRS_DLGBTTLDIVINFO_STRENGTH", 0, 0, "Default", nullptr, u"Strength:"},
    {"LOCALTEXT_VRS_DLGBTTLDIVINFO_HP", 0, 0, "Default", nullptr, u"Hit points:"},
    {"LOCALTEXT_POP_REWARD_TITLE", 0, 0, "Default", nullptr, u"Reward your officials"},
    {"LOCALTEXT_CIVILREWARD_TO_ONLY_ONE", 300, 0, "Default", nullptr, u"Each official may take one reward only."},
    {"LOCALTEXT_CIVILREWARD_TO_SELF", 300, 0, "Default", nullptr, u"The clan's head cannot reward himself."},
};

} // namespace

// Gives a view of the static table, not a copy, so it stays valid for the whole run and its length
// follows the array: a new row needs no count changed. Its key must begin with LOCALTEXT_ and
// occur in no other table, or CheckText stops the run.
std::span<const SDemoText> DEMO_GetBattleBoxTexts()
{
    return BATTLE_BOX_TEXTS;
}
