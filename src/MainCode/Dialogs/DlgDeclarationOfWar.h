// CDlgDeclarationOfWar: a clan declared war on the player: its ruler speaks the reason, and its banner,
// name, cities, armies, strength and economy let the player judge the new enemy. A click closes it.
#pragma once

#include <memory>

#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/EventBoxKit.h"

class CCampaignData;
class CNation;
class CNationRelationEvent;

class CDlgDeclarationOfWar : public CDDDlgClickableImage {
public:
    static constexpr const char* BACKGROUND = "images\\wrld\\dlgEngageArmy_bkgnd.bmp";
    static constexpr const char* BUBBLE = "images\\wrld\\dlgEventWithOptions_DialogRight.bmp";
    static constexpr int FIRST_REASON = 22;
    static constexpr int LAST_REASON = 38;
    static constexpr int REASON_TEXT_ID = 11;

    // The event's declaring clan must exist: New checks it.
    CDlgDeclarationOfWar(const CNationRelationEvent& event, CNation& clan);
    // Null when the event's declaring clan is not in the campaign (logged).
    static std::unique_ptr<CDlgDeclarationOfWar> New(const CNationRelationEvent& event, const CCampaignData& campaign);

    // The key of a reason code; codes outside 22..38 speak "I don't like you".
    static const char* ReasonKey(int nReason);
    struct SFigures {
        int nCities = 0;
        int nArmies = 0;
        int nStrength = 0;
        int nEconomy = 0;
    };
    static SFigures Figures(const CNation& clan);

    int m_nDeclaringClanId = -1;
    int m_nTargetClanId = -1;
    int m_nReason = 0;
    SFigures m_Figures;
    CDlgShownKeys m_ShownKeys;
};
