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

// Builds the event texts at the first request instead of listing them row by row, because most
// keys are put together from a prefix, a name and an ending. Four functions add the hidden spots,
// the clan chains with the general questions, the world messages and the event boxes, in that
// order. They all go through Add, which drops repeated keys, prefers a written sentence and picks
// the wrap width. Keys and texts are kept in static containers that the table points into. The
// answers to the plain questions form a second table with storage of its own.
const char* const SPOT_STEMS[] = {"WORLD_MODE_SUPER_NINJA", "BATTLE_MODE_SUPER_NINJA", "SPECIAL_ITEM_GOD_OF_WAR_A",
                                  "SPECIAL_ITEM_GOD_OF_WAR_B", "SPECIAL_ITEM_TREATY_NEVER_FAIL_A",
                                  "SPECIAL_ITEM_TREATY_NEVER_FAIL_B", "SPECIAL_ITEM_TREATY_NEVER_FAIL_C", "EXTRA_GOLD",
                                  "NEVER_DIE"};

// Each event of a chain: its name in the keys, then the question and the notices of the yes and the no answer.
struct SChainEvent {
    // Goes into the keys unchanged, so its exact spelling is part of the key; correcting a name
    // here would make a different key.
    const char* pszName;
    const char* pszQuestion;
    // Stored under the question's name with the ending _YES, and pszNo under the same name with
    // _NO, so the three texts of an event share one name.
    const char* pszYes;
    const char* pszNo;
};
// A text that asks nothing and so has no answers. Its key has _INFO_ where a question's key has
// _QUESTION_.
struct SChainNotice {
    const char* pszName;
    const char* pszText;
};
// All texts of one clan. AddChains makes three texts from each event and one from each notice, so
// the first chain, with six events and two notices, gives twenty.
struct SChain {
    // Stands in every key of the chain, right after LOCALTEXT_VRS_EVENTS_.
    const char* pszClan;
    // Vectors, as the chains differ in length: six, five and six events. Their order here is the
    // order of the blocks.
    std::vector<SChainEvent> events;
    // May be empty, as it is for KESRITH; the loop over it then adds nothing.
    std::vector<SChainNotice> notices;
};

