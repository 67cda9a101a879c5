// CDDDialog: the base of every dialog: a rectangle with its own background, image sets, sprites,
// buttons and texts, opened over a scene or another dialog; frame step, mouse handling, hit test.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/DDBkgnd.h"
#include "Engine/DDButtonList.h"
#include "Engine/DDImageSetList.h"
#include "Engine/DDPushCmb.h"
#include "Engine/DDSpriteMap.h"
#include "DataStructures/StrToIntMap.h"
#include "Platform/WindowMessages.h"
#include "Engine/TextBlockMap.h"

class CDDDialog {
public:
    using ClockFunction = uint32_t (*)();

    // Delays of the mouse handling, in milliseconds: a tooltip shows after more than the first, the
    // click counts reset after more than the second.
    static constexpr uint32_t TOOLTIP_DELAY = 999;
    static constexpr uint32_t DOUBLE_CLICK_TIME = 499;

    // With an empty background path the rectangle is empty at the position; otherwise the picture
    // sizes it. A base layer of -1 means 0.
    CDDDialog(const char* pszBackgroundPath, const CPt2i& pos, int nBaseLayer, int nDialogID, bool bFullScreen);
    CDDDialog(const CPt2i& pos, int nDialogID, bool bFullScreen);
    // Deletes the background, the child, the buttons, sprites, image sets and text blocks.
    virtual ~CDDDialog();

    CDDDialog(const CDDDialog&) = delete;
    CDDDialog& operator=(const CDDDialog&) = delete;

    // Builds the content; derived constructors call it.
    virtual void Init() {}
    // Called when the child closes, before it is deleted.
    virtual int HandleDialogClosing(CDDDialog* pChild);
    // Hover states of the push buttons and the double-click time-out.
    virtual void SpecificAction();
    // Push buttons and double clicks; the rest goes to the window system's default handling.
    virtual MSG_RESULT SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam,
                                             MSG_LPARAM lParam, bool& bPassOn);
    virtual void OnDoubleClick(CDDSprite* pSprite);

    // The frame step: the child first, then tooltips, then SpecificAction.
    void Action();
    // The message entry: the child first, then SpecificHandleMessage.
    MSG_RESULT HandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM lParam,
                             bool& bPassOn);

    // Factories: positions relative to the rectangle's top-left (or to the parent sprite); a layer
    // of -1 asks for the y offset.
    CDDBkgnd* NewBackground(const char* pszPath);
    CDDImageSet* NewImageSet(const char* pszPath, int nID, int nRows, int nColumns, bool bColourKey);
    CDDSprite* NewSprite2(CDDImageSet* pSet, int nID, int x, int y, int nLayer);
    CDDSprite* NewSprite2(CDDSprite* pParent, CDDImageSet* pSet, int nID, int dx, int dy, int nLayer);
    CDDSprite* NewSprite3(const char* pszPath, int nSetID, int nID, int nRows, int nColumns, int x, int y, int nLayer,
                          bool bColourKey);
    CDDSprite* NewSprite3(CDDSprite* pParent, const char* pszPath, int nSetID, int nID, int nRows, int nColumns,
                          int dx, int dy, int nLayer, bool bColourKey);
    CDDCmb* NewCmb1(CDDImageSet* pSet, int nID, int x, int y, int nLayer);
    CDDCmb* NewCmb3(const char* pszPath, int nSetID, int nID, int x, int y, int nLayer, bool bColourKey);
    CDDPushCmb* NewPushCmb1(CDDImageSet* pSet, int nID, int x, int y, int nLayer);
    CDDPushCmb* NewPushCmb3(const char* pszPath, int nSetID, int nID, int x, int y, int nLayer, bool bColourKey);
    CDDSprite* NewPortraitSprite(CDDImageSet* pSet, int nID, const char16_t* pszLabel, int nFont, int x, int y,
                                 int nLayer, const CPt2i& labelOffset);
    CDDSprite* NewPortraitSprite3(const char* pszPath, const char16_t* pszLabel, int nSetID, int nID, int nFont,
                                  int nRows, int nColumns, int x, int y, int nLayer, bool bColourKey,
                                  const CPt2i& labelOffset);
    CTextBlock* NewText(int nID, int nFont, const char16_t* pszText, const CPt2i& pos);
    CTextBlock* NewText(int nID, const CTextBlock* pTemplate, const CPt2i& pos);
    CDDSprite* NewTooltip(CDDSprite* pSprite, const CTextBlock* pTemplate);

    CDDSprite* GetSprite(int nID) const { return m_sprites.Find(nID); }
    CDDImageSet* GetImageSet(int nID) const { return m_imageSets.FindByID(nID); }
    CTextBlock* GetText(int nID) const { return m_textBlocks.Find(nID); }

    // The caller has closed any earlier child; the dialog owns the new one.
    int SetChildDialog(std::unique_ptr<CDDDialog> pChild);
    CDDDialog* GetChild() const { return m_pChild.get(); }
    // A small index per picture path, in the order the paths were first asked for.
    int GetPortraitIndex(const char* pszPath);
    // The topmost visible sprite containing the point.
    CDDSprite* GetSpriteAtPoint(const CPt2i& pt, bool bIgnoreTransparency) const;
    // Every visible sprite, the shown tooltip and every visible text block, in draw order.
    void BuildRenderList();
    const std::vector<CDDRenderObject*>& GetRenderList() const { return m_renderList; }

    int GetDialogID() const { return m_nDialogID; }
    int GetBaseLayer() const { return m_nBaseLayer; }
    const std::string& GetImageFolder() const { return m_imageFolder; }
    const CRect& GetRect() const { return m_rect; }
    CDDBkgnd* GetBackground() const { return m_pBackground.get(); }
    bool IsFullScreen() const { return m_bFullScreen; }
    bool IsClosing() const { return m_bClosing; }
    void SetClosing(bool bClosing) { m_bClosing = bClosing; }
    bool IsModal() const { return m_bModal; }
    void SetModal(bool bModal) { m_bModal = bModal; }
    const CPt2i& GetMousePosition() const { return m_ptMouse; }
    CDDSprite* GetShownTooltip() const { return m_pShownTooltip; }
    const CDDButtonList& GetButtons() const { return m_buttons; }

    // The millisecond clock of every dialog; the platform's by default, replaced by tests.
    static void SetClock(ClockFunction pfnClock);

    // What the campaign's event code carries in any dialog: the event category that routes an answer
    // to its handler, whether the dialog is an event question at all, and a text index it may set.
    int m_nEventCategory = 0;
    bool m_bEventFlag = false;
    int m_nEventTextIndex = -1;

