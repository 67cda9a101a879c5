// CEventDefinitionList: the event database's definitions, found by their id.
#include "MainCode/Campaign/EventDefinitionList.h"

CEventDefinition* CEventDefinitionList::FindById(int nId) const
{
    for (const auto& pDefinition : *this)
        if (pDefinition->m_nId == nId) return pDefinition.get();
    return nullptr;
}