// Seventeen events and three notices, which make 54 texts. The vectors in it are built when the
// program starts, so DEMO_GetEventTexts must not be called from another file's static
// initialisation, where this table might still be empty.
const SChain CHAINS[] = {
    {"VORSAN",
     {{"USE_BODY_DOUBLE",
       "Your old lord is dead. The thief who looks like him could take his place and keep the death a secret. "
       "Put the double on the throne?",
       "The double takes the old lord's seat. For now, nobody outside the castle knows.",
       "The lord's death is made known. The clan mourns, and its men lose heart."},
      {"ALLIANCE_OF_THREE_CLANS",
       "The Jorvane and the Istravel propose an alliance of three clans, sealed by your heir's marriage to an "
       "Istravel bride. Agree?",
       "The three clans make peace and swear to stand together in war.",
       "You refuse the alliance. The Jorvane and the Istravel take it ill."},
      {"HEIR_REBELS", "Your heir and his Istravel bride plot against you with her father's clan. Punish them?",
       "The heir and his bride are put to death. Your lord's name is darkened.",
       "You let them go. They leave for the Istravel court, and your lord is praised for his mercy."},
      {"BODY_DOUBLE", "A thief caught in the capital looks exactly like your lord. Put him to death?",
       "The thief is executed.", "The thief is locked away. A man with your lord's face may be useful one day."},
      {"SICKNESS_RETURN_TO_CAPITAL",
       "Your lord has fallen sick on campaign. Break off the march and bring him home to rest?",
       "The army breaks up and your lord is carried back to the capital.",
       "Your lord rides on with his army, sick as he is."},
      {"CHOOSE_BETWEEN_ALLIES",
       "A rebel has split from the Duvane, and your allies the Jorvane and the Duvane are at odds. Side with the "
       "Duvane?",
       "You swear an alliance with the Duvane. The Jorvane turn cold.",
       "You swear an alliance with the Jorvane. The Duvane turn cold."}},
     {{"HEIR_WEDDING", "Your heir has married his Istravel bride. The three clans are bound by blood."},
      {"OLD_RULER_DEATH_REVEALED",
       "The old lord's death can be hidden no longer: the double is unmasked, and the clan loses heart."}}},
    {"KESRITH",
     {{"TAKE_HOSTAGE", "The young son of an Istravel ally is within reach of your men. Take him hostage?",
       "The boy is brought to your capital as a hostage.",
       "You leave the boy in peace, and your lord's honour grows."},
      {"RETURN_HOSTAGE",
       "The hostage boy's family begs for his return. Send him home? If you keep him, he dies.",
       "The boy goes home. He and your heir part as friends.",
       "The boy is put to death, and the Istravel swear revenge."},
      {"GREAT_ARMY_WARNIING",
       "The Istravel lord's great army is near and resting. Strike it now, before it is ready?",
       "Your surprise attack scatters the Istravel host, and its lord falls.",
       "You wait behind your walls, and your men lose heart."},
      {"HEIR_WEDDING_ALLIANCE", "A neighbouring lord offers his daughter to your heir, with an alliance. Accept?",
       "Your heir is married, and the two clans are allies.", "The offer is refused, and the neighbour is offended."},
      {"SISTER_WEDDING_ALLIANCE",
       "A young lord asks for the hand of your heir's sister, with an alliance. Accept?",
       "The wedding seals an alliance between the two clans.",
       "The suitor is turned away, and his clan turns cold."}},
     {}},
    {"DUVANE",
     {{"SHELTER_FALLEN_RULER", "A lord who has lost his last city begs you for shelter. Take him in?",
       "The fallen lord finds a home in your capital and gives your house his proud name.",
       "The fallen lord is turned away."},
      {"LORD_ASKS_HELP", "A lord whose city has fallen asks you for refuge. Help him?",
       "The lord joins your court. The Vorsan are displeased.",
       "You refuse him, and the Vorsan think the better of you."},
      {"REVITALIZING_SEAPORT_KASHIWAZAKI",
       "Spend 1,000 gold of the capital's to bring the old seaport and its gunsmiths back to life?",
       "The seaport thrives again, and muskets flow into your capital.", "The seaport is left to decline."},
      {"ALLIANCE_AGAINST_CLAN_12", "The Jorvane ask you to ally with them against the Vorsan. Agree?",
       "You ally with the Jorvane against the Vorsan.", "You keep out of their war."},
      {"ADOPT_ELDER_SON", "Adopt the young noble who serves you as your ruler's elder son?",
       "He is adopted and takes a new name. His loyalty is yours.", "You decline to adopt him."},
      {"ADOPT_YOUNGER_SON", "Adopt the young noble who serves you as your ruler's younger son?",
       "He is adopted and takes a new name. His loyalty is yours.", "You decline to adopt him."}},
     {{"SUCCESSOR_CONFLICT", "A rival claims the succession, and your lords take sides."}}},
};

// The general questions of faith and name, and the questions whose answers the world map handles itself.
const SChainEvent GENERAL_QUESTIONS[] = {
    {"BECOME_CHRISTIAN", "Foreign priests urge your lord to take their faith. Will he?",
     "Your lord takes the foreign faith.", "Your lord keeps the faith of his fathers."},
    {"PROMOTE_CHRISTIAN", "A foreign missionary asks leave to preach in your lands. Allow him?",
     "The missionary settles in a city and wins followers there.", "The missionary is sent away."},
    {"CHANGE_BUDDIST_NAME", "Your lord could take a monastic name to show his devotion. Will he?",
     "Your lord takes a monastic name, and the temples rejoice.", "Your lord keeps the name he was given."},
};
// Only the questions of this table enter the main table. The yes and no texts are read by
// DEMO_GetEventAnswerTexts alone, so a new row here adds one block to the first table and two to
// the second.
const SChainEvent PLAIN_QUESTIONS[] = {
    {"CHRISTIANS_MURDERED",
     "Converts to the foreign faith have been murdered in one of your cities. Punish the villagers?",
     "The killers are punished. The converts take heart.", "The killings go unpunished."},
    {"FREE_TRADE", "The merchants ask for free trade in your cities. Grant it?",
     "Trade flows freely through your cities.", "Your cities keep their tolls."},
    {"HUNGRY_PEASANTS", "Your peasants are starving. Give them gold from the capital?",
     "The peasants are fed, and they bless their lord.", "The peasants go hungry."},
};

