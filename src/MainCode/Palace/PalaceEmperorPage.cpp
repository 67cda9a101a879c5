// The visit to the emperor: its tab acts at once (a message, or the question of the gift) and has no page.
#include <memory>

#include "Engine/DDSprite.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Palace/DDDlgPalace.h"
#include "MainCode/Palace/PalaceBoxes.h"
#include "MainCode/Palace/PalaceEmperor.h"
#include "MainCode/Palace/PalacePageObjects.h"
#include "MainCode/Palace/PalaceQuestions.h"

namespace palace_emperor_page {

// Runs the emperor tab as an exchange of child dialogs. Select shows either a refusal message or
// the question of the gift, and OnAnswer tells the two kinds of child apart by their type. A yes
// leads to a result message with the same tag as the refusal, so both messages end the visit in
// one branch, while a no ends it directly.
class CPalaceEmperorPage : public CPalacePage {
public:
    explicit CPalaceEmperorPage(CDDDlgPalace& palace) : CPalacePage(palace), m_Boxes(palace) {}

    bool Select() override
    {
        CCampaignData* pCampaign = m_palace.GetCampaign();
        if (!pCampaign) return true;
        if (const int nText = PALACE_CheckEmperorVisit(*pCampaign)) {
            SPalaceMessage message = PALACE_Message(nText);
            message.nTag = PALACE_TAG_EMPEROR_RESULT;
            m_Boxes.ShowMessage(message);
            return true;
        }
        m_Boxes.Show(CPalaceBoxes::NewKeyQuestion(EPalaceQuestion::EMPEROR_GIFT, CPt2i(430, 273), CPt2i(505, 273)),
                     EPalacePlace::NOW);
        return true;
    }

    bool OnAnswer(CDDDialog& child) override
    {
        if (const auto* pBox = dynamic_cast<const CDDDlgClickableImage*>(&child)) {
            // Both the dialog id and the tag must match; otherwise false reports that the answer
            // is not this page's.
            if (child.GetDialogID() != 3 || pBox->m_nIdentifier != PALACE_TAG_EMPEROR_RESULT) return false;
            SwitchTabOff();
            return true;
        }
        const auto* pQuestion = dynamic_cast<const CPalaceConfirm*>(&child);
        if (!pQuestion || !pQuestion->Answers(EPalaceQuestion::EMPEROR_GIFT)) return false;
        CCampaignData* pCampaign = m_palace.GetCampaign();
        // Without a campaign no result message would follow to end the visit, so that yes is
        // treated like a no.
        if (pQuestion->m_bAnswerYes && pCampaign)
            PALACE_GiveEmperorGift(*pCampaign, m_Boxes);
        else
            SwitchTabOff();
        // A yes drops only the dragged sprite; a no also clears the carried persons.
        m_palace.EndDrag(!pQuestion->m_bAnswerYes);
        return true;
    }

private:
    void SwitchTabOff() { m_palace.EndEmperorVisit(); }

    CPalaceBoxes m_Boxes;
};

} // namespace palace_emperor_page

std::unique_ptr<CPalacePage> PALACE_MakeEmperorPage(CDDDlgPalace& palace)
{
    return std::make_unique<palace_emperor_page::CPalaceEmperorPage>(palace);
}
