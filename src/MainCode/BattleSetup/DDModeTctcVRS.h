// CDDModeTctcVRS: the deployment screen over the deployment mode's data and rules, and its registration.
#pragma once

#include <string>

#include "MainCode/BattleSetup/DDModeTctc.h"

class CDDModeTctcVRS : public CDDModeTctc {
public:
    // Button sprite ids.
    static constexpr int RECORD_BUTTON_ID = 0;
    static constexpr int DELETE_BUTTON_ID = 1;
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

protected:
    void ShowMessage(const char* pszKey) override;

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
    void DrawGeneralIcon(CDDSprite* pPortrait, int j, CPerson& person);
    void OpenFirstHelp();

    // Input (DDModeTctcVRS.cpp).
    void OnLeftDown(const CPt2i& point);
    void OnLeftUp(const CPt2i& point);
    void OnRightDown(const CPt2i& point);
    void OnMouseMove(const CPt2i& point);
    bool HandleSlotHandlesPress(const CPt2i& point);
    void ReleaseButtonsAwayFrom(const CPt2i& point);
    void OpenSaveQuestion(EQuestionSource source);
    void Start();
    bool IsUnder(int nSpriteId, const CPt2i& point, bool bIgnoreTransparency) const;

    int m_nPressedButton = -1;
    int m_nHoveredSpriteId = -1;
    // The formation whose icon and description are shown, and whether it was shown as changed.
    int m_nShownFormation = -2;
    bool m_bShownChanged = false;
    std::string m_strMapPicture;
};

// Registers mode 5 with the mode factory.
void TCTC_RegisterDeploymentMode();