// Keys and texts live here for the whole run; the table points into them.
std::deque<std::string> s_keys;
// A deque, like s_keys, because adding at its end never moves the strings already in it. In a
// vector, growth would move them, and a short string keeps its characters inside the object, so
// the pointers in s_table would be left dangling.
std::deque<std::u16string> s_texts;
// A vector will do here, since nothing points at its rows while it grows. Once DEMO_GetEventTexts
// has returned its view, no row may be added, or the view could refer to freed memory.
std::vector<SDemoText> s_table;
// The keys added so far, for the test in Add. It covers this table only; a clash with another
// subsystem's key is found later by CheckText.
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
     "The Istravel ruler marches on the capital."},
    {"LOCALTEXT_VRS_EVENTS_GENERAL_INFO_VORSAN_BRANNOCK_TALVERN",
     "The Vorsan, Jorvane and Istravel clans have made a pact."},
    {"LOCALTEXT_VRS_EVENTS_GENERAL_QUESTION_SPECIAL_ITEM_MERCHANT", "A merchant offers a rare item. Buy it?"},
    {"LOCALTEXT_VRS_EVENTS_GENERAL_QUESTION_PLUNDERING_ARMY",
     "Your army could plunder the land it stands in. Let it?"},
};

// The texts' wrap width, and that of the texts spoken in a talk bubble beside a portrait: the small bubble's dark
// face holds them from some 40 pixels into it, clear of the speaker's flag at its right end.
constexpr int EVENT_TEXT_WIDTH = 470;
// A little over half of the normal width, so a text that moves to a bubble wraps into roughly
// twice as many lines.
constexpr int BUBBLE_TEXT_WIDTH = 245;
// Whole keys, matched exactly; that is why RULER and NON_RULER are both listed. The reasons for
// war are not listed here, since Add knows them by their common prefix. A key that is in neither
// group gets the normal width.
const std::set<std::string> BUBBLE_KEYS = {
    "LOCALTEXT_VRS_WRLD_CAPTURED_CITY_PERSONNEL_QUESTION", "LOCALTEXT_VRS_DLGCONFIRMTACTICABILITY_PERFORMER",
    "LOCALTEXT_VRS_WRLD_SPEC_ABILITY_DEVELOPMENT_RULER", "LOCALTEXT_VRS_WRLD_SPEC_ABILITY_DEVELOPMENT_NON_RULER"};

// A key is added once: a later text of a key already added is dropped.
void Add(const std::string& key, const std::string& text)
{
    // insert tells in one step whether the key is new. Since the first text wins, the order of the
    // calls matters when two of them make the same key. Without this test the second row would
    // reach CheckText, which refuses a repeated key and ends the run.
    if (!s_added.insert(key).second) return;
    s_keys.push_back(key);
    // A sentence written for this key replaces the text passed in. For
    // LOCALTEXT_VRS_WRLD_NEW_NATION_MSG the caller offers "Wrld new nation msg.", but the player
    // reads "A new clan has risen." To change the wording of such a key, edit SENTENCES; a change
    // at the call has no effect.
    const auto sentence = SENTENCES.find(key);
    s_texts.push_back(STR_ToWideString(sentence != SENTENCES.end() ? sentence->second : text));
    // rfind with start position 0 can only match at the beginning, so this tests whether the key
    // starts with the prefix and doesn't search the rest of it. A new reason for war therefore
    // gets the bubble width by itself.
    const bool bBubble = BUBBLE_KEYS.count(key) != 0 || key.rfind("LOCALTEXT_VRS_DOW_REASON_", 0) == 0;
    // The pointers are taken from the stored copies, not from the parameters, which may be
    // temporaries that end with the call. That is why both strings are pushed before the row is
    // made.
    s_table.push_back({s_keys.back().c_str(), bBubble ? BUBBLE_TEXT_WIDTH : EVENT_TEXT_WIDTH, 0, "Default", nullptr,
                       s_texts.back().c_str()});
}

