// CDDDlgSaveGame: the save-game dialog's state and slot operations: which slots are used, the latest
// one, deleting a slot and saving a campaign with its description into a slot.
#pragma once

#include <functional>

#include "Engine/DDDialog.h"

class CFile;
class CSaveGameSource;
class CSavedGameSlotInfo;

constexpr int DIALOG_ID_SAVE_GAME = 58;

class CDDDlgSaveGame : public CDDDialog {
public:
    static constexpr int SLOT_COUNT = 5;
    // The five slots of profile 1: description and saved campaign.
    static constexpr int FILEID_FIRST_SLOT_INFO = 3889;
    static constexpr int FILEID_FIRST_SLOT_CAMPAIGN = 3838;
    static constexpr int SLOT_NAME_SIZE = 256;

    static constexpr const char* DELETE_QUESTION = "LOCALTEXT_VRS_CMN_DELETE_SAVED_SLOT";
    static constexpr const char* OVERWRITE_QUESTION = "LOCALTEXT_VRS_OPTIONS_SAVE_CONFIRM_OVERWRITE";
    static constexpr const char* NAME_PROMPT = "LOCALTEXT_VRS_OPTIONS_SAVE_SLOT_NAME_PROMPT";

    // Without a campaign source nothing is ever saved.
    explicit CDDDlgSaveGame(CSaveGameSource* pOwnerMode);

    void SpecificAction() override;
    // Double click on a slot: an empty one asks for its name, a used one asks first whether to overwrite.
    void OnDoubleClick(CDDSprite* pSprite) override;
    virtual void UpdateAnimation() {}
    // Where a slot's row is shown; the screen fills it in.
    virtual void ShowSlot(int nSlot, const CSavedGameSlotInfo& info);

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

    // Saves the owner's campaign into the selected slot under the name in the slot-name buffer; false
    // (nothing written, the slot as it was) without an owner, a selected slot, or when the save failed.
    bool SaveSelectedSlot();

    bool IsSlotEmpty(int nSlot) const { return nSlot < 0 || nSlot >= SLOT_COUNT || m_bSlotEmpty[nSlot]; }
    int GetLatestSlot() const { return m_nLatestSlot; }
    int GetSelectedSlot() const { return m_nSelectedSlot; }
    const char* GetSlotName() const { return m_szSlotName; }
    static int GetTextIndex(const char* pszKey);

protected:
    static constexpr int SLOT_PANEL_ID = 72;
    enum EQuestion { QUESTION_NONE, QUESTION_DELETE, QUESTION_OVERWRITE };
    void OpenConfirm(EQuestion eQuestion);
    void OpenNamePrompt();
    // Copies the slot's stored name, cut to fit the buffer, into the slot-name buffer (empty when unreadable).
    void LoadSlotName(int nSlot);

    CSaveGameSource* m_pOwnerMode;
    bool m_bSlidingIn = true;
    uint32_t m_nAnimationStart = 0;
    int m_nCloseAfterSlide = -1;
    int m_nSelectedSlot = -1;
    bool m_bSlotEmpty[SLOT_COUNT] = {true, true, true, true, true};
    bool m_bAnySlotUsed = false;
    char m_szSlotName[SLOT_NAME_SIZE] = {};
    bool m_bArrivalSoundPlayed = false;
    int m_nLatestSlot = -1;
    // Which yes/no question is open: told apart without the texts, whose indices are all -1 when the
    // text table is missing.
    EQuestion m_eAsked = QUESTION_NONE;
};
