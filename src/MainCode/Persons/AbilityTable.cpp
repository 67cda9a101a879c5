// CAbilityTable: the military abilities of a person or castle, their strengths and stored record.
#include "MainCode/Persons/AbilityTable.h"

#include <cmath>
#include <initializer_list>
#include <iterator>

#include "MainCode/Campaign/CampaignMath.h"
#include "Math/MathUtil.h"
#include "Math/RandStream.h"
#include "System/File.h"
#include "System/Log.h"

namespace {
// Generates, stores and rates a table of ability values. Generate fills the members either from a
// fixed series of normal draws or from constants, and Read and Write move them through a versioned
// record whose field order differs from the declaration order. GetStrength turns one skill into a
// number by way of GetSkill and GetFactor, then weights it with base strength, command and
// training through logs cached once for all tables. The random path draws from a shared stream, so
// the count, order and arguments of the draws must stay in step with SkipGenerationDraws.
constexpr int32_t ABILITY_VERSION = CAbilityTable::RECORD_VERSION;

// The twelve clamped normal draws of a random table, in the order they are drawn, and the members
// they fill.
constexpr SRandNormalArgs SKILL_DRAWS[] = {
    {50, 15, true, 1, 70}, {25, 7, true, 1, 50}, {35, 7, true, 1, 60},  {25, 7, true, 1, 50},
    {15, 7, true, 1, 50},  {40, 7, true, 1, 50}, {65, 7, true, 1, 100}, {65, 7, true, 1, 100},
    {15, 7, true, 1, 50},  {65, 7, true, 1, 100}, {65, 7, true, 1, 100}, {15, 7, true, 1, 50},
};
// Entry i receives draw i of SKILL_DRAWS, so both arrays must be reordered together. The first
// draw, mean 50 and range 1 to 70, goes to the command; the rifle skill takes the last.
constexpr int8_t CAbilityTable::*SKILL_MEMBERS[] = {
    &CAbilityTable::m_nCommand,     &CAbilityTable::m_nArcherSkill, &CAbilityTable::m_nAshigaruSkill,
    &CAbilityTable::m_nSamuraiSkill, &CAbilityTable::m_nCavalrySkill, &CAbilityTable::m_nExtraSkill1,
    &CAbilityTable::m_nSkillIndex4, &CAbilityTable::m_nSkillIndex7, &CAbilityTable::m_nExtraSkill2,
    &CAbilityTable::m_nExtraSkill3, &CAbilityTable::m_nSkillIndex5, &CAbilityTable::m_nRifleSkill,
};
// Checks the lengths only; a swapped pair of entries would still compile and give a skill the
// wrong range.
static_assert(std::size(SKILL_DRAWS) == std::size(SKILL_MEMBERS));

// The two logs of a strength for every command byte and for the training values a table holds (0..255;
// others are worked out on the spot). Filled by the same expressions, so each entry has the bits that
// working it out gives; a strength is asked for every army on the map each frame.
struct SStrengthLogs {
    static constexpr int TRAINING_COUNT = 256;
    // Shifts a signed byte to an array index: command -128 lands at entry 0, 0 at 128 and 127 at
    // 255.
    static constexpr int COMMAND_OFFSET = 128;
    double adTraining[TRAINING_COUNT];
    double adCommand[256];

    // The cast comes before the + 1, so the largest int does not overflow. Training 0 to 5 gives a
    // negative log, as 6 x 0.15 is still below 1; from 6 on it is positive.
    static double Training(int nTraining) { return MATH_Log((static_cast<double>(nTraining) + 1) * 0.15) * 0.55; }
    // Zero at command 9, where (9 + 1) x 0.1 is 1, and negative for 0 to 8. At -1 the argument is
    // zero and below that negative, which GetStrength has to cope with.
    static double Command(int nCommand) { return MATH_Log((nCommand + 1) * 0.1) * 0.55; }

