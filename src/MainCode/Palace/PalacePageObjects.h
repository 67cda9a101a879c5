// The page objects of the pages (the cities page's governor assignment is its part).
#pragma once

#include <memory>

class CDDDlgPalace;
class CPalacePage;

std::unique_ptr<CPalacePage> PALACE_MakeTreatiesPage(CDDDlgPalace& palace);
std::unique_ptr<CPalacePage> PALACE_MakeEmperorPage(CDDDlgPalace& palace);
std::unique_ptr<CPalacePage> PALACE_MakeGovernorPage(CDDDlgPalace& palace);
std::unique_ptr<CPalacePage> PALACE_MakePersonsPage(CDDDlgPalace& palace);
std::unique_ptr<CPalacePage> PALACE_MakeNinjaPage(CDDDlgPalace& palace);
std::unique_ptr<CPalacePage> PALACE_MakeItemsPage(CDDDlgPalace& palace);
std::unique_ptr<CPalacePage> PALACE_MakeMarriagePage(CDDDlgPalace& palace);
