// CCastleResource: a castle's troops, food, gold, population and production rates, and their record.
#pragma once

#include <cstdint>

class CFile;

class CCastleResource {
public:
    static constexpr int32_t RESOURCE_VERSION = 16;
    // Indices of AddInventory and of the castle's production rates.
    static constexpr int KIND_SAMURAI = 0;
    static constexpr int KIND_ASHIGARU = 1;
    static constexpr int KIND_CAVALRY = 2;
    static constexpr int KIND_ARCHERS = 3;
    static constexpr int KIND_RIFLES = 4;
    static constexpr int KIND_FOOD = 5;
    static constexpr int KIND_COUNT = 6;

    CCastleResource() = default;
    CCastleResource(const CCastleResource&) = default;
    CCastleResource& operator=(const CCastleResource&) = default;
    virtual ~CCastleResource() = default;

    // Version 16 (310 bytes).
    bool Write(CFile& file);
    // Versions 1 to 16; fields a version lacks keep their values. Another version or a block cut
    // short is a failed read (logged, file marked).
    bool Read(CFile& file);

    // Adds a signed amount to the store of a kind 0 to 5 and keeps it within 0 and its ceiling;
    // returns the new amount (0 and nothing changed for another kind).
    int AddInventory(int nAmount, int nKind);
    // The nine troop stores, the gold and the spare amount times the factor, cut toward zero.
    void ScaleTroopsAndGold(double dFactor);
    // Sum of the ceilings of samurai, ashigaru, cavalry, archers and rifles.
    int GetTotalMaxInventory() const;
    // Unweighted: samurai, ashigaru, type 6, cavalry and archers (and type 8 with bIncludeType8).
    // Weighted: each unit type's store x weight x matchup factor for the castle kind, in single
    // precision, rounded.
    int GetTroopStrength(bool bWeighted, bool bIncludeType8, int nCastleKind) const;

    // The store and ceiling of a kind 0 to 5 (AddInventory's index); null for another kind.
    int* GetInventoryOfKind(int nKind);
    const int* GetInventoryOfKind(int nKind) const;
    int* GetMaxInventoryOfKind(int nKind);
    const int* GetMaxInventoryOfKind(int nKind) const;
    // The store of a unit type 0 to 8; null for another type.
    int* GetInventoryOfUnitType(int nUnitType);
    const int* GetInventoryOfUnitType(int nUnitType) const;
    // The store that a division of a unit type draws on (unit types 0 and 2 share the ashigaru
    // store); -1 for a type without a store.
    int GetStockForUnitType(int nUnitType) const;

    bool operator==(const CCastleResource& other) const;

    double m_dSpare1 = 0.0;
    uint8_t m_abSpareFlags[10] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    int m_nRifleInventory = 0;
    int m_nRifleMaxInventory = 0;
    int m_nRifleSpare = 0;
    double m_dRifleProductionRate = 0.0;
    double m_dRifleMaxProductionRate = 1.0;
    int m_nArcherInventory = 0;
    int m_nArcherMaxInventory = 0;
    int m_nArcherSpare = 0;
    double m_dArcherProductionRate = 0.0;
    double m_dArcherMaxProductionRate = 1.0;
    int m_nCavalryInventory = 0;
    int m_nCavalryMaxInventory = 0;
    int m_nCavalrySpare = 0;
    double m_dCavalryProductionRate = 0.0;
    double m_dSpare2 = 0.0;
    double m_dCavalryMaxProductionRate = 1.0;
    int m_nType5Inventory = 0;
    int m_nType5MaxInventory = 0;
    double m_dSpare3 = 0.0;
    int m_nType7MaxInventory = 0;
    int m_nType7Inventory = 0;
    int m_nType6Inventory = 0;
    int m_nType6MaxInventory = 0;
    double m_dSpare4 = 0.0;
    int m_nGold = 0;
    int m_nSpareAmount = 0;
    double m_dOutputRate = 0.0;
    int m_nSamuraiInventory = 0;
    int m_nSamuraiMaxInventory = 0;
    int m_nSamuraiSpare = 0;
    double m_dSamuraiProductionRate = 0.0;
    double m_dSamuraiMaxProductionRate = 1.0;
    int m_nAshigaruInventory = 0;
    int m_nAshigaruMaxInventory = 0;
    int m_nAshigaruSpare = 0;
    double m_dAshigaruProductionRate = 0.0;
    double m_dAshigaruMaxProductionRate = 1.0;
    int m_nNavyInventory = 0;
    int m_nNavyMaxInventory = 0;
    int m_nFoodInventory = 70;
    int m_nFoodMaxInventory = 0;
    int m_nFoodSpare = 0;
    double m_dFoodProductionRate = 0.0;
    double m_dFoodMaxProductionRate = 1.0;
    int m_nArmyFoodUpkeep = 0; // eaten by the castle's armies since the last supply pass; not stored
    int m_nImprovementDone1 = 0;
    int m_nPopulation = 0;
    int m_nSpare5 = 0;
    int m_nImprovementDone4 = 0;
    int m_nImprovementDone3 = 0;
    int m_nSpare6 = 0;
    int m_anSpare[2] = {};
    int m_nImprovementDone0 = 0;
    int m_nImprovementDone2 = 0;
    int m_nSpare7 = 1;
    int m_nSpare8 = 0;
    int m_nVersion = 0;

private:
    void ReadTailOfOldVersion(CFile& file, int nVersion);
    void ReadTailOfNewVersion(CFile& file, int nVersion);
};
