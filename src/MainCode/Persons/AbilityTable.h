// CAbilityTable: the military abilities of a person or castle, their strengths and stored record.
#pragma once

#include <cstdint>

class CFile;

// Selects the constructors that leave the generation draws to the caller.
struct SWithoutDraws {};
inline constexpr SWithoutDraws WITHOUT_DRAWS{};

class CAbilityTable {
public:
    static constexpr int ABILITY_INDEX_COUNT = 8;
    static constexpr int32_t RECORD_VERSION = 7;

    // Generates a random table: twelve normal draws from the main stream.
    CAbilityTable();
    // The fixed table, for a reader that reads the table at once; the reader makes the draws of the
    // random table with SkipGenerationDraws, as the other constructor would have.
    explicit CAbilityTable(SWithoutDraws) { Generate(false, true); }
    // Advances the main stream and the draw counter as generating nTables random tables does.
    static void SkipGenerationDraws(int nTables);
    CAbilityTable(const CAbilityTable&) = default;
    CAbilityTable& operator=(const CAbilityTable&) = default;
    virtual ~CAbilityTable() = default;

    // Version 7 (31 bytes).
    virtual bool Write(CFile& file);
    // True once a table of the newest version, which stores every member, was read (or written).
    bool HasNewestVersion() const { return m_nVersion == RECORD_VERSION; }
    // Versions 2 to 7; members a version lacks keep their values. Another version is a failed read
    // (logged, file marked) that leaves every member but m_nVersion as it was.
    virtual bool Read(CFile& file);

    void Generate(bool bRandom, bool bFull);
    void Assign(const CAbilityTable& other) { *this = other; }
    // Skill of the ability index x 0.02; 1.0 outside 0..7.
    double GetFactor(int nIndex) const;
    // At least 1.
    int GetStrength(int nIndex, bool bResetToDefaults);
    void AdjustTraining(int nDelta);

    // The skill byte of an ability index 0..7; 50 (factor 1.0) outside.
    int GetSkill(int nIndex) const;
    bool operator==(const CAbilityTable& other) const;

    int8_t m_nAttribute1 = 0;
    int8_t m_nBaseStrengthA = 0;
    int8_t m_nBaseStrengthB = 0;
    int8_t m_nAttribute2 = 0;
    int8_t m_nCommand = 0;
    int32_t m_nAttributeInt = 0;
    int8_t m_nAttribute3 = 0;
    int8_t m_nAttribute4 = 0;
    int32_t m_nTraining = 0;
    int8_t m_nAttribute5 = 0;
    int8_t m_nCavalrySkill = 0;  // ability index 2
    int8_t m_nAshigaruSkill = 0; // index 0
    int8_t m_nSamuraiSkill = 0;  // index 1
    int8_t m_nArcherSkill = 0;   // index 3
    int8_t m_nExtraSkill1 = 0;
    int8_t m_nSkillIndex4 = 0;
    int8_t m_nSkillIndex7 = 0;
    int8_t m_nExtraSkill2 = 0;
    int8_t m_nExtraSkill3 = 0;
    int8_t m_nSkillIndex5 = 0;
    int8_t m_nRifleSkill = 0; // index 6
    int32_t m_nVersion = 0;

private:
    void ReadFromSkills(CFile& file, int nVersion);
};
