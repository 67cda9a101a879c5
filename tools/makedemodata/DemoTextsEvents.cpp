// Demo texts of the scripted events: hidden spots, clan chains and general questions, each key its own block.
#include <cctype>
#include <deque>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "DataStructures/StrUtil.h"
#include "DemoData.h"

namespace {

const char* const SPOT_STEMS[] = {"WORLD_MODE_SUPER_NINJA", "BATTLE_MODE_SUPER_NINJA", "SPECIAL_ITEM_GOD_OF_WAR_A",
                                  "SPECIAL_ITEM_GOD_OF_WAR_B", "SPECIAL_ITEM_TREATY_NEVER_FAIL_A",
                                  "SPECIAL_ITEM_TREATY_NEVER_FAIL_B", "SPECIAL_ITEM_TREATY_NEVER_FAIL_C", "EXTRA_GOLD",
                                  "NEVER_DIE"};

// Question and answer names of each chain, by the chain's key word.
struct SChain {
    const char* pszClan;
    std::vector<const char*> names;
    std::vector<const char*> notices;
};

const SChain CHAINS[] = {
    {"VORSAN",
     {"USE_BODY_DOUBLE", "ALLIANCE_OF_THREE_CLANS", "HEIR_REBELS", "BODY_DOUBLE", "SICKNESS_RETURN_TO_CAPITAL",
      "CHOOSE_BETWEEN_ALLIES"},
     {"HEIR_WEDDING", "OLD_RULER_DEATH_REVEALED"}},
    {"KESRITH",
     {"TAKE_HOSTAGE", "RETURN_HOSTAGE", "GREAT_ARMY_WARNIING", "HEIR_WEDDING_ALLIANCE", "SISTER_WEDDING_ALLIANCE"},
     {}},
    {"DUVANE",
     {"SHELTER_FALLEN_RULER", "LORD_ASKS_HELP", "REVITALIZING_SEAPORT_KASHIWAZAKI", "ALLIANCE_AGAINST_CLAN_12",
      "ADOPT_ELDER_SON", "ADOPT_YOUNGER_SON"},
     {"SUCCESSOR_CONFLICT"}},
};

// Keys and texts live here for the whole run; the table points into them.
std::deque<std::string> s_keys;
std::deque<std::u16string> s_texts;
std::vector<SDemoText> s_table;

void Add(const std::string& key, const std::string& text)
{
    s_keys.push_back(key);
    s_texts.push_back(STR_ToWideString(text));
    s_table.push_back({s_keys.back().c_str(), 470, 0, "Default", nullptr, s_texts.back().c_str()});
}

// A readable text from a key's tail: "HEIR_REBELS_YES" -> "Heir rebels (yes)".
std::string Words(std::string tail)
{
    for (char& c : tail)
        if (c == '_') c = ' ';
    for (size_t i = 1; i < tail.size(); ++i) tail[i] = static_cast<char>(std::tolower(tail[i]));
    return tail;
}

void AddSpots()
{
    const std::string prefix = "LOCALTEXT_VRS_WRLD_SPECIAL_CHEAT_";
    for (size_t i = 0; i < std::size(SPOT_STEMS); ++i) {
        const std::string stem = prefix + SPOT_STEMS[i];
        Add(stem + (i == 5 ? "_QUESTION " : "_QUESTION"), "A riddle is carved into a stone here. What is the answer?");
        Add(stem + "_QUESTION_OPTION_1", "The first answer.");
        Add(stem + "_QUESTION_OPTION_2", "The second answer.");
        const bool bLong = i >= 7;
        Add(stem + (bLong ? "_QUESTION_RESULT_CORRECT" : "_RESULT_CORRECT"), "The riddle is solved: a reward awaits.");
        Add(stem + (bLong ? "_QUESTION_RESULT_WRONG" : "_RESULT_WRONG"), "The wrong answer: the stone stays silent.");
    }
}

void AddChains()
{
    for (const SChain& chain : CHAINS) {
        const std::string events = std::string("LOCALTEXT_VRS_EVENTS_") + chain.pszClan;
        for (const char* pszName : chain.names) {
            Add(events + "_QUESTION_" + pszName, Words(pszName) + "?");
            Add(events + "_ANSWER_" + pszName + "_YES", Words(std::string(pszName) + "_YES") + ".");
            Add(events + "_ANSWER_" + pszName + "_NO", Words(std::string(pszName) + "_NO") + ".");
        }
        for (const char* pszName : chain.notices) Add(events + "_INFO_" + pszName, Words(pszName) + ".");
    }
    const std::string general = "LOCALTEXT_VRS_EVENTS_GENERAL_";
    for (const char* pszName : {"BECOME_CHRISTIAN", "PROMOTE_CHRISTIAN", "CHANGE_BUDDIST_NAME"}) {
        Add(general + "QUESTION_" + pszName, Words(pszName) + "?");
        Add(general + "ANSWER_" + pszName + "_YES", Words(std::string(pszName) + "_YES") + ".");
        Add(general + "ANSWER_" + pszName + "_NO", Words(std::string(pszName) + "_NO") + ".");
    }
    Add(general + "ANSWER_BECOME_CHRISTIAN_YES_CLAN_2_WAR", "The faith is taken; clan 2 declares war.");
    for (const char* pszName : {"CHRISTIANS_MURDERED", "FREE_TRADE", "HUNGRY_PEASANTS"})
        Add(general + "QUESTION_" + pszName, Words(pszName) + "?");
    Add("LOCALTEXT_VRS_DLGCONFIRMDEVABILITY_TARGET_CASTLE", "Castle:");
    Add("LOCALTEXT_VRS_EVENTS_GENERAL_QUESTION_TREASURE_FOUND", "A treasure lies in the fallen capital. Take it?");
    Add("LOCALTEXT_VRS_EVENTS_GENERAL_ANSWER_TREASURE_FOUND_YES", "The treasure fills the coffers.");
    Add("LOCALTEXT_VRS_EVENTS_GENERAL_ANSWER_TREASURE_FOUND_NO", "The treasure is left untouched.");
}

} // namespace

std::span<const SDemoText> DEMO_GetEventTexts()
{
    if (s_table.empty()) {
        AddSpots();
        AddChains();
    }
    return s_table;
}
