// CFormationSet: the army and division formation lists of a formation file, as far as the main menu's
// repair of the database formations needs them.
#pragma once

#include <memory>
#include <vector>

#include "MainCode/Units/ArmyFormation.h"
#include "MainCode/Units/DivFormationlist.h"
#include "System/File.h"
#include "System/Log.h"

class CFormationSet {
public:
    // The formation records belong to the battle-units library, which this build does not hold yet:
    // a formation file is not read (and so never written back), the failure logged.
    bool Read(CFile& file)
    {
        Clear();
        LOG_Write(LOG_LEVEL_WARNING, "Formation file \"%s\": the formation records are not readable in this build\n",
                  file.GetPath().c_str());
        return false;
    }
    bool Write(CFile&) const { return false; }
    void Clear()
    {
        m_armyFormations.clear();
        m_divFormations.Clear();
    }

    std::vector<std::unique_ptr<CArmyFormation>>& GetArmyFormations() { return m_armyFormations; }
    CDivFormationlist& GetDivFormations() { return m_divFormations; }
    const CDivFormationlist& GetDivFormations() const { return m_divFormations; }

private:
    std::vector<std::unique_ptr<CArmyFormation>> m_armyFormations;
    CDivFormationlist m_divFormations;
};
