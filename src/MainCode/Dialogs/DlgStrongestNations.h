// CDlgStrongestNations: the clans of greatest strength (military, culture or economy), each with its
// banner and name, one below the other. A click closes it.
#pragma once

#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/EventBoxKit.h"

class CNationList;

class CDlgStrongestNations : public CDDDlgClickableImage {
public:
    static constexpr const char* BACKGROUND = "images\\wrld\\dlgDivInfo_bkgnd_DlgNotEnoughGold.bmp";
    static constexpr int KIND_MILITARY = 0;
    static constexpr int COLOURS = 18;
    static constexpr int FLAG_SET_BASE = 19;
    static constexpr int FLAG_SPRITE_BASE = 501;
    // Ids are clan id + base: a clan of an id above this is left out (logged).
    static constexpr int LAST_CLAN_ID = 500;

    // The list in rank order.
    CDlgStrongestNations(const CNationList& clans, int nKind);

    static const char* HeadingKey(int nKind);

    CDlgShownKeys m_ShownKeys;
};
