// CDlgConfirmTacticAbility: the castle and the performer asking to use his tactic on it.
#include "MainCode/Dialogs/DlgConfirmTacticAbility.h"

#include "Engine/DDSprite.h"
#include "Engine/TextBlock.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Dialogs/DlgAINinjaMissionResult.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/Portraits.h"

namespace {

// Asks whether a person may use his ability on a castle, through a layout function that other
// boxes can call too. The constructor adds the buttons, then hands itself and two text keys to
// DLG_BuildAbilityQuestion, which sets the castle line on top and the speaker with his bubble
// below. Castle and performer may each be null: the parts that need them are then left out and the
// stored id is -1.
constexpr int ABILITY_TARGET_FLAG_SPRITE = 8;
constexpr int ABILITY_PERFORMER_FLAG_SPRITE = 9;
constexpr int ABILITY_BUBBLE_SPRITE = 10;
constexpr int ABILITY_PORTRAIT_ID = 20;
constexpr int ABILITY_ICON_BASE = 30;
constexpr int ABILITY_TOP_LAYER = 32767;

int AbilityFlagOf(const CNation* pClan)
{
    // Flag number 0 is a real flag; only a missing clan or a negative number gives DLG_NO_FLAG.
    return pClan && pClan->m_nFlagNumber >= 0 ? pClan->m_nFlagNumber : DLG_NO_FLAG;
}

} // namespace

void DLG_BuildAbilityQuestion(CDDDialog& box, CDlgShownKeys& keys, CCastle* pCastle, CPerson* pPerformer,
                              const char* pszTargetKey, const char* pszSpokenKey)
{
    const CTextBlock* pTarget = DLG_NewKeyText(box, keys, 0, pszTargetKey, CPt2i(50, 50));
    // x runs along the top line: target words, a gap of 10, the flag, another gap of 10, then the
    // castle's name. Longer words in a translation therefore push the rest to the right.
    int x = 50 + DLG_TextWidthOf(pTarget) + 10;
    if (pCastle) {
        const CDDSprite* pFlag = box.NewSprite3(DLG_FlagPath(AbilityFlagOf(pCastle->GetNation())).c_str(),
                                                ABILITY_TARGET_FLAG_SPRITE, ABILITY_TARGET_FLAG_SPRITE, 1, 2, x, 50,
                                                106, false);
        x += (pFlag ? pFlag->GetWidth() : 0) + 10;
        DLG_NewPlainText(box, 1, DLG_CityName(pCastle), 28, CPt2i(x, 50));
    }
    box.NewSprite3(CDlgAINinjaMissionResult::BUBBLE_PICTURE, ABILITY_BUBBLE_SPRITE, ABILITY_BUBBLE_SPRITE, 1, 1, 120,
                   150, 1, false);
    if (pPerformer) {
        GAME_NewPersonPortraitSprite(box, *pPerformer, CPt2i(50, 150), ABILITY_PORTRAIT_ID, ABILITY_PORTRAIT_ID,
                                     ABILITY_ICON_BASE, ABILITY_ICON_BASE);
        box.NewSprite3(DLG_FlagPath(AbilityFlagOf(pPerformer->GetNation())).c_str(), ABILITY_PERFORMER_FLAG_SPRITE,
                       ABILITY_PERFORMER_FLAG_SPRITE, 1, 2, 417, 190, ABILITY_TOP_LAYER - 1, false);
    }
    // The words start inside the bubble's picture, which lies on layer 1, so they are raised to
    // the top layer to be drawn over it and over the performer's flag one layer below.
    if (CTextBlock* pSpoken = DLG_NewKeyText(box, keys, 2, pszSpokenKey, CPt2i(157, 161)))
        pSpoken->SetLayer(ABILITY_TOP_LAYER);
}

CDlgConfirmTacticAbility::CDlgConfirmTacticAbility(CCastle* pCastle, CPerson* pPerformer)
    : CDlgAbilityQuestion(CDlgAINinjaMissionResult::BACKGROUND_NO_DUEL, DIALOG_ID_CONFIRM_TACTIC_ABILITY, 12, 11),
      m_nCastleId(pCastle ? pCastle->m_nId : -1), m_nPersonId(pPerformer ? pPerformer->m_nId : -1)
{
    AddButtons(OK_PICTURE, CANCEL_PICTURE, CPt2i(453, 308), CPt2i(533, 308));
    DLG_BuildAbilityQuestion(*this, m_ShownKeys, pCastle, pPerformer,
                             "LOCALTEXT_VRS_DLGCONFIRMTACTICABILITY_TARGET_CASTLE",
                             "LOCALTEXT_VRS_DLGCONFIRMTACTICABILITY_PERFORMER");
}
