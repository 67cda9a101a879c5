// CDlgAINinjaMissionResult: a computer clan's ninja mission against the player: its target, whether it
// succeeded and what it did, and the ninja who died in a duel. A click closes it.
#pragma once

#include <cstdint>
#include <memory>

#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/EventBoxKit.h"

class CCampaignData;
class CJob;

class CDlgAINinjaMissionResult : public CDDDlgClickableImage {
public:
    static constexpr const char* BACKGROUND_DUEL = "images\\wrld\\dlgEventWithOptions_bkgndNinjaDual.BMP";
    // The request to use fear against a castle shows the same picture.
    static constexpr const char* BACKGROUND_NO_DUEL = "images\\wrld\\dlgEventWithOptions_bkgndFearRequest.bmp";
    static constexpr const char* BUBBLE_PICTURE = "images\\wrld\\dlgEventWithOptions_DialogRight.bmp";

    CDlgAINinjaMissionResult(const CJob& mission, const CCampaignData& campaign, const char* pszBackgroundPath);
    // The background by the duel; a target castle or army gone meanwhile leaves the target line out (logged).
    static std::unique_ptr<CDlgAINinjaMissionResult> New(const CJob& mission, const CCampaignData& campaign);
    static const char* Background(uint32_t dwResult);

    // The result message of a mission (null: none). bCastleFound matters to castle assassinations only.
    static const char* ResultKey(uint32_t dwKind, uint32_t dwDamage, uint32_t dwResult, bool bCastleFound);

    int m_nMissionType = 0;
    int m_nNinjaId = -1;
    int m_nTargetId = -1;
    CDlgShownKeys m_ShownKeys;
};
