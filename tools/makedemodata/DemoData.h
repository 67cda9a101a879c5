// The demo data maker's parts: each writes its own files into the current folder (the game folder).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Math/Pt2i.h"

class CMyImage;

// Creates the folders of a game path and tells the reason on failure (printed by the caller).
bool DEMO_PrepareFile(const std::string& path);
// Writes the text as the file's bytes, its folders created first; false (told) on failure.
bool DEMO_WriteTextFile(const std::string& path, std::string_view text);
// Prints "makedemodata: " and the reason to standard error; returns false.
bool DEMO_Fail(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));

// The glyph picture and look-up file of every font the shell registers.
bool DEMO_WriteFonts();
// A box inside a picture and the lettering of a text drawn into it: a DejaVu face by its file name,
// a pixel size, the colour (0x00BBGGRR) and the colour of the shadow one pixel down and right.
struct SDemoBox {
    int x, y, nWidth, nHeight;
};
struct SDemoPen {
    const char* pszFace;
    int nPixelSize;
    uint32_t nColour;
    uint32_t nShadow;
};
// Draws the lines of a text ("\n" between lines) into the picture, each line centred across the box
// and the block centred down it. Fails with the reason printed when the text does not fit the box.
bool DEMO_DrawText(CMyImage& image, const SDemoBox& box, const SDemoPen& pen, std::u16string_view text);
// A text to draw into a picture: its box, its lettering and the text.
struct SDemoLettering {
    SDemoBox box;
    SDemoPen pen;
    const char16_t* pszText;
};
// The picture with the texts drawn in, or null (the reason printed) when one does not fit its box.
std::unique_ptr<CMyImage> DEMO_Lettered(std::unique_ptr<CMyImage> pImage, std::span<const SDemoLettering> texts);
// The lettering of the buttons' words (the small buttons' smaller) and of the one-picture screens'
// titles, headings, lines and hints.
constexpr SDemoPen DEMO_BUTTON_PEN = {"DejaVuSans-Bold.ttf", 15, 0x00C8F0FF, 0x00101010};
constexpr SDemoPen DEMO_SMALL_BUTTON_PEN = {"DejaVuSans-Bold.ttf", 12, 0x00C8F0FF, 0x00101010};
// The picture's nCells button cells (side by side in one row) with the word drawn into each (the
// pressed look's one pixel lower), or null when it does not fit.
std::unique_ptr<CMyImage> DEMO_Worded(std::unique_ptr<CMyImage> pImage, int nCells, std::u16string_view word,
                                      const SDemoPen& pen = DEMO_BUTTON_PEN);
constexpr SDemoPen DEMO_TITLE_PEN = {"DejaVuSerif-Bold.ttf", 64, 0x0096EBFF, 0x00101010};
constexpr SDemoPen DEMO_SUBTITLE_PEN = {"DejaVuSerif-Italic.ttf", 28, 0x00C3E1EB, 0x00101010};
constexpr SDemoPen DEMO_HEADING_PEN = {"DejaVuSans-Bold.ttf", 20, 0x005AAACD, 0x00101010};
constexpr SDemoPen DEMO_LINE_PEN = {"DejaVuSerif.ttf", 24, 0x00C3E1EB, 0x00101010};
constexpr SDemoPen DEMO_HINT_PEN = {"DejaVuSans.ttf", 16, 0x00A0A0A0, 0x00101010};
// The help pages of the world map, the palace, the deployment and the battle (DemoHelpPages.cpp).
bool DEMO_WriteHelpPages();
// The local text file and the text-key map that belongs to it.
bool DEMO_WriteTexts();

// One block of the local text file. Fields left 0 / null are left out of the key line.
struct SDemoText {
    const char* pszKey;   // the text key, "LOCALTEXT_..."
    int nWidth;           // wrap width, 0 for none
    int nHeight;
    const char* pszFont;  // font name, or null
    const char* pszAlign; // "CENTRE", "RIGHT" or null
    const char16_t* pszText;
};

// A text that the screens ask for by its block index: it stands at that index in the file.
struct SDemoIndexedText {
    int nIndex;
    SDemoText text;
};

