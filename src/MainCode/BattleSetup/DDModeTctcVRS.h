// CDDModeTctcVRS: the deployment screen over the deployment mode's data and rules, and its registration.
#pragma once

#include <string>

#include "MainCode/BattleSetup/DDModeTctc.h"

class CDDModeTctcVRS : public CDDModeTctc {
public:
    // Button sprite ids.
    static constexpr int RECORD_BUTTON_ID = 0;
    static constexpr int DELETE_BUTTON_ID = 1;
    // The delete button shrinks to this zoom (from its corner) while there is nothing to delete: a default
    // formation not changed by hand.
    static constexpr float DELETE_BUTTON_IDLE_ZOOM = 0.4f;
    static constexpr int NEXT_FORMATION_BUTTON_ID = 5;
    static constexpr int PREV_FORMATION_BUTTON_ID = 6;
    static constexpr int START_BUTTON_ID = 7;
    static constexpr int QUIT_BUTTON_ID = 8;
    static constexpr int AUTO_DEPLOY_BUTTON_ID = 9;
    static constexpr int NEXT_PAGE_BUTTON_ID = 455303;
    static constexpr int PREV_PAGE_BUTTON_ID = 455304;
    static constexpr int MAP_SPRITE_ID = 19;
    static constexpr int FIRST_FORMATION_ICON_ID = 454300;
    static constexpr int CUSTOM_FORMATION_ICON_ID = 455301;
    static constexpr int SPECIAL_FORMATION_ICON_ID = 455302;
    static constexpr int DESCRIPTION_TEXT_ID = 4;
    static constexpr const char* DEFAULT_MAP_PICTURE = "images\\tctc\\tctc_bttl_data_TerrainDataDefault.bmp";
    static constexpr const char* MESSAGE_BACKGROUND = "images\\wrld\\dlgDivInfo_bkgnd_DlgNotEnoughGold.bmp";
    static constexpr const char* DELETE_QUESTION_KEY = "LOCALTEXT_VRS_TCTC_DEL_CUST_ARMY_FORMATION";

    explicit CDDModeTctcVRS(std::unique_ptr<CModeTransition> pPrevious);
    ~CDDModeTctcVRS() override;

    HRESULT Init() override;
    void LoadDeploymentData() override;
    MSG_RESULT SpecificHandleMessage(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam,
                                     MSG_LPARAM lParam) override;
    int HandleDialogClosing(CDDDialog* pDialog) override;
    HRESULT SpecificAction() override;

    // The map picture of a battlefield: its own when the name is a battlefield name, else the default.
    static std::string GetMapPicture(const char* pszBattlefieldName);
    // Where the list portrait i (0 to 11) of a page stands, for portraits of the width.
    static CPt2i GetGeneralIconPosition(int i, int nPortraitWidth);
    // The image set of a formation's icon.
    static int GetFormationIconImageSet(int nFormationId);
    // The strength bar's row for a general: full (row 0) at the most troops his kind of division holds.
    static int GetStrengthRow(const CPerson& person, int nRows);

    // Texts and sprites the screen adds.
    static constexpr int WORLD_DEBUG_TEXT_ID = 6;
    static constexpr int BATTLE_DEBUG_TEXT_ID = 7;
    static constexpr int CHAT_LOG_TEXT_ID = 0;
    static constexpr int CHAT_LINE_TEXT_ID = 2;
    static constexpr int CHAT_CARET_TEXT_ID = 3;
    static constexpr int CHAT_BOX_ID = 54122;
    static constexpr int CHAT_ENTRY_BOX_ID = 54123;
    static constexpr int FIRST_STRENGTH_FRAME_ID = 505308;
    static constexpr int FIRST_STRENGTH_BAR_ID = 455305;
    static constexpr int FIRST_MINI_STAR_ID = 204171;
    static constexpr size_t CHAT_LINE_MAX = 50;
    static constexpr size_t CHAT_LOG_MAX = 149;
    static constexpr int CHAT_WIDTH = 140;
    static constexpr int CHAT_LOG_HEIGHT = 101;
    static constexpr const char* REPLAY_PROMPT_KEY = "LOCALTEXT_VRS_TCTC_BATTLE_REPLAY_NAME_PROMPT";

