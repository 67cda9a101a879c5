// CCastleResource: a castle's troop stocks per troop kind.
#pragma once

class CCastleResource {
public:
    static constexpr int TROOP_KINDS = 9;

    // With bWeighted the stocks are weighted by kind and castle type; without, the plain sum of the
    // stocks of kinds 0, 1, 2, 4 and 6 (and 8 with bIncludeKind8).
    int GetTroopStrength(bool bWeighted, bool bIncludeKind8, int nCastleType) const;
    // The stock that a division of a unit type draws on: unit types 0 and 2 share one stock; -1 for a
    // type without a stock.
    int GetStockForUnitType(int nUnitType) const;

    int m_anStock[TROOP_KINDS] = {};
};
