// The palace's child dialogs made from what its steps ask to show.
#include "MainCode/Palace/PalaceBoxes.h"

#include <string>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Palace/DDDlgPalace.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "Math/IntList.h"
#include "System/Log.h"

namespace palace_boxes {

// Turns requests from the palace's steps into dialogs and hands them to the palace, either as its
// open child or through its queue. Messages and warnings are looked up by person id when they are
// shown, built as boxes with a common position, and tagged so that the closing handler can tell
// them apart. A rebellion opens no box here but goes straight to the world map. Ownership of each
// box moves to the palace with Show.
const CPt2i BOX_POSITION(213, 171);
const CPt2i BOX_TEXT(50, 50);
constexpr const char* LINES_BACKGROUND = "images\\wrld\\dlgDivInfo_bkgnd_DlgNotEnoughGold.bmp";
constexpr const char* THANKS_ICON = "images\\wrld\\dlgEventWithOptions_DialogRight.bmp";
constexpr const char* WARNING_BACKGROUND = "images\\wrld\\dlgEventWithOptions_bkgnd.bmp";

} // namespace palace_boxes

using namespace palace_boxes;

// Only NOW can open a dialog at once, and only while the palace has no child. NOW with a child
// open, and FRONT in either case, go to the front of the queue; BACK goes to its end.
void CPalaceBoxes::Show(std::unique_ptr<CDDDialog> pDialog, EPalacePlace ePlace)
{
    if (!pDialog) return;
    if (ePlace == EPalacePlace::NOW && !m_palace.GetChild())
        m_palace.SetChildDialog(std::move(pDialog));
    else
        m_palace.QueueDialog(std::move(pDialog), ePlace != EPalacePlace::BACK);
}

// The first form that fits wins: a list of lines, then a key with a person who is found, then a
// key alone, then a text index. A key whose person is not found therefore still shows, without the
// person.
void CPalaceBoxes::ShowMessage(const SPalaceMessage& message)
{
    std::unique_ptr<CDDDlgClickableImage> pBox;
    CPerson* pPerson = m_palace.FindPerson(message.nPersonId);
    if (!message.lines.empty()) {
        CIntList lines;
        for (int nLine : message.lines) lines.push_back(nLine);
        pBox = std::make_unique<CDDDlgClickableImage>(LINES_BACKGROUND, BOX_POSITION, lines, BOX_TEXT);
    } else if (message.pszKey && pPerson) {
        pBox = std::make_unique<CDDDlgClickableImage>(LINES_BACKGROUND, THANKS_ICON, BOX_POSITION, CPt2i(110, 30),
                                                      CPt2i(30, 30), CPt2i(146, 40), message.pszKey, pPerson);
    } else if (message.pszKey) {
        pBox = std::make_unique<CDDDlgClickableImage>(CDDDlgConfirm::FILEID_BACKGROUND, BOX_POSITION, CPt2i(-1, -1),
                                                      nullptr, message.pszKey, BOX_TEXT);
    } else {
        pBox = std::make_unique<CDDDlgClickableImage>(CDDDlgConfirm::FILEID_BACKGROUND, BOX_POSITION, CPt2i(-1, -1),
                                                      nullptr, message.nTextIndex, BOX_TEXT);
    }
    pBox->m_nIdentifier = message.nTag;
    // What the box tells, known again by its opener: its key, else its first text index.
    pBox->m_strTag = message.pszKey ? message.pszKey
                                    : std::to_string(message.lines.empty() ? message.nTextIndex : message.lines.front());
    Show(std::move(pBox), message.ePlace);
}

// Needs a person who belongs to a clan, because the box is built with that clan's castles;
// otherwise the warning is logged and dropped.
void CPalaceBoxes::ShowWarning(const SPalaceWarning& warning)
{
    CPerson* pPerson = m_palace.FindPerson(warning.nAboutId);
    CNation* pClan = pPerson ? pPerson->GetNation() : nullptr;
    if (!pClan) {
        LOG_Write(LOG_LEVEL_ERROR, "Palace: no warning about person %d without a clan\n", warning.nAboutId);
        return;
    }
    const CPt2i ptText = warning.bNewGovernorText ? CPt2i(32, 28) : BOX_TEXT;
    // The temporary file names live until the end of this statement, which covers the constructor
    // call that reads them.
    auto pBox = std::make_unique<CPalaceWarningBox>(
        pPerson, pClan->m_Castles, BOX_POSITION, WARNING_BACKGROUND,
        FILE_GetFileName(CDDDlgConfirm::FILEID_YES).c_str(), FILE_GetFileName(CDDDlgConfirm::FILEID_NO).c_str(), ptText,
        CPt2i(430, 273), CPt2i(505, 273), warning.pszKey ? warning.pszKey : "", false);
    pBox->m_nQuestionTag = warning.nTag;
    // The box carries the whole warning, since HandleDialogClosing passes it on to
    // PALACE_AnswerWarning when the answer is yes.
    pBox->m_Warning = warning;
    Show(std::move(pBox), EPalacePlace::FRONT);
}

// Without a world map no clan can be founded, so the request is only logged and the person stays
// as he is.
void CPalaceBoxes::StartRebellion(CPerson& person)
{
    CDDModeWrld* pWorld = m_palace.GetWorldMode();
    if (!pWorld) {
        LOG_Write(LOG_LEVEL_ERROR, "Palace: person %d rebels without a world map to found his clan\n", person.m_nId);
        return;
    }
    pWorld->CreateNewNationWithRuler(&person, nullptr, 0, CMyString(""), -1);
}

std::unique_ptr<CPalaceConfirm> CPalaceBoxes::NewKeyQuestion(EPalaceQuestion eQuestion, const CPt2i& ptOk,
                                                             const CPt2i& ptCancel, const char* pszBackground)
{
    // Kept as a named string so that the given path and the looked-up default can both be passed
    // as a plain pointer below.
    const std::string background =
        pszBackground ? std::string(pszBackground) : FILE_GetFileName(CDDDlgConfirm::FILEID_BACKGROUND);
    auto pQuestion = std::make_unique<CPalaceConfirm>(
        BOX_POSITION, background.c_str(), FILE_GetFileName(CDDDlgConfirm::FILEID_YES).c_str(),
        FILE_GetFileName(CDDDlgConfirm::FILEID_NO).c_str(), BOX_TEXT, ptOk, ptCancel, PALACE_GetQuestionKey(eQuestion), false,
        CDDDlgConfirm::BUTTON_FLAG_OK | CDDDlgConfirm::BUTTON_FLAG_CANCEL, false);
    // Sets both the question and its tag; Answers compares the two, so a question that skipped
    // this step would not be recognised.
    pQuestion->Ask(eQuestion);
    return pQuestion;
}