// A readable text from a key's tail: "HEIR_REBELS_YES" -> "Heir rebels (yes)".
std::string Words(std::string tail)
{
    // Underscores go first, and a leading one becomes a leading space, which AddEventBoxTexts
    // makes use of.
    for (char& c : tail)
        if (c == '_') c = ' ';
    // Starts at 1 so that the first character keeps its capital: "IKKO_IKKI" becomes "Ikko ikki".
    // An empty tail passes through unchanged, as the loop never runs. The tails used here are
    // plain ASCII, so tolower gets no negative value.
    for (size_t i = 1; i < tail.size(); ++i) tail[i] = static_cast<char>(std::tolower(tail[i]));
    return tail;
}

// Makes five texts for each of the nine stems: the question, two options and the two results. The
// wording is the same for all the spots; only the keys differ, and not all stems form them in the
// same way.
void AddSpots()
{
    const std::string prefix = "LOCALTEXT_VRS_WRLD_SPECIAL_CHEAT_";
    // Goes by index because the exceptions below are tied to positions 5, 7 and 8. A stem inserted
    // or moved in SPOT_STEMS must take these numbers with it.
    for (size_t i = 0; i < std::size(SPOT_STEMS); ++i) {
        const std::string stem = prefix + SPOT_STEMS[i];
        // The question key of stem 5, SPECIAL_ITEM_TREATY_NEVER_FAIL_B, ends with a space. The
        // space is part of the key and is written to both files; the options and results of the
        // same stem are built from the bare stem and have none.
        Add(stem + (i == 5 ? "_QUESTION " : "_QUESTION"), "A riddle is carved into a stone here. What is the answer?");
        Add(stem + "_QUESTION_OPTION_1", "The first answer.");
        Add(stem + "_QUESTION_OPTION_2", "The second answer.");
        // The last two stems, EXTRA_GOLD and NEVER_DIE, keep _QUESTION in their result keys. So
        // stem 7 gives ..._EXTRA_GOLD_QUESTION_RESULT_CORRECT, while stem 0 gives
        // ..._WORLD_MODE_SUPER_NINJA_RESULT_CORRECT.
        const bool bLong = i >= 7;
        Add(stem + (bLong ? "_QUESTION_RESULT_CORRECT" : "_RESULT_CORRECT"), "The riddle is solved: a reward awaits.");
        Add(stem + (bLong ? "_QUESTION_RESULT_WRONG" : "_RESULT_WRONG"), "The wrong answer: the stone stays silent.");
    }
}