// The texts of each subsystem, one function per source file (DemoTexts*.cpp); DEMO_WriteTexts
// writes them all in the order of its list.
std::span<const SDemoText> DEMO_GetFrontEndTexts();
// The names and event messages of the name look-up file (DemoNames.cpp).
std::span<const SDemoText> DEMO_GetNameTexts();
// The small clans' and the remaining cities' names, last in the text file.
std::span<const SDemoText> DEMO_GetMoreNameTexts();
// The dialog kit's texts (DemoTextsDialogs.cpp).
std::span<const SDemoText> DEMO_GetDialogTexts();
// The ninja missions' outcome texts (DemoTextsNinja.cpp).
std::span<const SDemoText> DEMO_GetNinjaMissionTexts();
// The texts of the hidden map spots and the clan chains (DemoTextsEvents.cpp).
std::span<const SDemoText> DEMO_GetEventTexts();
// The notices answering the general questions that the world map answers itself, after every other keyed text.
std::span<const SDemoText> DEMO_GetEventAnswerTexts();
// The battle boxes' texts (DemoTextsBattleBoxes.cpp).
std::span<const SDemoText> DEMO_GetBattleBoxTexts();
// The event database's messages: the look-up file's kind and event id of each text key, and their
// texts (DemoTextsEventDb.cpp).
struct SDemoEventMessage {
    int nKind;
    int nEventId;
    const char* pszKey;
    const char16_t* pszText;
};
std::span<const SDemoEventMessage> DEMO_GetEventDbMessages();
std::span<const SDemoText> DEMO_GetEventDbTexts();
// The network screens' message texts (DemoNetworkScreens.cpp).
std::span<const SDemoText> DEMO_GetNetworkScreenTexts();
// The network screens' pictures and the battlefields' minimaps, after the battlefields (DemoNetworkScreens.cpp).
bool DEMO_WriteNetworkScreens();
// The event database file "data\\wrld\\event\\wrld_event_db.edb" (DemoEventDatabase.cpp).
bool DEMO_WriteEventDatabase();

// The name look-up file, the portrait set and the portrait icon sets (after the texts).
bool DEMO_WriteNames();
// Backgrounds, panels and buttons in BMP, MIF and JPEG (DemoPictures.cpp).
bool DEMO_WritePictures();
// Writes a 24-bit picture as a JPEG file under a game path.
bool DEMO_SaveJpeg(const std::string& path, const std::unique_ptr<CMyImage>& pImage);
// Pictures drawn pixel by pixel (DemoPictures.cpp): a colour word of r, g, b (each clamped to 0..255); a
// picture of the format (24-bit BGR by default) from a colour per pixel (null when it cannot be made); a
// picture written as its path's kind (a failure named).
using DemoPixelFunction = std::function<uint32_t(int x, int y)>;
uint32_t DEMO_Rgb(int r, int g, int b);
std::unique_ptr<CMyImage> DEMO_Draw(int nWidth, int nHeight, int nFormat, const DemoPixelFunction& pixel);
std::unique_ptr<CMyImage> DEMO_Draw(int nWidth, int nHeight, const DemoPixelFunction& pixel);
bool DEMO_Save(const std::string& path, const std::unique_ptr<CMyImage>& pImage);
// The shell's own files: the options and save dialogs' pictures, the farewell picture, the front end's
// sounds, the input parameters, the default options and the screenshot folder (DemoShell.cpp).
bool DEMO_WriteShell();
// The backgrounds of the world map's event notices and questions (DemoEventBoxes.cpp).
bool DEMO_WriteEventBoxes();
// The battle boxes' pictures (DemoBattleBoxes.cpp).
bool DEMO_WriteBattleBoxes();
// The two campaign-ending videos (DemoVideos.cpp).
bool DEMO_WriteVideos();
// The campaign end's splash and report pictures and its dialogs' backgrounds (DemoCampaignEnd.cpp).
bool DEMO_WriteCampaignEnd();
// The demo battlefield's 3D files: meshes, mesh list, heights, billboard sheet, sky, water and a
// decal (Demo3D.cpp).
bool DEMO_Write3D();
// The battle's flag and camp meshes and pictures, its sound effects, music tracks and loading music.
bool DEMO_WriteBattleDressing();
// The battle's unit sheets with their frame data, effect and marker sheets, minimap dots, detachment buttons
// and terrain icons (DemoBattleBillboards.cpp).
bool DEMO_WriteBattleBillboards();
// The battlefield files that the engagement briefing names, in "terrain\\" (DemoBattlefields.cpp).
bool DEMO_WriteBattlefields();
// The name a player reads for the battlefield of the file (without folder and extension); null for a file
// that has none.
const char16_t* DEMO_GetBattlefieldName(std::string_view file);
// The campaign start list and the three mission lists, each holding the demo campaign 0
// (DemoCampaign.cpp).
bool DEMO_WriteCampaign();
// The computer turn's share of the demo campaign, added after its clans and politics (DemoCampaignAI.cpp).
class CCampaignData;
void DEMO_AddCampaignAI(CCampaignData& campaign);
// The scripted events' persons, items, a would-be rebel and an army beside a hidden spot (DemoCampaignEvents.cpp).
void DEMO_AddCampaignEvents(CCampaignData& campaign);
// Twenty-five generals each for clans 22 and 9, the demo battles' sides, added last (DemoBattleGenerals.cpp).
void DEMO_AddBattleGenerals(CCampaignData& campaign);
// A person of the castle's clan living there (the clan's name as family name, a demo portrait), made
// under the id (-1: the next free one) (DemoCampaign.cpp).
class CCastle;
class CPerson;
CPerson* DEMO_AddPerson(CCampaignData& campaign, CCastle& castle, int nId, int nJob, bool bMale, int nBirthYear,
                        const char* pszGiven);
