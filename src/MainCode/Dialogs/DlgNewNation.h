// CDlgNewNation: a civil war: a rebel clan split from an existing one. Its ruler with his person panel,
// and the rebel clan's figures beside the old clan's. A click closes it.
#pragma once

#include <string>

#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/EventBoxKit.h"

class CNation;

constexpr int DIALOG_ID_NEW_NATION = 42;

class CDlgNewNation : public CDDDlgClickableImage {
public:
    static constexpr const char* BACKGROUND = "images\\wrld\\dlgEventWithOptions_bkgndCivilWar.bmp";

    // Both clans are read while the box is built; a clan without a capital shows an empty city name.
    CDlgNewNation(CNation& rebel, CNation& old);

    // One clan's column: military and economy 0..100, population, cities and the capital's name.
    struct SColumn {
        int nMilitary = 0;
        int nEconomy = 0;
        int nPopulation = 0;
        int nCities = 0;
        std::u16string capital;
    };
    static SColumn Column(const CNation& clan);
    // The military strength total clamped to 1..100000, minus 1, times 0.0000100001, in percent.
    static int MilitaryPercent(int nStrengthTotal);

    int m_nNewClanId = -1;
    int m_nOldClanId = -1;
    CDlgShownKeys m_ShownKeys;
};
