// Demo texts of the front end: main menu, ESC menu, options and save dialogs, campaign menu and end.
#include <string>
#include <vector>

#include "DemoData.h"

namespace {

// Supplies the front end's demo texts as one read-only list, built from two sources. The fixed
// texts stand in this table as literals; the sentences about the ruler are put together from word
// lists by SRulerTexts, because they differ only in three words or phrases. DEMO_GetFrontEndTexts
// joins both on its first call, table first, and hands out a view of the stored result from then
// on. The entries for the sentences are made from pointers into strings that SRulerTexts owns, so
// that object has to last as long as the list.
const SDemoText s_frontEndTexts[] = {
    // Main menu items, normal and highlighted.
    {"LOCALTEXT_VRS_MENU_NEWCAMPAIGN_UP", 300, 0, "MenuUp", "CENTRE", u"New Campaign"},
    {"LOCALTEXT_VRS_MENU_NEWCAMPAIGN_DN", 300, 0, "MenuDown", "CENTRE", u"New Campaign"},
    {"LOCALTEXT_VRS_MENU_OPTIONS_UP", 300, 0, "MenuUp", "CENTRE", u"Options"},
    {"LOCALTEXT_VRS_MENU_OPTIONS_DN", 300, 0, "MenuDown", "CENTRE", u"Options"},
    {"LOCALTEXT_VRS_MENU_CREDITS_UP", 300, 0, "MenuUp", "CENTRE", u"Credits"},
    {"LOCALTEXT_VRS_MENU_CREDITS_DN", 300, 0, "MenuDown", "CENTRE", u"Credits"},
    {"LOCALTEXT_VRS_MENU_EXIT_UP", 300, 0, "MenuUp", "CENTRE", u"Exit"},
    {"LOCALTEXT_VRS_MENU_EXIT_DN", 300, 0, "MenuDown", "CENTRE", u"Exit"},
    {"LOCALTEXT_VRS_COPYRIGHT", 220, 0, "Default", nullptr, u"Torvask demo data\nLettering: DejaVu fonts"},
    {"LOCALTEXT_MULTIPLAY_NOT_SAME_VERSION", 300, 0, "Default", nullptr,
     u"That game runs another version of the program."},

    // ESC menu.
    {"LOCALTEXT_VRS_ESCMENU_SAVE_GAME_UP", 200, 0, "ExitUp", "CENTRE", u"Save Game"},
    {"LOCALTEXT_VRS_ESCMENU_SAVE_GAME_DN", 200, 0, "ExitDn", "CENTRE", u"Save Game"},
    {"LOCALTEXT_VRS_ESCMENU_LOAD_GAME_UP", 200, 0, "ExitUp", "CENTRE", u"Load Game"},
    {"LOCALTEXT_VRS_ESCMENU_LOAD_GAME_DN", 200, 0, "ExitDn", "CENTRE", u"Load Game"},
    {"LOCALTEXT_VRS_ESCMENU_OPTIONS_UP", 200, 0, "ExitUp", "CENTRE", u"Options"},
    {"LOCALTEXT_VRS_ESCMENU_OPTIONS_DN", 200, 0, "ExitDn", "CENTRE", u"Options"},
    {"LOCALTEXT_VRS_ESCMENU_MAIN_MENU_UP", 200, 0, "ExitUp", "CENTRE", u"Main Menu"},
    {"LOCALTEXT_VRS_ESCMENU_MAIN_MENU_DN", 200, 0, "ExitDn", "CENTRE", u"Main Menu"},
    {"LOCALTEXT_VRS_ESCMENU_CONFIRM_RETURN_TO_MAIN_MENU", 320, 0, "Default", nullptr,
     u"Return to the main menu? Whatever has not been saved is lost."},

    // Options dialog.
    {"LOCALTEXT_VRS_OPTIONMENU_SOUND_UP", 200, 0, "ExitUp", "CENTRE", u"Sound"},
    {"LOCALTEXT_VRS_OPTIONMENU_SOUND_DN", 200, 0, "ExitDn", "CENTRE", u"Sound"},
    {"LOCALTEXT_VRS_OPTIONMENU_VIDEO_UP", 200, 0, "ExitUp", "CENTRE", u"Video"},
    {"LOCALTEXT_VRS_OPTIONMENU_VIDEO_DN", 200, 0, "ExitDn", "CENTRE", u"Video"},
    {"LOCALTEXT_VRS_OPTIONMENU_GAMEPLAY_UP", 200, 0, "ExitUp", "CENTRE", u"Gameplay"},
    {"LOCALTEXT_VRS_OPTIONMENU_GAMEPLAY_DN", 200, 0, "ExitDn", "CENTRE", u"Gameplay"},
    {"LOCALTEXT_VRS_SOUNDMENU_SOUNDTITLE", 0, 0, "ExitTitle", nullptr, u"Sound"},
    {"LOCALTEXT_VRS_SOUNDMENU_MUSIC_ON", 0, 0, "Default", nullptr, u"Music"},
    {"LOCALTEXT_VRS_SOUNDMENU_SOUNDEFFECTS_ON", 0, 0, "Default", nullptr, u"Sound effects"},
    {"LOCALTEXT_VRS_SOUNDMENU_MUSIC_VOL", 0, 0, "Default", nullptr, u"Music volume"},
    {"LOCALTEXT_VRS_SOUNDMENU_SOUNDEFFECTS_VOL", 0, 0, "Default", nullptr, u"Effects volume"},
    {"LOCALTEXT_VRS_VIDEOMENU_VIDEOTITLE", 0, 0, "ExitTitle", nullptr, u"Video"},
    {"LOCALTEXT_VRS_VIDEOMENU_TRILINEAR_FILTERING", 0, 0, "Default", nullptr, u"Trilinear filtering"},
    {"LOCALTEXT_VRS_VIDEOMENU_FOG", 0, 0, "Default", nullptr, u"Fog"},
    {"LOCALTEXT_VRS_VIDEOMENU_HIGH_DETAIL_TEXTURES", 0, 0, "Default", nullptr, u"High-detail textures"},
    {"LOCALTEXT_VRS_VIDEOMENU_TEXTURE_COMPRESSION", 0, 0, "Default", nullptr, u"Texture compression"},
    {"LOCALTEXT_VRS_GAMEPLAYMENU_GAMEPLAYTITLE", 0, 0, "ExitTitle", nullptr, u"Gameplay"},
    {"LOCALTEXT_VRS_GAMEPLAYMENU_SCROLL_SPEED", 0, 0, "Default", nullptr, u"Scroll speed"},
    {"LOCALTEXT_VRS_GAMEPLAYMENU_GAME_SPEED", 0, 0, "Default", nullptr, u"Game speed"},

    // Save-game dialog and save-slot descriptions.
    {"LOCALTEXT_VRS_SAVEGAME_SAVEGAMETITLE", 0, 0, "WrldDefaultTitle", nullptr, u"Save Game"},
    {"LOCALTEXT_VRS_SAVEGAME_SAVE_FAILED", 0, 0, "WrldDefaultTitle", nullptr, u"Not saved!"},
    {"LOCALTEXT_VRS_SAVEGAME_LATEST_SAVE_SLOT", 0, 0, "CLoadSlotNameUp", nullptr, u"Latest"},
    {"LOCALTEXT_VRS_SAVEGAMEMENU_SAVE_SLOT_EMPTY", 0, 0, "CLoadSlotNameGreyedOut", nullptr, u"Empty: double-click here"},
    {"LOCALTEXT_VRS_SAVEGAMEMENU_NATION_NAME_LABEL", 0, 0, "CLoadSlotNameUp", nullptr, u"Clan:"},
    {"LOCALTEXT_VRS_OPTIONS_SAVE_RULER_LABEL", 0, 0, "CLoadSlotNameUp", nullptr, u"Ruler:"},
    {"LOCALTEXT_VRS_OPTIONS_SAVE_CMP_DATE_LABEL", 0, 0, "CLoadSlotNameUp", nullptr, u"Date:"},
    {"LOCALTEXT_VRS_OPTIONS_SAVE_CONFIRM_OVERWRITE", 320, 0, "Default", nullptr,
     u"This slot holds a saved campaign. Overwrite it?"},
    {"LOCALTEXT_VRS_OPTIONS_SAVE_SLOT_NAME_PROMPT", 320, 0, "Default", nullptr, u"Name of the saved campaign:"},
    {"LOCALTEXT_VRS_CMN_DELETE_SAVED_SLOT", 320, 0, "Default", nullptr, u"Delete the campaign saved in this slot?"},
    {"LOCALTEXT_VRS_WRLD_GAMEMENU_BCE_PREFIX", 0, 0, "Default", nullptr, u"BCE"},
    {"LOCALTEXT_VRS_WRLD_GAMEMENU_AD_PREFIX", 0, 0, "Default", nullptr, u"CE"},
    {"LOCALTEXT_VRS_WRLD_GAMEMENU_MONTH1", 0, 0, "Default", nullptr, u"January"},
    {"LOCALTEXT_VRS_WRLD_GAMEMENU_MONTH2", 0, 0, "Default", nullptr, u"February"},
    {"LOCALTEXT_VRS_WRLD_GAMEMENU_MONTH3", 0, 0, "Default", nullptr, u"March"},
    {"LOCALTEXT_VRS_WRLD_GAMEMENU_MONTH4", 0, 0, "Default", nullptr, u"April"},
    {"LOCALTEXT_VRS_WRLD_GAMEMENU_MONTH5", 0, 0, "Default", nullptr, u"May"},
    {"LOCALTEXT_VRS_WRLD_GAMEMENU_MONTH6", 0, 0, "Default", nullptr, u"June"},
    {"LOCALTEXT_VRS_WRLD_GAMEMENU_MONTH7", 0, 0, "Default", nullptr, u"July"},
    {"LOCALTEXT_VRS_WRLD_GAMEMENU_MONTH8", 0, 0, "Default", nullptr, u"August"},
    {"LOCALTEXT_VRS_WRLD_GAMEMENU_MONTH9", 0, 0, "Default", nullptr, u"September"},
    {"LOCALTEXT_VRS_WRLD_GAMEMENU_MONTH10", 0, 0, "Default", nullptr, u"October"},
    {"LOCALTEXT_VRS_WRLD_GAMEMENU_MONTH11", 0, 0, "Default", nullptr, u"November"},
    {"LOCALTEXT_VRS_WRLD_GAMEMENU_MONTH12", 0, 0, "Default", nullptr, u"December"},

    // Campaign menu and mission briefing.
    {"LOCALTEXT_VRS_CMPG1TITLE", 270, 0, "CMenuTitle", "CENTRE", u"The Vorsan Campaign"},
    {"LOCALTEXT_VRS_CMPG2TITLE", 270, 0, "CMenuTitle", "CENTRE", u"The Kesrith Campaign"},
    {"LOCALTEXT_VRS_CMPG3TITLE", 270, 0, "CMenuTitle", "CENTRE", u"The Duvane Campaign"},
    {"LOCALTEXT_VRS_CMPG1_DESCRIPTION", 841, 0, "CMenuDesc", nullptr,
     u"Lead the Vorsan clan from its highland castles. Your neighbours are wary, your treasury is thin "
     u"and your generals are young.\nUnite the provinces before a rival does."},
    {"LOCALTEXT_VRS_CMPG2_DESCRIPTION", 841, 0, "CMenuDesc", nullptr,
     u"The Kesrith hold the river plains and the richest markets of the land. Trade buys armies, but "
     u"armies must still win battles.\nDefend the plains and carry the war north."},
    {"LOCALTEXT_VRS_CMPG3_DESCRIPTION", 841, 0, "CMenuDesc", nullptr,
     u"The Duvane are few, proud and surrounded. Every castle counts and every battle matters.\n"
     u"Hold the coast and strike where the enemy is weakest."},

    // Names shown by the campaign screens when a look-up fails, titles and backgrounds of persons.
    {"LOCALTEXT_VRS_CASTLENAME_UNKNOWN", 0, 0, "Default", nullptr, u"Unknown castle"},
    {"LOCALTEXT_VRS_WRLD_TITLE_EMPEROR", 0, 0, "Default", nullptr, u"Emperor"},
    {"LOCALTEXT_VRS_WRLD_TITLE_SHOUGON", 0, 0, "Default", nullptr, u"Supreme General"},
    {"LOCALTEXT_VRS_WRLD_TITLE_MIN", 0, 0, "Default", nullptr, u"Minister"},
    {"LOCALTEXT_VRS_WRLD_TITLE_CHIEF_MIN", 0, 0, "Default", nullptr, u"Chief Minister"},
    {"LOCALTEXT_VRS_WRLD_TITLE_SHOUHO", 0, 0, "Default", nullptr, u"General"},
    {"LOCALTEXT_VRS_WRLD_TITLE_SAMURAI", 0, 0, "Default", nullptr, u"Warrior"},
    {"LOCALTEXT_VRS_WRLD_TITLE_PEASANT", 0, 0, "Default", nullptr, u"Peasant"},
    {"LOCALTEXT_VRS_BACKGROUND_NOBLE", 0, 0, "Default", nullptr, u"Noble"},
    {"LOCALTEXT_VRS_BACKGROUND_GOVERNMENT_OFFICIAL", 0, 0, "Default", nullptr, u"Government official"},
    {"LOCALTEXT_VRS_BACKGROUND_MINISTER", 0, 0, "Default", nullptr, u"Minister"},
    {"LOCALTEXT_VRS_BACKGROUND_SAMURAI", 0, 0, "Default", nullptr, u"Warrior"},
    {"LOCALTEXT_VRS_BACKGROUND_PEASANT", 0, 0, "Default", nullptr, u"Peasant"},
    {"LOCALTEXT_VRS_BACKGROUND_MONK", 0, 0, "Default", nullptr, u"Monk"},
    {"LOCALTEXT_VRS_BACKGROUND_GUARDIAN", 0, 0, "Default", nullptr, u"Guardian"},
    {"LOCALTEXT_VRS_BACKGROUND_NINJA", 0, 0, "Default", nullptr, u"Scout"},
    {"LOCALTEXT_VRS_BACKGROUND_MERCHANT", 0, 0, "Default", nullptr, u"Merchant"},
    {"LOCALTEXT_VRS_BACKGROUND_MASTER_SWORDSMAN", 0, 0, "Default", nullptr, u"Master swordsman"},
    {"LOCALTEXT_VRS_BACKGROUND_MAGISTRATE", 0, 0, "Default", nullptr, u"Magistrate"},
    {"LOCALTEXT_VRS_BACKGROUND_PIRATE", 0, 0, "Default", nullptr, u"Pirate"},

    // Campaign end report.
    {"LOCALTEXT_VRS_CMPGNEND_SCORE", 0, 0, "CmpgnEnd", nullptr, u"Final score"},
    {"LOCALTEXT_VRS_CMPGNEND_BRAVERY_SCORE", 0, 0, "CmpgnEnd", nullptr, u"Bravery:"},
    {"LOCALTEXT_VRS_CMPGNEND_HONOUR_SCORE", 0, 0, "CmpgnEnd", nullptr, u"Honour:"},
    {"LOCALTEXT_VRS_CMPGNEND_ACHIEVEMENT_SCORE", 0, 0, "CmpgnEnd", nullptr, u"Achievement:"},
    {"LOCALTEXT_VRS_CMPGNEND_PERSONALINFO_TITLE", 0, 0, "CmpgnEnd", nullptr, u"The Ruler"},
    {"LOCALTEXT_VRS_CMPGNEND_PERSONALINFO_NAME_TITLE", 0, 0, "CmpgnEnd", nullptr, u"Name:"},
    {"LOCALTEXT_VRS_CMPGNEND_PERSONALINFO_AGE_TITLE", 0, 0, "CmpgnEnd", nullptr, u"Age:"},
    {"LOCALTEXT_VRS_CMPGNEND_PERSONALINFO_NATIONNAME_TITLE", 0, 0, "CmpgnEnd", nullptr, u"Clan:"},
    {"LOCALTEXT_VRS_CMPGNEND_PERSONALINFO_YEARSINTHRONE_TITLE", 0, 0, "CmpgnEnd", nullptr, u"Years on the throne:"},
    {"LOCALTEXT_VRS_CMPGNEND_PERSONALINFO_BATTLES_TITLE", 0, 0, "CmpgnEnd", nullptr, u"Battles:"},
    {"LOCALTEXT_VRS_CMPGNEND_PERSONALINFO_BATTLESWONLOST_TITLE", 0, 0, "CmpgnEnd", nullptr, u"Won / lost:"},
    {"LOCALTEXT_VRS_CMPGNEND_PERSONALINFO_POPULARITY_TITLE", 0, 0, "CmpgnEnd", nullptr, u"Popularity:"},
    {"LOCALTEXT_VRS_CMPGNEND_PERSONALINFO_NOASSASSINATIONS_TITLE", 0, 0, "CmpgnEnd", nullptr, u"Assassinations:"},
    {"LOCALTEXT_VRS_CMPGNEND_PERSONALINFO_SPECIALITEMS_TITLE", 0, 0, "CmpgnEnd", nullptr, u"Special items:"},
    {"LOCALTEXT_VRS_CMPGNEND_NATIONINFO_MIL_TITLE", 0, 0, "CmpgnEnd", nullptr, u"The Army"},
    {"LOCALTEXT_VRS_CMPGNEND_NATIONINFO_MIL_TOTALMILITARY_TITLE", 0, 0, "CmpgnEnd", nullptr, u"Troops:"},
    {"LOCALTEXT_VRS_CMPGNEND_NATIONINFO_MIL_TOTALBATTLES_TITLE", 0, 0, "CmpgnEnd", nullptr, u"Battles:"},
    {"LOCALTEXT_VRS_CMPGNEND_NATIONINFO_MIL_BATTLESWONLOST_TITLE", 0, 0, "CmpgnEnd", nullptr, u"Won / lost:"},
    {"LOCALTEXT_VRS_CMPGNEND_NATIONINFO_MIL_NATIONSELIMINATED_TITLE", 0, 0, "CmpgnEnd", nullptr,
     u"Clans eliminated:"},
    {"LOCALTEXT_VRS_CMPGNEND_NATIONINFO_MIL_CITIESTAKEN_TITLE", 0, 0, "CmpgnEnd", nullptr, u"Castles taken:"},
    {"LOCALTEXT_VRS_CMPGNEND_NATIONINFO_MIL_CITIESCONVERTED_TITLE", 0, 0, "CmpgnEnd", nullptr,
     u"Castles won over:"},
    {"LOCALTEXT_VRS_CMPGNEND_CONTINUE_WITH_SUCCESSOR", 320, 0, "Default", nullptr,
     u"Your ruler is gone. Choose a successor to carry on the campaign:"},
    {"LOCALTEXT_VRS_CMPGNEND_DLGCONFIRMEXIT_NATION_TAKEN_OVER", 320, 0, "Default", nullptr,
     u"Your clan has been conquered. The campaign is over."},
    {"LOCALTEXT_VRS_CMPGNEND_DLGCONFIRMEXIT_MAIN_NOCHILDREN", 320, 0, "Default", nullptr,
     u"Your ruler died without an heir. The campaign is over."},
    {"LOCALTEXT_VRS_CMPGNEND_DLGCONFIRMEXIT_EXIT", 0, 0, "Default", nullptr, u"Return to the main menu"},
};

// Key parts for the three levels, lowest first. The same array serves bravery, honour and
// achievement, so a changed spelling here changes all three places in every generated key. The
// index is shared with the word arrays below: 0 is LOW and goes with "cautious", "ruthless" and
// "left little behind".
const char* const s_levels[] = {"LOW", "MED", "HI"};
// Indexed by the bravery level. The word comes directly after the fixed "A " of the sentence, so
// it has to begin with a consonant sound; a word such as "intrepid" would give "A intrepid". The
// loops run to a literal 3, so each of the word arrays needs exactly as many entries as s_levels.
const char16_t* const s_braveryWords[] = {u"cautious", u"steady", u"fearless"};
// Indexed by the honour level. These words follow " and ", not the article, which is why
// "honourable" with its silent h can stand here without upsetting the grammar.
const char16_t* const s_honourWords[] = {u"ruthless", u"fair", u"honourable"};
// Indexed by the achievement level. Each phrase completes "ruler who ...", so it starts with a
// verb in the past tense and carries no full stop; the constructor adds that.
const char16_t* const s_achievementWords[] = {u"left little behind", u"left a lasting mark",
                                             u"changed the land for ever"};

// The 27 ruler descriptions of the campaign end, one per level of bravery, honour and achievement.
struct SRulerTexts {
    // Owns the characters of the generated keys. Entry i of keys, texts and blocks belongs to the
    // same combination of levels, so the three vectors must keep the same length and order.
    std::vector<std::string> keys;
    // Owns the generated sentences, in UTF-16 like the u"" literals of the table.
    std::vector<std::u16string> texts;
    // Entries in the same form as the table, made from the c_str() pointers of keys and texts.
    // Wherever an entry keeps such a pointer, it holds only while those two vectors stay
    // unchanged. A copy of the whole object would not help either: its blocks would still refer to
    // the strings of the source object.
    std::vector<SDemoText> blocks;

