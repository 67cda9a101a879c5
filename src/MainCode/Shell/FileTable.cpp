// The file-id table: every data file's id with the rule or the fixed text that gives its path.
#include "MainCode/Shell/FileTable.h"

namespace {

// Ranges whose paths follow from the id by a formula.
const SFileIdRange s_ruleRanges[] = {
    {7, 97, FILERULE_PROFILE, 9, 0, "data\\cmn\\profile%d\\customized_army_formation_clan%d.frm"},
    {108, 117, FILERULE_NUMBER, 0, 1, "images\\multiconnect\\multiconnect_civ%d_logo.bmp"},
    {150, 154, FILERULE_NUMBER, 0, 1, "images\\cmn\\dlgoptions_tab%d.bmp"},
    {155, 159, FILERULE_NUMBER, 0, 1, "images\\cmn\\dlgoptions_tab%d_label.bmp"},
    // Two rows of eleven volume steps.
    {160, 181, FILERULE_NUMBER, 11, 1, "images\\cmn\\dlgoptions_volume%d.bmp"},
    {182, 203, FILERULE_NUMBER, 11, 1, "images\\cmn\\dlgoptions_greyed_out_volume%d.bmp"},
    {204, 214, FILERULE_NUMBER, 0, 1, "images\\cmn\\dlgoptions_volume%d.bmp"},
    {301, 321, FILERULE_NUMBER, 0, 0, "images\\tctc\\tctc_anim_UnitDot%d.bmp"},
    // Portraits 0 to 1000 and their small forms.
    {328, 1328, FILERULE_NUMBER, 0, 0, "images\\cmn\\portraits\\cmn_icon_Portrait%d.bmp"},
    {1329, 2329, FILERULE_NUMBER, 0, 0, "images\\cmn\\portraits\\cmn_icon_Portrait%dMini.bmp"},
    {2341, 2841, FILERULE_NUMBER, 0, 0, "data\\wrld\\CampaignLong\\wrld_data_MoveCostTable%d.tbl"},
    // Colours 0 to 17, then 18 for no colour.
    {2879, 2897, FILERULE_COLOUR, 0, 0, "images\\wrld\\wrld_anim_ArmyDot%s.bmp"},
    {2898, 2916, FILERULE_COLOUR, 0, 0, "images\\wrld\\wrld_icon_ArmySymbol%s.bmp"},
    {2936, 2954, FILERULE_COLOUR, 0, 0, "images\\wrld\\wrld_icon_NavyShip%s.bmp"},
    {3480, 3488, FILERULE_NUMBER, 0, 1, "images\\wrld\\dlgCityMain_btn_ArmyFlag0%d.bmp"},
    {3489, 3580, FILERULE_NUMBER, 0, 10, "images\\wrld\\dlgCityMain_btn_ArmyFlag%d.bmp"},
    {3581, 3589, FILERULE_NUMBER, 0, 1, "images\\wrld\\dlgCityMain_btn_NavyFlag0%d.bmp"},
    {3590, 3681, FILERULE_NUMBER, 0, 10, "images\\wrld\\dlgCityMain_btn_NavyFlag%d.bmp"},
    // Profiles 1 to 11, five save slots each.
    {3787, 3837, FILERULE_PROFILE, 5, 0, "data\\cmn\\profile%d\\wrld_data_slot%d_saved_game.gs"},
    {3838, 3888, FILERULE_PROFILE, 5, 0, "data\\cmn\\profile%d\\wrld_data_slot%d_saved_game.ste"},
    {3889, 3939, FILERULE_PROFILE, 5, 0, "data\\cmn\\profile%d\\save_game_slot%d_info.slt"},
    // Shadows and shadow alpha masks of the terrain objects 3956 to 4956.
    {5034, 6034, FILERULE_SHADOW, 1078, 0, "Shadow.bmp"},
    {6035, 7035, FILERULE_SHADOW, 2079, 0, "ShadowAlpha.bmp"},
    // Battle unit sets: one block of 19 ids (colours 0 to 18) per unit picture.
    {7077, 7209, FILERULE_LIST, 19, 0,
     "images\\bttl\\unit sets\\rome\\bttl_anim_Rome{HeavyInfantryGeneric|LightInfantryGeneric|"
     "ArcherGeneric|CavalryGeneric|CaptainGeneric|GeneralGeneric|MarshallGeneric}.bmp"},
    {7210, 7475, FILERULE_LIST_COLOUR, 19, 0,
     "images\\bttl\\unit sets\\rome\\bttl_anim_Rome{ElephantRider|ElephantRiderCaptain|"
     "ElephantRiderGeneral|ElephantRiderMarshall|Elephant|ElephantCover|ChariotRider|ChariotRider|"
     "ChariotRiderGeneral|ChariotRiderMarshall|ChariotHorses|ChariotCart|ChariotCartTopSprite|"
     "Catapult}.bmp"},
    {7477, 7856, FILERULE_LIST, 19, 0,
     "images\\bttl\\unit sets\\carthage\\bttl_anim_Carthage{HeavyInfantry|LightInfantry|Archer|"
     "Cavalry|General|Marshall|ElephantRider|ElephantRiderCaptain|ElephantRiderGeneral|"
     "ElephantRiderMarshall|Elephant|ElephantCover|ChariotRider|ChariotRiderCaptain|"
     "ChariotRiderGeneral|ChariotRiderMarshall|ChariotHorses|ChariotCart|ChariotCartTopSprite|"
     "Catapult}Generic.bmp"},
    {7858, 8237, FILERULE_LIST, 19, 0,
     "images\\bttl\\unit sets\\persia\\bttl_anim_Persia{HeavyInfantry|LightInfantry|Archer|"
     "Cavalry|General|Marshall|ElephantRider|ElephantRiderCaptain|ElephantRiderGeneral|"
     "ElephantRiderMarshall|Elephant|ElephantCover|ChariotRider|ChariotRiderCaptain|"
     "ChariotRiderGeneral|ChariotRiderMarshall|ChariotHorses|ChariotCart|ChariotCartTopSprite|"
     "Catapult}Generic.bmp"},
    {8239, 8618, FILERULE_LIST, 19, 0,
     "images\\bttl\\unit sets\\egypt\\bttl_anim_Egypt{HeavyInfantry|LightInfantry|Archer|Cavalry|"
     "General|Marshall|ElephantRider|ElephantRiderCaptain|ElephantRiderGeneral|"
     "ElephantRiderMarshall|Elephant|ElephantCover|ChariotRider|ChariotRiderCaptain|"
     "ChariotRiderGeneral|ChariotRiderMarshall|ChariotHorses|ChariotCart|ChariotCartTopSprite|"
     "Catapult}Generic.bmp"},
    {8620, 8847, FILERULE_LIST, 19, 0,
     "images\\bttl\\unit sets\\India\\bttl_anim_India{HeavyInfantry|LightInfantry|Archer|Cavalry|"
     "General|Marshall|ElephantRider|ElephantRiderCaptain|ElephantRiderGeneral|"
     "ElephantRiderMarshall|Elephant|ElephantCover}Generic.bmp"},
    {8849, 8981, FILERULE_LIST, 19, 0,
     "images\\bttl\\unit sets\\China\\bttl_anim_China{HeavyInfantry|LightInfantry|Archer|Cavalry|"
     "Captain|General|Marshall}Generic.bmp"},
    {8983, 9134, FILERULE_LIST, 19, 0,
     "images\\bttl\\unit sets\\JAPAN\\bttl_anim_{JAPANHeavyInfantryGeneric|"
     "JAPANLightInfantryGeneric|JapanRiflemanrGeneric|JAPANArcherGeneric|JAPANCavalryGeneric|"
     "JAPANCaptainGeneric|JAPANGeneralGeneric|JAPANMarshallGeneric}.bmp"},
    {9136, 9192, FILERULE_LIST, 19, 0,
     "images\\bttl\\unit sets\\Mongolia\\bttl_anim_Mongolia{HeavyInfantry|Archer|"
     "Cavalry}Generic.bmp"},
    {9194, 9307, FILERULE_LIST, 19, 0,
     "images\\bttl\\unit sets\\Gaul\\bttl_anim_Gaul{HeavyInfantry|LightInfantry|Archer|Cavalry|"
     "General|Marshall}Generic.bmp"},
    {9796, 9826, FILERULE_FONT, 0, 0, "data\\cmn\\fonts\\cmn_data_EnglishFont%s.luf"},
    {9897, 9927, FILERULE_FONT, 0, 0, "images\\cmn\\fonts\\cmn_anim_EnglishFont%s.bmp"},
};

// Fixed paths, one alternative per id.
const SFileIdRange s_fixedRanges[] = {
    {0, 3, FILERULE_LIST, 1, 0, "data\\avi\\{Ending Victory|Ending Death|Velmarin Logo|Intro}.avi"},
    {5, 5, FILERULE_LIST, 1, 0, "data\\cmn\\cmn_data_mgl_lookup.txt"},
    {6, 6, FILERULE_LIST, 1, 0, "data\\cmn\\game_profile_list.gpl"},
    {98, 100, FILERULE_LIST, 1, 0, "images\\tctc\\dlgsavetaticform_b{kgnd|tn_yes|tn_no}.bmp"},
    {101, 102, FILERULE_LIST, 1, 0, "images\\menu\\dlg{yesno_bkg|ipaddress_bkgr}nd.bmp"},
    {103, 120, FILERULE_LIST, 1, 0,
     "images\\multiconnect\\multiconnect_{bkgnd|profile_box|games_box|game_setup_box|"
     "game_description_box|civ1_logo|civ2_logo|civ3_logo|civ4_logo|civ5_logo|civ6_logo|civ7_logo|"
     "civ8_logo|civ9_logo|civ10_logo|btn_profile_edit_army|btn_profile_sel_profile|"
     "btn_profile_create_profile}.bmp"},
    {121, 122, FILERULE_LIST, 1, 0, "images\\cmn\\cmn_btn_small_rectangle{|}.bmp"},
    {123, 130, FILERULE_LIST, 1, 0,
     "images\\afbt\\units\\afbt_icon_unit_type_{LInfantry|HInfantry|Cavalry|Archer_Cavalry|Archer|"
     "Chariot|Elephant|Catapult}.bmp"},
    {131, 140, FILERULE_LIST, 1, 0,
     "images\\afbt\\afbt_{little_red_x|big_red_x|little_black_x|btn_marshall|line_vertical|"
     "line_horizontal|short_line_horizontal|btn_reward|icon_mini_reward|bkgnd_DlgExceedReward}.bmp"},
    {141, 141, FILERULE_LIST, 1, 0, "images\\cload\\cload_btn_saved_slot.bmp"},
    {142, 214, FILERULE_LIST, 1, 0,
     "images\\cmn\\dlgoptions_{ bkgnd|btn_checkbox|btn_greyed_out_checkbox|btn_ok|btn_cancel|"
     "btn_main_menu|btn_save_curr_game|btn_save_curr_game|tab1|tab2|tab3|tab4|tab5|tab1_label|"
     "tab2_label|tab3_label|tab4_label|tab5_label|volume1|volume2|volume3|volume4|volume5|volume6|"
     "volume7|volume8|volume9|volume10|volume11|volume1|volume2|volume3|volume4|volume5|volume6|"
     "volume7|volume8|volume9|volume10|volume11|greyed_out_volume1|greyed_out_volume2|"
     "greyed_out_volume3|greyed_out_volume4|greyed_out_volume5|greyed_out_volume6|"
     "greyed_out_volume7|greyed_out_volume8|greyed_out_volume9|greyed_out_volume10|"
     "greyed_out_volume11|greyed_out_volume1|greyed_out_volume2|greyed_out_volume3|"
     "greyed_out_volume4|greyed_out_volume5|greyed_out_volume6|greyed_out_volume7|"
     "greyed_out_volume8|greyed_out_volume9|greyed_out_volume10|greyed_out_volume11|volume1|"
     "volume2|volume3|volume4|volume5|volume6|volume7|volume8|volume9|volume10|volume11}.bmp"},
    {215, 216, FILERULE_LIST, 1, 0, "images\\wrld\\wrld_btn_{ok|cancel}_small.BMP"},
    {217, 217, FILERULE_LIST, 1, 0, "images\\afbt\\afbt_bkgnd.bmp"},
    {218, 219, FILERULE_LIST, 1, 0, "images\\afbt\\afbt_bkgnd_{victory|defeat}.jpg"},
    {221, 221, FILERULE_LIST, 1, 0, "images\\crd\\crd_bkgnd.jpg"},
    {222, 222, FILERULE_LIST, 1, 0, "images\\cload\\cload_bkgnd.bmp"},
    {223, 223, FILERULE_LIST, 1, 0, "images\\dual\\dual_bkgnd.bmp"},
    {224, 224, FILERULE_LIST, 1, 0, "images\\intro\\intro_bkgnd.bmp"},
    {225, 225, FILERULE_LIST, 1, 0, "sound\\intro\\music\\bttl_music_WMox.wav"},
    {226, 234, FILERULE_LIST, 1, 0,
     "images\\menu\\{menu_bkgnd|menu_btn_ToCredits|menu_btn_ToSmenu|menu_btn_ToWrld|"
     "Menu_btn_menuItem|menu_btn_ToDual|menu_btn_ToDual|menu_btn_ToDual|menu_btn_ToExit}.bmp"},
    {235, 235, FILERULE_LIST, 1, 0, "images\\cload\\cload_btn_saved_slot.bmp"},
    {236, 236, FILERULE_LIST, 1, 0, "images\\smenu\\smenu_bkgnd.jpg"},
    {237, 242, FILERULE_LIST, 1, 0,
     "images\\smenu\\smenu_{btn_ok|btn_no|map_dot|back_arrow|forward_arrow|versus}.bmp"},
    {243, 246, FILERULE_LIST, 1, 0,
     "images\\cmn\\cmn_{btn_OkBig|btn_OkSmall|btn_NoBig|dlgClickableImage_talk1_bkgnd}.bmp"},
    {247, 253, FILERULE_LIST, 1, 0,
     "images\\cmenu\\cmenu_b{kgnd_mai|tn_CTitleBt|tn_CTitleBt|tn_CTitleBt|tn_CTitleBt|tn_CTitleBt|"
     "tn_CTitleBt}n.bmp"},
    {254, 255, FILERULE_LIST, 1, 0, "images\\cmn\\cmn_btn_{Ok|No}Big.bmp"},
    {256, 262, FILERULE_LIST, 1, 0,
     "images\\cmenu\\cmenu_b{tn_GenericPortrait|kgnd_DlgError|tn_VorsanRuler|tn_KesrithRuler|"
     "tn_DuvaneRuler|tn_VorsanHeir|tn_DuvaneHeir}.bmp"},
    {263, 279, FILERULE_LIST, 1, 0,
     "images\\tctc\\tctc_icon_div_{strength_flag|type_LInfantry|type_HInfantry|type_Cavalry|"
     "type_Archer_Cavalry|type_Archer|type_chariot|type_Elephant|type_catapult|type_LInfantryMini|"
     "type_HInfantryMini|type_CavalryMini|type_Archer_CavalryMini|type_ArcherMini|"
     "type_chariotMini|type_ElephantMini|type_catapultMini}.bmp"},
    {280, 280, FILERULE_LIST, 1, 0, "images\\tctc\\tctc_bkgnd.jpg"},
    {281, 296, FILERULE_LIST, 1, 0,
     "images\\tctc\\tctc_{btn_Generic|btn_OK|btn_Cancel|icon_ArrowDown|icon_ArrowUp|"
     "icon_ArrowLeft|icon_ArrowRight|icon_FadedArrowDown|icon_FadedArrowUp|icon_FadedArrowLeft|"
     "icon_FadedArrowRight|icon_DelayLeft|icon_DelayRight|icon_DelayUp|icon_DelayDown|"
     "icon_Formation1}.bmp"},
    {298, 327, FILERULE_LIST, 1, 0,
     "images\\tctc\\tctc_{btn_GenericFaded|btn_NextFormation|btn_PrevFormation|anim_UnitDot0|"
     "anim_UnitDot1|anim_UnitDot2|anim_UnitDot3|anim_UnitDot4|anim_UnitDot5|anim_UnitDot6|"
     "anim_UnitDot7|anim_UnitDot8|anim_UnitDot9|anim_UnitDot10|anim_UnitDot11|anim_UnitDot12|"
     "anim_UnitDot13|anim_UnitDot14|anim_UnitDot15|anim_UnitDot16|anim_UnitDot17|anim_UnitDot18|"
     "anim_UnitDot19|anim_UnitDot20|icon_DivSlot|icon_DivSlotMove|icon_DivSlotRotate|"
     "icon_DivSlotNextForm|icon_DivSlotPrevForm|bkgnd_DlgNeedMarshall}.bmp"},
    {2331, 2332, FILERULE_LIST, 1, 0, "images\\wrld\\CampaignLong\\wrld_icon_{MiniMap|InfluenceArea}.bmp"},
    {2333, 2335, FILERULE_LIST, 1, 0,
     "data\\wrld\\CampaignLong\\wrld_data_BigLand{Pathmap15|Highwaymap15Land|Highwaymap15Sea}.bmp"},
    {2336, 2337, FILERULE_LIST, 1, 0,
     "data\\wrld\\CampaignLong\\wrld_data_PrecomputedHighwayMapVertices{Land|Sea}.tbl"},
    {2338, 2339, FILERULE_LIST, 1, 0,
     "data\\wrld\\CampaignLong\\wrld_data_PrecomputedHighwayMap{Land|Sea}.gph"},
    {2340, 2340, FILERULE_LIST, 1, 0, "data\\wrld\\CampaignLong\\wrld_data_MountainWaypoints.lst"},
    {2842, 2842, FILERULE_LIST, 1, 0, "images\\wrld\\CampaignLong\\wrld_icon_MiniMapFrame.bmp"},
    {2843, 2916, FILERULE_LIST, 1, 0,
     "images\\wrld\\wrld_{icon_statusareaframe|icon_armyinfoframe|dlg_bkgnd_CityPopup|"
     "dlg_bkgnd_CityMainEgypt|dlg_bkgnd_CityMainRome|dlg_bkgnd_CityMainGaul|"
     "dlg_bkgnd_CityMainChina|dlg_bkgnd_CityMainJAPAN|dlg_bkgnd_CityMainIndia|"
     "dlg_bkgnd_CityMainPersia|dlg_bkgnd_CityMainMongolia|dlg_bkgnd_CityMainCarthage|"
     "dlg_bkgnd_CityPopup|btn_ArmyMenuMove|btn_ArmyMenuHold|btn_ArmyMenuAttackArea|"
     "btn_ArmyMenuMoveArea|btn_ArmyMenuDetails|btn_ArmyMenuReturnHome|btn_ArmyMenuShowSupply|"
     "btn_ArmyMenuShowPath|btn_ArmyMenuDisband|btn_NextTurn|btn_NextArmy|btn_Palace|btn_Options|"
     "btn_MiniMap_ShowInfluence|btn_ArmyControlZones|btn_ZoomMax|btn_ZoomIn|btn_ZoomNorm|"
     "btn_ZoomOut|btn_ZoomMin|anim_InfluenceColors|anim_CastleFlags|btn_MoveConfirm|"
     "anim_ArmyDotred|anim_ArmyDotorange|anim_ArmyDotyellow|anim_ArmyDotgreen_cyan|"
     "anim_ArmyDotblue|anim_ArmyDotpurple|anim_ArmyDotpink|anim_ArmyDotbrown|anim_ArmyDotcyan|"
     "anim_ArmyDotblack|anim_ArmyDotwhite|anim_ArmyDotgreen|anim_ArmyDotarmy_green|"
     "anim_ArmyDotturquoise|anim_ArmyDotrusty_red|anim_ArmyDotfaded_green|anim_ArmyDotbeige|"
     "anim_ArmyDotpale_blue|anim_ArmyDot|icon_ArmySymbolred|icon_ArmySymbolorange|"
     "icon_ArmySymbolyellow|icon_ArmySymbolgreen_cyan|icon_ArmySymbolblue|icon_ArmySymbolpurple|"
     "icon_ArmySymbolpink|icon_ArmySymbolbrown|icon_ArmySymbolcyan|icon_ArmySymbolblack|"
     "icon_ArmySymbolwhite|icon_ArmySymbolgreen|icon_ArmySymbolarmy_green|"
     "icon_ArmySymbolturquoise|icon_ArmySymbolrusty_red|icon_ArmySymbolfaded_green|"
     "icon_ArmySymbolbeige|icon_ArmySymbolpale_blue|icon_ArmySymbol}.bmp"},
    {2936, 2956, FILERULE_LIST, 1, 0,
     "images\\wrld\\wrld_{icon_NavyShipred|icon_NavyShiporange|icon_NavyShipyellow|"
     "icon_NavyShipgreen_cyan|icon_NavyShipblue|icon_NavyShippurple|icon_NavyShippink|"
     "icon_NavyShipbrown|icon_NavyShipcyan|icon_NavyShipblack|icon_NavyShipwhite|"
     "icon_NavyShipgreen|icon_NavyShiparmy_green|icon_NavyShipturquoise|icon_NavyShiprusty_red|"
     "icon_NavyShipfaded_green|icon_NavyShipbeige|icon_NavyShippale_blue|icon_NavyShip|anim_port|"
     "icon_city}.bmp"},
    {3457, 3459, FILERULE_LIST, 1, 0, "images\\wrld\\dlgEngageArmy_b{kgnd|tn_yes|tn_no}.bmp"},
    {3460, 3469, FILERULE_LIST, 1, 0,
     "images\\tctc\\tctc_icon_div_{strength_flag|type_LInfantry|type_HInfantry|type_Cavalry|"
     "type_Archer_Cavalry|type_Archer|type_chariot|type_Elephant|type_Navy|type_catapult}.bmp"},
    {3470, 3723, FILERULE_LIST, 1, 0,
     "images\\wrld\\{dlgCityMain_icon_ArmyPanel|dlgCityMain_icon_CityPanel_Egypt|"
     "dlgCityMain_icon_PersonnelPanel|dlgCityMain_icon_ForeignPanel|dlgCityMain_icon_CourtPanel|"
     "dlgCityMain_icon_PalacePanel|dlgCityMain_icon_CulturePanel|wrld_icon_CityWorldMap|"
     "dlgCityMain_icon_ArmyGroupPanel|dlgCityMain_icon_PortraitHolder|dlgCityMain_btn_ArmyFlag01|"
     "dlgCityMain_btn_ArmyFlag02|dlgCityMain_btn_ArmyFlag03|dlgCityMain_btn_ArmyFlag04|"
     "dlgCityMain_btn_ArmyFlag05|dlgCityMain_btn_ArmyFlag06|dlgCityMain_btn_ArmyFlag07|"
     "dlgCityMain_btn_ArmyFlag08|dlgCityMain_btn_ArmyFlag09|dlgCityMain_btn_ArmyFlag10|"
     "dlgCityMain_btn_ArmyFlag11|dlgCityMain_btn_ArmyFlag12|dlgCityMain_btn_ArmyFlag13|"
     "dlgCityMain_btn_ArmyFlag14|dlgCityMain_btn_ArmyFlag15|dlgCityMain_btn_ArmyFlag16|"
     "dlgCityMain_btn_ArmyFlag17|dlgCityMain_btn_ArmyFlag18|dlgCityMain_btn_ArmyFlag19|"
     "dlgCityMain_btn_ArmyFlag20|dlgCityMain_btn_ArmyFlag21|dlgCityMain_btn_ArmyFlag22|"
     "dlgCityMain_btn_ArmyFlag23|dlgCityMain_btn_ArmyFlag24|dlgCityMain_btn_ArmyFlag25|"
     "dlgCityMain_btn_ArmyFlag26|dlgCityMain_btn_ArmyFlag27|dlgCityMain_btn_ArmyFlag28|"
     "dlgCityMain_btn_ArmyFlag29|dlgCityMain_btn_ArmyFlag30|dlgCityMain_btn_ArmyFlag31|"
     "dlgCityMain_btn_ArmyFlag32|dlgCityMain_btn_ArmyFlag33|dlgCityMain_btn_ArmyFlag34|"
     "dlgCityMain_btn_ArmyFlag35|dlgCityMain_btn_ArmyFlag36|dlgCityMain_btn_ArmyFlag37|"
     "dlgCityMain_btn_ArmyFlag38|dlgCityMain_btn_ArmyFlag39|dlgCityMain_btn_ArmyFlag40|"
     "dlgCityMain_btn_ArmyFlag41|dlgCityMain_btn_ArmyFlag42|dlgCityMain_btn_ArmyFlag43|"
     "dlgCityMain_btn_ArmyFlag44|dlgCityMain_btn_ArmyFlag45|dlgCityMain_btn_ArmyFlag46|"
     "dlgCityMain_btn_ArmyFlag47|dlgCityMain_btn_ArmyFlag48|dlgCityMain_btn_ArmyFlag49|"
     "dlgCityMain_btn_ArmyFlag50|dlgCityMain_btn_ArmyFlag51|dlgCityMain_btn_ArmyFlag52|"
     "dlgCityMain_btn_ArmyFlag53|dlgCityMain_btn_ArmyFlag54|dlgCityMain_btn_ArmyFlag55|"
     "dlgCityMain_btn_ArmyFlag56|dlgCityMain_btn_ArmyFlag57|dlgCityMain_btn_ArmyFlag58|"
     "dlgCityMain_btn_ArmyFlag59|dlgCityMain_btn_ArmyFlag60|dlgCityMain_btn_ArmyFlag61|"
     "dlgCityMain_btn_ArmyFlag62|dlgCityMain_btn_ArmyFlag63|dlgCityMain_btn_ArmyFlag64|"
     "dlgCityMain_btn_ArmyFlag65|dlgCityMain_btn_ArmyFlag66|dlgCityMain_btn_ArmyFlag67|"
     "dlgCityMain_btn_ArmyFlag68|dlgCityMain_btn_ArmyFlag69|dlgCityMain_btn_ArmyFlag70|"
     "dlgCityMain_btn_ArmyFlag71|dlgCityMain_btn_ArmyFlag72|dlgCityMain_btn_ArmyFlag73|"
     "dlgCityMain_btn_ArmyFlag74|dlgCityMain_btn_ArmyFlag75|dlgCityMain_btn_ArmyFlag76|"
     "dlgCityMain_btn_ArmyFlag77|dlgCityMain_btn_ArmyFlag78|dlgCityMain_btn_ArmyFlag79|"
     "dlgCityMain_btn_ArmyFlag80|dlgCityMain_btn_ArmyFlag81|dlgCityMain_btn_ArmyFlag82|"
     "dlgCityMain_btn_ArmyFlag83|dlgCityMain_btn_ArmyFlag84|dlgCityMain_btn_ArmyFlag85|"
     "dlgCityMain_btn_ArmyFlag86|dlgCityMain_btn_ArmyFlag87|dlgCityMain_btn_ArmyFlag88|"
     "dlgCityMain_btn_ArmyFlag89|dlgCityMain_btn_ArmyFlag90|dlgCityMain_btn_ArmyFlag91|"
     "dlgCityMain_btn_ArmyFlag92|dlgCityMain_btn_ArmyFlag93|dlgCityMain_btn_ArmyFlag94|"
     "dlgCityMain_btn_ArmyFlag95|dlgCityMain_btn_ArmyFlag96|dlgCityMain_btn_ArmyFlag97|"
     "dlgCityMain_btn_ArmyFlag98|dlgCityMain_btn_ArmyFlag99|dlgCityMain_btn_ArmyFlag100|"
     "dlgCityMain_btn_ArmyFlag101|dlgCityMain_btn_NavyFlag01|dlgCityMain_btn_NavyFlag02|"
     "dlgCityMain_btn_NavyFlag03|dlgCityMain_btn_NavyFlag04|dlgCityMain_btn_NavyFlag05|"
     "dlgCityMain_btn_NavyFlag06|dlgCityMain_btn_NavyFlag07|dlgCityMain_btn_NavyFlag08|"
     "dlgCityMain_btn_NavyFlag09|dlgCityMain_btn_NavyFlag10|dlgCityMain_btn_NavyFlag11|"
     "dlgCityMain_btn_NavyFlag12|dlgCityMain_btn_NavyFlag13|dlgCityMain_btn_NavyFlag14|"
     "dlgCityMain_btn_NavyFlag15|dlgCityMain_btn_NavyFlag16|dlgCityMain_btn_NavyFlag17|"
     "dlgCityMain_btn_NavyFlag18|dlgCityMain_btn_NavyFlag19|dlgCityMain_btn_NavyFlag20|"
     "dlgCityMain_btn_NavyFlag21|dlgCityMain_btn_NavyFlag22|dlgCityMain_btn_NavyFlag23|"
     "dlgCityMain_btn_NavyFlag24|dlgCityMain_btn_NavyFlag25|dlgCityMain_btn_NavyFlag26|"
     "dlgCityMain_btn_NavyFlag27|dlgCityMain_btn_NavyFlag28|dlgCityMain_btn_NavyFlag29|"
     "dlgCityMain_btn_NavyFlag30|dlgCityMain_btn_NavyFlag31|dlgCityMain_btn_NavyFlag32|"
     "dlgCityMain_btn_NavyFlag33|dlgCityMain_btn_NavyFlag34|dlgCityMain_btn_NavyFlag35|"
     "dlgCityMain_btn_NavyFlag36|dlgCityMain_btn_NavyFlag37|dlgCityMain_btn_NavyFlag38|"
     "dlgCityMain_btn_NavyFlag39|dlgCityMain_btn_NavyFlag40|dlgCityMain_btn_NavyFlag41|"
     "dlgCityMain_btn_NavyFlag42|dlgCityMain_btn_NavyFlag43|dlgCityMain_btn_NavyFlag44|"
     "dlgCityMain_btn_NavyFlag45|dlgCityMain_btn_NavyFlag46|dlgCityMain_btn_NavyFlag47|"
     "dlgCityMain_btn_NavyFlag48|dlgCityMain_btn_NavyFlag49|dlgCityMain_btn_NavyFlag50|"
     "dlgCityMain_btn_NavyFlag51|dlgCityMain_btn_NavyFlag52|dlgCityMain_btn_NavyFlag53|"
     "dlgCityMain_btn_NavyFlag54|dlgCityMain_btn_NavyFlag55|dlgCityMain_btn_NavyFlag56|"
     "dlgCityMain_btn_NavyFlag57|dlgCityMain_btn_NavyFlag58|dlgCityMain_btn_NavyFlag59|"
     "dlgCityMain_btn_NavyFlag60|dlgCityMain_btn_NavyFlag61|dlgCityMain_btn_NavyFlag62|"
     "dlgCityMain_btn_NavyFlag63|dlgCityMain_btn_NavyFlag64|dlgCityMain_btn_NavyFlag65|"
     "dlgCityMain_btn_NavyFlag66|dlgCityMain_btn_NavyFlag67|dlgCityMain_btn_NavyFlag68|"
     "dlgCityMain_btn_NavyFlag69|dlgCityMain_btn_NavyFlag70|dlgCityMain_btn_NavyFlag71|"
     "dlgCityMain_btn_NavyFlag72|dlgCityMain_btn_NavyFlag73|dlgCityMain_btn_NavyFlag74|"
     "dlgCityMain_btn_NavyFlag75|dlgCityMain_btn_NavyFlag76|dlgCityMain_btn_NavyFlag77|"
     "dlgCityMain_btn_NavyFlag78|dlgCityMain_btn_NavyFlag79|dlgCityMain_btn_NavyFlag80|"
     "dlgCityMain_btn_NavyFlag81|dlgCityMain_btn_NavyFlag82|dlgCityMain_btn_NavyFlag83|"
     "dlgCityMain_btn_NavyFlag84|dlgCityMain_btn_NavyFlag85|dlgCityMain_btn_NavyFlag86|"
     "dlgCityMain_btn_NavyFlag87|dlgCityMain_btn_NavyFlag88|dlgCityMain_btn_NavyFlag89|"
     "dlgCityMain_btn_NavyFlag90|dlgCityMain_btn_NavyFlag91|dlgCityMain_btn_NavyFlag92|"
     "dlgCityMain_btn_NavyFlag93|dlgCityMain_btn_NavyFlag94|dlgCityMain_btn_NavyFlag95|"
     "dlgCityMain_btn_NavyFlag96|dlgCityMain_btn_NavyFlag97|dlgCityMain_btn_NavyFlag98|"
     "dlgCityMain_btn_NavyFlag99|dlgCityMain_btn_NavyFlag100|dlgCityMain_btn_NavyFlag101|"
     "dlgCityMain_btn_BuildPort|dlgCityMain_btn_BuildBarracks|dlgCityMain_btn_BuildArena|"
     "dlgCityMain_btn_BuildMarket|dlgcitymain_anim_CompletionMeter|dlgCityMain_icon_NavalPort|"
     "dlgCityMain_icon_CargoPort|dlgCityMain_icon_Egypt_Barrack|dlgCityMain_icon_Egypt_Arena|"
     "dlgCityMain_icon_Egypt_Market|dlgCityMain_btn_Army|dlgCityMain_btn_City|"
     "dlgCityMain_btn_Personnel|dlgCityMain_btn_Foreign|dlgCityMain_btn_Culture|"
     "dlgCityMain_btn_Court|dlgCityMain_btn_Palace|dlgCityMain_btn_Map|dlgCityMain_btn_Exit|"
     "dlgCityMain_btn_NavyFlag_New|dlgCityMain_btn_ArmyFlag_New|dlgCityMain_btn_ArmyFlag_Reserve|"
     "dlgCityMain_btn_ArmyFlag_Disband|dlgCityMain_btn_ArmyFlag_Merge|"
     "dlgCityMain_btn_ArmyFlag_Edit|dlgCityMain_btn_ArmyFlag_Locate|"
     "dlgCityMain_btn_ArmyFlag_Supply|dlgCityMain_btn_ArmyFlag_Reinforce_Full|"
     "dlgCityMain_btn_ArmyFlag_Reinforce_Half|dlgCityMain_btn_ArmyFlag_Reinforce|"
     "dlgDivInfo_btn_Cav|dlgDivInfo_btn_HInf|dlgDivInfo_btn_LInf|dlgDivInfo_btn_Arc|"
     "dlgDivInfo_btn_ACav|dlgDivInfo_btn_Chr|dlgDivInfo_btn_Ctp|dlgDivInfo_btn_Elph|"
     "dlgDivInfo_btn_Reinforce_Quarter|dlgDivInfo_btn_Reinforce_Full|dlgDivInfo_btn_Disarm|"
     "dlgDivInfo_bkgnd_DlgNotEnoughGold}.bmp"},
    {3724, 3724, FILERULE_LIST, 1, 0, "data\\bttl\\bttl_data_TerrainObjDB.tom"},
    {3725, 3728, FILERULE_LIST, 1, 0,
     "data\\cmn\\cmn_data_{DefaultFormationLists|CurrentFormationLists|DatabaseFormationLists|"
     "CurrentDatabaseFormationList}.fed"},
    {3729, 3729, FILERULE_LIST, 1, 0, "data\\cmn\\cmn_saved_multisetup_player_profile.spp"},
    {3730, 3736, FILERULE_LIST, 1, 0,
     "data\\cmn\\cmn_data_{DefaultPersonList|BattleOfPhilippi_42BC|MultiplayerBattle|"
     "SinglePlayerCustBttls|BattleCampaignTemp|BattleOfMtGindarus_38BC|"
     "BattleOfAlexandria_30BC}.per"},
    {3737, 3738, FILERULE_LIST, 1, 0, "data\\wrld\\wrld_data_{TempCampaign|CampaignStartMasterList}.ste"},
    {3739, 3739, FILERULE_LIST, 1, 0, "data\\cmn\\Profile1\\wrld_data_LongSaved.ste"},
    {3750, 3750, FILERULE_LIST, 1, 0, "data\\wrld\\CampaignRomeAndEgypt\\wrld_data_RomeAndEgyptStart.ste"},
    {3751, 3751, FILERULE_LIST, 1, 0, "data\\cmn\\Profile1\\wrld_data_RomeAndEgyptSaved.ste"},
    {3762, 3762, FILERULE_LIST, 1, 0, "data\\wrld\\wrld_data_TempCampaign.gs"},
    {3763, 3763, FILERULE_LIST, 1, 0, "data\\wrld\\CampaignLong\\wrld_data_LongStart.gs"},
    {3764, 3764, FILERULE_LIST, 1, 0, "data\\cmn\\Profile1\\wrld_data_LongSaved.gs"},
    {3775, 3775, FILERULE_LIST, 1, 0, "data\\wrld\\CampaignRomeAndEgypt\\wrld_data_RomeAndEgyptStart.gs"},
    {3776, 3776, FILERULE_LIST, 1, 0, "data\\cmn\\Profile1\\wrld_data_RomeAndEgyptSaved.gs"},
    {3940, 3945, FILERULE_LIST, 1, 0,
     "images\\bttl\\mapdata\\bttl_{bkgnd_BFieldSnow1|bkgnd_BFieldDesert1|bkgnd_BFieldDefault|"
     "icon_BFieldSnow1Minimap|icon_BFieldDesert1Minimap|icon_BFieldDefaultMinimap}.bmp"},
    {3949, 3951, FILERULE_LIST, 1, 0, "data\\bttl\\mapdata\\bttl_data_BFieldDe{fault|sert1|fault}Altmap.bmp"},
    {3952, 3954, FILERULE_LIST, 1, 0, "terrain\\bttl_data_TerrainData{Snow1|Desert1|Default}.ted"},
    {3955, 3955, FILERULE_LIST, 1, 0, "data\\bttl\\mapdata\\bttl_data_BFieldDefaultAlphaTable.tab"},
    {4010, 4010, FILERULE_LIST, 1, 0, "images\\bttl\\terrain\\bttl_icon_TreeDead4.bmp"},
    {4057, 4076, FILERULE_LIST, 1, 0,
     "images\\bttl\\terrain\\bttl_icon_Treer{edmaple1|edmaple2|edmaple3|edmaple4|edmaple5|"
     "edmaple6|edmaple7|edmaple8|edmaple9|edmaple10|uralmaple1|uralmaple2|uralmaple3|uralmaple4|"
     "uralmaple5|uralmaple6|uralmaple7|uralmaple8|uralmaple9|uralmaple10}.bmp"},
    {4107, 4115, FILERULE_LIST, 1, 0,
     "images\\bttl\\terrain\\bttl_icon_Treeyellowmaple{1|2|3|4|5|6|7|8|9}.bmp"},
    {4122, 4126, FILERULE_LIST, 1, 0, "images\\bttl\\terrain\\bttl_icon_Drybush{1|2|3|4|5}.bmp"},
    {4132, 4136, FILERULE_LIST, 1, 0, "images\\bttl\\terrain\\bttl_icon_PlantReeds{1|2|3|4|5}.bmp"},
    {4957, 5032, FILERULE_LIST, 1, 0,
     "images\\bttl\\terrain\\bttl_icon_FlagCarthage1{|||||||||||||||||||||||||||||||||||||||||||||"
     "||||||||||||||||||||||||||||||}.bmp"},
    {7036, 7036, FILERULE_LIST, 1, 0, "data\\bttl\\bttl_data_alphatable.tbl"},
    {7037, 7075, FILERULE_LIST, 1, 0,
     "sound\\bttl\\effects\\bttl_sfx_{RifleMultiple|RifleSingle|RifleMultiple2|RifleSingle2|"
     "ArrowMultiple|ArrowSingle|ArrowMultiple2|ArrowSingle2|BattleSoundLoop1|BattleSoundLoop2|"
     "CavChargeLoop|CavWalkingLoop|InfWalkingLoop|SpearWalkingLoop|MoraleDrum|"
     "FriendlyArmyOrderPing|BattleCry_Formation|BattleCry_Charge|BattleCry_Regroup|"
     "BattleCry_Attack|BattleCry_StandGround|BattleCry_Defense|BattleCry_Retreat|BattleCry_Move|"
     "wind1|wind2|wind3|wind4|wind5|RAIN1|RAIN2|RAIN3|RAIN4|RAIN5|snow1|snow2|snow3|snow4|"
     "snow5}.wav"},
    {9309, 9316, FILERULE_LIST, 1, 0,
     "images\\bttl\\unit sets\\JAPAN\\bttl_anim_{VORSANHeavyInfantry|VORSANLightInfantry|"
     "VORSANArcher|VORSANCavalry|JAPANCaptain|VorsanGeneral|VorsanGeneral|"
     "VorsanRiflemanr}Generic.bmp"},
    {9318, 9325, FILERULE_LIST, 1, 0,
     "images\\bttl\\unit sets\\JAPAN\\bttl_anim_{KESRITHHeavyInfantry|KESRITHLightInfantry|"
     "KESRITHArcher|KESRITHCavalry|JAPANCaptain|KesrithGeneral|KesrithGeneral|"
     "KesrithRiflemanr}Generic.bmp"},
    {9327, 9334, FILERULE_LIST, 1, 0,
     "images\\bttl\\unit sets\\JAPAN\\bttl_anim_{DUVANEHeavyInfantry|DUVANELightInfantry|"
     "DUVANEArcher|DUVANECavalry|JAPANCaptain|DuvaneGeneral|DuvaneGeneral|"
     "DuvaneRiflemanr}Generic.bmp"},
    {9480, 9486, FILERULE_LIST, 1, 0,
     "data\\bttl\\unit sets\\bttl_data_Roman{HeavyInfantry|LightInfantry|Archer|Cavalry|Captain|"
     "General|Marshall}.isd"},
    {9493, 9499, FILERULE_LIST, 1, 0,
     "data\\bttl\\unit sets\\bttl_data_RomanChariot{Rider|Rider|General|Marshall|Horses|Cart|"
     "CartTopSprite}.isd"},
    {9502, 9513, FILERULE_LIST, 1, 0,
     "data\\bttl\\unit sets\\bttl_data_Carthage{HeavyInfantry|LightInfantry|Archer|Cavalry|"
     "General|Marshall|ElephantRider|ElephantRider|ElephantGeneral|ElephantMarshall|Elephant|"
     "ElephantCover}.isd"},
    {9521, 9521, FILERULE_LIST, 1, 0, "data\\bttl\\unit sets\\bttl_data_CarthageCatapult.isd"},
    {9523, 9528, FILERULE_LIST, 1, 0,
     "data\\bttl\\unit sets\\bttl_data_Persia{HeavyInfantry|LightInfantry|Archer|Cavalry|General|"
     "Marshall}.isd"},
    {9535, 9542, FILERULE_LIST, 1, 0,
     "data\\bttl\\unit sets\\bttl_data_PersiaC{hariotRider|hariotRider|hariotGeneral|"
     "hariotMarshall|hariotHorses|hariotCart|hariotCartTopSprite|atapult}.isd"},
    {9544, 9549, FILERULE_LIST, 1, 0,
     "data\\bttl\\unit sets\\bttl_data_Egypt{HeavyInfantry|LightInfantry|Archer|Cavalry|General|"
     "Marshall}.isd"},
    {9556, 9563, FILERULE_LIST, 1, 0,
     "data\\bttl\\unit sets\\bttl_data_EgyptC{hariotRider|hariotRider|hariotGeneral|"
     "hariotMarshall|hariotHorses|hariotCart|hariotCartTopSprite|atapult}.isd"},
    {9565, 9568, FILERULE_LIST, 1, 0,
     "data\\bttl\\unit sets\\bttl_data_India{HeavyInfantry|LightInfantry|Archer|Cavalry}.isd"},
    {9570, 9577, FILERULE_LIST, 1, 0,
     "data\\bttl\\unit sets\\bttl_data_India{General|Marshall|ElephantRider|ElephantRider|"
     "ElephantGeneral|ElephantMarshall|Elephant|ElephantCover}.isd"},
    {9579, 9585, FILERULE_LIST, 1, 0,
     "data\\bttl\\unit sets\\bttl_data_China{HeavyInfantry|LightInfantry|Archer|Cavalry|Captain|"
     "General|Marshall}.isd"},
    {9587, 9594, FILERULE_LIST, 1, 0,
     "data\\bttl\\unit sets\\bttl_data_J{APANHeavyInfantry|APANLightInfantry|APANArcher|"
     "APANCavalry|APANCaptain|APANGeneral|APANMarshall|apanRiflemanrGeneric}.isd"},
    {9596, 9600, FILERULE_LIST, 1, 0,
     "data\\bttl\\unit sets\\bttl_data_Mongolia{HeavyInfantry|LightInfantry|Archer|Cavalry|"
     "Rifleman}.isd"},
    {9602, 9607, FILERULE_LIST, 1, 0,
     "data\\bttl\\unit sets\\bttl_data_Gaul{HeavyInfantry|LightInfantry|Archer|Cavalry|General|"
     "Marshall}.isd"},
    {9609, 9616, FILERULE_LIST, 1, 0,
     "data\\bttl\\unit sets\\bttl_data_{VORSANHeavyInfantryGeneric|VORSANLightInfantryGeneric|"
     "VORSANArcherGeneric|VORSANCavalryGeneric|JAPANCaptain|VorsanGeneralGeneric|"
     "VorsanGeneralGeneric|VorsanRiflemanrGeneric}.isd"},
    {9618, 9625, FILERULE_LIST, 1, 0,
     "data\\bttl\\unit sets\\bttl_data_{KESRITHHeavyInfantryGeneric|KESRITHLightInfantryGeneric|"
     "KESRITHArcherGeneric|KESRITHCavalryGeneric|JAPANCaptain|KesrithGeneralGeneric|"
     "KesrithGeneralGeneric|KESRITHRiflemanrGeneric}.isd"},
    {9627, 9634, FILERULE_LIST, 1, 0,
     "data\\bttl\\unit sets\\bttl_data_{DUVANEHeavyInfantryGeneric|DUVANELightInfantryGeneric|"
     "DUVANEArcherGeneric|DUVANECavalryGeneric|JAPANCaptain|DuvaneGeneralGeneric|"
     "DuvaneGeneralGeneric|DuvaneRiflemanrGeneric}.isd"},
    {9653, 9722, FILERULE_LIST, 1, 0,
     "images\\bttl\\effects\\bttl_anim{_snow1|_rain1|_fog1|_fog2|_fog3|Alpha_fog1|Alpha_fog2|"
     "Alpha_fog3|_footprint1|_dust1|_dust2|_dust3|_dust4|_dust5|_dust6|_dust7|_dust8|_dust9|"
     "_dust10|_dust11|_dust12|_smoke1|_smoke2|_smoke3|_smoke4|_smoke5|_smoke6|_smoke7|_smoke8|"
     "_smoke9|_smoke10|_smoke11|_smoke12|_fire|_fire|_fire2|_fire3|_fire4|_fire5|_fire6|_fire7|"
     "_fire8|_fire9|_fire10|_fire11|_fire12|_RifleDust1|_RifleDust2|_RifleDust3|_RifleDust4|"
     "Alpha_dust1|Alpha_dust2|Alpha_dust3|Alpha_dust4|_unitsplash1|_unitsplash2|_unitsplash3|"
     "_unitsplash4|_unitsplash5|_unitsplash6|_unitsplash7|_unitsplash8|Alpha_unitsplash1|"
     "Alpha_unitsplash2|Alpha_unitsplash3|Alpha_unitsplash4|Alpha_unitsplash5|Alpha_unitsplash6|"
     "Alpha_unitsplash7|Alpha_unitsplash8}.bmp"},
    {9723, 9724, FILERULE_LIST, 1, 0, "images\\bttl\\bttl_anim_{Arrow|RifleBullet}.bmp"},
    {9725, 9759, FILERULE_LIST, 1, 0,
     "images\\bttl\\interface\\bttl_{icon_IfcRomePanelFrame|icon_IfcRomePanelLeft|"
     "icon_IfcRomePanelLeftTab1|icon_IfcRomePanelLeftTab2|icon_IfcRomePanelLeftTabLabel|"
     "icon_IfcRomePanelMid|icon_IfcRomePanelRight|icon_IfcRomePortrait|anim_IfcUnitdotGeneric|"
     "anim_IfcUnitdotGeneric|anim_IfcUnitdotGeneric|anim_IfcUnitdotGeneric|anim_IfcUnitdotGeneric|"
     "anim_IfcUnitdotGeneric|anim_IfcUnitdotGeneric|anim_IfcUnitdotGeneric|anim_IfcUnitdotGeneric|"
     "anim_IfcUnitdotGeneric|anim_IfcUnitdotGeneric|anim_IfcUnitdotGeneric|anim_IfcUnitdotGeneric|"
     "anim_IfcUnitdotGeneric|anim_IfcUnitdotGeneric|anim_IfcUnitdotGeneric|anim_IfcUnitdotGeneric|"
     "anim_IfcUnitdotGeneric|anim_IfcUnitdotGeneric|btn_IfcDivOrdersMove|btn_IfcDivOrdersCharge|"
     "btn_IfcDivOrdersAttack|btn_IfcDivOrdersStandGround|btn_IfcDivOrdersDefense|"
     "btn_IfcDivOrdersRegroup|btn_IfcDivOrdersRetreat|btn_IfcDivOrdersFormation}.bmp"},
    {9773, 9795, FILERULE_LIST, 1, 0,
     "images\\bttl\\interface\\bttl_{btn_IfcDivIcons|anim_IfcUnitHighlight|"
     "icon_IfcRomeDivCenterHighlight|icon_IfcRomeDivObjHighlight|btn_IfcDetachmentLeft|"
     "btn_IfcDetachmentRight|btn_IfcDetachmentUp|btn_IfcDetachmentDown|btn_IfcZoomMax|"
     "btn_IfcZoomIn|btn_IfcZoomNorm|btn_IfcZoomOut|btn_IfcZoomMin|anim_IfcOrientationArrow|"
     "btn_IfcArmyMoveFwd|btn_IfcArmyMoveBackwd|btn_IfcArmyHalt|btn_IfcArmyRetreat|"
     "btn_IfcArmyMoraleDrum|btn_IfcArmyFormation|btn_IfcFriendlyArmyCommAttk|"
     "btn_IfcFriendlyArmyCommDefend|btn_IfcFriendlyArmyCommRetreat}.bmp"},
    {9998, 9998, FILERULE_LIST, 1, 0, "Data\\cmn\\cmn_data_InputParams.ini"},
    {9999, 9999, FILERULE_LIST, 1, 0, "imgaes\\cmn\\cmn_anim_exclamation_45.bmp"},
    {10000, 10000, FILERULE_LIST, 1, 0, "data\\cmn\\fonts\\cmn_data_EnglishTextDefs.txt"},
    {10001, 10001, FILERULE_LIST, 1, 0, "images\\cmpgnend\\cmpgnend_bkgnd.bmp"},
    {10002, 10002, FILERULE_LIST, 1, 0, "images\\bttl\\bttl_loading_bkgrnd.bmp"},
    {10003, 10009, FILERULE_LIST, 1, 0,
     "images\\wrld\\dlgEvent_bkgnd_Dlg{DuvaneHeirVictory|PeasantComplaint|SuicidePlayerEvilness|"
     "LeaveClanByLowLoyalty|BattleOfOkehasama|CampaignToKyoto|IkkoIkkiNotHappy}.bmp"},
    {10010, 10010, FILERULE_LIST, 1, 0, "images\\wrld\\dlgEventWithOptions_bkgndBecomeAChristian.BMP"},
    {10011, 10011, FILERULE_LIST, 1, 0, "images\\wrld\\dlgEvent_bkgnd_DlgRecapturedKyotoForShogun.bmp"},
    {10012, 10012, FILERULE_LIST, 1, 0, "images\\wrld\\dlgEventWithOptions_bkgndPromotingChristian.BMP"},
    {10013, 10015, FILERULE_LIST, 1, 0,
     "images\\wrld\\{wrld_dlg_bkgnd_SpecailItemFromMerchant|"
     "dlgEvent_bkgnd_DlgReceiveSpecialItemFromCitizen|"
     "dlgEvent_bkgnd_DlgReceiveSpecialItemFromDaughter}.bmp"},
    {10016, 10039, FILERULE_LIST, 1, 0,
     "images\\wrld\\dlgEventWithOptions_bkgn{dChangeBuddistName|dResourceOffer|KesrithEvent1|"
     "KesrithEvent2|KesrithEvent3|KesrithEvent4|KesrithEvent5|KesrithEvent6|VorsanHeirChoice|"
     "dUseBodyDouble|Treaties|VorsanHeir|VorsanThiefFound|dVorsanSickness|VorsanDeathNews2|"
     "VorsanAlliance|DuvaneEvent1|DuvaneEvent2|dRevitalizingPortKashiwazaki|DuvaneEvent4|"
     "DuvaneEvent5|DuvaneEvent6|dPlunderingMarshall|dChristiansMurdered}.BMP"},
    {10040, 10041, FILERULE_LIST, 1, 0,
     "images\\wrld\\dlgEventWithOptions_bkgnd{FreeTrade|HungryPeasants}.bmp"},
    {10042, 10051, FILERULE_LIST, 1, 0,
     "images\\wrld\\dlgEvent_bkgnd_Dlg{BecomeChristian|TreasureFound|ResourceOfferAccepted|"
     "PromotedChristian|ChangedBuddistName|NotBecomeChristian|TreasureLeft|ResourceOfferRefused|"
     "NotPromotedChristian|NotChangedBuddistName}.bmp"},
    {10052, 10052, FILERULE_LIST, 1, 0, "images\\wrld\\dlgEventWithOptions_bkgnVorsanMarrige.BMP"},
    {10053, 10058, FILERULE_LIST, 1, 0,
     "images\\wrld\\dlgEvent_bkgnd_Dlg{VorsanHeirAccepted|UseBodyDouble|"
     "VorsanSickAndArmyReturnHome|VorsanRulerRecovered|VorsanAllyWithDuvane|TreatiesAccepted}.bmp"},
    {10059, 10059, FILERULE_LIST, 1, 0, "images\\wrld\\dlgEventWithOptions_bkgnVorsanThiefExecuted.BMP"},
    {10060, 10060, FILERULE_LIST, 1, 0, "images\\wrld\\dlgEvent_bkgnd_DlgVorsanHeirRefused.bmp"},
    {10061, 10061, FILERULE_LIST, 1, 0, "images\\wrld\\dlgEventWithOptions_bkgnVorsanThiefLockup.BMP"},
    {10062, 10062, FILERULE_LIST, 1, 0, "images\\wrld\\dlgEvent_bkgnd_DlgVorsanSickAndContinueCampaign.bmp"},
    {10063, 10063, FILERULE_LIST, 1, 0, "images\\wrld\\dlgEventWithOptions_bkgnVorsanDeathNews.BMP"},
    {10064, 10089, FILERULE_LIST, 1, 0,
     "images\\wrld\\dlgEvent_bkgnd_Dlg{VorsanRulerRevealed|VorsanRefuseDuvane|KesrithEvent1Yes|"
     "KesrithEvent2Yes|KesrithEvent3Yes|KesrithEvent4Yes|KesrithEvent5Yes|KesrithEvent6Yes|"
     "KesrithEvent1No|KesrithEvent2No|KesrithEvent3No|KesrithEvent4No|KesrithEvent5No|"
     "KesrithEvent6No|DuvaneEvent1Yes|DuvaneEvent2Yes|RevitalizedKashiwazaki|DuvaneEvent4Yes|"
     "DuvaneEvent5Yes|DuvaneEvent6Yes|DuvaneEvent1No|DuvaneEvent2No|NotRevitalizedKashiwazaki|"
     "DuvaneEvent4No|DuvaneEvent5No|DuvaneEvent6No}.bmp"},
    {10090, 10091, FILERULE_LIST, 1, 0,
     "images\\wrld\\dlgEventWithOptions_bkgnd{TreasureFound|WarriorMonks}.BMP"},
    {10092, 10093, FILERULE_LIST, 1, 0, "images\\wrld\\dlgEvent_bkgnd_Dlg{Player|AI}EliminatedShogun.bmp"},
    {10094, 10094, FILERULE_LIST, 1, 0, "images\\wrld\\dlgEventWithOptions_bkgndVorsanDieUseBodyDouble.BMP"},
    {10095, 10095, FILERULE_LIST, 1, 0, "images\\wrld\\Vorsan_alliance_result_n.bmp"},
    {10096, 10099, FILERULE_LIST, 1, 0,
     "images\\wrld\\dlgBattleReport_Human{Won_Caste|Won_Land|Lose_Castle|Lose_Land}lBttl_bkgnd.BMP"},
    {10100, 10113, FILERULE_LIST, 1, 0,
     "images\\wrld\\dlgEvent_bkgnd_Dlg{RiflesArrived|KesrithSuccession|VorsanSuccession|"
     "DuvaneSuccessorConflict|ArmyAttackedByWarriorMonk|ExecutePlunderingMarshall|"
     "DoNotExecutePlunderingMarshall|PunishVillagersForChristianMurder|"
     "DoNotPunishVillagersForChristianMurder|AcceptFreeTrade|DoNotAcceptFreeTrade|"
     "GivePoorPeasantsGold|DoNotGivePoorPeasantsGold|PeasantRevolt}.bmp"},
    // Asked for with the data-folder prefix in front, which is empty in this game.
    {10114, 10114, FILERULE_LIST, 1, 0, "images\\bttl\\bttl_anim_Arrow_Firehead.bmp"},
    {10115, 10126, FILERULE_LIST, 1, 0,
     "images\\bttl\\effects\\bttl_anim_Waterwave{Center1|Center2|Center3|Center4|Left1|Left2|"
     "Left3|Left4|Right1|Right2|Right3|Right4}.bmp"},
};

} // namespace

// The table that LookUp searches first. The span views a constant array that lives for the whole
// run, so it may be kept. FindRange needs the rows in rising order of first id and without
// overlap, so a new row must go in at its sorted place. A list row must cover as many ids as it
// has alternatives times its step: 7077 to 7209 is 133 ids, which is 7 pictures times 19. In the
// shadow rows the step is a distance between ids instead: 5034 - 1078 and 6035 - 2079 both lead to
// 3956.
std::span<const SFileIdRange> FILE_GetRuleRanges() { return s_ruleRanges; }

// Searched only for ids that no rule range holds; the same sorting and lifetime hold. Some lists
// also spell out ids that a rule range answers first, such as the flags 3480 to 3681. Those
// alternatives must stay, because they count as positions: in the list from 3470, ten pictures and
// 2 times 101 flags come before "dlgCityMain_btn_BuildPort", which makes it id 3470 + 212 = 3682.
// Removing one would shift every later id in the list. Repeated alternatives keep positions in the
// same way: ids 231 to 233 all give "menu_btn_ToDual.bmp".
std::span<const SFileIdRange> FILE_GetFixedRanges() { return s_fixedRanges; }
