// CDlgBttlDivInfo: the state of one division in battle: its commander's portrait with the icon of its current
// order, and its morale, fatigue, readiness, units, strength and hit points; a click closes it.
// CDlgBttlPopup: the frame of the battle's popups (a general's portrait with a talk picture); it hides a sprite
// of the battle's interface while it lives.
#pragma once

#include <cstdint>

#include "MainCode/Dialogs/BoxTexts.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"

class CDivision;
class CUnit;

class CDlgBttlDivInfo : public CDDDlgClickableImage {
public:
    static constexpr const char* BACKGROUND = "images\\wrld\\dlgDivInfo_bkgnd_DlgNotEnoughGold.bmp";
    static constexpr const char* GENERIC_PORTRAIT = "images\\cmn\\portraits\\cmn_icon_Portrait_Generic_Captain.bmp";
    static constexpr int PORTRAIT_ID = 9;
    static constexpr int PORTRAIT_ICON_BASE = 10;
    static constexpr int FIRST_ORDER_SET = 18;
    static constexpr int ORDER_SPRITE_ID = 18;
    static constexpr int FIRST_FIGURE_TEXT = 1001;

    // The figures of a division: integer means weighted by the battalions' units (0 without units).
    struct SFigures {
        int nMorale = 0;
        int nFatigue = 0;
        double dReadiness = 0.0;
        int nUnits = 0;
        int nStrength = 0;
        int nHitPoints = 0;
    };

    // The unit's division; a unit without one shows the generic portrait and no figures (logged).
    explicit CDlgBttlDivInfo(const CUnit& unit);

    // The order icon's image set for a division's order-type value.
    static int OrderIconSet(int nOrderType);
    static SFigures FiguresOf(const CDivision& division);
    const SFigures& GetFigures() const { return m_Figures; }
    const CBoxKeys& GetKeys() const { return m_Keys; }

private:
    void AddFigures();

    SFigures m_Figures;
    CBoxKeys m_Keys;
};

class CDlgBttlPopup : public CDDDlgClickableImage {
public:
    static constexpr const char* BACKGROUND = "images\\bttl\\bttl_bkgnd_dlgPopup.bmp";
    static constexpr int PORTRAIT_ID = 0;
    static constexpr int PICTURE_ID = 2;
    static constexpr int PERSON_PORTRAIT_ID = 9;
    static constexpr int PERSON_ICON_BASE = 10;

    CDlgBttlPopup();
    // The person's battle portrait at (15, 50) and the talk picture at its point in the box; the interface
    // sprite (may be null, not owned) is hidden until the box is deleted, then shown as nRestoreVisible says.
    CDlgBttlPopup(CPerson* pPerson, CDDSprite* pInterfaceSprite, const char* pszBackgroundPath,
                  const char* pszTalkPath, const CPt2i& pos, const CPt2i& ptTalk, bool bUnused,
                  uint8_t nRestoreVisible);
    // A picture at its point in the box.
    CDlgBttlPopup(const char* pszBackgroundPath, const char* pszPicturePath, const CPt2i& pos,
                  const CPt2i& ptPicture);
    ~CDlgBttlPopup() override;

    // The small portrait picture ("...Mini.bmp") at (3, 3).
    void SetPortrait(const char* pszPicturePath);

    CDDSprite* m_pPortrait = nullptr;
    CDDSprite* m_pInterfaceSprite = nullptr;
    uint8_t m_nRestoreVisible = 1;
};
