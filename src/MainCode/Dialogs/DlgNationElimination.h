// CDlgNationElimination: a clan is gone, peacefully or by force: the message, and for the eliminated clan and
// the one that takes it over their banners, names and persons in charge (portrait, name, rank star and
// division icon). A click closes it.
#pragma once

#include <string>

#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/EventBoxKit.h"

class CNation;

constexpr int DIALOG_ID_NATION_ELIMINATION = 41;

class CDlgNationElimination : public CDDDlgClickableImage {
public:
    static constexpr const char* BACKGROUND_PEACEFUL = "images\\wrld\\dlgWarning_bkgnd.bmp";
    static constexpr const char* BACKGROUND_MILITARY = "images\\wrld\\dlgEventWithOptions_BkgndElimination.bmp";
    static constexpr const char* KEY_PEACEFUL = "LOCALTEXT_VRS_WRLD_NATIONELIM_MSG_PEACEFUL";
    static constexpr const char* KEY_MILITARY = "LOCALTEXT_VRS_WRLD_NATIONELIM_MSG_MILITARY";
    static constexpr int LEFT_X = 200;
    static constexpr int RIGHT_X = 400;

    // The message key is the caller's (the world map's by the flag, the treaties' after a joining).
    CDlgNationElimination(bool bPeaceful, const CNation& eliminated, const CNation& takingOver,
                          const char* pszMessageKey);

    bool m_bPeaceful = false;
    int m_nLostClanId = -1;
    int m_nWinnerClanId = -1;
    std::string m_strMessageKey;
    CDlgShownKeys m_ShownKeys;

private:
    void AddClan(const CNation& clan, int x, int nFirstID);
};