    SStrengthLogs()
    {
        for (int n = 0; n < TRAINING_COUNT; ++n) adTraining[n] = Training(n);
        for (int n = -COMMAND_OFFSET; n < COMMAND_OFFSET; ++n) adCommand[n + COMMAND_OFFSET] = Command(n);
    }
    double GetTraining(int nTraining) const
    {
        // Training is a 32-bit member that a record can set to any value, so the range is tested
        // before the array is indexed. The command needs no such test, as a signed byte always
        // falls inside its array.
        return nTraining >= 0 && nTraining < TRAINING_COUNT ? adTraining[nTraining] : Training(nTraining);
    }
    double GetCommand(int8_t nCommand) const { return adCommand[nCommand + COMMAND_OFFSET]; }
};

const SStrengthLogs& StrengthLogs()
{
    // Built on the first call and shared by every table from then on; the language makes this
    // initialization happen once even with several threads.
    static const SStrengthLogs logs;
    return logs;
}

int8_t DrawSkill(const SRandNormalArgs& draw)
{
    return static_cast<int8_t>(
        CAMPAIGN_Trunc(MATH_RandNormal(draw.dMean, draw.dDeviation, false, draw.bClamp, draw.dMin, draw.dMax)));
}

int8_t ScaleSkill(int8_t nSkill)
{
    // A skill of 65 becomes 9.75 before CAMPAIGN_Trunc makes it whole.
    return static_cast<int8_t>(CAMPAIGN_Trunc(nSkill * 0.15));
}
} // namespace

CAbilityTable::CAbilityTable()
{
    Generate(true, true);
}

void CAbilityTable::SkipGenerationDraws(int nTables)
{
    // Passes the same SKILL_DRAWS that Generate uses, so a change to a mean, range or count there
    // applies to both. Each table stands for twelve draws.
    MATH_SkipRandNormalSeries(SKILL_DRAWS, nTables);
}

// bRandom decides whether the stream is used at all: the fixed table makes no draws. bFull acts
// only after the values are set, so a scaled table consumes as many draws as a full one.
// m_nVersion is left alone, so generating a table does not make HasNewestVersion true.
void CAbilityTable::Generate(bool bRandom, bool bFull)
{
    m_nBaseStrengthB = 35;
    m_nAttribute2 = 10;
    m_nBaseStrengthA = 65;
    m_nAttribute3 = 40;
    m_nAttribute4 = 100;
    m_nAttribute1 = 10;
    m_nTraining = 70;
    if (bRandom) {
        m_nAttributeInt = 100;
        m_nAttribute5 = 80;
        // Runs in array order because each draw advances the stream; another order would give the
        // same seed different skills.
        for (size_t i = 0; i < std::size(SKILL_DRAWS); ++i) this->*SKILL_MEMBERS[i] = DrawSkill(SKILL_DRAWS[i]);
    } else {
        m_nCommand = 65;
        m_nAttributeInt = 10;
        m_nAttribute5 = 60;
        m_nArcherSkill = m_nAshigaruSkill = m_nSamuraiSkill = m_nCavalrySkill = 65;
        m_nSkillIndex4 = m_nSkillIndex7 = m_nExtraSkill2 = m_nExtraSkill3 = m_nSkillIndex5 = m_nRifleSkill = 65;
        m_nExtraSkill1 = 40;
    }
    if (bFull) return;
    // The command is not in this list and keeps its full value; only the eleven skills shrink.
    for (int8_t* pSkill : {&m_nArcherSkill, &m_nAshigaruSkill, &m_nSamuraiSkill, &m_nCavalrySkill, &m_nExtraSkill1,
                           &m_nSkillIndex4, &m_nSkillIndex7, &m_nExtraSkill2, &m_nExtraSkill3, &m_nSkillIndex5,
                           &m_nRifleSkill})
        *pSkill = ScaleSkill(*pSkill);
}

// The indices follow neither the declaration nor the record order: 0 is ashigaru, while archers,
// stored first among the skills, are 3.
int CAbilityTable::GetSkill(int nIndex) const
{
    switch (nIndex) {
    case 0: return m_nAshigaruSkill;
    case 1: return m_nSamuraiSkill;
    case 2: return m_nCavalrySkill;
    case 3: return m_nArcherSkill;
    case 4: return m_nSkillIndex4;
    case 5: return m_nSkillIndex5;
    case 6: return m_nRifleSkill;
    case 7: return m_nSkillIndex7;
    default: return 50;
    }
}

