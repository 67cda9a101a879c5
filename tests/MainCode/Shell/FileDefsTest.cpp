// Tests of the file-id table: sample paths of every rule and fixed list, table shape, opening.
#include "MainCode/Shell/FileDefs.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Fonts/FontNames.h"
#include "MainCode/Shell/FileTable.h"
#include "Platform/TempFolder.h"
#include "System/File.h"

namespace {

// Checks the table that turns a file id into a path, then the opening of files through it. Two
// lists of ids with their expected paths sample the table from outside, while other tests walk its
// ranges and check their order, their size and the agreement between the rule ranges and the fixed
// ones. A count over the whole id space catches ids gained or lost between the samples. Paths are
// compared letter for letter, with backslashes and odd spellings kept; only the opening of a file
// is expected to overlook letter case.
struct SPathCase {
    int nFileID;
    // An empty text is an expectation of its own: the id must have no path, either as a gap
    // between ranges or as an id outside the table.
    const char* pszPath;
};

// The first and last id of each range, ids just outside, and the odd spellings, as listed.
const SPathCase s_pathCases[] = {
    {-1, ""},
    {0, "data\\avi\\Ending Victory.avi"},
    {3, "data\\avi\\Intro.avi"},
    {4, ""},
    {5, "data\\cmn\\cmn_data_mgl_lookup.txt"},
    {6, "data\\cmn\\game_profile_list.gpl"},
    // Formations: nine clans per profile.
    {7, "data\\cmn\\profile1\\customized_army_formation_clan1.frm"},
    {15, "data\\cmn\\profile1\\customized_army_formation_clan9.frm"},
    {16, "data\\cmn\\profile2\\customized_army_formation_clan1.frm"},
    {97, "data\\cmn\\profile11\\customized_army_formation_clan1.frm"},
    {98, "images\\tctc\\dlgsavetaticform_bkgnd.bmp"},
    {101, "images\\menu\\dlgyesno_bkgnd.bmp"},
    {102, "images\\menu\\dlgipaddress_bkgrnd.bmp"},
    {103, "images\\multiconnect\\multiconnect_bkgnd.bmp"},
    {107, "images\\multiconnect\\multiconnect_game_description_box.bmp"},
    {108, "images\\multiconnect\\multiconnect_civ1_logo.bmp"},
    {117, "images\\multiconnect\\multiconnect_civ10_logo.bmp"},
    {118, "images\\multiconnect\\multiconnect_btn_profile_edit_army.bmp"},
    {120, "images\\multiconnect\\multiconnect_btn_profile_create_profile.bmp"},
    {121, "images\\cmn\\cmn_btn_small_rectangle.bmp"},
    {122, "images\\cmn\\cmn_btn_small_rectangle.bmp"},
    {126, "images\\afbt\\units\\afbt_icon_unit_type_Archer_Cavalry.bmp"},
    {140, "images\\afbt\\afbt_bkgnd_DlgExceedReward.bmp"},
    {142, "images\\cmn\\dlgoptions_ bkgnd.bmp"},
    {149, "images\\cmn\\dlgoptions_btn_save_curr_game.bmp"},
    {150, "images\\cmn\\dlgoptions_tab1.bmp"},
    {154, "images\\cmn\\dlgoptions_tab5.bmp"},
    {155, "images\\cmn\\dlgoptions_tab1_label.bmp"},
    {159, "images\\cmn\\dlgoptions_tab5_label.bmp"},
    {160, "images\\cmn\\dlgoptions_volume1.bmp"},
    {170, "images\\cmn\\dlgoptions_volume11.bmp"},
    {171, "images\\cmn\\dlgoptions_volume1.bmp"},
    {181, "images\\cmn\\dlgoptions_volume11.bmp"},
    {182, "images\\cmn\\dlgoptions_greyed_out_volume1.bmp"},
    {203, "images\\cmn\\dlgoptions_greyed_out_volume11.bmp"},
    {204, "images\\cmn\\dlgoptions_volume1.bmp"},
    {214, "images\\cmn\\dlgoptions_volume11.bmp"},
    {215, "images\\wrld\\wrld_btn_ok_small.BMP"},
    {216, "images\\wrld\\wrld_btn_cancel_small.BMP"},
    {219, "images\\afbt\\afbt_bkgnd_defeat.jpg"},
    {220, ""},
    {221, "images\\crd\\crd_bkgnd.jpg"},
    {225, "sound\\intro\\music\\bttl_music_WMox.wav"},
    {230, "images\\menu\\Menu_btn_menuItem.bmp"},
    {234, "images\\menu\\menu_btn_ToExit.bmp"},
    {247, "images\\cmenu\\cmenu_bkgnd_main.bmp"},
    {253, "images\\cmenu\\cmenu_btn_CTitleBtn.bmp"},
    {256, "images\\cmenu\\cmenu_btn_GenericPortrait.bmp"},
    {257, "images\\cmenu\\cmenu_bkgnd_DlgError.bmp"},
    {279, "images\\tctc\\tctc_icon_div_type_catapultMini.bmp"},
    {280, "images\\tctc\\tctc_bkgnd.jpg"},
    {296, "images\\tctc\\tctc_icon_Formation1.bmp"},
    {297, ""},
    {298, "images\\tctc\\tctc_btn_GenericFaded.bmp"},
    {300, "images\\tctc\\tctc_btn_PrevFormation.bmp"},
    {301, "images\\tctc\\tctc_anim_UnitDot0.bmp"},
    {321, "images\\tctc\\tctc_anim_UnitDot20.bmp"},
    {322, "images\\tctc\\tctc_icon_DivSlot.bmp"},
    {327, "images\\tctc\\tctc_bkgnd_DlgNeedMarshall.bmp"},
    // Portraits 0 to 1000 and their small forms.
    {328, "images\\cmn\\portraits\\cmn_icon_Portrait0.bmp"},
    {1328, "images\\cmn\\portraits\\cmn_icon_Portrait1000.bmp"},
    {1329, "images\\cmn\\portraits\\cmn_icon_Portrait0Mini.bmp"},
    {2329, "images\\cmn\\portraits\\cmn_icon_Portrait1000Mini.bmp"},
    {2330, ""},
    {2331, "images\\wrld\\CampaignLong\\wrld_icon_MiniMap.bmp"},
    {2340, "data\\wrld\\CampaignLong\\wrld_data_MountainWaypoints.lst"},
    {2341, "data\\wrld\\CampaignLong\\wrld_data_MoveCostTable0.tbl"},
    {2840, "data\\wrld\\CampaignLong\\wrld_data_MoveCostTable499.tbl"},
    {2841, "data\\wrld\\CampaignLong\\wrld_data_MoveCostTable500.tbl"},
    {2842, "images\\wrld\\CampaignLong\\wrld_icon_MiniMapFrame.bmp"},
    {2850, "images\\wrld\\wrld_dlg_bkgnd_CityMainJAPAN.bmp"},
    {2878, "images\\wrld\\wrld_btn_MoveConfirm.bmp"},
    {2879, "images\\wrld\\wrld_anim_ArmyDotred.bmp"},
    {2882, "images\\wrld\\wrld_anim_ArmyDotgreen_cyan.bmp"},
    {2896, "images\\wrld\\wrld_anim_ArmyDotpale_blue.bmp"},
    {2897, "images\\wrld\\wrld_anim_ArmyDot.bmp"},
    {2898, "images\\wrld\\wrld_icon_ArmySymbolred.bmp"},
    {2916, "images\\wrld\\wrld_icon_ArmySymbol.bmp"},
    {2917, ""},
    {2935, ""},
    {2936, "images\\wrld\\wrld_icon_NavyShipred.bmp"},
    {2954, "images\\wrld\\wrld_icon_NavyShip.bmp"},
    {2955, "images\\wrld\\wrld_anim_port.bmp"},
    {2956, "images\\wrld\\wrld_icon_city.bmp"},
    {2957, ""},
    {3457, "images\\wrld\\dlgEngageArmy_bkgnd.bmp"},
    {3468, "images\\tctc\\tctc_icon_div_type_Navy.bmp"},
    {3470, "images\\wrld\\dlgCityMain_icon_ArmyPanel.bmp"},
    {3479, "images\\wrld\\dlgCityMain_icon_PortraitHolder.bmp"},
    {3480, "images\\wrld\\dlgCityMain_btn_ArmyFlag01.bmp"},
    {3488, "images\\wrld\\dlgCityMain_btn_ArmyFlag09.bmp"},
    {3489, "images\\wrld\\dlgCityMain_btn_ArmyFlag10.bmp"},
    {3580, "images\\wrld\\dlgCityMain_btn_ArmyFlag101.bmp"},
    {3581, "images\\wrld\\dlgCityMain_btn_NavyFlag01.bmp"},
    {3590, "images\\wrld\\dlgCityMain_btn_NavyFlag10.bmp"},
    {3681, "images\\wrld\\dlgCityMain_btn_NavyFlag101.bmp"},
    {3686, "images\\wrld\\dlgcitymain_anim_CompletionMeter.bmp"},
    {3723, "images\\wrld\\dlgDivInfo_bkgnd_DlgNotEnoughGold.bmp"},
    {3724, "data\\bttl\\bttl_data_TerrainObjDB.tom"},
    {3728, "data\\cmn\\cmn_data_CurrentDatabaseFormationList.fed"},
    {3736, "data\\cmn\\cmn_data_BattleOfAlexandria_30BC.per"},
    {3738, "data\\wrld\\wrld_data_CampaignStartMasterList.ste"},
    {3739, "data\\cmn\\Profile1\\wrld_data_LongSaved.ste"},
    {3740, ""},
    {3776, "data\\cmn\\Profile1\\wrld_data_RomeAndEgyptSaved.gs"},
    {3786, ""},
    // Save slots: five per profile.
    {3787, "data\\cmn\\profile1\\wrld_data_slot1_saved_game.gs"},
    {3791, "data\\cmn\\profile1\\wrld_data_slot5_saved_game.gs"},
    {3792, "data\\cmn\\profile2\\wrld_data_slot1_saved_game.gs"},
    {3837, "data\\cmn\\profile11\\wrld_data_slot1_saved_game.gs"},
    {3838, "data\\cmn\\profile1\\wrld_data_slot1_saved_game.ste"},
    {3888, "data\\cmn\\profile11\\wrld_data_slot1_saved_game.ste"},
    {3889, "data\\cmn\\profile1\\save_game_slot1_info.slt"},
    {3939, "data\\cmn\\profile11\\save_game_slot1_info.slt"},
    {3940, "images\\bttl\\mapdata\\bttl_bkgnd_BFieldSnow1.bmp"},
    {3951, "data\\bttl\\mapdata\\bttl_data_BFieldDefaultAltmap.bmp"},
    {3954, "terrain\\bttl_data_TerrainDataDefault.ted"},
    {3956, ""},
    {4010, "images\\bttl\\terrain\\bttl_icon_TreeDead4.bmp"},
    {4057, "images\\bttl\\terrain\\bttl_icon_Treeredmaple1.bmp"},
    {4076, "images\\bttl\\terrain\\bttl_icon_Treeruralmaple10.bmp"},
    {4957, "images\\bttl\\terrain\\bttl_icon_FlagCarthage1.bmp"},
    {5032, "images\\bttl\\terrain\\bttl_icon_FlagCarthage1.bmp"},
    {5033, ""},
    // Shadows exist only for base pictures that have a path.
    {5034, ""},
    {5088, "images\\bttl\\terrain\\bttl_icon_TreeDead4Shadow.bmp"},
    {5135, "images\\bttl\\terrain\\bttl_icon_Treeredmaple1Shadow.bmp"},
    {5214, "images\\bttl\\terrain\\bttl_icon_PlantReeds5Shadow.bmp"},
    {6034, ""},
    {6035, ""},
    {6089, "images\\bttl\\terrain\\bttl_icon_TreeDead4ShadowAlpha.bmp"},
    {6215, "images\\bttl\\terrain\\bttl_icon_PlantReeds5ShadowAlpha.bmp"},
    {7035, ""},
    {7036, "data\\bttl\\bttl_data_alphatable.tbl"},
    {7037, "sound\\bttl\\effects\\bttl_sfx_RifleMultiple.wav"},
    {7066, "sound\\bttl\\effects\\bttl_sfx_RAIN1.wav"},
    {7075, "sound\\bttl\\effects\\bttl_sfx_snow5.wav"},
    {7076, ""},
    // Unit sets: blocks of 19 colours.
    {7077, "images\\bttl\\unit sets\\rome\\bttl_anim_RomeHeavyInfantryGeneric.bmp"},
    {7095, "images\\bttl\\unit sets\\rome\\bttl_anim_RomeHeavyInfantryGeneric.bmp"},
    {7096, "images\\bttl\\unit sets\\rome\\bttl_anim_RomeLightInfantryGeneric.bmp"},
    {7209, "images\\bttl\\unit sets\\rome\\bttl_anim_RomeMarshallGeneric.bmp"},
    {7210, "images\\bttl\\unit sets\\rome\\bttl_anim_RomeElephantRiderred.bmp"},
    {7213, "images\\bttl\\unit sets\\rome\\bttl_anim_RomeElephantRidergreen_cyan.bmp"},
    {7228, "images\\bttl\\unit sets\\rome\\bttl_anim_RomeElephantRider.bmp"},
    {7324, "images\\bttl\\unit sets\\rome\\bttl_anim_RomeChariotRiderred.bmp"},
    {7343, "images\\bttl\\unit sets\\rome\\bttl_anim_RomeChariotRiderred.bmp"},
    {7475, "images\\bttl\\unit sets\\rome\\bttl_anim_RomeCatapult.bmp"},
    {7476, ""},
    {7477, "images\\bttl\\unit sets\\carthage\\bttl_anim_CarthageHeavyInfantryGeneric.bmp"},
    {7856, "images\\bttl\\unit sets\\carthage\\bttl_anim_CarthageCatapultGeneric.bmp"},
    {7857, ""},
    {7858, "images\\bttl\\unit sets\\persia\\bttl_anim_PersiaHeavyInfantryGeneric.bmp"},
    {8237, "images\\bttl\\unit sets\\persia\\bttl_anim_PersiaCatapultGeneric.bmp"},
    {8239, "images\\bttl\\unit sets\\egypt\\bttl_anim_EgyptHeavyInfantryGeneric.bmp"},
    {8618, "images\\bttl\\unit sets\\egypt\\bttl_anim_EgyptCatapultGeneric.bmp"},
    {8620, "images\\bttl\\unit sets\\India\\bttl_anim_IndiaHeavyInfantryGeneric.bmp"},
    {8847, "images\\bttl\\unit sets\\India\\bttl_anim_IndiaElephantCoverGeneric.bmp"},
    {8848, ""},
    {8849, "images\\bttl\\unit sets\\China\\bttl_anim_ChinaHeavyInfantryGeneric.bmp"},
    {8981, "images\\bttl\\unit sets\\China\\bttl_anim_ChinaMarshallGeneric.bmp"},
    {8983, "images\\bttl\\unit sets\\JAPAN\\bttl_anim_JAPANHeavyInfantryGeneric.bmp"},
    {9020, "images\\bttl\\unit sets\\JAPAN\\bttl_anim_JAPANLightInfantryGeneric.bmp"},
    {9021, "images\\bttl\\unit sets\\JAPAN\\bttl_anim_JapanRiflemanrGeneric.bmp"},
    {9039, "images\\bttl\\unit sets\\JAPAN\\bttl_anim_JapanRiflemanrGeneric.bmp"},
    {9040, "images\\bttl\\unit sets\\JAPAN\\bttl_anim_JAPANArcherGeneric.bmp"},
    {9134, "images\\bttl\\unit sets\\JAPAN\\bttl_anim_JAPANMarshallGeneric.bmp"},
    {9136, "images\\bttl\\unit sets\\Mongolia\\bttl_anim_MongoliaHeavyInfantryGeneric.bmp"},
    {9192, "images\\bttl\\unit sets\\Mongolia\\bttl_anim_MongoliaCavalryGeneric.bmp"},
    {9194, "images\\bttl\\unit sets\\Gaul\\bttl_anim_GaulHeavyInfantryGeneric.bmp"},
    {9307, "images\\bttl\\unit sets\\Gaul\\bttl_anim_GaulMarshallGeneric.bmp"},
    {9308, ""},
    {9309, "images\\bttl\\unit sets\\JAPAN\\bttl_anim_VORSANHeavyInfantryGeneric.bmp"},
    {9313, "images\\bttl\\unit sets\\JAPAN\\bttl_anim_JAPANCaptainGeneric.bmp"},
    {9316, "images\\bttl\\unit sets\\JAPAN\\bttl_anim_VorsanRiflemanrGeneric.bmp"},
    {9325, "images\\bttl\\unit sets\\JAPAN\\bttl_anim_KesrithRiflemanrGeneric.bmp"},
    {9480, "data\\bttl\\unit sets\\bttl_data_RomanHeavyInfantry.isd"},
    {9494, "data\\bttl\\unit sets\\bttl_data_RomanChariotRider.isd"},
    {9535, "data\\bttl\\unit sets\\bttl_data_PersiaChariotRider.isd"},
    {9542, "data\\bttl\\unit sets\\bttl_data_PersiaCatapult.isd"},
    {9594, "data\\bttl\\unit sets\\bttl_data_JapanRiflemanrGeneric.isd"},
    {9600, "data\\bttl\\unit sets\\bttl_data_MongoliaRifleman.isd"},
    {9625, "data\\bttl\\unit sets\\bttl_data_KESRITHRiflemanrGeneric.isd"},
    {9653, "images\\bttl\\effects\\bttl_anim_snow1.bmp"},
    {9658, "images\\bttl\\effects\\bttl_animAlpha_fog1.bmp"},
    {9722, "images\\bttl\\effects\\bttl_animAlpha_unitsplash8.bmp"},
    {9724, "images\\bttl\\bttl_anim_RifleBullet.bmp"},
    {9759, "images\\bttl\\interface\\bttl_btn_IfcDivOrdersFormation.bmp"},
    {9760, ""},
    {9795, "images\\bttl\\interface\\bttl_btn_IfcFriendlyArmyCommRetreat.bmp"},
    // Fonts 0 to 30.
    {9796, "data\\cmn\\fonts\\cmn_data_EnglishFontDefault.luf"},
    {9826, "data\\cmn\\fonts\\cmn_data_EnglishFontPortrait.luf"},
    {9827, ""},
    {9896, ""},
    {9897, "images\\cmn\\fonts\\cmn_anim_EnglishFontDefault.bmp"},
    {9927, "images\\cmn\\fonts\\cmn_anim_EnglishFontPortrait.bmp"},
    {9928, ""},
    {9997, ""},
    {9998, "Data\\cmn\\cmn_data_InputParams.ini"},
    {9999, "imgaes\\cmn\\cmn_anim_exclamation_45.bmp"},
    {10000, "data\\cmn\\fonts\\cmn_data_EnglishTextDefs.txt"},
    {10002, "images\\bttl\\bttl_loading_bkgrnd.bmp"},
    {10010, "images\\wrld\\dlgEventWithOptions_bkgndBecomeAChristian.BMP"},
    {10013, "images\\wrld\\wrld_dlg_bkgnd_SpecailItemFromMerchant.bmp"},
    {10096, "images\\wrld\\dlgBattleReport_HumanWon_CastelBttl_bkgnd.BMP"},
    {10099, "images\\wrld\\dlgBattleReport_HumanLose_LandlBttl_bkgnd.BMP"},
    {10114, "images\\bttl\\bttl_anim_Arrow_Firehead.bmp"},
    {10115, "images\\bttl\\effects\\bttl_anim_WaterwaveCenter1.bmp"},
    {10126, "images\\bttl\\effects\\bttl_anim_WaterwaveRight4.bmp"},
    {10127, ""},
    {20000, ""},
};

// Paths that other subsystems name next to the id they ask for.
const SPathCase s_namedElsewhere[] = {
    {282, "images\\tctc\\tctc_btn_OK.bmp"},
    {323, "images\\tctc\\tctc_icon_DivSlotMove.bmp"},
    {2334, "data\\wrld\\CampaignLong\\wrld_data_BigLandHighwaymap15Land.bmp"},
    {2339, "data\\wrld\\CampaignLong\\wrld_data_PrecomputedHighwayMapSea.gph"},
    {2856, "images\\wrld\\wrld_btn_ArmyMenuMove.bmp"},
    {2864, "images\\wrld\\wrld_btn_ArmyMenuDisband.bmp"},
    {3732, "data\\cmn\\cmn_data_MultiplayerBattle.per"},
    {10005, "images\\wrld\\dlgEvent_bkgnd_DlgSuicidePlayerEvilness.bmp"},
    {10006, "images\\wrld\\dlgEvent_bkgnd_DlgLeaveClanByLowLoyalty.bmp"},
    {10007, "images\\wrld\\dlgEvent_bkgnd_DlgBattleOfOkehasama.bmp"},
    {10009, "images\\wrld\\dlgEvent_bkgnd_DlgIkkoIkkiNotHappy.bmp"},
    {10025, "images\\wrld\\dlgEventWithOptions_bkgndUseBodyDouble.BMP"},
    {10026, "images\\wrld\\dlgEventWithOptions_bkgnTreaties.BMP"},
    {10028, "images\\wrld\\dlgEventWithOptions_bkgnVorsanThiefFound.BMP"},
    {10029, "images\\wrld\\dlgEventWithOptions_bkgndVorsanSickness.BMP"},
    {10030, "images\\wrld\\dlgEventWithOptions_bkgnVorsanDeathNews2.BMP"},
    {10034, "images\\wrld\\dlgEventWithOptions_bkgndRevitalizingPortKashiwazaki.BMP"},
    {10047, "images\\wrld\\dlgEvent_bkgnd_DlgNotBecomeChristian.bmp"},
    {10052, "images\\wrld\\dlgEventWithOptions_bkgnVorsanMarrige.BMP"},
    {10054, "images\\wrld\\dlgEvent_bkgnd_DlgUseBodyDouble.bmp"},
    {10055, "images\\wrld\\dlgEvent_bkgnd_DlgVorsanSickAndArmyReturnHome.bmp"},
    {10057, "images\\wrld\\dlgEvent_bkgnd_DlgVorsanAllyWithDuvane.bmp"},
    {10059, "images\\wrld\\dlgEventWithOptions_bkgnVorsanThiefExecuted.BMP"},
    {10061, "images\\wrld\\dlgEventWithOptions_bkgnVorsanThiefLockup.BMP"},
    {10062, "images\\wrld\\dlgEvent_bkgnd_DlgVorsanSickAndContinueCampaign.bmp"},
    {10063, "images\\wrld\\dlgEventWithOptions_bkgnVorsanDeathNews.BMP"},
    {10080, "images\\wrld\\dlgEvent_bkgnd_DlgRevitalizedKashiwazaki.bmp"},
    {10086, "images\\wrld\\dlgEvent_bkgnd_DlgNotRevitalizedKashiwazaki.bmp"},
    {10092, "images\\wrld\\dlgEvent_bkgnd_DlgPlayerEliminatedShogun.bmp"},
    {10093, "images\\wrld\\dlgEvent_bkgnd_DlgAIEliminatedShogun.bmp"},
    {10094, "images\\wrld\\dlgEventWithOptions_bkgndVorsanDieUseBodyDouble.BMP"},
    {10097, "images\\wrld\\dlgBattleReport_HumanWon_LandlBttl_bkgnd.BMP"},
    {10098, "images\\wrld\\dlgBattleReport_HumanLose_CastlelBttl_bkgnd.BMP"},
    {10103, "images\\wrld\\dlgEvent_bkgnd_DlgDuvaneSuccessorConflict.bmp"},
    {10104, "images\\wrld\\dlgEvent_bkgnd_DlgArmyAttackedByWarriorMonk.bmp"},
    {10112, "images\\wrld\\dlgEvent_bkgnd_DlgDoNotGivePoorPeasantsGold.bmp"},
};

// Samples sit at the ends of the ranges, where a wrong step or start shows first. Formations count
// nine clans per profile from id 7: 16 = 7 + 9 gives profile 2, clan 1, and 97 = 7 + 90 gives
// profile 11, clan 1. Saved games count five slots per profile from 3787: 3792 is profile 2, slot
// 1, and 3837 = 3787 + 50 is profile 11, slot 1.
TEST(FileIdTable, SamplePathsOfEveryRuleAndList)
{
    // Some ranges follow others at a fixed distance, so moving one affects several samples. A
    // terrain picture's shadow lies 1078 ids higher and the shadow's alpha picture another 1001:
    // 4010 is TreeDead4, 5088 its shadow, 6089 the alpha form. Small portraits lie 1001 above the
    // full ones, 328 against 1329. The id in the message tells which row failed, as the loop goes
    // on after a mismatch.
    for (const SPathCase& sample : s_pathCases)
        EXPECT_EQ(FILE_GetFileName(sample.nFileID), sample.pszPath) << "file id " << sample.nFileID;
}

// These ids are asked for by number elsewhere, next to the path they are meant to give, so a shift
// in the table would load another picture without any error. The spellings vary from one id to the
// next, with bkgnd beside bkgn and .BMP beside .bmp, and have to stay as listed.
TEST(FileIdTable, PathsThatOtherSubsystemsName)
{
    for (const SPathCase& sample : s_namedElsewhere)
        EXPECT_EQ(FILE_GetFileName(sample.nFileID), sample.pszPath) << "file id " << sample.nFileID;
}

// Guards the shape of both tables rather than single paths. A range added in the wrong place, or a
// list with an alternative too many or too few, fails here even if no sample touches it.
TEST(FileIdTable, RangesAreSortedAndEachListHasOneAlternativePerStep)
{
    for (std::span<const SFileIdRange> ranges : {FILE_GetRuleRanges(), FILE_GetFixedRanges()}) {
        // Starts anew for each table, as a fixed range may lie inside a rule range. The value -1
        // lets the first range begin at id 0.
        int nPreviousLast = -1;
        for (const SFileIdRange& range : ranges) {
            SCOPED_TRACE(range.nFirst);
            // Strictly greater, so that two ranges of one table never share an id. Gaps are
            // allowed; their ids simply have no path from that table.
            EXPECT_GT(range.nFirst, nPreviousLast);
            EXPECT_LE(range.nFirst, range.nLast);
            // Ids run from 0 up to but not including FILE_ID_LIMIT, and both ends of a range
            // belong to it, so the last id must stay below the limit.
            EXPECT_LT(range.nLast, FILE_ID_LIMIT);
            nPreviousLast = range.nLast;
            // Only the two list rules spell out their alternatives in the text. Ranges of other
            // rules have passed the order checks above and have nothing to count.
            if (range.eRule != FILERULE_LIST && range.eRule != FILERULE_LIST_COLOUR) continue;
            const std::string text = range.pszText;
            const size_t nOpen = text.find('{');
            int nAlternatives = 1;
            // Alternatives stand between braces with bars between them, so their number is the
            // bars plus one: "{a|b|c}" has two bars and three alternatives. A text without a brace
            // counts as a single alternative.
            if (nOpen != std::string::npos)
                for (size_t i = nOpen; i < text.find('}'); ++i) nAlternatives += text[i] == '|';
            // Each alternative serves nStep ids in a row, and a step below 1 counts as 1. Seven
            // alternatives with a step of 19 need 7 x 19 = 133 ids, as many as there are from 7077
            // to 7209. With any other length some ids would be left without an alternative, or
            // some alternatives would never be reached.
            EXPECT_EQ(nAlternatives * std::max(range.nStep, 1), range.nLast - range.nFirst + 1);
        }
    }
}

// An id may be covered by a rule range and a fixed range at once. The path worked out from the
// fixed range alone has to equal the answer of the full lookup, so the two tables cannot disagree
// about a file.
TEST(FileIdTable, FixedPathsInsideRuleRangesNameTheSameFiles)
{
    // Walks every id of every fixed range, both ends included, and not just samples. A fixed path
    // changed without its rule, or the other way round, is reported with its id.
    for (const SFileIdRange& range : FILE_GetFixedRanges())
        for (int nFileID = range.nFirst; nFileID <= range.nLast; ++nFileID)
            EXPECT_EQ(FILE_GetPathInRange(range, nFileID), FILE_GetFileName(nFileID)) << "file id " << nFileID;
}

// Goes through the whole id space once. The total changes when a range grows, shrinks or loses its
// path, even at ids that no sample names; a path that is merely respelled does not change it.
TEST(FileIdTable, CountsTheIdsWithAPath)
{
    int nCount = 0;
    std::set<std::string> paths;
    for (int nFileID = 0; nFileID < FILE_ID_LIMIT; ++nFileID) {
        const std::string path = FILE_GetFileName(nFileID);
        if (path.empty()) continue;
        ++nCount;
        paths.insert(path);
        // Table paths use backslashes only. Code that compares or converts them relies on one kind
        // of separator, as the expected texts above do.
        EXPECT_EQ(path.find('/'), std::string::npos) << path;
        // A percent sign in a finished path would point to a printf-style pattern whose number was
        // never filled in.
        EXPECT_EQ(path.find('%'), std::string::npos) << path;
    }
    // The number of ids with a path, not of different files. Whoever adds or removes ids on
    // purpose has to adjust it here.
    EXPECT_EQ(nCount, 6311);
    // The limit is itself the first id outside the table, and asking for it gives an empty path
    // instead of an error.
    EXPECT_EQ(FILE_GetFileName(FILE_ID_LIMIT), "");
    // The set drops repeated paths, so it must end up smaller than the count. Ids 7077 and 7095
    // share one picture, and so do 121 and 122.
    EXPECT_LT(paths.size(), static_cast<size_t>(nCount)); // unit sets repeat a picture per colour
}

// Two lookups in a row with both results kept: the second must not overwrite the text of the
// first. The ids give paths that differ only in their ending, .gs against .ste, so a mix-up would
// show there.
TEST(FileIdTable, KeptPathsStayValidAcrossLaterCalls)
{
    const std::string first = FILE_GetFileName(3787);
    const std::string second = FILE_GetFileName(3838);
    EXPECT_EQ(first, "data\\cmn\\profile1\\wrld_data_slot1_saved_game.gs");
    EXPECT_EQ(second, "data\\cmn\\profile1\\wrld_data_slot1_saved_game.ste");
}

// The font module holds paths of its own, and both sources have to name the same files for a font
// number. The two id blocks lie 101 apart: font 30 has its lookup file at 9826 and its picture at
// 9927.
TEST(FileIdTable, FontPathsAreThoseOfTheFontTable)
{
    for (int nFont = 0; nFont < FONT_COUNT; ++nFont) {
        EXPECT_EQ(FILE_GetFileName(9796 + nFont), FONT_GetLookupPath(nFont));
        EXPECT_EQ(FILE_GetFileName(9897 + nFont), FONT_GetPicturePath(nFont));
    }
}

// The colour names become parts of file names, so their spelling and order decide which picture is
// found. In the block from 2879, colour 0 gives ArmyDotred, colour 17 at id 2896 gives
// ArmyDotpale_blue.
TEST(ColourNames, EighteenColoursAndEmptyOutside)
{
    EXPECT_STREQ(GAME_GetColourName(0), "red");
    EXPECT_STREQ(GAME_GetColourName(3), "green_cyan");
    EXPECT_STREQ(GAME_GetColourName(12), "army_green");
    EXPECT_STREQ(GAME_GetColourName(17), "pale_blue");
    // Index 18 is the nineteenth entry of a colour block and has no name, which leaves the plain
    // file name: id 2897 is ArmyDot.bmp. It has to be an empty text and not null, as EXPECT_STREQ
    // tells the two apart.
    EXPECT_STREQ(GAME_GetColourName(18), "");
    EXPECT_STREQ(GAME_GetColourName(-1), "");
    // The paths expected above for ids such as 3739 and 3776 contain Profile1, so this also states
    // the profile that those samples count on.
    EXPECT_EQ(GAME_GetCurrentProfile(), 1);
}

TEST(FileOpen, OpensTheFileOfAnIdWhateverItsLetterCase)
{
    CTempFolder folder;
    // The letter case differs on purpose from the path listed for id 5,
    // data\cmn\cmn_data_mgl_lookup.txt, and the separators differ too. On a file system that minds
    // case, the open succeeds only if the name is matched without regard to it.
    folder.MakeFile("DATA/Cmn/CMN_data_mgl_lookup.TXT", "1\n");
    folder.EnterFolder();
    // Comes after entering the folder and before the first open, so that folders looked at by
    // earlier tests have no say in this lookup.
    PLAT_ForgetFolders();
    CFile file;
    EXPECT_TRUE(FILE_OpenFile(&file, FILEID_NAME_LOOKUP, "rb"));
    // The content "1\n" is two bytes, and binary mode leaves the line end as it is. The size shows
    // that the right file was opened, not just that some open succeeded.
    EXPECT_EQ(file.GetSize(), 2u);
    // The same object is used for the failing opens below, so the file is closed first.
    file.Close();
    EXPECT_FALSE(FILE_OpenFile(&file, 4, "rb"));         // no path
    // Id 6 does have a path, but the folder holds no such file. Together with id 4, which has no
    // path at all, both reasons for failure end in false.
    EXPECT_FALSE(FILE_OpenFile(&file, 6, "rb"));         // no such file
    // The id is a good one here, so the missing file object alone has to make the call return
    // false.
    EXPECT_FALSE(FILE_OpenFile(nullptr, FILEID_NAME_LOOKUP, "rb"));
    // A plain relative name comes back unchanged, its backslash included; turning separators
    // around is not the task of this call.
    EXPECT_EQ(FILE_MapFileName("images\\a.bmp"), "images\\a.bmp");
}

} // namespace
