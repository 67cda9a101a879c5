// CDlgComplaintNotice: a resident of the player's city voices his complaint, beside his portrait.
#pragma once

#include "MainCode/Dialogs/DDDlgClickableImage.h"

class CDDMode;
class CPerson;

constexpr int DIALOG_ID_COMPLAINT_NOTICE = 10004;

class CDlgComplaintNotice : public CDDDlgClickableImage {
public:
    static constexpr int BACKGROUND_FILE_ID = 3723;

    // The complaint's text block index (-1: none); the notice keeps the person's id only.
    CDlgComplaintNotice(const CPt2i& pos, CPerson* pPerson, int nTextIndex, CDDMode* pOwner);

    int m_nPersonId = -1;
    CDDMode* m_pOwner = nullptr;
};