protected:
    void InitDialog(const char* pszBackgroundPath, const CPt2i& pos, int nBaseLayer, int nDialogID, bool bFullScreen);
    static uint32_t Now();
    // For a dialog built on another's layout that answers to an id of its own.
    void SetDialogID(int nDialogID) { m_nDialogID = nDialogID; }
    // For a dialog built on another's layout whose text stands under an id of its own: the text moves to the
    // free id nNewID. False (nothing moves) when there is no text nID or nNewID is taken.
    bool RenumberText(int nID, int nNewID);

private:
    void UpdateTooltip();
    void PlaceTooltip();
    void HideTooltip();
    CDDSprite* AddChildSprite(std::unique_ptr<CDDSprite> pSprite, const CDDSprite* pParent);
    int LayerFor(int nLayer, int nOffset) const { return nLayer == -1 ? nOffset : nLayer; }

    CStrToIntMap m_pathIndexes;
    int m_nDialogID = 0;
    std::string m_imageFolder;
    CDDImageSetList m_imageSets;
    CDDSpriteMap m_sprites;
    CTextBlockMap m_textBlocks;
    std::unique_ptr<CDDBkgnd> m_pBackground;
    CRect m_rect;
    int m_nBaseLayer = 0;
    bool m_bFullScreen = false;
    bool m_bClosing = false;
    bool m_bModal = true;
    std::unique_ptr<CDDDialog> m_pChild;
    // Refilled for every drawing; it keeps its capacity.
    std::vector<CDDRenderObject*> m_renderList;
    CPt2i m_ptMouse;
    // Hover state.
    CDDSprite* m_pShownTooltip = nullptr;
    uint32_t m_nTooltipTime = 0;
    bool m_bTooltipPlaced = false;
    // Double-click state; the first button-up is kept by id, so a sprite deleted meanwhile is safe.
    int m_nButtonDowns = 0;
    int m_nButtonUps = 0;
    uint32_t m_nFirstDownTime = 0;
    bool m_bHasFirstUpSprite = false;
    int m_nFirstUpSpriteID = 0;
    CDDButtonList m_buttons;
};