double CAbilityTable::GetFactor(int nIndex) const
{
    if (nIndex < 0 || nIndex >= ABILITY_INDEX_COUNT) return 1.0;
    // A skill of 50 is the neutral point with factor 1.0; 65 gives 1.3 and 100 gives 2.0.
    return GetSkill(nIndex) * 0.02;
}

// Multiplies skill factor, mean base strength, command log and training log. With the reset values
// and index 0: factor 1.0 and base (65 + 55) / 2 = 60 give an effect of 30; command 50 gives about
// 0.896 x 1.2 = 1.075, training 70 about 1.301, and 30 x 1.075 x 1.301 x 0.5 is about 20.98, so
// 20.
int CAbilityTable::GetStrength(int nIndex, bool bResetToDefaults)
{
    // The reset writes to the table itself and outlasts the call, so later calls and a later Write
    // see these values.
    if (bResetToDefaults) {
        m_nBaseStrengthA = 65;
        m_nBaseStrengthB = 55;
        m_nAttribute2 = 10;
        m_nCommand = 50;
        m_nAttributeInt = 0;
        m_nAttribute3 = 50;
        m_nAttribute4 = 100;
        m_nAttribute1 = 10;
        m_nTraining = 70;
        m_nAttribute5 = 75;
        m_nArcherSkill = m_nAshigaruSkill = m_nSamuraiSkill = m_nCavalrySkill = 50;
        m_nExtraSkill1 = m_nSkillIndex4 = m_nSkillIndex7 = m_nRifleSkill = 50;
    }
    const double dFactor = GetFactor(nIndex);
    // Integer division drops a half: 65 and 36 give 50.
    const int nBase = (m_nBaseStrengthA + m_nBaseStrengthB) / 2;
    const double dEffect = dFactor * nBase * 0.5;
    // The logs go through MATH_Log (the same bits on every machine); a log of zero or less from a
    // damaged table is held at the floor below like any small term.
    const SStrengthLogs& logs = StrengthLogs();
    double dTraining = logs.GetTraining(m_nTraining);
    double dCommand = logs.GetCommand(m_nCommand);
    // For every index but 0 the command counts twice over. Its log term passes 1 between command
    // 60 and 61, so squaring lowers the strength for 10 to 60 and raises it from 61 up. With the
    // reset values index 1 gets about 18.8 where index 0 gets 20.98.
    if (nIndex != 0) dCommand *= dCommand;
    dCommand *= 1.2;
    // Written as a negated comparison so that a NaN, the log of a negative number, also takes the
    // floor; dTraining < 0.01 would let it through.
    if (!(dTraining >= 0.01)) dTraining = 0.01;
    if (!(dCommand >= 0.01)) dCommand = 0.01;
    const double dResult = dEffect * dCommand * dTraining * 0.5;
    return dResult < 1 ? 1 : CAMPAIGN_Trunc(dResult);
}

void CAbilityTable::AdjustTraining(int nDelta)
{
    // The stored value ends within 0 to 100 whatever it was before: 70 with a delta of 50 gives
    // 100, and with -90 gives 0.
    m_nTraining = CAMPAIGN_Clamp(CAMPAIGN_AddClamped(m_nTraining, nDelta), 0, 100);
}

bool CAbilityTable::Write(CFile& file)
{
    // Set before writing, so a table read from an older record counts as newest from here on. The
    // sizes add up as 4 for the version, 5 bytes, 4, 1, 1, 4 for the training and 12 bytes, 31 in
    // all.
    m_nVersion = ABILITY_VERSION;
    file.WriteValue(m_nVersion);
    for (int8_t n : {m_nAttribute1, m_nBaseStrengthA, m_nBaseStrengthB, m_nAttribute2, m_nCommand})
        file.WriteValue(n);
    file.WriteValue(m_nAttributeInt);
    file.WriteValue(m_nAttribute3);
    file.WriteValue(m_nAttribute4);
    file.WriteValue(m_nTraining);
    for (int8_t n : {m_nAttribute5, m_nArcherSkill, m_nCavalrySkill, m_nAshigaruSkill, m_nSamuraiSkill,
                     m_nExtraSkill1, m_nSkillIndex4, m_nSkillIndex7, m_nExtraSkill2, m_nExtraSkill3,
                     m_nSkillIndex5, m_nRifleSkill})
        file.WriteValue(n);
    return true;
}

