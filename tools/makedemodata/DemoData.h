// The demo data maker's parts: each writes its own files into the current folder (the game folder).
#pragma once

#include <memory>
#include <span>
#include <string>

class CMyImage;

// Creates the folders of a game path and tells the reason on failure (printed by the caller).
bool DEMO_PrepareFile(const std::string& path);
// Prints "makedemodata: " and the reason to standard error; returns false.
bool DEMO_Fail(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));

// The glyph picture and look-up file of every font the shell registers.
bool DEMO_WriteFonts();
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

// The texts of each subsystem, one function per source file (DemoTexts*.cpp); DEMO_WriteTexts
// writes them all in the order of its list.
std::span<const SDemoText> DEMO_GetFrontEndTexts();
// The names and event messages of the name look-up file (DemoNames.cpp).
std::span<const SDemoText> DEMO_GetNameTexts();

// The name look-up file, the portrait set and the portrait icon sets (after the texts).
bool DEMO_WriteNames();
// Backgrounds, panels and buttons in BMP, MIF and JPEG (DemoPictures.cpp).
bool DEMO_WritePictures();
// Writes a 24-bit picture as a JPEG file under a game path.
bool DEMO_SaveJpeg(const std::string& path, const std::unique_ptr<CMyImage>& pImage);
// The shell's own files: the options dialog's pictures, the farewell picture, the front end's
// sounds, the input parameters, the default options and the screenshot folder (DemoShell.cpp).
bool DEMO_WriteShell();
// The two campaign-ending videos (DemoVideos.cpp).
bool DEMO_WriteVideos();
// The campaign end's splash and report pictures and its dialogs' backgrounds (DemoCampaignEnd.cpp).
bool DEMO_WriteCampaignEnd();
// The demo battlefield's 3D files: meshes, mesh list, heights, billboard sheet, sky, water and a
// decal (Demo3D.cpp).
bool DEMO_Write3D();
// The battlefield files that the engagement briefing names, in "terrain\\" (DemoBattlefields.cpp).
bool DEMO_WriteBattlefields();
// The campaign start list and the three mission lists, each holding the demo campaign 0
// (DemoCampaign.cpp).
bool DEMO_WriteCampaign();

// The front end's pictures: campaign popups, mission briefing, confirmation dialog (DemoFrontEnd.cpp).
bool DEMO_WriteFrontEnd();
