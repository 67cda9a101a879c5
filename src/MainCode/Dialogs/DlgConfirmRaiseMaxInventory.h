// CDlgConfirmRaiseMaxInventory: a person asks to pay for raising a castle's maximum stock of a troop kind or
// of supplies: his portrait and talk, the cost and the amount of the increase.
#pragma once

#include <string>

#include "MainCode/Dialogs/DlgAbilityQuestion.h"

class CPerson;

constexpr int DIALOG_ID_CONFIRM_RAISE_MAX_INVENTORY = 64;

// Where the raise question's parts stand in the box: the holder's portrait at the top left, his talk bubble
// beside it with its tail towards him; a question at (-1, -1) stands inside the bubble, QUESTION_INSET from its
// corner (clear of its tail and rim).
struct SRaisePlaces {
    static constexpr CPt2i QUESTION_INSET{24, 14};
    CPt2i question{-1, -1};
    CPt2i ok{453, 308};
    CPt2i cancel{533, 308};
    CPt2i talk{110, 40};
    CPt2i portrait{30, 40};
};

class CDlgConfirmRaiseMaxInventory : public CDlgAbilityQuestion {
public:
    static constexpr const char* SUPPLY_ICON = "images\\wrld\\wrld_icon_symbol_supply.BMP";
    static constexpr int KINDS = 6;

    using SPlaces = SRaisePlaces;

    CDlgConfirmRaiseMaxInventory(const char* pszBackgroundPath, const char* pszTalkPath, const char* pszKey,
                                 CPerson* pHolder, int nKind = -1, int nCost = 0, int nAmount = 0,
                                 bool bPersonPanel = true, const SPlaces& places = SPlaces());

    // The icon of a kind (0..5: heavy and light infantry, cavalry, archers, riflemen, supplies); null for
    // another kind, which shows none.
    static const char* KindIcon(int nKind);

    std::string m_strImagePath;
    std::string m_strKey;
    int m_nPersonId = -1;
    int m_nCastleId = -1;
    // The resource kind (0 to 5), what raising it costs, and by how much.
    int m_nKind = -1;
    int m_nCost = 0;
    int m_nAmount = 0;
};
