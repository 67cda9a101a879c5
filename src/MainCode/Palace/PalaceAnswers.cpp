// The answers of the palace's child dialogs: each page is offered the closing child in turn; the personnel
// sheet's closing forgets the portrait it was opened from.
#include "Engine/DDSprite.h"
#include "MainCode/Palace/DDDlgPalace.h"

int CDDDlgPalace::HandleDialogClosing(CDDDialog* pChild)
{
    if (pChild) {
        bool bTaken = false;
        for (int nPage : PAGE_ORDER)
            if (CPalacePage* pPage = GetPage(nPage); pPage && !bTaken) bTaken = pPage->OnAnswer(*pChild);
        if (pChild->GetDialogID() == 37) m_pClickedPersonSprite = nullptr;
    }
    return CDDDialog::HandleDialogClosing(pChild);
}
