// The page objects of the treaties page, the visit to the emperor and the governor assignment (the cities
// page's part).
#pragma once

#include <memory>

class CDDDlgPalace;
class CPalacePage;

std::unique_ptr<CPalacePage> PALACE_MakeTreatiesPage(CDDDlgPalace& palace);
std::unique_ptr<CPalacePage> PALACE_MakeEmperorPage(CDDDlgPalace& palace);
std::unique_ptr<CPalacePage> PALACE_MakeGovernorPage(CDDDlgPalace& palace);