// The given name of the next general the demo campaign makes at the castle: men's names in turn, passing over
// those of its residents (DemoCampaign.cpp).
const char* DEMO_NextGeneralName(const CCastle& castle);
// The name of the campaign AI's female ninjas (DemoCampaign.cpp).
const char* DEMO_NinjaWomanName();
// The given names of the road season's column generals (DemoRoadSeason.cpp).
inline constexpr const char* DEMO_ROAD_COLUMN_GIVEN_NAMES[2] = {"Corran", "Tamsin"};
// The given names of the opening persons, for the name look-up file (DemoCampaign.cpp).
std::vector<const char*> DEMO_GetOpeningGivenNames();
// A new army of the campaign based at the castle, placed and standing at the point with the supplies
// (DemoCampaign.cpp).
class CWorldArmy;
CWorldArmy* DEMO_AddArmyAt(CCampaignData& campaign, CCastle& base, const CPt2i& at, int nSupplies);
// The name lists of the regions the demo castles lie in (DemoEconomy.cpp), and every name they hold.
bool DEMO_WriteRegionNameLists();
std::vector<const char*> DEMO_GetRegionListNames();
// The region name lists a battle's captains without a castle draw from, where the campaign left none
// (DemoCaptainNames.cpp), and every name they hold.
bool DEMO_WriteCaptainNameLists();
std::vector<const char*> DEMO_GetCaptainListNames();
// The world map's data, its image sets and the campaign master list of two campaigns with the move-cost
// tables made by the game's own loader (DemoWorld.cpp).
bool DEMO_WriteWorld();
// The world map's background painted over the land grid (one pixel of the grid a cell of nCell pixels):
// sea, shores, forests, peaks, river and road where the grid has them (DemoWorldBackground.cpp).
bool DEMO_PaintWorldBackground(const CMyImage& grid, int nCell, CMyImage& background);
// Sows fields round each castle (its place in map pixels) on the open plain of the painted background.
void DEMO_PaintFarmland(const CMyImage& grid, int nCell, const std::vector<CPt2i>& castles, CMyImage& background);
// The world map's figures, a pixel of a cell at a time, black outside the figure (DemoWorldIcons.cpp): a castle
// of size 0 to 4 in a square cell of nCell pixels (the city status frame's view), a soldier in purple in a cell of 12 (rows 0 to 7 the
// headings, row 8 fortified; columns the steps), a boat with a purple sail in a cell of 12.
uint32_t DEMO_CastleIconPixel(int nSize, int x, int y, int nCell);
uint32_t DEMO_ArmyFigurePixel(int nRow, int nColumn, int x, int y, bool bImperial);
uint32_t DEMO_BoatPixel(int x, int y);
// City nCity's castle picture on the map: nColumns cells from a walled village to the great castle, centred on
// the city's point, varied a little by the city (roofs, stone, towers, the keep's place).
bool DEMO_WriteCityIcon(const std::string& path, int nCity, int nColumns);
// The marks beside an army: strength and morale bars, the count of armies on a cell, the computer's control.
bool DEMO_WriteArmyMarks();
// The map's animated marks: the arrow over the selected city's armies, the alarm, the selected city's plates.
bool DEMO_WriteMapMarks();
// The ring under and around the selected army, in the colour of its clan's standing with the player's
// (DemoWorldIcons.cpp).
bool DEMO_WriteArmySelection();
// The clouds drifting over the world map, see-through 32-bit pictures (DemoWorldClouds.cpp).
bool DEMO_WriteWorldClouds();
// A city's status frame with a view of the city at its top left; pixel (0, 0) takes nKey.
bool DEMO_WriteCityStatusFrame(const std::string& path, int nWidth, int nHeight, uint32_t nFace, uint32_t nKey);
// The world map panels' pictures, the tiny and mini portraits, and their texts (DemoWorldPanels.cpp).
bool DEMO_WriteWorldPanels();
std::span<const SDemoText> DEMO_GetWorldPanelTexts();

