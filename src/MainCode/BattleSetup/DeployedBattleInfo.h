// CDeployedBattleInfo: the battle description that the deployment hands to the battle, carrying the
// battlefield the engagement already loaded (the battle does not load it again) and the persons read from
// a persons file for this battle alone.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Units/BattleInfo.h"

class CDeployedBattleInfo : public CBattleInfo {
public:
    void SetBattlefield(std::unique_ptr<CBattlefield> pBattlefield) { m_pBattlefield = std::move(pBattlefield); }
    std::unique_ptr<CBattlefield> TakeBattlefield() { return std::move(m_pBattlefield); }
    const CBattlefield* GetBattlefield() const { return m_pBattlefield.get(); }
    void KeepPerson(std::unique_ptr<CPerson> pPerson) { m_OwnedPersons.push_back(std::move(pPerson)); }
    size_t GetKeptPersonCount() const { return m_OwnedPersons.size(); }
    std::vector<std::unique_ptr<CPerson>> TakeKeptPersons() { return std::exchange(m_OwnedPersons, {}); }

private:
    std::unique_ptr<CBattlefield> m_pBattlefield;
    std::vector<std::unique_ptr<CPerson>> m_OwnedPersons;
};
