// CWrldClanColors: clan colour indexes and base colours, city icon cells by population, the castle cell check.
#pragma once

#include <cstdint>

#include "DataStructures/UIntMap.h"

class CCastleList;
class CColorConversionDB;
class CNationList;
class CPathMapInformation;
class CWrldInfluenceMap;

class CWrldClanColors {
public:
    // The purple that the pictures are painted in, as the conversion table stores colours.
    static constexpr int32_t SOURCE_PURPLE = 0xCC2996;
    static constexpr int COLOUR_PURPLE = 5;
    static constexpr int COLOUR_WHITE = 10;

    // Each clan's colour index 0 to 17; any other stored colour gives 10 (white).
    static int GetClanColorIndex(const CNationList& clans, int nClanId);
    static int ColorIndexOf(int nColourId);
    // Rebuilds the map from clan id to the base colour: the purple itself for a purple clan, else
    // the colour that the entry "Purple to <name>" turns the purple into; 0 (logged) when the table
    // has no such entry, 0 when the entry does not list the purple.
    void GetBaseColorForClan(const CNationList& clans, const CColorConversionDB& conversions);
    // The base colour stored for the clan, 0 when none is.
    int LookupClanColor(int nClanId) const;
    const CUIntMap& GetClanColorMap() const { return m_ClanColorMap; }

    // The cell of a city icon: 0 below 25,000 inhabitants, then 1, 2 and 3 from 25,000, 50,000 and
    // 80,000, and 4 from 150,000 (or any other value).
    static int GetCityIconCell(int nPopulation);
    // False when a castle stands on a coast, harbour, black or sea cell (codes 42 to 59).
    static bool CheckCastleCells(const CCastleList& castles, const CPathMapInformation& land,
                                 const CWrldInfluenceMap& map);

private:
    CUIntMap m_ClanColorMap;
};