// The world map on screen (DemoWorldScreen.cpp): the minimap, its frame, the buttons and pictures the
// sprite set-up loads and the music; campaign 1's armies met at the capital, its complaint, alarm and
// burning city; the texts the screen shows.
bool DEMO_WriteWorldScreen();
void DEMO_ShapeScreenCampaign(CCampaignData& campaign);
std::span<const SDemoText> DEMO_GetWorldScreenTexts();
// A short mono tone that fades out, as a WAV file under a game path (DemoShell.cpp).
bool DEMO_WriteTone(const std::string& path, double dFrequency, int nMilliseconds);

// The front end's pictures: campaign popups, mission briefing, confirmation dialog (DemoFrontEnd.cpp).
bool DEMO_WriteFrontEnd();
// The default and database formation sets and profile 1's custom army formation list (DemoFormations.cpp).
bool DEMO_WriteFormations();
// The planned formations -826 to -801 added to a set's army formations (DemoPlannedFormations.cpp).
class CArmyFormationList;
void DEMO_AddPlannedFormations(CArmyFormationList& armies);
// The wing formations 102 and -999 to -984 (but -990) and root 103's further stage chains (DemoPlanFormations.cpp).
void DEMO_AddPlanFormations(CArmyFormationList& armies);
// The dialog kit's pictures and a few replays.
bool DEMO_WriteDialogs();
// The demo battle run headless and recorded as "data\\bttl3d\\replays\\demo.rpd".
bool DEMO_WriteDemoReplay();
// The formation database grown and the custom army formations of campaign 3's player (DemoDeployment.cpp).
bool DEMO_WriteDeployment();

// The after-battle screen's pictures and music, and its texts (DemoAfterBattle.cpp).
bool DEMO_WriteAfterBattle();
std::span<const SDemoText> DEMO_GetAfterBattleTexts();
std::span<const SDemoIndexedText> DEMO_GetAfterBattleIndexedTexts();
// The portraits' marks: title stars, family crests, grade badges (DemoPortraitMarks.cpp); written with the
// after-battle screen, over the world map's plain stand-ins.
bool DEMO_WritePortraitMarks();
// The after-battle screen's reward star button: normal, lit and pressed cells (DemoPortraitMarks.cpp).
bool DEMO_WriteRewardStarButton(const std::string& path);

// The deployment screen's pictures, a map picture per demo battlefield, and its texts (DemoTctc.cpp).
bool DEMO_WriteTctcScreen();
std::span<const SDemoText> DEMO_GetTctcTexts();
// The two-player boxes' texts: the wait for the other player and the game-aborted box (after every other
// keyed text: none of those moves).
std::span<const SDemoText> DEMO_GetTwoPlayerBoxTexts();

// The lobby's and its available generals' dialog's pictures, portraits 8 to 12 for random generals, and
// their texts (DemoLobby.cpp).
bool DEMO_WriteLobby();
std::span<const SDemoText> DEMO_GetLobbyTexts();
std::span<const SDemoIndexedText> DEMO_GetLobbyIndexedTexts();