    // A moved slot's offset from the army's anchor in field units, the pointer held in the slot's box around the
    // anchor (inside tells whether it was there); (0, 0) without slot handles.
    CPt2i PointToSlotOffset(const CPt2i& point, bool* pInside) const;
    static constexpr int SLOT_BOX_LONG = 2000;
    static constexpr int SLOT_BOX_SHORT = 1500;

    // The person sheet of a general of the list.
    void ShowPersonnelInfo(CPerson* pPerson);
    // The question before the current custom formation is deleted; its yes deletes it.
    void OpenDeleteQuestion();

    // A battle between two players: the chat boxes are shown and typed characters go to the chat line.
    bool IsNetworkBattle() const;
    const std::u16string& GetChatLine() const { return m_ChatLine; }
    const std::u16string& GetChatLog() const { return m_ChatLog; }
    // The line last ended with the return key, for the network exchange to send.
    const std::u16string& GetLastChat() const { return m_LastChat; }

protected:
    void ShowMessage(const char* pszKey) override;
    // The exchange of a battle between two players on the screen (DDModeTctcScreenChat.cpp).
    void OnChatReceived(const std::u16string& name, const std::u16string& line) override;
    void ShowNetWaitBox(bool bShow) override;
    void ShowOpponentLeft(const std::u16string& name) override;

private:
    // The screen's parts (DDModeTctcScreen.cpp).
    void InitScene();
    void InitImageSets();
    void InitSprites();
    void InitButtons();
    void InitDetachmentMarkers();
    void InitFormationMarkers();
    void InitGeneralSprites();
    void InitPreviewAndHandles();
    void ShowFormationIcon();
    // The tooltip of a slot handle moved off the row of handles, which it would cover.
    void KeepHandleTooltipOffHandles();
    void DrawGeneralIcon(CDDSprite* pPortrait, int j, CPerson& person);
    void OpenFirstHelp();

    // Input (DDModeTctcVRS.cpp).
    void OnLeftDown(const CPt2i& point);
    void OnLeftUp(const CPt2i& point);
    void OnRightDown(const CPt2i& point);
    void OnMouseMove(const CPt2i& point);
    bool HandleSlotHandlesPress(const CPt2i& point);
    // The move handle pressed: the served slot follows the pointer from now on.
    void BeginSlotMove(const CPt2i& point);
    void ReleaseButtonsAwayFrom(const CPt2i& point);
    void OpenSaveQuestion(EQuestionSource source);
    void Start();
    // The start after the save question: refused without headquarters or without a 3D renderer.
    void StartAfterQuestion();
    // The quit button: the payload dropped; a network battle is left.
    void Quit();
    // A message box closed in a network battle: the main menu follows a failed restart or a missing 3D renderer.
    void OnMessageBoxClosed();
    bool IsUnder(int nSpriteId, const CPt2i& point, bool bIgnoreTransparency) const;

    // The marks, the debug texts (DDModeTctcScreenMarks.cpp); the chat and the replay name prompt
    // (DDModeTctcScreenChat.cpp).
    void DrawStrength(CDDSprite* pPortrait, int j, const CPerson& person);
    void InitDebugTexts();
    void ShowDebugTexts();
    void InitChat();
    void BlinkChatCaret();
    void TypeChat(char16_t c);
    void EndChatLine();
    // The log with the line added under the name; alone when the log would grow too high.
    std::u16string AddToChatLog(const std::u16string& name, const std::u16string& line) const;
    void ShowChatLine();
    void OpenReplayPrompt();
    void AnswerReplayPrompt(bool bOk);

    int m_nPressedButton = -1;
    // While a slot moves: its centre's distance from the pointer at the press, and the screen rectangle that the
    // formation's slot centres spanned then.
    CPt2i m_ptMoveGrab;
    CRect m_rcMoveSpread;
    // The formation whose icon and description are shown, and whether it was shown as changed.
    int m_nShownFormation = -2;
    bool m_bShownChanged = false;
    std::string m_strMapPicture;
    std::u16string m_ChatLine;
    std::u16string m_ChatLog;
    std::u16string m_LastChat;
    // The first character of the chat line that still fits its box.
    size_t m_nChatFirstShown = 0;
    uint32_t m_nCaretBlinkTime = 0;
    char m_szReplayPrompt[REPLAY_NAME_MAX + 1] = {};
    CDDDialog* m_pWaitBox = nullptr;
    CDDDialog* m_pDeleteQuestion = nullptr;
};

// Registers mode 5 with the mode factory.
void TCTC_RegisterDeploymentMode();
