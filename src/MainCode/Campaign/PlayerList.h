// CPlayerList: the four players of a battle, one per side.
#pragma once

#include <array>

#include "MainCode/Campaign/Player.h"

class CPlayerList {
public:
    void Reset()
    {
        for (CPlayer& player : m_Players) player.Reset();
    }
    // Each player from the other list's player of the same side.
    void Copy(const CPlayerList& other)
    {
        for (int nSide = 0; nSide < CPlayer::SIDE_COUNT; ++nSide) m_Players[nSide].Copy(other.m_Players[nSide]);
    }
    // Null for a side outside 0 to 3.
    CPlayer* GetAt(int nSide) { return nSide >= 0 && nSide < CPlayer::SIDE_COUNT ? &m_Players[nSide] : nullptr; }
    const CPlayer* GetAt(int nSide) const
    {
        return nSide >= 0 && nSide < CPlayer::SIDE_COUNT ? &m_Players[nSide] : nullptr;
    }

private:
    std::array<CPlayer, CPlayer::SIDE_COUNT> m_Players;
};
