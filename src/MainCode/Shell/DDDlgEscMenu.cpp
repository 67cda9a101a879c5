// CDDDlgEscMenu: the escape menu's state and per-frame step: the panel's slide and the pending choice.
#include "MainCode/Shell/DDDlgEscMenu.h"

#include "MainCode/Shell/DDMode.h"

CDDDlgEscMenu::CDDDlgEscMenu(bool bSavingAllowed, CDDMode* pOwnerMode)
    : CDDDialog(CPt2i(0, 0), DIALOG_ID_ESC_MENU, false), m_pOwnerMode(pOwnerMode), m_bSavingAllowed(bSavingAllowed)
{
}

void CDDDlgEscMenu::SpecificAction()
{
    UpdateAnimation();
    CDDDialog::SpecificAction();
}

void CDDDlgEscMenu::StartSlideUp(int nChoice)
{
    m_nPendingChoice = nChoice;
    m_bSlidingIn = false;
    m_nAnimationStart = Now();
}