// Turns the event tables into keyed texts, first clan by clan, then the general questions under
// the name GENERAL in place of a clan. A few single texts that fit no table follow at the end.
void AddChains()
{
    for (const SChain& chain : CHAINS) {
        const std::string events = std::string("LOCALTEXT_VRS_EVENTS_") + chain.pszClan;
        for (const SChainEvent& event : chain.events) {
            // For the clan VORSAN and the event HEIR_REBELS this makes the key
            // LOCALTEXT_VRS_EVENTS_VORSAN_QUESTION_HEIR_REBELS, and the two lines below make
            // ..._VORSAN_ANSWER_HEIR_REBELS_YES and ..._NO.
            Add(events + "_QUESTION_" + event.pszName, event.pszQuestion);
            Add(events + "_ANSWER_" + event.pszName + "_YES", event.pszYes);
            Add(events + "_ANSWER_" + event.pszName + "_NO", event.pszNo);
        }
        // Notices come after all the events of their clan, so the blocks of one clan stay
        // together.
        for (const SChainNotice& notice : chain.notices) Add(events + "_INFO_" + notice.pszName, notice.pszText);
    }
    // Ends with an underscore, unlike the clan prefix above, so the parts added to it below start
    // without one.
    const std::string general = "LOCALTEXT_VRS_EVENTS_GENERAL_";
    for (const SChainEvent& event : GENERAL_QUESTIONS) {
        Add(general + "QUESTION_" + event.pszName, event.pszQuestion);
        Add(general + "ANSWER_" + event.pszName + "_YES", event.pszYes);
        Add(general + "ANSWER_" + event.pszName + "_NO", event.pszNo);
    }
    // A second form of the yes answer to BECOME_CHRISTIAN. Its key is longer than the plain one
    // made by the loop above, so both are kept side by side.
    Add(general + "ANSWER_BECOME_CHRISTIAN_YES_CLAN_2_WAR",
        "Your lord takes the foreign faith, and the Harlen declare war on you for it.");
    // Adds the questions without their answers; those come from DEMO_GetEventAnswerTexts, and
    // adding them here too would make CheckText refuse the repeated keys.
    for (const SChainEvent& event : PLAIN_QUESTIONS) Add(general + "QUESTION_" + event.pszName, event.pszQuestion);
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
// Each pair holds the ending of the key and the word set into the sentence. The two can differ, as
// with KSAM, which is shown as "swordsmen". A pair added here brings two texts, the offer and the
// refusal.
const char* const RESOURCES[][2] = {{"ASHI", "spearmen"},  {"KSAM", "swordsmen"},    {"ARCHERS", "archers"},
                                     {"CAVALRY", "riders"}, {"RIFLEMEN", "musketeers"}, {"SUPPLIES", "supplies"}};
// Names that follow LOCALTEXT_VRS_ directly, which is why most of them carry WRLD_ themselves and
// the two about the joint attack do not. They say nothing about wording: that comes from SENTENCES
// or, for a name without an entry there, from the name itself.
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

// Adds texts for which mostly only a name is listed. The text passed on is made from the name by
// Words and serves as a fallback: Add uses it only if SENTENCES has nothing for the full key.
void AddWorldMessages()
{
    const std::string general = "LOCALTEXT_VRS_EVENTS_GENERAL_";
    // IKKO_IKKI would read "Ikko ikki." by its name, but has a sentence and becomes "Peasants and
    // monks have risen in revolt."
    for (const char* pszName : GENERAL_NOTICES) Add(general + "INFO_" + pszName, Words(pszName) + ".");
    // These two differ from the notices in asking something, so the key has QUESTION_ and the
    // fallback ends in a question mark.
    for (const char* pszName : {"SPECIAL_ITEM_MERCHANT", "PLUNDERING_ARMY"})
        Add(general + "QUESTION_" + pszName, Words(pszName) + "?");
    // The sentences are put together here and not looked up by name, so a resource's wording
    // changes through its word in RESOURCES. SUPPLIES gives "Raise the castle's stock of supplies
    // for its price?".
    for (const auto& resource : RESOURCES) {
        Add(general + "QUESTION_RAISE_MAX_INVENTORY_" + resource[0],
            std::string("Raise the castle's stock of ") + resource[1] + " for its price?");
        // The resource ends this key as well, behind INSUFFICIENT_FUNDS_, so each resource has a
        // refusal of its own beside its offer.
        Add(general + "INFO_RAISE_MAX_INVENTORY_INSUFFICIENT_FUNDS_" + resource[0],
            std::string("The castle cannot pay to raise its stock of ") + resource[1] + ".");
    }
    // The names already hold everything after the prefix, so a name with a typing slip would still
    // be added, but under a key that has no sentence, and would show its own words.
    for (const char* pszName : WORLD_MESSAGES) Add(std::string("LOCALTEXT_VRS_") + pszName, Words(pszName) + ".");
}

// Why a clan declares war on the player, said in the talk bubble of the declaration's box.
const char* const DOW_REASONS[][2] = {
    {"PERSONAL_REVENGE", "Our lord has not forgotten the wrong you did him."},
    {"RELIGION", "We go to war for our faith."},
    {"SELF_DEFENSE", "We strike before you strike us."},
    {"ON_TO_TOKYO", "We march on the capital, and you stand in our way."},
    {"TRESPASSING", "Your armies have marched into our land."},
    {"PLAYER_ACTION", "You have wronged us, and we answer."},
    {"FAILED_MARRIAGE", "You spurned our offer of marriage."},
    {"ALLY_CALL", "Our ally has called us to arms against you."},
    {"CHOOSE_BETWEEN_ALLIES", "Made to choose between our allies, we choose against you."},
    {"HELP_ALLY", "We come to the aid of an ally you attacked."},
    {"I_DONT_LIKE_YOU", "Our lord cannot abide you."},
    {"AGAINST_BIGGEST_NATION", "You have grown too strong for the peace of the land."},
    {"SHOGUN_CALL_JOINT_ATTACK", "The high lord calls us to march against you."},
    {"ALLY_CALL_JOINT_ATTACK", "Our ally calls us to a joint attack on you."},
    {"REBEL", "We have risen against you."},
    {"YOU_ARE_WEAK", "You are weak, and your lands are ripe for taking."},
    {"YOU_ARE_A_WEAK_ALLY", "You were a worthless ally to us."}};

// A computer clan's ninja mission against the player: the target's label (its name follows 200 pixels to the
// right), what was done, and the duel's outcome.
const char* const AI_NINJA_REPORTS[][2] = {
    {"TARGET_CASTLE_LABEL", "Castle struck:"},
    {"TARGET_ARMY_LABEL", "Army struck:"},
    {"CASTLE_SPY_SUCCESS", "An enemy ninja has spied out the castle's defences."},
    {"CASTLE_DAMAGE_SUCCESS_BUILDING", "An enemy ninja has set fire to the castle's buildings."},
    {"CASTLE_DAMAGE_SUCCESS_INVENTORY_SUPPLIES", "An enemy ninja has burned the castle's rice stores."},
    {"CASTLE_DAMAGE_SUCCESS_INVENTORY_KSAM", "An enemy ninja has wrecked the swordsmen's armoury."},
    {"CASTLE_DAMAGE_SUCCESS_INVENTORY_ASHI", "An enemy ninja has broken the spearmen's spears."},
    {"CASTLE_DAMAGE_SUCCESS_INVENTORY_YUMI", "An enemy ninja has cut the archers' bowstrings."},
    {"CASTLE_DAMAGE_SUCCESS_INVENTORY_KISHI", "An enemy ninja has driven off the riders' horses."},
    {"CASTLE_DAMAGE_SUCCESS_INVENTORY_TEPPO", "An enemy ninja has soaked the musketeers' powder."},
    {"CASTLE_RUMOUR_SUCCESS", "Rumours spread by an enemy ninja have unsettled the castle."},
    {"CASTLE_ASSASSINATION_SUCCESS_GOVERNOR", "An enemy ninja has murdered the castle's governor."},
    {"CASTLE_ASSASSINATION_SUCCESS_GENERAL", "An enemy ninja has murdered one of the castle's generals."},
    {"ARMY_DELAY_ARMY_SUCCESS", "An enemy ninja has held up your army's march."},
    {"ARMY_RUMOUR_SUCCESS", "False news from an enemy ninja has shaken your army's officers."},
    {"ARMY_BURN_SUPPLIES_SUCCESS", "An enemy ninja has burned your army's supplies."},
    {"ARMY_ASSASSINATION_SUCCESS", "An enemy ninja has murdered your army's commander."},
    {"CASTLE_FAILURE", "An enemy ninja was caught at the castle before he could do harm."},
    {"ARMY_FAILURE", "An enemy ninja was caught in your army's camp before he could do harm."},
    {"KILLED_ONE_ENEMY_NINJA", "He killed one of your own ninja."},
    {"ONE_DEFENDING_NINJA_DIED", "One of your ninja died in the defence."},
    {"MULTIPLE_DEFENDING_NINJA_DIED", "Several of your ninja died in the defence."}};

// The world's event boxes: titles, labels, reasons, outcomes and the ninja report's lines.
void AddEventBoxTexts()
{
    // The start shared by all keys in this function. Longer prefixes for each box are built from
    // it, so the short tables below list only what differs.
    const std::string v = "LOCALTEXT_VRS_";
    Add(v + "DOW_MAINMESSAGE", "A clan declares war on you.");
    const char* const dowLabels[][2] = {{"NATIONNAME_TITLE", "Clan:"}, {"CITYCOUNT", "Cities:"},
                                        {"ARMYCOUNT", "Armies:"}, {"NATIONSTRENGTH", "Strength:"},
                                        {"NATIONECONOMY", "Economy:"}};
    // Each pair is the end of a key and its label: CITYCOUNT gives LOCALTEXT_VRS_DOW_CITYCOUNT
    // with "Cities:". The other label tables in this function are read in the same way.
    for (const auto& label : dowLabels) Add(v + "DOW_" + label[0], label[1]);
    // The prefix made here must stay the same as the one Add tests for. If they came apart, the
    // reasons would be wrapped at 470 instead of 245 and would no longer suit the talk bubble.
    for (const auto& reason : DOW_REASONS) Add(v + "DOW_REASON_" + reason[0], reason[1]);
    const std::string rebellion = v + "WRLD_REBELLIONDLG_";
    const char* const rebellionLabels[][2] = {{"GOV_LABEL", "Governor:"},
                                              {"FORMER_CLAN_LABEL", "Former clan:"},
                                              {"NEW_CLAN_JOIN_LABEL", "Joins the clan:"},
                                              {"NEW_CLAN_LABEL", "New clan:"},
                                              {"REBELLING_CASTLE_LABEL", "Rebelling city:"}};
    // The prefix already ends with an underscore, so the table's endings start without one:
    // GOV_LABEL gives LOCALTEXT_VRS_WRLD_REBELLIONDLG_GOV_LABEL.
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
    // Follows the main sentence of the same box, so the ten blocks of the new clan's box lie next
    // to each other.
    for (const auto& label : newClanLabels) Add(newClan + label[0], label[1]);
    const std::string marriage = v + "PALACE_MARRIAGEMODE_";
    const char* const marriageLabels[][2] = {
        {"HUSBAND_NUM_CASTLES", "Castles:"}, {"WIFE_NUM_CASTLES", "Castles:"},     {"HUSBAND_TOP_ALLIES", "Allies:"},
        {"HUSBAND_TOP_ENEMIES", "Enemies:"}, {"WIFE_TOP_ALLIES", "Allies:"},       {"WIFE_TOP_ENEMIES", "Enemies:"},
        {"FRIENDLINESS_LABEL", "Friendship:"}};
    // Husband and wife have keys of their own with the same wording. That is allowed, since only
    // keys have to be unique.
    for (const auto& label : marriageLabels) Add(marriage + label[0], label[1]);
    Add(marriage + "CONFIRM_MARRIAGE", "Shall these two marry?");
    const std::string breakTreaty = v + "WRLD_BREAK_TREATY";
    // The leading underscore does two jobs. In the key it joins the ending to WRLD_BREAK_TREATY,
    // and in the text Words turns it into a space, so "The" and "_MILITARY" give "The military
    // treaty is broken." Without it the words would run together.
    for (const char* pszName : {"_MILITARY", "_POLITICAL", "_TRADE"})
        Add(breakTreaty + pszName, "The" + Words(pszName) + " treaty is broken.");
    Add(v + "WRLD_NATION_STRONGEST_MILITARY", "The strongest clans in arms:");
    Add(v + "WRLD_NATION_STRONGEST_CULTURE", "The clans of the richest culture:");
    Add(v + "WRLD_NATION_STRONGEST_ECONOMY", "The wealthiest clans:");
    Add(v + "DLGCONFIRMTACTICABILITY_TARGET_CASTLE", "Castle:");
    // Spoken by a person, and so listed in BUBBLE_KEYS and wrapped at 245. The texts around it,
    // TARGET_CASTLE and WORD, keep the normal width.
    Add(v + "DLGCONFIRMTACTICABILITY_PERFORMER", "Let me frighten this castle into surrender.");
    Add(v + "DLGCONFIRMTACTICABILITY_WORD", "A merchant offers:");
    Add(v + "DLGCONFIRMSPECIALITEM_PRICE", "Price:");
    // This line and the next are bubble texts as well; a changed key here needs the same change in
    // BUBBLE_KEYS, or the text falls back to the normal width.
    Add(v + "WRLD_SPEC_ABILITY_DEVELOPMENT_RULER", "I shall develop this castle myself.");
    Add(v + "WRLD_SPEC_ABILITY_DEVELOPMENT_NON_RULER", "Lord, may I develop this castle?");
    Add(v + "EVENTS_GENERAL_QUESTION_RAISE_COST_LABEL", "Cost:");
    Add(v + "EVENTS_GENERAL_QUESTION_AMOUNT_INCREASE_LABEL", "Increase:");
    // The general form of the offer, without a resource at the end. Its key differs from the six
    // made in AddWorldMessages, so Add keeps it beside them.
    Add(v + "EVENTS_GENERAL_QUESTION_RAISE_MAX_INVENTORY", "Raise the castle's stock for its price?");
    Add(v + "VISITORDLG_BASICQUESTION_NINJA_PLAYERS_GOLD", "Your gold:");
    Add(v + "DEMO_SPECIAL_ITEM_DESC", "A blade of old steel: the bearer's men fight the harder.");
    // Adds the labels, reports and duel outcomes alike: CASTLE_FAILURE becomes
    // LOCALTEXT_VRS_NINJA_MISSION_RESULT_AI_CASTLE_FAILURE.
    for (const auto& report : AI_NINJA_REPORTS) Add(v + "NINJA_MISSION_RESULT_AI_" + report[0], report[1]);
}

} // namespace

