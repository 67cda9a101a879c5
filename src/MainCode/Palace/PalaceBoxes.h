// What the palace's steps ask to show, as the palace's child dialogs: messages, warnings and rebellions
// (through the world map); and the questions that carry the ids their answers need.
#pragma once

#include <array>
#include <memory>

#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/Dialogs/DDDlgConfirmPerson.h"
#include "MainCode/Dialogs/DDDlgConfirmWithPersonInfo.h"
#include "MainCode/Dialogs/DDDlgMessageWithOptions.h"
#include "MainCode/Palace/PalaceSteps.h"

class CDDDlgPalace;

// A question of the palace with the ids of the objects it is about (never pointers: they are looked up
// again when the answer comes).
template <class TBase>
class CPalaceQuestion : public TBase {
public:
    using TBase::TBase;
    std::array<int, 4> m_anWords{-1, -1, -1, -1};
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
    // The system question (file ids 3723, 215, 216) of a key, tagged with the key's index.
    static std::unique_ptr<CPalaceConfirm> NewKeyQuestion(const char* pszKey, int nTag, const CPt2i& ptOk,
                                                          const CPt2i& ptCancel, const char* pszBackground = nullptr);

private:
    CDDDlgPalace& m_palace;
};
