// CPopupMessageData: one short battle message for the player (its type, what it is about and four values).
#pragma once

class CPopupMessageData {
public:
    // Types among others: 1 and 2 the last flag of the local player's army or of another army has fallen;
    // 4 and 5 the first attack on the flags of the local player's army or of another army; 46 an order to
    // a division.
    CPopupMessageData(int nType, const void* pSource, int nFirst, int nSecond, int nThird, int nFourth)
        : m_pSource(pSource), m_nType(nType), m_nSecond(nSecond), m_nFirst(nFirst), m_nThird(nThird),
          m_nFourth(nFourth)
    {
    }
    virtual ~CPopupMessageData() = default;

    // Who or what the message is about (for the flag messages the speaking commander); may be null.
    const void* m_pSource;
    int m_nType;
    int m_nSecond;
    int m_nFirst;
    int m_nThird;
    int m_nFourth;
};
