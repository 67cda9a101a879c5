// CWrldClanColors: clan colour indexes and base colours, city icon cells by population, the castle cell check.
#include "MainCode/WorldMap/WrldClanColors.h"

#include <cstdio>

#include "DataStructures/ColorConversion.h"
#include "DataStructures/ColorConversionDB.h"
#include "DataStructures/PathMapInformation.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/CastleList.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/NationList.h"
#include "MainCode/Campaign/WrldInfluenceMap.h"
#include "MainCode/Shell/FileDefs.h"
#include "System/Log.h"

namespace {

// Turns the colour ids stored with the clans into indexes and base colours, picks a city's icon
// cell from its population and checks the ground under the castles. GetBaseColorForClan has to run
// before LookupClanColor can find anything, and again when clans or their colours change, because
// it fills the map that the lookup reads. The other functions here are static and keep no state.
constexpr int CLAN_COLORS_COLOUR_COUNT = 18;

} // namespace

int CWrldClanColors::ColorIndexOf(int nColourId)
{
    return nColourId >= 0 && nColourId < CLAN_COLORS_COLOUR_COUNT ? nColourId : COLOUR_WHITE;
}

// A clan id that is not in the list gives white too, so the result does not tell an unknown clan
// from a white one.
int CWrldClanColors::GetClanColorIndex(const CNationList& clans, int nClanId)
{
    for (const CNation* pClan : clans)
        if (pClan && pClan->m_nId == nClanId) return ColorIndexOf(pClan->m_nColourId);
    return COLOUR_WHITE;
}

void CWrldClanColors::GetBaseColorForClan(const CNationList& clans, const CColorConversionDB& conversions)
{
    // Cleared first, so a clan that has left the list does not keep its old colour.
    m_ClanColorMap.Clear();
    for (const CNation* pClan : clans) {
        if (!pClan) continue;
        const int nIndex = ColorIndexOf(pClan->m_nColourId);
        int32_t nBase = 0;
        if (nIndex == COLOUR_PURPLE) {
            nBase = SOURCE_PURPLE;
        } else {
            char szKey[64];
            std::snprintf(szKey, sizeof szKey, "Purple to %s", GAME_GetColourName(nIndex));
            const CColorConversion* pEntry = conversions.GetAt(conversions.FindByName(szKey));
            if (!pEntry) {
                LOG_Write(LOG_LEVEL_ERROR, "warning: invalid table index found in CDDModeWrld::GetBaseColorForClan\n");
            } else {
                const auto& from = pEntry->GetFromColors();
                const auto& to = pEntry->GetToColors();
                // The two lists are read as pairs by position, up to the shorter one's end, and
                // the first match wins.
                for (size_t n = 0; n < from.size() && n < to.size(); ++n)
                    if (from[n] == SOURCE_PURPLE) {
                        nBase = to[n];
                        break;
                    }
            }
        }
        // Stored even when no colour was found, as 0, which LookupClanColor also returns for a
        // clan without an entry.
        m_ClanColorMap.Set(static_cast<uint32_t>(pClan->m_nId), nBase);
    }
}

int CWrldClanColors::LookupClanColor(int nClanId) const
{
    int32_t nColour = 0;
    return m_ClanColorMap.Lookup(static_cast<uint32_t>(nClanId), nColour) ? nColour : 0;
}

int CWrldClanColors::GetCityIconCell(int nPopulation)
{
    // Lower bounds are inclusive: 49,999 gives cell 1 and 50,000 gives cell 2. A negative number
    // passes every test and ends at 4.
    if (nPopulation >= 0 && nPopulation < 25000) return 0;
    if (nPopulation >= 25000 && nPopulation < 50000) return 1;
    if (nPopulation >= 50000 && nPopulation < 80000) return 2;
    if (nPopulation >= 80000 && nPopulation < 150000) return 3;
    return 4;
}

bool CWrldClanColors::CheckCastleCells(const CCastleList& castles, const CPathMapInformation& land,
                                       const CWrldInfluenceMap& map)
{
    // An empty list passes, and null entries are skipped.
    bool bOk = true;
    for (const CCastle* pCastle : castles) {
        if (!pCastle) continue;
        const int nCode = map.GetCellCode(land.WorldToCell(pCastle->GetPosition()));
        if (nCode >= 42 && nCode <= 59) bOk = false;
    }
    return bOk;
}
