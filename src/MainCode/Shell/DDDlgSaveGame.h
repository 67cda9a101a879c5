// CDDDlgSaveGame: the save-game dialog's state and slot operations: which slots are used, the latest
// one, deleting a slot and saving a campaign with its description into a slot.
#pragma once

#include <functional>

#include "Engine/DDDialog.h"

class CDDMode;
class CFile;
class CSavedGameSlotInfo;

constexpr int DIALOG_ID_SAVE_GAME = 58;

class CDDDlgSaveGame : public CDDDialog {
public:
    static constexpr int SLOT_COUNT = 5;
    // The five slots of profile 1: description and saved campaign.
    static constexpr int FILEID_FIRST_SLOT_INFO = 3889;
    static constexpr int FILEID_FIRST_SLOT_CAMPAIGN = 3838;
    static constexpr int SLOT_NAME_SIZE = 256;

    explicit CDDDlgSaveGame(CDDMode* pOwnerMode);

    static std::string GetInfoPath(int nSlot);
    static std::string GetCampaignPath(int nSlot);

    // Reads every slot's description: a slot whose description is missing or broken is empty.
    void LoadSlots();
    bool AnySlotUsed() const;
    // The used slot whose description was written last (the lower slot on equal times); -1 when none.
    int MarkLatestSlot();
    // Deletes the slot's two files; the slot is empty afterwards.
    void DeleteSlot(int nSlot);
    // Writes the campaign into the slot, then its description, each replacing its file in one step.
    // A failed campaign write leaves both old files as they were and returns false.
    bool SaveToSlot(int nSlot, CSavedGameSlotInfo& info, const std::function<bool(CFile&)>& writeCampaign);

    bool IsSlotEmpty(int nSlot) const { return nSlot < 0 || nSlot >= SLOT_COUNT || m_bSlotEmpty[nSlot]; }
    int GetLatestSlot() const { return m_nLatestSlot; }

protected:
    CDDMode* m_pOwnerMode;
    bool m_bSlidingIn = true;
    uint32_t m_nAnimationStart = 0;
    int m_nCloseAfterSlide = -1;
    int m_nSelectedSlot = -1;
    bool m_bSlotEmpty[SLOT_COUNT] = {true, true, true, true, true};
    bool m_bAnySlotUsed = false;
    char m_szSlotName[SLOT_NAME_SIZE] = {};
    bool m_bArrivalSoundPlayed = false;
    int m_nLatestSlot = -1;
};
