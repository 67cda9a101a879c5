// CDDDlgClickableImage: the campaign message box: a picture, texts, maybe a portrait and an icon; a click closes it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Engine/DDDialog.h"

class CIntList;
class CPerson;
class CStringList;

constexpr int DIALOG_ID_CLICKABLE_IMAGE = 3;

class CDDDlgClickableImage : public CDDDialog {
public:
    static constexpr int TEXT_ID = 0;
    static constexpr int UNITS_LOST_TEXT_ID = 1001;
    // The number of units lost, beside its label.
    static constexpr int UNITS_LOST_NUMBER_ID = 1250173;
    static constexpr int UNITS_LOST_NUMBER_GAP = 6;
    static constexpr int MONK_BOX_FILE_ID = 10104;
    static constexpr int ICON_ID = 8;
    static constexpr int PORTRAIT_ID = 9;
    // The portrait's icon sets and sprites take the ids from here on.
    static constexpr int PORTRAIT_ICON_BASE = 10;
    static constexpr int TOP_LAYER = 0x7FFF;
    static constexpr int KEY_LINE_GAP = 10;
    static constexpr int INDEX_LINE_GAP = 20;
    static constexpr const char* MONK_ATTACK_KEY = "LOCALTEXT_VRS_EVENTS_GENERAL_ARMY_ATTACKED_BY_WARRIOR_MONK";
    static constexpr const char* MONK_UNITS_LOST_KEY =
        "LOCALTEXT_VRS_EVENTS_GENERAL_ARMY_ATTACKED_BY_WARRIOR_MONK_UNITS_LOST_LABEL";

    CDDDlgClickableImage(int nBackgroundFileID, const CPt2i& pos);
    CDDDlgClickableImage(const char* pszBackgroundPath, const CPt2i& pos);
    // A text position of (-1, -1) stands for (5, 20).
    CDDDlgClickableImage(int nBackgroundFileID, const CPt2i& pos, const CPt2i& ptPortrait, CPerson* pPerson,
                         const char* pszTextKey, const CPt2i& ptText);
    CDDDlgClickableImage(int nBackgroundFileID, const CPt2i& pos, const CPt2i& ptPortrait, CPerson* pPerson,
                         int nTextIndex, const CPt2i& ptText);
    CDDDlgClickableImage(const char* pszBackgroundPath, const CPt2i& pos, const CPt2i& ptPortrait, CPerson* pPerson,
                         const char* pszTextKey, const CPt2i& ptText);
    CDDDlgClickableImage(const CPt2i& pos, const char* pszBackgroundPath, const char* pszTextKey, const CPt2i& ptText,
                         bool bCoversParents);
    CDDDlgClickableImage(const char* pszBackgroundPath, const char* pszIconPath, const CPt2i& pos,
                         const CPt2i& ptIcon, const CPt2i& ptPortrait, const CPt2i& ptText, const char* pszTextKey,
                         CPerson* pPerson);
    CDDDlgClickableImage(const char* pszBackgroundPath, const CPt2i& pos, const CIntList& textIndices,
                         const CPt2i& ptStart);
    CDDDlgClickableImage(const char* pszBackgroundPath, const CPt2i& pos, const CStringList& textKeys,
                         const CPt2i& ptStart);

    virtual int SetTextAndBackground(const char* pszBackgroundPath, const char* pszTextKey, const CPt2i& ptText);
    virtual int AddTextLinesByKey(const CStringList& textKeys, const CPt2i& ptStart);
    virtual int AddTextLinesById(const CIntList& textIndices, const CPt2i& ptStart);
    void AddPortraitAndText(const CPt2i& ptPortrait, const char* pszTextKey, const CPt2i& ptText);
    void AddPortraitAndText(const CPt2i& ptPortrait, int nTextIndex, const CPt2i& ptText);
    // The monks' box: the units lost shown as a number to the right of their label (nothing without the label).
    void ShowUnitsLost(int nLost);
    // The box that tells the player of warrior monks falling on the army led by the leader: its picture,
    // the leader's portrait, the text with its label and the number of units lost.
    static std::unique_ptr<CDDDlgClickableImage> MakeMonkAttack(CPerson* pLeader, int nLost);
    void AddIconPortraitAndText(const char* pszTextKey, const CPt2i& ptPortrait, const CPt2i& ptIcon,
                                const CPt2i& ptText);

    MSG_RESULT SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM lParam,
                                     bool& bPassOn) override;

    uint8_t m_bCloseOnLeftClick = 1;
    uint8_t m_bCloseOnLeftClickInside = 0;
    uint8_t m_bCloseOnRightClick = 0;
    uint8_t m_bCloseOnAnyKey = 0;
    uint8_t m_bPassAllInput = 0;
    uint8_t m_bPassOutsideClicks = 0;
    CPerson* m_pPerson = nullptr;
    CDDSprite* m_pIconSprite = nullptr;
    char m_szIconPath[256] = {};
    // The key of its main text ("" when given by index), a tag its opener may set to know it again, an
    // identifier (-1 unless set) and the world army it tells of (-1: none).
    std::string m_strTextKey;
    std::string m_strTag;
    int m_nIdentifier = -1;
    int m_nArmyId = -1;

private:
    void AddPortrait(const CPt2i& ptPortrait);
    // Adds the block as a text of the id at the point and returns its wrapped height.
    int AddMeasuredLine(int nID, const CTextBlock* pBlock, const CPt2i& pt);
};
