// CFormation: the base record of army, division and battalion formations, and the slot turn they share.
#pragma once

#include <cstdint>

#include "MainCode/Units/BattleConditionFormationList.h"
#include "Math/IntList.h"
#include "Math/Pt2i.h"

class CFile;

class CFormation {
public:
    static constexpr int NAME_SIZE = 128;
    static constexpr int ATTR_LIST_SIZE = 7;

    explicit CFormation(int nId);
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
    const char* GetName() const { return m_szName; }
    int GetID() const { return m_nId; }

    char m_szName[NAME_SIZE] = {};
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
    CIntList m_IntValues;
    int m_nAttrList[ATTR_LIST_SIZE] = {0, 0, 0, -1, -1, -1, -1};
    CBattleConditionFormationList m_ConditionFormations;
    int m_nLastConditionIndex = -1;
    int m_nId;
    // -1 for a root, -2 for a random numbered army formation.
    int m_nParentId = -1;
};

// A slot position turned clockwise by the facing (degrees; each coordinate rounded), then scaled with
// each coordinate truncated toward zero.
CPt2i FORMATION_TurnAndScale(int x, int y, float fFacing, float fScale);
