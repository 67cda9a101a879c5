// The page objects behind the palace's tabs. The persons page is the frame's person list with the transfer as
// its object; the cities page is the city list with the governor assignment as its part.
#include <memory>

#include "MainCode/Palace/DDDlgPalace.h"
#include "MainCode/Palace/PalacePageObjects.h"

namespace {

// Turns a page number into a new page object that the caller owns. The cities page is a wrapper:
// it holds the governor part as a second page object and passes its calls on to it, adding only
// the city list. The other named pages come straight from their own factories, and
// PALACE_MakeGovernorPart forwards to the governor page's factory.
class CPalaceCitiesPage : public CPalacePage {
public:
    explicit CPalaceCitiesPage(CDDDlgPalace& palace) : CPalacePage(palace), m_pGovernor(PALACE_MakeGovernorPart(palace))
    {
    }
    void Build() override
    {
        if (m_pGovernor) m_pGovernor->Build();
    }
    bool Select() override { return m_pGovernor ? m_pGovernor->Select() : false; }
    void Show(bool bVisible, bool bKeepSelection) override
    {
        if (m_pGovernor) m_pGovernor->Show(bVisible, bKeepSelection);
        // The city list follows bVisible even when there is no governor part, unlike the calls
        // that are only passed on.
        m_palace.ShowCityList(bVisible);
    }
    void OnPress(const CPt2i& pt, MSG_WPARAM nKeys, bool bNoTabTook) override
    {
        if (m_pGovernor) m_pGovernor->OnPress(pt, nKeys, bNoTabTook);
    }
    void OnClick(const CPt2i& pt) override
    {
        if (m_pGovernor) m_pGovernor->OnClick(pt);
    }
    void OnMove(const CPt2i& pt, MSG_WPARAM nKeys) override
    {
        if (m_pGovernor) m_pGovernor->OnMove(pt, nKeys);
    }
    bool OnDrop(const CPt2i& pt) override { return m_pGovernor && m_pGovernor->OnDrop(pt); }
    bool OnAnswer(CDDDialog& child) override { return m_pGovernor && m_pGovernor->OnAnswer(child); }
    // False sends RebuildPersonList on to the map mode's choice; true means the part has filled
    // the list itself.
    bool RebuildPersons() override { return m_pGovernor && m_pGovernor->RebuildPersons(); }

private:
    std::unique_ptr<CPalacePage> m_pGovernor;
};

} // namespace

std::unique_ptr<CPalacePage> PALACE_MakePage(int nPage, CDDDlgPalace& palace)
{
    switch (nPage) {
    case PALACE_PAGE_CITIES:
        return std::make_unique<CPalaceCitiesPage>(palace);
    // The pages' own objects.
    case PALACE_PAGE_TREATIES:
        return PALACE_MakeTreatiesPage(palace);
    case PALACE_PAGE_EMPEROR:
        return PALACE_MakeEmperorPage(palace);
    case PALACE_PAGE_PERSONS:
        return PALACE_MakePersonsPage(palace);
    case PALACE_PAGE_NINJA:
        return PALACE_MakeNinjaPage(palace);
    case PALACE_PAGE_ITEMS:
        return PALACE_MakeItemsPage(palace);
    case PALACE_PAGE_MARRIAGE:
        return PALACE_MakeMarriagePage(palace);
    default:
        // A number without a case still gets a page object, the plain base class, rather than
        // null.
        return std::make_unique<CPalacePage>(palace);
    }
}

std::unique_ptr<CPalacePage> PALACE_MakeGovernorPart(CDDDlgPalace& palace)
{
    return PALACE_MakeGovernorPage(palace);
}
