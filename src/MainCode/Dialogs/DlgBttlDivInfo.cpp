// CDlgBttlDivInfo and CDlgBttlPopup: the battle's division box and popup frame.
#include "MainCode/Dialogs/DlgBttlDivInfo.h"

#include "Engine/DDSprite.h"
#include "Engine/TextBlock.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/Portraits.h"
#include "MainCode/Shell/TextFit.h"
#include "MainCode/Units/BattList.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "System/Log.h"

namespace {

// Builds two battle boxes: a report on one unit's division, and a popup that can hide an interface
// sprite for as long as it exists. The report's constructor places a portrait, loads the order
// icons as image sets, puts the icon of the current order with the portrait, then takes a snapshot
// of the figures and writes them as rows. The snapshot has to come first, because AddFigures takes
// its numbers from m_Figures and not from the division. The popup's constructor and destructor
// work as a pair: one hides the interface sprite, the other sets its visibility again.
constexpr int DIVINFO_VALUE_FONT = 28;
constexpr int DIVINFO_LABEL_X = 135;
constexpr int DIVINFO_FIRST_Y = 40;
constexpr int DIVINFO_POPUP_LAYER = 32667;

// The position in this table is tied to OrderIconSet: picture i is loaded as image set
// FIRST_ORDER_SET + i, so move is set 18 and formation set 25. Moving an entry here without
// changing the switch there would show the wrong icon.
const char* const DIVINFO_ORDER_PICTURES[8] = {
    "images\\bttl\\interface\\bttl_btn_IfcDivOrdersMoveBig.bmp",
    "images\\bttl\\interface\\bttl_btn_IfcDivOrdersChargeBig.bmp",
    "images\\bttl\\interface\\bttl_btn_IfcDivOrdersAttackBig.bmp",
    "images\\bttl\\interface\\bttl_btn_IfcDivOrdersStandGroundBig.bmp",
    "images\\bttl\\interface\\bttl_btn_IfcDivOrdersDefenseBig.bmp",
    "images\\bttl\\interface\\bttl_btn_IfcDivOrdersRegroupBig.bmp",
    "images\\bttl\\interface\\bttl_btn_IfcDivOrdersRetreatBig.bmp",
    "images\\bttl\\interface\\bttl_btn_IfcDivOrdersFormationBig.bmp",
};

// One label for each row, in the same order as anValues in AddFigures; the two must be changed
// together.
const char* const DIVINFO_KEYS[6] = {
    "LOCALTEXT_VRS_DLGBTTLDIVINFO_MORALE",    "LOCALTEXT_VRS_DLGBTTLDIVINFO_FATIGUE",
    "LOCALTEXT_VRS_DLGBTTLDIVINFO_READNESS",  "LOCALTEXT_VRS_DLGBTTLDIVINFO_NUM_UNITS",
    "LOCALTEXT_VRS_DLGBTTLDIVINFO_STRENGTH",  "LOCALTEXT_VRS_DLGBTTLDIVINFO_HP",
};

} // namespace

CDlgBttlDivInfo::CDlgBttlDivInfo(const CUnit& unit) : CDDDlgClickableImage(BACKGROUND, CPt2i(213, 171))
{
    const CDivision* pDivision = unit.m_pDivision;
    if (!pDivision) LOG_Write(10, "CDlgBttlDivInfo: the unit has no division; no figures shown\n");
    // The commander is null both for a unit without a division and for a division without a
    // commander; both cases take the generic portrait below.
    CPerson* pCommander = pDivision ? pDivision->m_pCommander : nullptr;
    CDDSprite* pPortrait = nullptr;
    if (pCommander) {
        pPortrait = GAME_NewPersonPortraitSprite(*this, *pCommander, CPt2i(40, 40), PORTRAIT_ID, PORTRAIT_ID,
                                                 PORTRAIT_ICON_BASE, PORTRAIT_ICON_BASE);
    } else {
        SPortraitPerson generic;
        generic.portraitFileName = GENERIC_PORTRAIT;
        pPortrait = GAME_NewPersonPortraitSprite(*this, generic, CPt2i(40, 40), PORTRAIT_ID, PORTRAIT_ID,
                                                 PORTRAIT_ICON_BASE, PORTRAIT_ICON_BASE);
    }
    for (int i = 0; i < 8; ++i) NewImageSet(DIVINFO_ORDER_PICTURES[i], FIRST_ORDER_SET + i, 1, 1, true);
    // Without a division there is no order icon and no row, and m_Figures keeps its zeros.
    if (pDivision) {
        CDDImageSet* pOrder = GetImageSet(OrderIconSet(pDivision->GetType()));
        if (pPortrait && pOrder) NewSprite2(pPortrait, pOrder, ORDER_SPRITE_ID, 46, 46, 1);
        m_Figures = FiguresOf(*pDivision);
        AddFigures();
    }
}

// The value is compared whole, not tested bit by bit: 64 gives 18 + 5 = 23 (regroup), while 3, the
// bits of charge and attack together, matches no case and gets the defense icon, as does every
// value not listed.
int CDlgBttlDivInfo::OrderIconSet(int nOrderType)
{
    switch (nOrderType) {
    case 1: return FIRST_ORDER_SET + 1;       // charge
    case 2: return FIRST_ORDER_SET + 2;       // attack
    case 16: return FIRST_ORDER_SET;          // move
    case 64: return FIRST_ORDER_SET + 5;      // regroup
    case 128: return FIRST_ORDER_SET + 3;     // stand ground
    case 256: return FIRST_ORDER_SET + 6;     // retreat
    case 65536: return FIRST_ORDER_SET + 7;   // formation
    default: return FIRST_ORDER_SET + 4;      // defense
    }
}

