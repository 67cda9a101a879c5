// Clans 1 (the player's), 2, 3 and 6 of the clan fixture with a recording sink for the palace's steps.
#pragma once

#include <vector>

#include "MainCode/Campaign/NationFixture.h"
#include "MainCode/Palace/PalaceSteps.h"

// What the steps asked the palace to show, in order.
class CRecordingSink : public CPalaceSink {
public:
    void ShowMessage(const SPalaceMessage& message) override { m_Messages.push_back(message); }
    void ShowWarning(const SPalaceWarning& warning) override { m_Warnings.push_back(warning); }
    void StartRebellion(CPerson& person) override { m_Rebels.push_back(person.m_nId); }

    // The text indices (or the first line) of the messages, in order.
    std::vector<int> Texts() const
    {
        std::vector<int> texts;
        for (const SPalaceMessage& message : m_Messages)
            texts.push_back(message.nTextIndex >= 0 ? message.nTextIndex
                                                    : message.lines.empty() ? -1 : message.lines.front());
        return texts;
    }
    bool Empty() const { return m_Messages.empty() && m_Warnings.empty() && m_Rebels.empty(); }

    std::vector<SPalaceMessage> m_Messages;
    std::vector<SPalaceWarning> m_Warnings;
    std::vector<int> m_Rebels;
};

class CPalaceStepsFixture : public CNationFixture {
protected:
    void SetUp() override
    {
        CNationFixture::SetUp();
        m_Data.m_nPlayerNationID = 1;
    }

    // Every city's travel cost to every cell.
    void SetTravelCost(int nCost)
    {
        for (int nCity = 0; nCity < static_cast<int>(m_Data.m_CastleList.size()); ++nCity)
            for (int nCell = 0; nCell < 12; ++nCell) m_Data.m_InfluenceMap.SetMoveCostByIndex(nCity, nCell, nCost);
    }

    // A loyal adult of the clan, of the sex, in the castle.
    CPerson* AddPerson(int nClanId, CCastle& castle, int nId, int nJob, bool bMale = true)
    {
        CPerson* pPerson = AddResident(nClanId, castle, nId, nJob);
        pPerson->m_nLoyalty = 200;
        pPerson->m_nSteadiness = 50;
        pPerson->m_nTrait5 = 50;
        pPerson->m_bMale = bMale;
        pPerson->m_nSpouseId = -1;
        pPerson->m_bAlive = 1;
        return pPerson;
    }

    int Gold(int nClanId) { return CastleOf(nClanId).m_Resource.m_nGold; }

    CRecordingSink m_Sink;
};
