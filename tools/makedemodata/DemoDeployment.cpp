// The deployment screen's demo data: the formation database grown by formations recorded on the demo
// battlefields, and the custom army formations of the civilisation of clan 22's capital (campaign 3's
// player) for profile 1.
#include <memory>
#include <string>

#include "DemoData.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Units/FormationSet.h"
#include "System/File.h"

namespace {

constexpr int FILEID_DEFAULT_FORMATIONS = 3725;
constexpr int FILEID_DATABASE_FORMATIONS = 3727;
// Clan 22's capital is a castle of kind 7: civilisation 7, profile 1.
constexpr int CUSTOM_CIVILIZATION = 7;
constexpr int FILEID_CUSTOM_FORMATIONS = CUSTOM_CIVILIZATION - 3 + 9;
constexpr int CUSTOM_ID_STEP = 501;
// The demo battlefields whose openings the starting campaigns fight.
const char* const RECORDED_FIELDS[] = {"bttl_data_TerrainData_VRS_River1", "bttl_data_TerrainData_VRS_Plain11_b"};

bool ReadSet(int nFileId, CFormationSet& set)
{
    CFile file;
    if (!FILE_OpenFile(&file, nFileId, "rb") || !set.Read(file))
        return DEMO_Fail("cannot read %s", FILE_GetFileName(nFileId).c_str());
    return true;
}

template <typename TWrite>
bool WriteFile(int nFileId, TWrite write)
{
    const std::string path = FILE_GetFileName(nFileId);
    if (!DEMO_PrepareFile(path)) return false;
    CFile file;
    if (!file.Open(path.c_str(), "wb")) return DEMO_Fail("cannot create %s", path.c_str());
    const bool bWritten = write(file);
    if (!file.Close() || !bWritten) return DEMO_Fail("cannot write %s", path.c_str());
    return true;
}

std::unique_ptr<CArmyFormation> CopyOf(const CArmyFormation& source, int nId)
{
    auto pFormation = std::make_unique<CArmyFormation>(0);
    pFormation->SetEqualTo(source);
    pFormation->m_nId = nId;
    pFormation->SetNumberedName(nId);
    return pFormation;
}

// Numbered formations 1 to 4 recorded on each field, facing each of the four compass points.
bool GrowDatabase(const CFormationSet& defaults)
{
    CFormationSet database;
    if (!ReadSet(FILEID_DATABASE_FORMATIONS, database)) return false;
    int nNextId = database.GetArmyFormations().GetMaxId() + 1;
    for (const char* pszField : RECORDED_FIELDS) {
        CBattlefield field;
        if (!field.Init(pszField)) return DEMO_Fail("cannot load the battlefield %s", pszField);
        for (int nNumbered = 1; nNumbered <= 4; ++nNumbered) {
            const CArmyFormation* pSource = defaults.GetArmyFormations().FindFirstById(nNumbered);
            if (!pSource) return DEMO_Fail("the default formations lack formation %d", nNumbered);
            std::unique_ptr<CArmyFormation> pRecorded = CopyOf(*pSource, nNextId++);
            pRecorded->m_nRecordedTerrain = field.GetTerrainId();
            pRecorded->m_RecordedFacing.SetAngle(90.0f * (nNumbered - 1));
            pRecorded->m_nSourceFormationId = nNumbered;
            database.GetArmyFormations().Add(std::move(pRecorded));
        }
    }
    return WriteFile(FILEID_DATABASE_FORMATIONS, [&database](CFile& f) { return database.Write(f); });
}

// One custom formation made from numbered formation 2 with its second slot drawn forward.
bool WriteCustomFormations(const CFormationSet& defaults)
{
    const CArmyFormation* pParent = defaults.GetArmyFormations().FindFirstById(2);
    if (!pParent) return DEMO_Fail("the default formations lack formation 2");
    CArmyFormationList custom;
    std::unique_ptr<CArmyFormation> pCustom = CopyOf(*pParent, defaults.GetArmyFormations().GetMaxId() + CUSTOM_ID_STEP);
    pCustom->m_nParentId = pParent->m_nId;
    pCustom->SetSlotPosition(1, pParent->GetSlotPosition(1) + CPt2i(0, -300));
    custom.Add(std::move(pCustom));
    const bool bWritten = WriteFile(FILEID_CUSTOM_FORMATIONS, [&custom](CFile& f) { return custom.Write(f); });
    custom.Clear(true);
    return bWritten;
}

} // namespace

bool DEMO_WriteDeployment()
{
    CFormationSet defaults;
    return ReadSet(FILEID_DEFAULT_FORMATIONS, defaults) && GrowDatabase(defaults) && WriteCustomFormations(defaults);
}
