// Fuzz target: a formation set (a data file or the other player's block), the repair the main menu gives
// the database set after its read, then what the battle asks of it.
#include "FuzzInput.h"
#include "MainCode/Shell/DDModeMenu.h"
#include "MainCode/Units/FormationSet.h"
#include "Math/RandStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CFile file;
    FuzzInput::Open(file, pData, nSize);
    CFormationSet set;
    if (!set.Read(file)) return 0;
    CDDModeMenu::RepairArmyFormations(set);
    // Every walk over what was read ends, whatever parents and conditions it names.
    MATH_SeedRandom(0, 1);
    const CArmyFormationList& armies = set.m_ArmyFormations;
    CBattleConditionFormation situation;
    for (CArmyFormation* pFormation : armies) {
        armies.GetRootId(pFormation);
        armies.FindStageVariant(pFormation, pFormation->m_nFlags);
        armies.PickConditionalFormation(pFormation, situation, 0);
        armies.GetNextOffered(pFormation->m_nId, 23, 0, 1);
        // The battle's army set-up places every slot of the other player's formations.
        for (int i = 0; i < CArmyFormation::SLOT_COUNT; ++i) pFormation->GetSlotOffset(i, COrientation(), 1.0f);
    }
    armies.ChooseInitialFormation(5, true, 0x1000, 0);
    set.m_DivFormations.PickByConditionMask(0x10);
    CFile out;
    out.OpenMemoryWrite();
    set.Write(out);
    CFormationSet again;
    if (!again.ReadFromBuffer(out.GetMemory().data(), static_cast<int>(out.GetMemory().size()))) __builtin_trap();
    return 0;
}