// Gives a view of the static table, filled at the first call. The pointers in its rows lead into
// s_keys and s_texts, which are not changed afterwards, so the view and its strings hold until the
// program ends.
std::span<const SDemoText> DEMO_GetEventTexts()
{
    // Later calls skip the building and return the same rows. The table is never empty after the
    // first call, so this test is enough as a mark that the work is done.
    if (s_table.empty()) {
        // The order of these four calls sets the order of the blocks, and with it which text is
        // kept if two of them make the same key.
        AddSpots();
        AddChains();
        AddWorldMessages();
        AddEventBoxTexts();
    }
    return s_table;
}

// Makes the yes and no texts of PLAIN_QUESTIONS, six in all, as a table apart from the main one.
// DemoTexts.cpp lists it later than the main table, so these answers stand many blocks away from
// their questions; only the shared event name in the keys ties them together.
std::span<const SDemoText> DEMO_GetEventAnswerTexts()
{
    // Static, since the returned view and the pointers in its rows must outlive the call. The keys
    // and texts are again held in deques, so that adding the next one doesn't move those already
    // pointed at.
    static std::vector<SDemoText> s_answers;
    static std::deque<std::string> s_answerKeys;
    static std::deque<std::u16string> s_answerTexts;
    if (s_answers.empty()) {
        for (const SChainEvent& event : PLAIN_QUESTIONS)
            for (const char* pszAnswer : {"_YES", "_NO"}) {
                // The event name and the ending form the key, as in
                // LOCALTEXT_VRS_EVENTS_GENERAL_ANSWER_FREE_TRADE_YES, the same shape that
                // AddChains gives the answers of GENERAL_QUESTIONS.
                s_answerKeys.push_back(std::string("LOCALTEXT_VRS_EVENTS_GENERAL_ANSWER_") + event.pszName + pszAnswer);
                // Index 1 is the letter after the underscore, Y or N. Any ending that does not
                // have a Y there would get the no text.
                s_answerTexts.push_back(STR_ToWideString(pszAnswer[1] == 'Y' ? event.pszYes : event.pszNo));
                // Written straight into the table and not through Add, so SENTENCES, the bubble
                // width and the test for repeated keys do not apply: the width is always 470, and
                // a repeated key is noticed only by CheckText.
                s_answers.push_back({s_answerKeys.back().c_str(), EVENT_TEXT_WIDTH, 0, "Default", nullptr,
                                     s_answerTexts.back().c_str()});
            }
    }
    return s_answers;
}
