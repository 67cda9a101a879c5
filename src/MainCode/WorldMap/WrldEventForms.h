// The forms the scripted events share: the yes/no question, the answer notice, moving a person, a box's text index.
#pragma once

#include <memory>

class CCastle;
class CDDDlgConfirm;
class CDDModeWrld;
class CPerson;

// A question on the picture of the file id: the key's text at (50, 50), yes and no buttons at (453, 308)
// and (533, 308) on pictures 215 and 216, the key's text index, the category and the event flag set.
std::unique_ptr<CDDDlgConfirm> WRLD_NewEventQuestion(int nBackgroundFileId, const char* pszKey, int nCategory);
// The question above, shown at once (queued while another dialog is open).
void WRLD_AskEventQuestion(CDDModeWrld& mode, int nBackgroundFileId, const char* pszKey, int nCategory);
// A notice on the picture of the file id with the key's text at (50, 50), shown at once (queued while
// another dialog is open), with the event category and flag given.
void WRLD_ShowEventNotice(CDDModeWrld& mode, int nBackgroundFileId, const char* pszKey, int nCategory = 0,
                          bool bEventFlag = false);
// The same notice appended to the back of the message queue.
void WRLD_QueueEventNotice(CDDModeWrld& mode, int nBackgroundFileId, const char* pszKey);
// The person's castle sends him to the target (no point, leaving service); with bKeepJob his job is
// set back afterwards. Nothing without a person, a castle of his or a target.
void WRLD_MovePerson(CPerson* pPerson, CCastle* pTarget, bool bKeepJob);
// The text index a question box carries: the event index when set, else the box's own.
int WRLD_GetBoxTextIndex(const CDDDlgConfirm& box);
// Whether the box asks the key's question. A key missing from the texts matches nothing, so that
// two missing keys never send an answer to the wrong branch.
bool WRLD_BoxAsks(const CDDDlgConfirm& box, const char* pszKey);
