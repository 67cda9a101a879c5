// Demo texts of the scripted events: hidden spots, clan chains and general questions, each key its own block.
#include <cctype>
#include <deque>
#include <iterator>
#include <map>
#include <set>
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
std::set<std::string> s_added;

// The world's messages, notices and box labels, said as a player reads them (the clan chains' questions and the
// ninja reports keep their key's words).
const std::map<std::string, std::string> SENTENCES = {
    {"LOCALTEXT_VRS_WRLD_TITLE_PROMOTION_PLAYERS", "Your lord has been promoted to a higher title."},
    {"LOCALTEXT_VRS_WRLD_TITLE_PROMOTION_AI", "A rival lord has been promoted to a higher title."},
    {"LOCALTEXT_VRS_WRLD_TITLE_NEW", "New title:"},
    {"LOCALTEXT_VRS_WRLD_TITLE_OLD", "Former title:"},
    {"LOCALTEXT_VRS_WRLD_DECLARATION_OF_WAR", "A clan has declared war on you!"},
    {"LOCALTEXT_VRS_WRLD_BREAK_TREATY", "A clan has broken its treaty with you."},
    {"LOCALTEXT_VRS_WRLD_CAPITAL_MOVED_MSG", "A clan has moved its capital."},
    {"LOCALTEXT_VRS_WRLD_MARRIAGE_OFFER", "A clan offers a marriage between your families."},
    {"LOCALTEXT_VRS_WRLD_MILITARY_TREATY_OFFER", "A clan offers you a military treaty."},
    {"LOCALTEXT_VRS_WRLD_PEACE_TREATY_OFFER", "A clan offers you peace."},
    {"LOCALTEXT_VRS_WRLD_POLITICAL_TREATY_OFFER", "A clan offers you a political treaty."},
    {"LOCALTEXT_VRS_WRLD_TRADE_TREATY_OFFER", "A clan offers you a trade treaty."},
    {"LOCALTEXT_VRS_WRLD_NEW_NATION_MSG", "A new clan has risen."},
    {"LOCALTEXT_VRS_WRLD_NATIONELIM_MSG_MILITARY", "A clan has been destroyed in war."},
    {"LOCALTEXT_VRS_WRLD_NATIONELIM_MSG_PEACEFUL", "A clan has joined another in peace."},
    {"LOCALTEXT_VRS_WRLD_VISITOR_REQUEST", "A visitor asks to see your lord."},
    {"LOCALTEXT_VRS_WRLD_POPULARITY_REWARD", "Your people love their lord: reward his officials?"},
    {"LOCALTEXT_VRS_WRLD_REBELLIONDLG_MSG", "A city has risen in rebellion!"},
    {"LOCALTEXT_VRS_WRLD_IN_NATIONS_TERRITORY", "Your army stands in another clan's land."},
    {"LOCALTEXT_VRS_JOINT_MILITARY_ATTACK_DISCONTINUE", "Your ally calls off the joint attack."},
    {"LOCALTEXT_VRS_JOINT_MILITARY_ATTACK_DISCONTINUE_TARGET_NATION_ELIMINATED",
     "The joint attack is over: the clan it was aimed at is no more."},
    {"LOCALTEXT_VRS_WRLD_AI_NINJA_MISSION_RESULT", "A ninja has carried out his mission."},
    {"LOCALTEXT_VRS_WRLD_CAPTURED_CITY_PERSONNEL_QUESTION",
     "The city is taken. What becomes of its governor and officials?"},
    {"LOCALTEXT_VRS_WRLD_CAPTURED_CITY_PERSONNEL_OPTION_KILL", "Put them to death."},
    {"LOCALTEXT_VRS_WRLD_CAPTURED_CITY_PERSONNEL_OPTION_KEEP_GOV", "Keep the governor in office."},
    {"LOCALTEXT_VRS_WRLD_CAPTURED_CITY_PERSONNEL_OPTION_DO_NOTHING", "Let them go free."},
    {"LOCALTEXT_VRS_WRLD_DEATH_DLG_AGE", "Age:"},
    {"LOCALTEXT_VRS_WRLD_DEATH_DLG_NAME", "Name:"},
    {"LOCALTEXT_VRS_WRLD_DEATH_DLG_CITY", "City:"},
    {"LOCALTEXT_VRS_WRLD_DEATH_DLG_NATION", "Clan:"},
    {"LOCALTEXT_VRS_WRLD_DEATH_DLG_JOB", "Office:"},
    {"LOCALTEXT_VRS_WRLD_DEATH_DLG_CHILDRULER", "Child of the ruler"},
    {"LOCALTEXT_VRS_WRLD_DEATH_DLG_SPOUSERULER", "Spouse of the ruler"},
    {"LOCALTEXT_VRS_WRLD_DEATH_DLG_ASSASSIN", "Murdered by an assassin."},
    {"LOCALTEXT_VRS_WRLD_DEATH_DLG_BATTLE", "Fell in battle."},
    {"LOCALTEXT_VRS_WRLD_DEATH_DLG_CAPTURED", "Put to death after his capture."},
    {"LOCALTEXT_VRS_WRLD_DEATH_DLG_DIED_NATURAL", "Died of old age."},
    {"LOCALTEXT_VRS_WRLD_DEATH_DLG_EX_RULER", "A former ruler, he has passed away."},
    {"LOCALTEXT_VRS_WRLD_DEATH_DLG_NATION_TAKEN_OVER", "Died when his clan was overthrown."},
    {"LOCALTEXT_VRS_WRLD_DEATH_DLG_PERFORMING_ASSASSIN", "Killed while carrying out an assassination."},
    {"LOCALTEXT_VRS_WRLD_DEATH_DLG_PERFORMING_NEG", "Killed while on a mission of sabotage."},
    {"LOCALTEXT_VRS_WRLD_DEATH_DLG_PERFORMING_STEAL", "Killed while stealing from an enemy."},
    {"LOCALTEXT_VRS_WRLD_DEATH_DLG_PROTECTING_ASSASSINEE", "Killed shielding his lord from an assassin."},
    {"LOCALTEXT_VRS_WRLD_DEATH_DLG_UNKNOWN", "Died of causes unknown."},
    {"LOCALTEXT_VRS_WRLD_LOADING_TXT_CAMPAIGN_DATA", "Loading the campaign..."},
    {"LOCALTEXT_VRS_WRLD_LOADING_TXT_IMGSP", "Loading the map's pictures..."},
    {"LOCALTEXT_VRS_WRLD_LOADING_TXT_INIT_HIGHWAY_GRAPH", "Laying out the roads..."},
    {"LOCALTEXT_VRS_WRLD_LOADING_TXT_INIT_INFLUMAP", "Marking out the clans' lands..."},
    {"LOCALTEXT_VRS_WRLD_LOADING_TXT_INIT_PATHFINDER_DATA", "Mapping the paths..."},
    {"LOCALTEXT_VRS_WRLD_MILITARY_TREATY_OFFER_SHOUGON", "The high lord offers you a military treaty."},
    {"LOCALTEXT_VRS_WRLD_NATION_COLOR_CHANGE_MSG", "A clan has taken new colours."},
    {"LOCALTEXT_VRS_WRLD_NATION_DECLARE_WAR_ON_YOU_AND_OTHER_NATIONS_UPSET",
     "A clan declares war on you, and other clans are troubled by it."},
    {"LOCALTEXT_VRS_WRLD_REBELLIONDLG_MSG_DEFECT_TO_ENEMY", "The rebels have gone over to your enemy."},
    {"LOCALTEXT_VRS_WRLD_REBELLIONDLG_MSG_DEFECT_TO_NEW_NATION", "The rebels have founded a clan of their own."},
    {"LOCALTEXT_VRS_WRLD_REBELLIONDLG_MSG_JOIN", "The rebels join another clan."},
    {"LOCALTEXT_VRS_WRLD_REBELLIONDLG_MSG_JOIN_US", "The rebels ask to join your clan."},
    {"LOCALTEXT_VRS_WRLD_SPEC_ABILITY_DEVELOPMENT_QUESTION", "A general offers to develop a castle. Let him?"},
    {"LOCALTEXT_VRS_WRLD_SPEC_ABILITY_TACTIC_QUESTION",
     "A general offers a stratagem against a castle. Try it?"},
    {"LOCALTEXT_VRS_WRLD_SPEC_ABILITY_MORALE_BOOST_1", "The general's words lift his troops' spirits."},
    {"LOCALTEXT_VRS_WRLD_SPEC_ABILITY_MORALE_BOOST_2", "A feast raises the soldiers' morale."},
    {"LOCALTEXT_VRS_WRLD_SPEC_ABILITY_MORALE_BOOST_3", "The soldiers cheer their commander."},
    {"LOCALTEXT_VRS_WRLD_SPEC_ABILITY_MORALE_BOOST_4", "Prayers at the temple steady the troops."},
    {"LOCALTEXT_VRS_WRLD_SPEC_ABILITY_MORALE_BOOST_5", "A song of victory runs through the camp."},
    {"LOCALTEXT_VRS_EVENTS_GENERAL_INFO_AI_KILL_SHOGUN_AND_BECOME_SHOGUN",
     "A rival lord has overthrown the high lord and taken his place."},
    {"LOCALTEXT_VRS_EVENTS_GENERAL_INFO_BATTLE_OF_OKEHASAMA",
     "A great lord has fallen in an ambush in the hills."},
    {"LOCALTEXT_VRS_EVENTS_GENERAL_INFO_DUVANE_HEIR_WON",
     "The Duvane heir has won the struggle for his father's seat."},
    {"LOCALTEXT_VRS_EVENTS_GENERAL_INFO_EVIL_FACTOR_COMPLAIN", "Your people complain of their lord's cruelty."},
    {"LOCALTEXT_VRS_EVENTS_GENERAL_INFO_EVIL_FACTOR_SUICIDE",
     "A loyal retainer has left your service in despair at your cruelty."},
    {"LOCALTEXT_VRS_EVENTS_GENERAL_INFO_GENERAL_LEAVING", "A general has left your service."},
    {"LOCALTEXT_VRS_EVENTS_GENERAL_INFO_IKKO_IKKI", "Peasants and monks have risen in revolt."},
    {"LOCALTEXT_VRS_EVENTS_GENERAL_INFO_PLAYER_KILL_SHOGUN_AND_BECOME_SHOGUN",
     "You have overthrown the high lord and taken his place."},
    {"LOCALTEXT_VRS_EVENTS_GENERAL_INFO_RIFLE_FIRST_USED",
     "Muskets have been fired in battle for the first time."},
    {"LOCALTEXT_VRS_EVENTS_GENERAL_INFO_RIFLE_INTRODUCTION", "Foreign traders bring muskets to the land."},
    {"LOCALTEXT_VRS_EVENTS_GENERAL_INFO_SPECIAL_ITEM_CITIZEN", "A townsman brings your lord a rare gift."},
    {"LOCALTEXT_VRS_EVENTS_GENERAL_INFO_SPECIAL_ITEM_DAUGHTER",
     "A daughter of your house brings a precious heirloom."},
    {"LOCALTEXT_VRS_EVENTS_GENERAL_INFO_TALVERN_RULER_CAMPAIGN_TO_KYOTO",
     "The Talvern ruler marches on the capital."},
    {"LOCALTEXT_VRS_EVENTS_GENERAL_INFO_VORSAN_BRANNOCK_TALVERN",
     "The Vorsan, Brannock and Talvern clans have made a pact."},
    {"LOCALTEXT_VRS_EVENTS_GENERAL_QUESTION_SPECIAL_ITEM_MERCHANT", "A merchant offers a rare item. Buy it?"},
    {"LOCALTEXT_VRS_EVENTS_GENERAL_QUESTION_PLUNDERING_ARMY",
     "Your army could plunder the land it stands in. Let it?"},
};

