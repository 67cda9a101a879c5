// CSaveGameSource: what the save-game dialog needs of the running campaign: its file and its description.
#pragma once

class CFile;
class CSavedGameSlotInfo;

// The world map implements it; the save dialog saves only through it.
class CSaveGameSource {
public:
    virtual ~CSaveGameSource() = default;
    // Writes the whole campaign; false when any part of it could not be written.
    virtual bool SaveCampaign(CFile& file) = 0;
    // The player's clan and leader, their pictures, ids and colour, and the campaign's date.
    virtual void DescribeCampaign(CSavedGameSlotInfo& info) = 0;
};
