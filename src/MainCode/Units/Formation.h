// CFormation: the base record of army, division and battalion formations, and the slot turn they share.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "MainCode/Units/BattleConditionFormationList.h"
#include "MainCode/Units/FollowUpIds.h"
#include "Math/Orientation.h"
#include "Math/Pt2i.h"
#include "System/File.h"

// Builds a formation whose record is read next: what every read sets (name, slots) is left to the record.
struct SFormationToRead {};

class CFormation {
public:
    static constexpr int NAME_SIZE = 128;
    static constexpr int ATTR_LIST_SIZE = 7;

    explicit CFormation(int nId);
    explicit CFormation(SFormationToRead) : m_nId(0) {}
    virtual ~CFormation() = default;
    CFormation(const CFormation&) = delete;
    CFormation& operator=(const CFormation&) = delete;

    // Version 12.
    virtual bool Write(CFile& file) const;
    // Versions 7 to 12; what an older version lacks keeps its value. A failed read leaves the fields
    // read before the failure changed.
    virtual bool Read(CFile& file);

    // Offered to players and to random picks.
    bool IsAvailable() const { return m_nStage == 0; }
    bool HasFlag(int nMask) const { return (m_nFlags & nMask) != 0; }
    // Numbers the condition after the last one added and appends it.
    void AddConditionFormation(const CBattleConditionFormationList::Pointer& pCondition);
    // Everything but the name and the condition counter; the conditions are shared, not copied.
    void CopyFrom(const CFormation& other);
    void SetName(const char* pszName);
    // "Formation <id>", the name of a new derived formation.
    void SetNumberedName(int nId);
    const char* GetName() const { return m_szName; }
    int GetID() const { return m_nId; }

    // Left unset in a formation built for its read.
    char m_szName[NAME_SIZE];
    // Condition mask: for army formations the second situation codes the formation answers.
    int m_nFlags = 0;
    // Usage mask.
    int m_nAttr1 = 0;
    int m_nAttr2 = 0;
    int m_nAttr3 = 0;
    // Not stored.
    int m_nAttr4 = 0;
    float m_fInPlaceRatio = 0.9f;
    // 0 opens a chain of formations under one root, 1 to 4 are its later stages.
    int8_t m_nStage = 0;
    // Follow-up ids.
    CFollowUpIds m_IntValues;
    int m_nAttrList[ATTR_LIST_SIZE] = {0, 0, 0, -1, -1, -1, -1};
    CBattleConditionFormationList m_ConditionFormations;
    int m_nLastConditionIndex = -1;
    int m_nId;
    // -1 for a root, -2 for a random numbered army formation.
    int m_nParentId = -1;
};

// Fields taken one after another from record bytes read in one block, each in its stored form: formation
// files hold many slots, which are read slot block by slot block rather than field by field.
class CFormationFields {
public:
    explicit CFormationFields(const uint8_t* pBytes) : m_pBytes(pBytes) {}

    template <typename T>
    T Take()
    {
        T value;
        std::memcpy(&value, m_pBytes, sizeof value);
        m_pBytes += sizeof value;
        return value;
    }
    CPt2i TakePoint()
    {
        const int32_t x = Take<int32_t>();
        return CPt2i(x, Take<int32_t>());
    }
    void Skip(size_t nBytes) { m_pBytes += nBytes; }
    // An orientation record; false (logged, the facing unchanged) as its reader.
    bool TakeOrientation(COrientation& facing, const CFile& file)
    {
        const uint8_t* pRecord = m_pBytes;
        m_pBytes += COrientation::RECORD_BYTES;
        return facing.SetFromRecord(pRecord, file.GetPath().c_str());
    }

    // A slot lies within this distance of its formation's centre on either axis: as far as the largest
    // battlefield reaches (CBattlefield::MAX_EXTENT), so that the slot's turned and scaled offset stays a number.
    static constexpr int MAX_SLOT_COORDINATE = 1 << 20;

    // The slot block of a formation record: N slots of nStride bytes, each opening with its position and
    // facing. Every facing and position is checked first: false (no slot changed) on a broken facing or a
    // position beyond MAX_SLOT_COORDINATE. Then each slot's position and facing are stored and
    // fnRest(slot, fields) takes the slot's further fields.
    template <int N, typename TRest>
    static bool TakeSlots(const uint8_t* pBytes, size_t nStride, const CFile& file, CPt2i (&positions)[N],
                          COrientation (&facings)[N], TRest fnRest)
    {
        COrientation read[N];
        for (int i = 0; i < N; ++i) {
            CFormationFields fields(pBytes + i * nStride);
            const CPt2i position = fields.TakePoint();
            if (position.x < -MAX_SLOT_COORDINATE || position.x > MAX_SLOT_COORDINATE ||
                position.y < -MAX_SLOT_COORDINATE || position.y > MAX_SLOT_COORDINATE)
                return false;
            if (!fields.TakeOrientation(read[i], file)) return false;
        }
        for (int i = 0; i < N; ++i) {
            CFormationFields fields(pBytes + i * nStride);
            positions[i] = fields.TakePoint();
            facings[i] = read[i];
            fields.Skip(COrientation::RECORD_BYTES);
            fnRest(i, fields);
        }
        return true;
    }

private:
    const uint8_t* m_pBytes;
};

// The sine and cosine of the facing that turned slots last: the slots of one formation are turned by
// one facing after another.
struct SFormationTurn {
    // No facing equals the first one.
    float fFacing = __builtin_nanf("");
    double c = 1.0;
    double s = 0.0;
};
inline thread_local SFormationTurn t_FormationTurn;
void FORMATION_SetTurn(float fFacing);

// floor(v + 0.5) for turned coordinates.
inline double FORMATION_RoundHalfUp(double v)
{
    return std::floor(v + 0.5);
}

// Truncated toward zero and held within the int range (a scale from outside may be anything; no
// number gives the lowest int).
inline int FORMATION_TruncToInt(double v)
{
    v = v > -2147483648.0 ? v : -2147483648.0;
    v = v < 2147483647.0 ? v : 2147483647.0;
    return static_cast<int>(v);
}

// A slot position turned clockwise by the facing (degrees; each coordinate rounded), then scaled with
// each coordinate truncated toward zero (integer coordinates times a float scale: a float product).
inline CPt2i FORMATION_TurnAndScale(int x, int y, float fFacing, float fScale)
{
    if (!(t_FormationTurn.fFacing == fFacing)) FORMATION_SetTurn(fFacing);
    const SFormationTurn& turn = t_FormationTurn;
    const double xt = FORMATION_RoundHalfUp(x * turn.c - y * turn.s);
    const double yt = FORMATION_RoundHalfUp(x * turn.s + y * turn.c);
    return CPt2i(FORMATION_TruncToInt(float(xt) * fScale), FORMATION_TruncToInt(float(yt) * fScale));
}