// The army management panel's pictures (the frame, tabs, list, headers, rows, status icons, create-army
// panel, division editor and army icon) and its, the composition's and the map clicks' texts
// (DemoArmyManagement.cpp); whether a path is one of its pictures (the world screen leaves those to it).
bool DEMO_WriteArmyManagement();
std::span<const SDemoText> DEMO_GetArmyManagementTexts();
bool DEMO_IsArmyManagementPicture(const std::string& path);
// Campaign 1's capital with three armies, the persons the panel lists and a distant army, after the world
// screen's share (DemoArmyPanelCampaign.cpp).
void DEMO_ShapeArmyPanelCampaign(CCampaignData& campaign);
// Campaign 1 shaped for negotiations, and the treaty boxes' pictures and texts (DemoTreaties.cpp,
// DemoTextsTreaties.cpp).
void DEMO_ShapeTreatyCampaign(CCampaignData& campaign);
// Campaign 1 grown for the palace: the player's clan of thirteen cities with its ruler's family, ninjas on and back
// from missions, special items of every drawn kind, and a bride in clan 9 (DemoPalaceCampaign.cpp).
void DEMO_ShapePalaceCampaign(CCampaignData& campaign);
// The mission lists' campaign 0 shaped for the road's first season: a declaration of war on the player, clan
// 22's treaty offer, a raiding party beside the player's capital and a column of his three seasons east of
// Tallis, an enemy castle (DemoRoadSeason.cpp).
void DEMO_ShapeRoadSeason(CCampaignData& campaign);
bool DEMO_WriteTreaties();
std::span<const SDemoText> DEMO_GetTreatyTexts();
std::span<const SDemoText> DEMO_GetWorldBoxTexts();

// The historical persons' given names and the emperor's city, after every other text.
std::span<const SDemoText> DEMO_GetRoleNameTexts();
// The opening persons' given names that no table above holds, after every other text (DemoNames.cpp).
std::span<const SDemoText> DEMO_GetOpeningNameTexts();
// The names of the region name lists that no table above holds, which persons made at run time draw; after
// every other text (DemoNames.cpp).
std::span<const SDemoText> DEMO_GetListNameTexts();

// The battle screen's HUD pictures, end boxes and texts (DemoBattleScene.cpp).
bool DEMO_WriteBattleScene();
std::span<const SDemoText> DEMO_GetBattleSceneTexts();
std::span<const SDemoIndexedText> DEMO_GetBattleSceneIndexedTexts();
// The battle's popups: emotion frames, talk bubbles, the captains' small portrait and the generals' lines
// (DemoBattlePopups.cpp).
bool DEMO_WriteBattlePopups();
std::span<const SDemoIndexedText> DEMO_GetBattlePopupIndexedTexts();
// The flat ground tiles of a demo battlefield and their texture (snow for a winter map).
class CBattlefieldInfo;
// The tiles start at the corner: the scene's field lies there, and the battlefield's records and points are
// scene points (field points plus the corner).
void DEMO_AddTerrainTiles(CBattlefieldInfo& info, bool bWinter, const CPt2i& corner);

// The palace's pictures (written last: a picture another part writes is kept) and its texts (DemoPalace.cpp).
bool DEMO_WritePalace();
std::span<const SDemoText> DEMO_GetPalaceTexts();
std::span<const SDemoText> DEMO_GetPalacePageTexts();
std::span<const SDemoIndexedText> DEMO_GetPalaceIndexedTexts();
// The screens' keyed texts that had no words, last of the keyed texts (DemoTextsScreenKeys.cpp).
std::span<const SDemoText> DEMO_GetScreenTexts();
// The jobs', the palace pages' and the network screens' texts asked for by number (DemoTextsScreens.cpp).
std::span<const SDemoIndexedText> DEMO_GetScreenIndexedTexts();
// The demo clans' names and colour ids, the great clans first (DemoCampaign.cpp), and a colour id's colour
// (DemoWorld.cpp).
void DEMO_ForEachClan(const std::function<void(const char* pszName, int nColourId)>& visit);
// The name and colour id of the demo clan nClanId (nullptr for none).
const char* DEMO_ClanName(int nClanId, int& nColourId);
uint32_t DEMO_ClanColour(int nColourId);
// The historical persons the demo campaign gives its clans (DemoCampaignEvents.cpp), each with its clan's
// name and colour id: the lobby offers them as generals.
void DEMO_ForEachHistoricalPerson(
    const std::function<void(const char* pszClan, int nColourId, const char* pszGiven)>& visit);