// A key is added once: a later text of a key already added is dropped.
void Add(const std::string& key, const std::string& text)
{
    if (!s_added.insert(key).second) return;
    s_keys.push_back(key);
    const auto sentence = SENTENCES.find(key);
    s_texts.push_back(STR_ToWideString(sentence != SENTENCES.end() ? sentence->second : text));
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

// The general events' notices and offers, the resource offers by resource, and the world map's own messages.
const char* const GENERAL_NOTICES[] = {
    "AI_KILL_SHOGUN_AND_BECOME_SHOGUN", "BATTLE_OF_OKEHASAMA", "DUVANE_HEIR_WON", "EVIL_FACTOR_COMPLAIN",
    "EVIL_FACTOR_SUICIDE", "GENERAL_LEAVING", "IKKO_IKKI", "PLAYER_KILL_SHOGUN_AND_BECOME_SHOGUN", "RIFLE_FIRST_USED",
    "RIFLE_INTRODUCTION", "SPECIAL_ITEM_CITIZEN", "SPECIAL_ITEM_DAUGHTER", "TALVERN_RULER_CAMPAIGN_TO_KYOTO",
    "VORSAN_BRANNOCK_TALVERN"};
const char* const RESOURCES[][2] = {{"ASHI", "spearmen"},  {"KSAM", "swordsmen"},    {"ARCHERS", "archers"},
                                     {"CAVALRY", "riders"}, {"RIFLEMEN", "musketeers"}, {"SUPPLIES", "supplies"}};
const char* const WORLD_MESSAGES[] = {
    "JOINT_MILITARY_ATTACK_DISCONTINUE", "JOINT_MILITARY_ATTACK_DISCONTINUE_TARGET_NATION_ELIMINATED",
    "WRLD_AI_NINJA_MISSION_RESULT", "WRLD_BREAK_TREATY", "WRLD_CAPITAL_MOVED_MSG",
    "WRLD_CAPTURED_CITY_PERSONNEL_OPTION_DO_NOTHING", "WRLD_CAPTURED_CITY_PERSONNEL_OPTION_KEEP_GOV",
    "WRLD_CAPTURED_CITY_PERSONNEL_OPTION_KILL", "WRLD_CAPTURED_CITY_PERSONNEL_QUESTION", "WRLD_DEATH_DLG_AGE",
    "WRLD_DEATH_DLG_ASSASSIN", "WRLD_DEATH_DLG_BATTLE", "WRLD_DEATH_DLG_CAPTURED", "WRLD_DEATH_DLG_CHILDRULER",
    "WRLD_DEATH_DLG_CITY", "WRLD_DEATH_DLG_DIED_NATURAL", "WRLD_DEATH_DLG_EX_RULER", "WRLD_DEATH_DLG_JOB",
    "WRLD_DEATH_DLG_NAME", "WRLD_DEATH_DLG_NATION", "WRLD_DEATH_DLG_NATION_TAKEN_OVER",
    "WRLD_DEATH_DLG_PERFORMING_ASSASSIN", "WRLD_DEATH_DLG_PERFORMING_NEG", "WRLD_DEATH_DLG_PERFORMING_STEAL",
    "WRLD_DEATH_DLG_PROTECTING_ASSASSINEE", "WRLD_DEATH_DLG_SPOUSERULER", "WRLD_DEATH_DLG_UNKNOWN",
    "WRLD_DECLARATION_OF_WAR", "WRLD_IN_NATIONS_TERRITORY", "WRLD_LOADING_TXT_CAMPAIGN_DATA", "WRLD_LOADING_TXT_IMGSP",
    "WRLD_LOADING_TXT_INIT_HIGHWAY_GRAPH", "WRLD_LOADING_TXT_INIT_INFLUMAP", "WRLD_LOADING_TXT_INIT_PATHFINDER_DATA",
    "WRLD_MARRIAGE_OFFER", "WRLD_MILITARY_TREATY_OFFER", "WRLD_MILITARY_TREATY_OFFER_SHOUGON",
    "WRLD_NATIONELIM_MSG_MILITARY", "WRLD_NATIONELIM_MSG_PEACEFUL", "WRLD_NATION_COLOR_CHANGE_MSG",
    "WRLD_NATION_DECLARE_WAR_ON_YOU_AND_OTHER_NATIONS_UPSET", "WRLD_NEW_NATION_MSG", "WRLD_PEACE_TREATY_OFFER",
    "WRLD_POLITICAL_TREATY_OFFER", "WRLD_POPULARITY_REWARD", "WRLD_REBELLIONDLG_MSG",
    "WRLD_REBELLIONDLG_MSG_DEFECT_TO_ENEMY", "WRLD_REBELLIONDLG_MSG_DEFECT_TO_NEW_NATION", "WRLD_REBELLIONDLG_MSG_JOIN",
    "WRLD_REBELLIONDLG_MSG_JOIN_US", "WRLD_SPEC_ABILITY_DEVELOPMENT_QUESTION", "WRLD_SPEC_ABILITY_MORALE_BOOST_1",
    "WRLD_SPEC_ABILITY_MORALE_BOOST_2", "WRLD_SPEC_ABILITY_MORALE_BOOST_3", "WRLD_SPEC_ABILITY_MORALE_BOOST_4",
    "WRLD_SPEC_ABILITY_MORALE_BOOST_5", "WRLD_SPEC_ABILITY_TACTIC_QUESTION", "WRLD_TITLE_NEW", "WRLD_TITLE_OLD",
    "WRLD_TITLE_PROMOTION_AI", "WRLD_TITLE_PROMOTION_PLAYERS", "WRLD_TRADE_TREATY_OFFER", "WRLD_VISITOR_REQUEST"};

void AddWorldMessages()
{
    const std::string general = "LOCALTEXT_VRS_EVENTS_GENERAL_";
    for (const char* pszName : GENERAL_NOTICES) Add(general + "INFO_" + pszName, Words(pszName) + ".");
    for (const char* pszName : {"SPECIAL_ITEM_MERCHANT", "PLUNDERING_ARMY"})
        Add(general + "QUESTION_" + pszName, Words(pszName) + "?");
    for (const auto& resource : RESOURCES) {
        Add(general + "QUESTION_RAISE_MAX_INVENTORY_" + resource[0],
            std::string("Raise the castle's stock of ") + resource[1] + " for its price?");
        Add(general + "INFO_RAISE_MAX_INVENTORY_INSUFFICIENT_FUNDS_" + resource[0],
            std::string("The castle cannot pay to raise its stock of ") + resource[1] + ".");
    }
    for (const char* pszName : WORLD_MESSAGES) Add(std::string("LOCALTEXT_VRS_") + pszName, Words(pszName) + ".");
}

// The world's event boxes: titles, labels, reasons, outcomes and the ninja report's lines.
void AddEventBoxTexts()
{
    const std::string v = "LOCALTEXT_VRS_";
    Add(v + "DOW_MAINMESSAGE", "A clan declares war on you.");
    const char* const dowLabels[][2] = {{"NATIONNAME_TITLE", "Clan:"}, {"CITYCOUNT", "Cities:"},
                                        {"ARMYCOUNT", "Armies:"}, {"NATIONSTRENGTH", "Strength:"},
                                        {"NATIONECONOMY", "Economy:"}};
    for (const auto& label : dowLabels) Add(v + "DOW_" + label[0], label[1]);
    for (const char* pszName :
         {"PERSONAL_REVENGE", "RELIGION", "SELF_DEFENSE", "ON_TO_TOKYO", "TRESPASSING", "PLAYER_ACTION",
          "FAILED_MARRIAGE", "ALLY_CALL", "CHOOSE_BETWEEN_ALLIES", "HELP_ALLY", "I_DONT_LIKE_YOU",
          "AGAINST_BIGGEST_NATION", "SHOGUN_CALL_JOINT_ATTACK", "ALLY_CALL_JOINT_ATTACK", "REBEL", "YOU_ARE_WEAK",
          "YOU_ARE_A_WEAK_ALLY"})
        Add(v + "DOW_REASON_" + pszName, "War, for: " + Words(pszName) + ".");
    const std::string rebellion = v + "WRLD_REBELLIONDLG_";
    const char* const rebellionLabels[][2] = {{"GOV_LABEL", "Governor:"},
                                              {"FORMER_CLAN_LABEL", "Former clan:"},
                                              {"NEW_CLAN_JOIN_LABEL", "Joins the clan:"},
                                              {"NEW_CLAN_LABEL", "New clan:"},
                                              {"REBELLING_CASTLE_LABEL", "Rebelling city:"}};
    for (const auto& label : rebellionLabels) Add(rebellion + label[0], label[1]);
    const std::string newClan = v + "WRLD_NEWNATIONDLG_";
    Add(newClan + "MAINDESC", "Civil war: a rebel clan splits from its lord's clan.");
    const char* const newClanLabels[][2] = {{"REBELNATIONNAME_TITLE", "Rebel clan:"},
                                            {"REBELRULER_TITLE", "Its ruler:"},
                                            {"REBELNATIONDATA_TITLE", "The rebels:"},
                                            {"OLDNATIONDATA_TITLE", "The old clan:"},
                                            {"REBELNATIONDATA_MILITARY_TITLE", "Soldiers:"},
                                            {"REBELNATIONDATA_ECONOMY_TITLE", "Gold:"},
                                            {"REBELNATIONDATA_POPULATION_TITLE", "People:"},
                                            {"REBELNATIONDATA_CITYCOUNT_TITLE", "Cities:"},
                                            {"REBELNATIONDATA_CAPITALCITY_TITLE", "Capital:"}};
    for (const auto& label : newClanLabels) Add(newClan + label[0], label[1]);
    const std::string marriage = v + "PALACE_MARRIAGEMODE_";
    const char* const marriageLabels[][2] = {
        {"HUSBAND_NUM_CASTLES", "Castles:"}, {"WIFE_NUM_CASTLES", "Castles:"},     {"HUSBAND_TOP_ALLIES", "Allies:"},
        {"HUSBAND_TOP_ENEMIES", "Enemies:"}, {"WIFE_TOP_ALLIES", "Allies:"},       {"WIFE_TOP_ENEMIES", "Enemies:"},
        {"FRIENDLINESS_LABEL", "Friendship:"}};
    for (const auto& label : marriageLabels) Add(marriage + label[0], label[1]);
    Add(marriage + "CONFIRM_MARRIAGE", "Shall these two marry?");
    const std::string breakTreaty = v + "WRLD_BREAK_TREATY";
    for (const char* pszName : {"_MILITARY", "_POLITICAL", "_TRADE"})
        Add(breakTreaty + pszName, "The" + Words(pszName) + " treaty is broken.");
    for (const char* pszName : {"MILITARY", "CULTURE", "ECONOMY"})
        Add(v + "WRLD_NATION_STRONGEST_" + pszName, "The strongest clans (" + Words(pszName) + "):");
    Add(v + "DLGCONFIRMTACTICABILITY_TARGET_CASTLE", "Castle:");
    Add(v + "DLGCONFIRMTACTICABILITY_PERFORMER", "Let me frighten this castle into surrender.");
    Add(v + "DLGCONFIRMTACTICABILITY_WORD", "A merchant offers:");
    Add(v + "DLGCONFIRMSPECIALITEM_PRICE", "Price:");
    Add(v + "WRLD_SPEC_ABILITY_DEVELOPMENT_RULER", "I shall develop this castle myself.");
    Add(v + "WRLD_SPEC_ABILITY_DEVELOPMENT_NON_RULER", "Lord, may I develop this castle?");
    Add(v + "EVENTS_GENERAL_QUESTION_RAISE_COST_LABEL", "Cost:");
    Add(v + "EVENTS_GENERAL_QUESTION_AMOUNT_INCREASE_LABEL", "Increase:");
    Add(v + "EVENTS_GENERAL_QUESTION_RAISE_MAX_INVENTORY", "Raise the castle's stock for its price?");
    Add(v + "VISITORDLG_BASICQUESTION_NINJA_PLAYERS_GOLD", "Your gold:");
    Add(v + "DEMO_SPECIAL_ITEM_DESC", "A blade of old steel: the bearer's men fight the harder.");
    const std::string ninja = v + "NINJA_MISSION_RESULT_AI_";
    for (const char* pszName :
         {"TARGET_CASTLE_LABEL", "TARGET_ARMY_LABEL", "CASTLE_SPY_SUCCESS", "CASTLE_DAMAGE_SUCCESS_BUILDING",
          "CASTLE_DAMAGE_SUCCESS_INVENTORY_SUPPLIES", "CASTLE_DAMAGE_SUCCESS_INVENTORY_KSAM",
          "CASTLE_DAMAGE_SUCCESS_INVENTORY_ASHI", "CASTLE_DAMAGE_SUCCESS_INVENTORY_YUMI",
          "CASTLE_DAMAGE_SUCCESS_INVENTORY_KISHI", "CASTLE_DAMAGE_SUCCESS_INVENTORY_TEPPO", "CASTLE_RUMOUR_SUCCESS",
          "CASTLE_ASSASSINATION_SUCCESS_GOVERNOR", "CASTLE_ASSASSINATION_SUCCESS_GENERAL", "ARMY_DELAY_ARMY_SUCCESS",
          "ARMY_RUMOUR_SUCCESS", "ARMY_BURN_SUPPLIES_SUCCESS", "ARMY_ASSASSINATION_SUCCESS", "CASTLE_FAILURE",
          "ARMY_FAILURE", "KILLED_ONE_ENEMY_NINJA", "ONE_DEFENDING_NINJA_DIED", "MULTIPLE_DEFENDING_NINJA_DIED"})
        Add(ninja + pszName, "Enemy ninja: " + Words(pszName) + ".");
}

} // namespace

std::span<const SDemoText> DEMO_GetEventTexts()
{
    if (s_table.empty()) {
        AddSpots();
        AddChains();
        AddWorldMessages();
        AddEventBoxTexts();
    }
    return s_table;
}
