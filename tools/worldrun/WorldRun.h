// The world map started on screen for the tools (datatool worldscreen, worldhost): the campaign read,
// the mode started over the renderer set, its frames' pictures and hashes and the season lines of
// automatic play.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CCampaignData;
class CDDModeWrld;
class CModeTransition;
class CWrldModeStartInfo;

struct SWorldStart {
    std::string folder;
    // A save (its path absolute) rather than a campaign of the master list.
    bool bLoad = false;
    std::string loadPath;
    long long nCampaignId = -1;
    // The main stream's seed (a save's stream state).
    long long nSeed = 0;
};

// Makes the world map mode of a hand-over (a plain CDDModeWrld when empty).
using WorldModeMaker = std::function<std::unique_ptr<CDDModeWrld>(std::unique_ptr<CModeTransition>)>;

// The campaign of the id (-1: the file's first) taken out of the campaign file, or null with the reason.
std::unique_ptr<CCampaignData> WORLDRUN_ReadCampaign(const std::string& path, int nCampaignId, std::string& reason);
// Enters the game folder and reads the campaign the map starts on (a new one from the master list or a
// save); null, with the reason, when the folder or the campaign does not open.
std::unique_ptr<CWrldModeStartInfo> WORLDRUN_ReadStart(const SWorldStart& start, std::string& reason);
// Starts the world map on the start record over the renderer already set, the main stream seeded; null,
// with the reason, when the background does not load or the map does not open the campaign.
CDDModeWrld* WORLDRUN_Start(std::unique_ptr<CWrldModeStartInfo> pStart, long long nSeed, const WorldModeMaker& make,
                            std::string& reason);
// FNV-1a over 64 bits of a file's bytes (0 when it does not open) and of the bytes a campaign's record writes.
uint64_t WORLDRUN_HashFile(const std::string& path);
uint64_t WORLDRUN_HashCampaign(CCampaignData& campaign);
// As WORLDRUN_HashCampaign, leaving out what a screen refreshes by showing the campaign: the display name a
// person keeps once a list has shown him, and the armies a castle lists as near it (hostile and coming) once
// its threat has been weighed. Equal before and after, it says that what was done changed nothing else.
uint64_t WORLDRUN_HashCampaignAsPlayed(CCampaignData& campaign);
// The renderer's last frame as the 24-bit BMP of the screen's size; false when it could not be written.
bool WORLDRUN_SaveFrame(const std::string& path);
// The hash of the last frame's BMP, written to a file of the temporary folder and removed; false when
// it could not be written.
bool WORLDRUN_HashFrame(uint64_t& uHash);
// Automatic play from here: quiet, held where the player's turn would end, the player's turn under way
// ended as automatic play ends it.
void WORLDRUN_BeginAutomaticPlay(CDDModeWrld& mode);
// What a season brought: engagements settled, world armies raised, castles taken by force, castles risen
// in rebellion, and the frames it took.
struct SSeasonTally {
    int nBattles = 0;
    int nRaised = 0;
    int nTaken = 0;
    int nRisings = 0;
    int nFrames = 0;
};
// The mode's running counts (no frames): a season's tally is the difference of two taken on one mode.
SSeasonTally WORLDRUN_RunningTally(const CDDModeWrld& mode);
// Adds the counts from 'before' to 'after' to the tally; a count that fell was started again, and all of
// 'after' is added. Taken each frame, so that a count started again within the season loses nothing.
void WORLDRUN_AddTally(SSeasonTally& tally, const SSeasonTally& before, const SSeasonTally& after);
// "season=K date=YYYY/M clans=C castles=S armies=A alive=P battles=B raised=R taken=T risings=N frames=F
// draws=D hash=H".
std::string WORLDRUN_SeasonLine(CDDModeWrld& mode, long long nSeason, const SSeasonTally& tally);
