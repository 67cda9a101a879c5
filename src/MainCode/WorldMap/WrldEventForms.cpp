// The forms the scripted events share: the yes/no question, the answer notice, moving a person, a box's text index.
#include "MainCode/WorldMap/WrldEventForms.h"

#include "Engine/LocalTextManager.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "Math/Pt2i.h"

namespace {

// Builds the boxes of scripted events and recognises them again when they are answered. Each box
// is stamped with the text index of its key; WRLD_BoxAsks later looks up a key's index and
// compares it with the one in the box, so the key is the link between asking and answering. The
// notices share one builder, and the callers differ in the category and flag they set and in
// whether the mode shows or queues the box.
const CPt2i EVENT_FORMS_DIALOG_POS(213, 171);
const CPt2i EVENT_FORMS_TEXT_POS(50, 50);
const CPt2i YES_POS(453, 308);
const CPt2i NO_POS(533, 308);
constexpr int FILEID_YES_BUTTON = 215;
constexpr int FILEID_NO_BUTTON = 216;
constexpr int BOTH_BUTTONS = 3;

} // namespace

std::unique_ptr<CDDDlgConfirm> WRLD_NewEventQuestion(int nBackgroundFileId, const char* pszKey, int nCategory)
{
    auto pBox = std::make_unique<CDDDlgConfirm>(
        EVENT_FORMS_DIALOG_POS, FILE_GetFileName(nBackgroundFileId).c_str(), FILE_GetFileName(FILEID_YES_BUTTON).c_str(),
        FILE_GetFileName(FILEID_NO_BUTTON).c_str(), EVENT_FORMS_TEXT_POS, YES_POS, NO_POS, pszKey, false, BOTH_BUTTONS, false);
    pBox->m_nTextIndex = CDDModeWrld::GetEventTextIndex(pszKey);
    // Both indexes get the same value, so WRLD_GetBoxTextIndex gives this key's index whichever of
    // the two it reads.
    pBox->m_nEventTextIndex = pBox->m_nTextIndex;
    pBox->m_nEventCategory = nCategory;
    pBox->m_bEventFlag = true;
    return pBox;
}

void WRLD_AskEventQuestion(CDDModeWrld& mode, int nBackgroundFileId, const char* pszKey, int nCategory)
{
    mode.ShowEventDialog(WRLD_NewEventQuestion(nBackgroundFileId, pszKey, nCategory), pszKey);
}

namespace {

std::unique_ptr<CDDDlgClickableImage> EventFormsNewNotice(int nBackgroundFileId, const char* pszKey)
{
    auto pNotice = std::make_unique<CDDDlgClickableImage>(EVENT_FORMS_DIALOG_POS, FILE_GetFileName(nBackgroundFileId).c_str(),
                                                          pszKey, EVENT_FORMS_TEXT_POS, false);
    pNotice->m_nEventTextIndex = CDDModeWrld::GetEventTextIndex(pszKey);
    return pNotice;
}

} // namespace

void WRLD_ShowEventNotice(CDDModeWrld& mode, int nBackgroundFileId, const char* pszKey, int nCategory,
                          bool bEventFlag)
{
    auto pNotice = EventFormsNewNotice(nBackgroundFileId, pszKey);
    pNotice->m_nEventCategory = nCategory;
    pNotice->m_bEventFlag = bEventFlag;
    mode.ShowEventDialog(std::move(pNotice), pszKey);
}

void WRLD_QueueEventNotice(CDDModeWrld& mode, int nBackgroundFileId, const char* pszKey)
{
    // Category and flag are not set here, so a queued notice keeps the values its dialog was built
    // with.
    mode.QueueEventDialog(EventFormsNewNotice(nBackgroundFileId, pszKey), pszKey);
}

void WRLD_MovePerson(CPerson* pPerson, CCastle* pTarget, bool bKeepJob)
{
    CCastle* pHome = pPerson ? pPerson->GetCastle() : nullptr;
    if (!pHome || !pTarget) return;
    // The job has to be read before the move, because the person leaves service on the way and
    // SetJobFlag needs the old value.
    const int nJob = pPerson->m_nJob;
    pHome->SendPersonTo(pPerson, pTarget, CPt2i(-1000, -1000), true);
    if (bKeepJob) pPerson->SetJobFlag(nJob);
}

int WRLD_GetBoxTextIndex(const CDDDlgConfirm& box)
{
    // -1 marks an event index that was not set: a box with -1 and an own index of 57 gives 57.
    return box.m_nEventTextIndex != -1 ? box.m_nEventTextIndex : box.m_nTextIndex;
}

bool WRLD_BoxAsks(const CDDDlgConfirm& box, const char* pszKey)
{
    const int nIndex = CDDModeWrld::GetEventTextIndex(pszKey);
    return nIndex > 0 && WRLD_GetBoxTextIndex(box) == nIndex;
}
