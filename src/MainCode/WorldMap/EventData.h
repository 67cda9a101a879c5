// CEventData: one event of the event database waiting on the world map or being handled: its subject and values.
#pragma once

#include "DataStructures/MyWideString.h"

class CPerson;

class CEventData {
public:
    // The slots of the placeholder texts that stand in messages for "C1", "C2", "P1", "P2", "N1", "N2",
    // "T1", "T2", "DBL1", "DBL2", "INT1", "INT2", "A1", "A2", "WSTR1", "WSTR2" and "WSTR3".
    enum EPlaceholder { PH_C1, PH_C2, PH_P1, PH_P2, PH_N1, PH_N2, PH_T1, PH_T2, PH_DBL1, PH_DBL2, PH_INT1, PH_INT2,
                        PH_A1, PH_A2, PH_WSTR1, PH_WSTR2, PH_WSTR3, PLACEHOLDER_COUNT };
    // Kinds of subject.
    static constexpr int SUBJECT_WORLD_ARMY = 0;
    static constexpr int SUBJECT_PERSON = 1;
    static constexpr int SUBJECT_CASTLE = 2;
    static constexpr int SUBJECT_CLAN = 3;

    int m_nSubjectId = -1;
    int m_nDefinitionId = -1;
    int m_nSubjectKind = SUBJECT_PERSON;
    // -1 (0.0 for the doubles) leaves a value unset.
    int m_nT1 = -1;
    int m_nT2 = -1;
    int m_nP1 = -1;
    int m_nP2 = -1;
    int m_nC1 = -1;
    int m_nC2 = -1;
    int m_nN1 = -1;
    int m_nN2 = -1;
    int m_nA1 = -1;
    int m_nA2 = -1;
    double m_dDbl1 = 0.0;
    double m_dDbl2 = 0.0;
    // INT1 is also the amount the actions apply.
    int m_nInt1 = -1;
    int m_nInt2 = -1;
    CMyWideString m_strText1;
    CMyWideString m_strText2;
    // Made by actions 7 and 10 (not owned).
    CPerson* m_pCreatedPerson = nullptr;
};
