// CDivFormation: a division formation, known here by its id.
#pragma once

class CDivFormation {
public:
    explicit CDivFormation(int nID) : m_nID(nID) {}
    int GetID() const { return m_nID; }

private:
    int m_nID;
};
