// A page with a list of its own beside the map (the special items, the ruling family, the governor
// candidates): rows of names under up to two headers, scrolled by two arrows; a chosen row's picture is
// dragged onto the frame's lists or the map, and the drop asks the page's question through its boxes.
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "MainCode/Palace/DDDlgPalace.h"
#include "MainCode/Palace/PalaceBoxes.h"
#include "MainCode/Palace/PalaceQuestions.h"

class CPalaceSidePage : public CPalacePage {
public:
    struct SLayout {
        int nBackground;               // the list's background sprite, the rows' origin
        int nArrowUp;
        int nArrowDown;
        int nArrowY;                   // the arrows' offset below the background's top
        int nRowBase;                  // a row's sprite: base + the object's id
        int nNameBase;                 // its name's text: base + the object's id
        int nMaxId;                    // the objects' ids run from 0 to this
        int nVisible;                  // rows shown at once
        std::array<int, 2> anHeaders;  // the headers' sprites, -1 for none
    };

    CPalaceSidePage(CDDDlgPalace& palace, const SLayout& layout);

    // Past a squared distance of 16 from the press the chosen row's picture is lifted; it follows the pointer.
    void OnMove(const CPt2i& pt, MSG_WPARAM nKeys) override;

protected:
    struct SRow {
        int nId = -1;
        bool bDisabled = false;
    };

    // The arrows at the background's foot (hidden).
    void BuildArrows(const CDDSprite& background);
    // Shows or hides the background, arrows, headers and the extra sprites, then lays the rows out.
    void ShowSide(bool bShown, std::initializer_list<int> extra);
    // The press: an arrow or header goes down; the sprite hit (null for none).
    CDDSprite* PressControls(const CPt2i& pt);
    // The object id of a row sprite (-1 for another sprite).
    int RowObject(int nSpriteId) const;
    // The row is chosen and its press remembered for a drag.
    void Choose(int nId, const CPt2i& pt);
    // No row is chosen.
    void Unselect();
    // The release: a pressed arrow scrolls a row; returns the index of the header released (-1 none).
    int ReleaseControls();
    // Places the visible rows of the list (rows before the scroll are not asked for).
    void LayoutRows(bool bShown);
    // Lifts the picture above everything as what is dragged, for the object.
    void Lift(CDDSprite& picture, int nId);
    // For a list of persons: the chosen person's mini portrait (sprite base + id, with the badges of its kind)
    // lifted, unless his row is disabled; bAtRow places it on the row first.
    void LiftPortrait(int nMiniBase, bool bAtRow, int nBadgeKind);
    std::u16string PersonName(int nId) const;
    // The person of the frame's person list whose row lies under the point (null for none), and whether the
    // row is disabled.
    CPerson* PersonRowAt(const CPt2i& pt, bool& bDisabled) const;
    // The same, or the person whose portrait (sprite base + id) the page shows under the point; his row's state
    // counts for the portrait (disabled when it has none).
    CPerson* PersonAt(const CPt2i& pt, int nPortraitBase, int nShownId, bool& bDisabled) const;
    // The child as the page's question asked (null for another dialog).
    template <class TQuestion>
    static TQuestion* AsQuestion(CDDDialog& child, EPalaceQuestion eFirst, EPalaceQuestion eSecond)
    {
        auto* pQuestion = dynamic_cast<TQuestion*>(&child);
        return pQuestion && (pQuestion->Answers(eFirst) || pQuestion->Answers(eSecond)) ? pQuestion : nullptr;
    }

    virtual int GetSideCount() const = 0;
    // The row at the list's index; false leaves it out.
    virtual bool GetSideRow(int nIndex, SRow& row) const = 0;
    // The name a row shows (asked once, when its text is made).
    virtual std::u16string GetSideName(int nId) const = 0;
    // The chosen row's picture lifted (see Lift); nothing when it may not be dragged.
    virtual void StartDrag() = 0;
    // What a row shows beside its name (pictures as the row's children, texts placed by the page): called
    // after the row was placed and shown, and with bShown false when it is hidden.
    virtual void DecorateRow(int /*nId*/, CDDSprite& /*row*/, bool /*bShown*/) {}
    // A sprite of the row's that is kept to itself (hidden until the page shows it), made at first use.
    CDDSprite* RowChild(CDDSprite& row, CDDImageSet* pSet, int nId, int dx, int dy);

    CPalaceBoxes m_Boxes;
    int m_nScroll = 0;
    int m_nSelected = -1;
    int m_nDragged = -1;
    CPt2i m_ptPress{-1000, -1000};

private:
    void ShowRow(int nId, bool bShown);

    SLayout m_layout;
    std::vector<int> m_Shown;
};
