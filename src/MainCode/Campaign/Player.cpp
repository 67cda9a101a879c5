// CPlayer: who controls one side of a battle.
#include "MainCode/Campaign/Player.h"

void CPlayer::Reset()
{
    m_nSideIndex = -1;
    m_nControllerKind = CONTROLLER_HUMAN;
    m_nPlayerId = -1;
    for (int& nRelation : m_anRelations) nRelation = RELATION_NONE;
    m_strName.clear();
}

int CPlayer::GetRelation(int nSide) const
{
    return nSide >= 0 && nSide < SIDE_COUNT ? m_anRelations[nSide] : RELATION_NONE;
}

void CPlayer::SetRelation(int nSide, int nRelation)
{
    if (nSide >= 0 && nSide < SIDE_COUNT) m_anRelations[nSide] = nRelation;
}

void CPlayer::SetName(const std::u16string& name)
{
    m_strName = name.substr(0, MAX_NAME);
}
