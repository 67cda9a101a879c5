// What the palace's steps ask to show, as the palace's child dialogs: messages, warnings and rebellions
// (through the world map); and the questions that carry the ids their answers need.
#pragma once

#include <array>
#include <memory>

#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/Dialogs/DDDlgConfirmPerson.h"
#include "MainCode/Dialogs/DDDlgConfirmWithPersonInfo.h"
#include "MainCode/Dialogs/DDDlgMessageWithOptions.h"
#include "MainCode/Palace/PalaceQuestions.h"
#include "MainCode/Palace/PalaceSteps.h"

class CDDDlgPalace;

// A question of the palace with the ids of the objects it is about (never pointers: they are looked up
// again when the answer comes).
template <class TBase>
class CPalaceQuestion : public TBase {
public:
    using TBase::TBase;
    // The question asked (its tag is its key's text index, which alone cannot tell two questions apart when
    // the texts lack their keys).
    void Ask(EPalaceQuestion eQuestion)
    {
        m_nQuestion = static_cast<int>(eQuestion);
        this->m_nQuestionTag = PALACE_GetQuestionTag(eQuestion);
    }
    bool Answers(EPalaceQuestion eQuestion) const
    {
        return m_nQuestion == static_cast<int>(eQuestion) && PALACE_IsQuestion(this->m_nQuestionTag, eQuestion);
    }
    std::array<int, 4> m_anWords{-1, -1, -1, -1};

private:
    int m_nQuestion = -1;
};
using CPalaceConfirm = CPalaceQuestion<CDDDlgConfirm>;
using CPalaceCostConfirm = CPalaceQuestion<CDDDlgConfirmPerson>;
using CPalaceOptions = CPalaceQuestion<CDDDlgMessageWithOptions>;

// A warning before a post changes, with what its answer needs.
class CPalaceWarningBox : public CDDDlgConfirmWithPersonInfo {
public:
    using CDDDlgConfirmWithPersonInfo::CDDDlgConfirmWithPersonInfo;
    SPalaceWarning m_Warning;
};

class CPalaceBoxes : public CPalaceSink {
public:
    explicit CPalaceBoxes(CDDDlgPalace& palace) : m_palace(palace) {}
    void ShowMessage(const SPalaceMessage& message) override;
    void ShowWarning(const SPalaceWarning& warning) override;
    void StartRebellion(CPerson& person) override;
    // The dialog as the palace's child now, or first in the queue while another is open.
    void Show(std::unique_ptr<CDDDialog> pDialog, EPalacePlace ePlace);
    // The question (pictures of file ids 3723 or the background, 215, 216), tagged with its key's index.
    static std::unique_ptr<CPalaceConfirm> NewKeyQuestion(EPalaceQuestion eQuestion, const CPt2i& ptOk,
                                                          const CPt2i& ptCancel, const char* pszBackground = nullptr);

private:
    CDDDlgPalace& m_palace;
};