    // Works in two passes: the first creates all strings, the second takes their addresses. After
    // construction nothing adds to or alters the vectors, which keeps the addresses good.
    SRulerTexts()
    {
        // Achievement changes fastest and bravery slowest, so a combination lands at index b * 9 +
        // h * 3 + a. For b = 0, h = 2, a = 1 that is 7, with the key ending in
        // LOW_BRV_HI_HNR_MED_ACH and the text "A cautious and honourable ruler who left a lasting
        // mark."
        for (int b = 0; b < 3; ++b)
            for (int h = 0; h < 3; ++h)
                for (int a = 0; a < 3; ++a) {
                    // In the key the level stands before its tag, as in LOW_BRV, and the order is
                    // bravery, honour, achievement. The first piece is wrapped in std::string
                    // because a literal and a const char* cannot be added to each other; from
                    // there on each + appends to a string.
                    keys.push_back(std::string("LOCALTEXT_VRS_CMPGNEND_RULER_DESC_") + s_levels[b] + "_BRV_" +
                                   s_levels[h] + "_HNR_" + s_levels[a] + "_ACH");
                    // Uses the same b, h and a as the key above, so that the wording always
                    // matches the levels named in the key. The explicit std::u16string is needed
                    // for the same reason as the std::string there.
                    texts.push_back(std::u16string(u"A ") + s_braveryWords[b] + u" and " + s_honourWords[h] +
                                    u" ruler who " + s_achievementWords[a] + u".");
                }
        // Runs only once both vectors have reached their full size. Taking c_str() inside the
        // loops above would be fragile, since a later push_back may reallocate the vector and move
        // the strings, and a string that stores its characters inside itself then has them at a
        // new address. All sentences get 600 as their number, while the table's "CmpgnEnd" labels
        // have 0.
        for (size_t i = 0; i < keys.size(); ++i)
            blocks.push_back({keys[i].c_str(), 600, 0, "CmpgnEnd", nullptr, texts[i].c_str()});
    }
};

} // namespace