// Copies the figures once, so the box keeps showing the state at its opening even if the division
// changes later. The readiness is the weighted morale factor, the one figure kept as a real
// number.
CDlgBttlDivInfo::SFigures CDlgBttlDivInfo::FiguresOf(const CDivision& division)
{
    SFigures figures;
    figures.nMorale = division.GetWeightedMorale();
    figures.nFatigue = division.GetWeightedFatigue();
    figures.nHitPoints = division.GetWeightedHitPoints();
    figures.dReadiness = division.GetWeightedMoraleFactor();
    figures.nUnits = division.CountUnits();
    figures.nStrength = division.m_Battalions.SumStrengthValue();
    return figures;
}

// Writes the rows downwards from the top, each a label and a value. Row n uses text ids 1001 + 2n
// for the label and the next id for the value, so the six rows take 1001 to 1012. The value starts
// 10 pixels after the measured end of its label, so it follows the length of the translated text.
void CDlgBttlDivInfo::AddFigures()
{
    int y = DIVINFO_FIRST_Y;
    // The 0 at index 2 only keeps the rows aligned with DIVINFO_KEYS: the readiness is a real
    // number, which the loop prints from m_Figures.dReadiness instead.
    const int anValues[6] = {m_Figures.nMorale, m_Figures.nFatigue, 0, m_Figures.nUnits, m_Figures.nStrength,
                             m_Figures.nHitPoints};
    for (int nRow = 0; nRow < 6; ++nRow) {
        const int nLabelID = FIRST_FIGURE_TEXT + 2 * nRow;
        CTextBlock* pLabel = BOX_AddKeyText(*this, m_Keys, nLabelID, DIVINFO_KEYS[nRow], CPt2i(DIVINFO_LABEL_X, y));
        const CSize2i size = pLabel ? GAME_GetTextSize(*pLabel, -1) : CSize2i();
        const CPt2i ptValue(DIVINFO_LABEL_X + size.width + 10, y);
        if (nRow == 2)
            BOX_AddRealText(*this, nLabelID + 1, DIVINFO_VALUE_FONT, "%f", m_Figures.dReadiness, ptValue);
        else
            BOX_AddIntText(*this, nLabelID + 1, DIVINFO_VALUE_FONT, "%d", anValues[nRow], ptValue);
        // The step depends on the label's height: a label 20 high puts the second row at 40 + 20 +
        // 5 = 65.
        y += size.height + 5;
    }
}

CDlgBttlPopup::CDlgBttlPopup() : CDDDlgClickableImage(BACKGROUND, CPt2i(750, 490)) {}

CDlgBttlPopup::CDlgBttlPopup(CPerson* pPerson, CDDSprite* pInterfaceSprite, const char* pszBackgroundPath,
                             const char* pszTalkPath, const CPt2i& pos, const CPt2i& ptTalk, bool /*bUnused*/,
                             uint8_t nRestoreVisible)
    : CDDDlgClickableImage(pszBackgroundPath, pos), m_pInterfaceSprite(pInterfaceSprite),
      m_nRestoreVisible(nRestoreVisible)
{
    // A null person only leaves out the portrait; the talk picture is still added.
    if (pPerson)
        GAME_NewPersonPortraitSprite(*this, *pPerson, CPt2i(15, 50), PERSON_PORTRAIT_ID, PERSON_PORTRAIT_ID,
                                     PERSON_ICON_BASE, PERSON_ICON_BASE);
    NewSprite3(pszTalkPath, PICTURE_ID, PICTURE_ID, 1, 1, ptTalk.x, ptTalk.y, DIVINFO_POPUP_LAYER, true);
    if (m_pInterfaceSprite) {
        m_pInterfaceSprite->SetVisible(false);
        m_pInterfaceSprite->SetKeepsOwnVisibility(true);
    }
}

// This form leaves m_pInterfaceSprite null, so the destructor has nothing to restore.
CDlgBttlPopup::CDlgBttlPopup(const char* pszBackgroundPath, const char* pszPicturePath, const CPt2i& pos,
                             const CPt2i& ptPicture)
    : CDDDlgClickableImage(pszBackgroundPath, pos)
{
    NewSprite3(pszPicturePath, PICTURE_ID, PICTURE_ID, 1, 1, ptPicture.x, ptPicture.y, 50, true);
}

// The sprite is used here but not owned, so it must outlive the popup. The steps run in the
// reverse order of the constructor's: the flag is cleared first, then the visibility is set. A
// restore value of 0 leaves the sprite hidden; any other shows it.
CDlgBttlPopup::~CDlgBttlPopup()
{
    if (!m_pInterfaceSprite) return;
    m_pInterfaceSprite->SetKeepsOwnVisibility(false);
    m_pInterfaceSprite->SetVisible(m_nRestoreVisible != 0);
}

void CDlgBttlPopup::SetPortrait(const char* pszPicturePath)
{
    m_pPortrait = NewSprite3(pszPicturePath, PORTRAIT_ID, PORTRAIT_ID, 1, 2, 3, 3, DIVINFO_POPUP_LAYER, false);
}
