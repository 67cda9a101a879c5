// CDlgTacticAbilityFailure: message, result line, portrait and flag at their fixed points.
#include "MainCode/Dialogs/DlgTacticAbilityFailure.h"

#include <string>

#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"

namespace {

// Reports a failed tactic ability with a message, at most one result line, and the performer's
// portrait and clan flag. The constructor places everything at fixed points, so a piece that is
// left out moves nothing else. ResultKey turns the result flags into the key of the one line
// shown.
constexpr int TACTIC_FAILURE_PORTRAIT_ID = 20;
constexpr int TACTIC_FAILURE_FLAG_ID = 8;
constexpr int TACTIC_FAILURE_PORTRAIT_FONT = 30;

} // namespace

const char* CDlgTacticAbilityFailure::ResultKey(int nResultFlags)
{
    // The order of the tests is the ranking: flags 2 and 4 together (6) show the death line only.
    if (nResultFlags & RESULT_DEATH) return "LOCALTEXT_VRS_DLGTACTICABILITYFAILURE_RESULT_DEATH";
    if (nResultFlags & RESULT_LOST_SOLDIERS) return "LOCALTEXT_VRS_DLGTACTICABILITYFAILURE_RESULT_LOST_SOLDIERS";
    if (nResultFlags & RESULT_ARMY_DELAYED) return "LOCALTEXT_VRS_DLGTACTICABILITYFAILURE_RESULT_ARMY_DELAYED";
    return nullptr;
}

CDlgTacticAbilityFailure::CDlgTacticAbilityFailure(CPerson* pPerformer, int nResultFlags)
    : CDlgLeftClickReport(BACKGROUND, DIALOG_ID_TACTIC_ABILITY_FAILURE),
      m_nPersonId(pPerformer ? pPerformer->m_nId : -1), m_nResultFlags(nResultFlags)
{
    DLG_NewKeyText(*this, m_ShownKeys, 0, KEY_MESSAGE, CPt2i(50, 50));
    if (const char* pszResult = ResultKey(nResultFlags))
        DLG_NewKeyText(*this, m_ShownKeys, RESULT_TEXT_ID, pszResult, CPt2i(50, 100));
    // Without a performer the message and the result line above still stand.
    if (!pPerformer) return;
    // Both strings are locals so that the c_str() pointers stay valid during the call below.
    const std::string portrait = pPerformer->GetPortraitFileName(true);
    const std::u16string name = pPerformer->GetDisplayName();
    NewPortraitSprite3(portrait.c_str(), name.c_str(), TACTIC_FAILURE_PORTRAIT_ID, TACTIC_FAILURE_PORTRAIT_ID,
                       TACTIC_FAILURE_PORTRAIT_FONT, 1, 1, 50, 150, 10, false, CPt2i(4, 63));
    // A performer without a clan gets no flag.
    const CNation* pClan = pPerformer->GetNation();
    if (pClan)
        NewSprite3(DLG_FlagPath(pClan->m_nFlagNumber).c_str(), TACTIC_FAILURE_FLAG_ID, TACTIC_FAILURE_FLAG_ID, 1, 2,
                   125, 150, 11, false);
}
