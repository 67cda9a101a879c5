// The world map on screen in memory, as datatool worldscreen starts and runs it.
#pragma once

#include <string>

#include "worldrun/WorldRun.h"

class CDDModeWrld;

struct SWorldScreenOptions {
    SWorldStart start;
    long long nFrames = 0;
    long long nCity = -1;
    bool bCityPanel = false;
    bool bHelpSeen = false;  // the map's first help taken as shown before, so that nothing covers the map
    long long nArmy = -1;
    long long nOverlay = -1;
    long long nSeasons = 0;
    std::string bmpPath;
};

// Enters the game folder and starts the world map over a renderer in memory, the main stream seeded;
// false, the reason printed, when the campaign or the background does not load.
bool DATATOOL_StartWorldScreen(const SWorldScreenOptions& options);
// One frame: the mode's step, then the frame composed.
bool DATATOOL_ShowWorldFrame(CDDModeWrld& mode);
// "city=K status=S army=A strength=P values=V indicator=R,C bar=R,C", "-" for each field not shown.
std::string DATATOOL_DescribeWorldPanels(CDDModeWrld& mode, const SWorldScreenOptions& options);
// Automatic play of the seasons with autoplay's line after each; 0, or 1 after the reason was printed.
int DATATOOL_PlayAutomaticSeasons(CDDModeWrld& mode, long long nSeasons);
