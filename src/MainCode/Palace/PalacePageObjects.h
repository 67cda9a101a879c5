// The page objects of the treaties page, the visit to the emperor, the governor assignment (the cities
// page's part), the persons page's transfer and the ninja page.
#pragma once

#include <memory>

class CDDDlgPalace;
class CPalacePage;

std::unique_ptr<CPalacePage> PALACE_MakeTreatiesPage(CDDDlgPalace& palace);
std::unique_ptr<CPalacePage> PALACE_MakeEmperorPage(CDDDlgPalace& palace);
std::unique_ptr<CPalacePage> PALACE_MakeGovernorPage(CDDDlgPalace& palace);
std::unique_ptr<CPalacePage> PALACE_MakePersonsPage(CDDDlgPalace& palace);
std::unique_ptr<CPalacePage> PALACE_MakeNinjaPage(CDDDlgPalace& palace);