bool CAbilityTable::Read(CFile& file)
{
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) return false;
    // Stored before the range check and before the copy is made, so the copy carries it and a
    // successful read ends with the record's own version.
    m_nVersion = nVersion;
    if (nVersion < 2 || nVersion > ABILITY_VERSION) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Ability table in \"%s\": unknown version %d\n", file.GetPath().c_str(),
                  nVersion);
        file.SetFailed();
        return false;
    }
    // Read into a copy, so that a record cut short leaves the table as it was.
    CAbilityTable read(*this);
    // The single reads go unchecked here; the file remembers a failure and Ok() reports it once at
    // the end.
    read.ReadFromSkills(file, nVersion);
    if (!file.Ok()) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Ability table in \"%s\": cut short\n", file.GetPath().c_str());
        return false;
    }
    *this = read;
    return true;
}

// Each version from 4 on only adds fields at the end, so the order here must match Write for
// version 7. Versions 2 and 3 have a layout of their own after the cavalry skill and return early.
void CAbilityTable::ReadFromSkills(CFile& file, int nVersion)
{
    for (int8_t* p : {&m_nAttribute1, &m_nBaseStrengthA, &m_nBaseStrengthB, &m_nAttribute2, &m_nCommand})
        file.ReadValue(*p);
    file.ReadValue(m_nAttributeInt);
    file.ReadValue(m_nAttribute3);
    file.ReadValue(m_nAttribute4);
    file.ReadValue(m_nTraining);
    file.ReadValue(m_nAttribute5);
    file.ReadValue(m_nArcherSkill);
    file.ReadValue(m_nCavalrySkill);
    if (nVersion <= 3) {
        // One byte for both foot skills, two dropped bytes, then the first extra skill.
        int8_t nDropped[2] = {};
        file.ReadValue(m_nAshigaruSkill);
        m_nSamuraiSkill = m_nAshigaruSkill;
        file.ReadValue(nDropped);
        file.ReadValue(m_nExtraSkill1);
        // Set to 0 rather than kept, so both indices get factor 0 and GetStrength returns its
        // minimum of 1 for them.
        m_nSkillIndex4 = 0;
        m_nSkillIndex7 = 0;
        return;
    }
    for (int8_t* p : {&m_nAshigaruSkill, &m_nSamuraiSkill, &m_nExtraSkill1, &m_nSkillIndex4, &m_nSkillIndex7})
        file.ReadValue(*p);
    if (nVersion >= 5) {
        file.ReadValue(m_nExtraSkill2);
        file.ReadValue(m_nExtraSkill3);
    }
    if (nVersion >= 6) file.ReadValue(m_nSkillIndex5);
    if (nVersion >= 7) file.ReadValue(m_nRifleSkill);
}

// Compares every stored value but not m_nVersion, so a table from an older record can equal a
// freshly generated one.
bool CAbilityTable::operator==(const CAbilityTable& other) const
{
    return m_nAttribute1 == other.m_nAttribute1 && m_nBaseStrengthA == other.m_nBaseStrengthA &&
           m_nBaseStrengthB == other.m_nBaseStrengthB && m_nAttribute2 == other.m_nAttribute2 &&
           m_nCommand == other.m_nCommand && m_nAttributeInt == other.m_nAttributeInt &&
           m_nAttribute3 == other.m_nAttribute3 && m_nAttribute4 == other.m_nAttribute4 &&
           m_nTraining == other.m_nTraining && m_nAttribute5 == other.m_nAttribute5 &&
           m_nCavalrySkill == other.m_nCavalrySkill && m_nAshigaruSkill == other.m_nAshigaruSkill &&
           m_nSamuraiSkill == other.m_nSamuraiSkill && m_nArcherSkill == other.m_nArcherSkill &&
           m_nExtraSkill1 == other.m_nExtraSkill1 && m_nSkillIndex4 == other.m_nSkillIndex4 &&
           m_nSkillIndex7 == other.m_nSkillIndex7 && m_nExtraSkill2 == other.m_nExtraSkill2 &&
           m_nExtraSkill3 == other.m_nExtraSkill3 && m_nSkillIndex5 == other.m_nSkillIndex5 &&
           m_nRifleSkill == other.m_nRifleSkill;
}