// Returns a view, not a copy: the caller owns nothing and can't change the entries through it.
// Repeated calls give the same entries at the same addresses, so the view may be kept until the
// static objects are destroyed at program exit.
std::span<const SDemoText> DEMO_GetFrontEndTexts()
{
    // The lambda runs once, on the first call; the language makes other threads wait that arrive
    // during this initialisation. As the vector is const, it never reallocates afterwards and
    // spans given out earlier stay valid.
    static const std::vector<SDemoText> s_all = [] {
        // Static, because the list goes on using the strings after the lambda has returned; a
        // plain local would take them with it. Its construction finishes before that of s_all, so
        // at exit it is destroyed after s_all and the entries do not outlive their strings.
        static const SRulerTexts s_ruler;
        // Copies the entries of the table; std::begin and std::end take its length from the array,
        // so a new line in the table needs no count adjusted here.
        std::vector<SDemoText> all(std::begin(s_frontEndTexts), std::end(s_frontEndTexts));
        // Appends the 27 ruler entries behind the table. Copying the blocks is fine, since the
        // pointers they were made from lead into s_ruler and not into this vector.
        all.insert(all.end(), s_ruler.blocks.begin(), s_ruler.blocks.end());
        return all;
    }();
    // Converts to a span over the vector's storage, without copying any entries.
    return s_all;
}
