// CDDModeBattle3D: the formation sets, the armies built from the battle description, the structures, flags
// and the fortifications' emitter points.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "MainCode/Army/Army.h"
#include "MainCode/Army/ArmyList.h"
#include "MainCode/Battle3D/DDModeBattle3D.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Battle3D/MeshStructures.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Flag.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Battlefield/TerrainRectRecord.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Units/ArmyFormationList.h"
#include "MainCode/Units/DivFormationlist.h"
#include "MainCode/Units/MissileTables.h"
#include "Math/Orientation.h"
#include "Math/RandStream.h"
#include "Platform/PathResolver.h"
#include "Math/Rect.h"
#include "Math/RectList.h"
#include "System/AtomicWrite.h"
#include "System/File.h"
#include "System/Log.h"

namespace {

// Builds a battle's armies from the battle description and prepares what stands on the field with
// them. InitArmyData loads the formation sets first, then picks one per side in the order replay,
// remote player, local player, computer, and gives the finished armies to the battlefield, which
// owns them from then on. The armies are linked and prepared in later passes, because each of them
// refers to the others. After the battle WriteFormationsBack stores either the local player's set
// or what the formation database has learned. The remaining methods place and dress the
// structures, plant the armies' flags and draw random smoke and fire points.
constexpr int LOG_LEVEL_BATTLE = 100;
// Structures with any of these flags get smoke and fire points; gates and these flags in a row, the others
// scattered over the structure.
constexpr unsigned EMITTER_FLAGS = 0x13210C2;
// Tested before the scattered group, so a structure with flags from both groups gets its points in
// a row.
constexpr unsigned GATE_STYLE_FLAGS = 0x300000 | 0x80;
constexpr unsigned SCATTERED_STYLE_FLAGS = 0x2 | 0x100;

// Each draw moves the main random stream on, so the number and the order of the calls decide every
// later result taken from that stream.
int DrawMain(int nLo, int nHi)
{
    return MATH_RandInt(nLo, nHi, RAND_STREAM_MAIN);
}

// Empties the set and reads the file into it; a file that does not open or read leaves the set empty.
void ReadFormationFile(int nFileId, CFormationSet& set)
{
    set.Clear();
    CFile file;
    if (!FILE_OpenFile(&file, nFileId, "rb")) {
        LOG_Write(LOG_LEVEL_WARNING, "InitArmyData: formation file %d cannot be opened\n", nFileId);
        return;
    }
    if (!set.Read(file)) {
        LOG_Write(LOG_LEVEL_WARNING, "InitArmyData: formation file %d is refused\n", nFileId);
        // A read that fails half way may already have added formations; clearing again keeps
        // callers from working with a partial set.
        set.Clear();
    }
}

// The same for a file named by its path in the game folder.
void ReadFormationFileNamed(const char* pszPath, CFormationSet& set)
{
    set.Clear();
    CFile file;
    if (!file.Open(FILE_MapFileName(pszPath).c_str(), "rb")) {
        LOG_Write(LOG_LEVEL_WARNING, "InitArmyData: formation file %s cannot be opened\n", pszPath);
        return;
    }
    if (!set.Read(file)) {
        LOG_Write(LOG_LEVEL_WARNING, "InitArmyData: formation file %s is refused\n", pszPath);
        set.Clear();
    }
}

// Written whole or not at all: a failed write leaves the file as it was.
void WriteFormationFile(int nFileId, CFormationSet& set)
{
    // The id gives a name, and the name is then mapped to the real path, so the folder check, the
    // write and the log message all use the same path.
    const std::string path = FILE_MapFileName(FILE_GetFileName(nFileId));
    // The folders are made first, and if that fails no write is tried. Either failure ends at the
    // log line below.
    if (PLAT_CreateFoldersFor(path.c_str()) &&
        FILE_WriteAtomically(path.c_str(), [&set](CFile& file) { return set.Write(file); }))
        return;
    LOG_Write(LOG_LEVEL_ERROR, "CDDModeBattle3D: the formation file \"%s\" could not be written\n", path.c_str());
}

// The copy goes through the stored form, so that it is what a replay file holds.
void CopyFormationSet(CFormationSet& from, CFormationSet& to)
{
    to.Clear();
    const int nSize = from.GetSerializedSize();
    // A set without a stored form leaves the target empty, and this is not logged as a failure.
    if (nSize <= 0) return;
    std::vector<uint8_t> buffer(static_cast<size_t>(nSize));
    if (!from.WriteToBuffer(buffer.data(), nSize) || !to.ReadFromBuffer(buffer.data(), nSize)) {
        LOG_Write(LOG_LEVEL_WARNING, "InitArmyData: a formation set could not be copied for the replay\n");
        // Drops whatever a failed read had already put into the target, so the replay holds a
        // whole set or an empty one.
        to.Clear();
    }
}

} // namespace

// Needs m_pBattlefield to be set. A formation file that cannot be used does not make this fail:
// the set stays empty, the army that would use it is left out, and the result is still true.
bool CDDModeBattle3D::InitArmyData()
{
    CBattlefield& field = *m_pBattlefield;
    const bool bPlayback = m_BattleInfo.m_bPlayReplay;
    // Playback wins when both flags are set, since the replay's sets are then the source and must
    // not be overwritten.
    const bool bRecord = m_BattleInfo.m_bRecordReplay && !bPlayback;
    // Both machines of a two-player battle decide alike: nothing rests on the formation database one of them
    // keeps (its pick, its recording and its size cap are that machine's own).
    if (m_BattleInfo.m_nGameKind == GAME_KIND_TWO_PLAYERS)
        GAME_SetFlags(GAME_GetFlags() & ~(GAME_FLAG_RECORD_DATABASE | GAME_FLAG_CONSULT_DATABASE));
    if (!bPlayback) {
        // The range check comes first because the slot is used as an index in the next condition.
        // Without a local side the default formations are read.
        const bool bLocalSide = m_nLocalArmySlot >= 0 && m_nLocalArmySlot < CBattleInfo::SIDE_COUNT;
        if (!bLocalSide || m_BattleInfo.m_Sides[m_nLocalArmySlot].m_bShouldUseDefaultArmyFormList) {
            LOG_Write(LOG_LEVEL_BATTLE, "Entering InitArmyData...read in default formation file into "
                                        "m_LocalHumanPlayerFormationSet\n");
            ReadFormationFile(FILEID_DEFAULT_FORMATIONS, m_LocalHumanPlayerFormationSet);
        } else {
            LOG_Write(LOG_LEVEL_BATTLE, "Entering InitArmyData...read in local player's cust formation file into "
                                        "m_LocalHumanPlayerFormationSet\n");
            ReadFormationFile(FILEID_CURRENT_FORMATIONS, m_LocalHumanPlayerFormationSet);
        }
        // Taken before the read below, which clears the set, so the log shows the size left from
        // earlier use.
        const int nBefore = m_ComputerFormationSet.GetArmyFormations().GetCount();
        if ((GAME_GetFlags() & GAME_FLAG_CONSULT_DATABASE) != 0) {
            LOG_Write(LOG_LEVEL_BATTLE,
                      "Entering InitArmyData...read in database fomation file into computer FormationSet, size of "
                      "army formation is %d.\n",
                      nBefore);
            ReadFormationFile(FILEID_DATABASE_COMPUTER_FORMATIONS, m_ComputerFormationSet);
        } else {
            LOG_Write(LOG_LEVEL_BATTLE,
                      "Entering InitArmyData...read in default fomation file into computer FormationSet, size of "
                      "army formation is %d.\n",
                      nBefore);
            ReadFormationFile(FILEID_DEFAULT_FORMATIONS, m_ComputerFormationSet);
        }
    }

    // --- Two-player battle: the remote players and their armies' formation sets ---
    InitNetworkPlayers();
    for (const CBattleLockstep::SPeer& peer : m_Lockstep.GetRemotes()) {
        // Sets are stored by the peer's index, while the side and the file name go by army slot.
        // The army loop below uses the same index to find the set again.
        CFormationSet& set = m_PlayerFormationSets[peer.nIndex];
        if (!m_BattleInfo.m_Sides[peer.nArmySlot].m_bShouldUseDefaultArmyFormList) {
            const std::string name =
                "data\\cmn\\cmn_data_Multiplay_OpponentWithArmyID" + std::to_string(peer.nArmySlot) + "FormationLists.fed";
            ReadFormationFileNamed(name.c_str(), set);
            LOG_Write(LOG_LEVEL_BATTLE, "BTTL: read army %d's cust formation list with size %d\n", peer.nArmySlot,
                      set.GetArmyFormations().GetCount());
        }
        // Without the opponent's own set (none sent, or its file lost) his army stands in the default ones
        // rather than staying out of the battle.
        if (set.GetDivFormations().IsEmpty()) ReadFormationFile(FILEID_DEFAULT_FORMATIONS, set);
    }
    // --- end of the two-player battle ---

    const bool bCastle = field.IsCastleBattlefield();
    for (int nSlot = 0; nSlot < CBattleInfo::SIDE_COUNT; ++nSlot) {
        CArmyInfo& side = m_BattleInfo.m_Sides[nSlot];
        // A nation of -1 marks a side that is not in use.
        if (side.m_nNationID == -1) continue;
        // In a castle battle slots 1 and 3 form the garrison and slots 0 and 2 attack and besiege
        // it. On other fields both flags stay false for every slot.
        const bool bFirstCastleFlag = bCastle && (nSlot == 1 || nSlot == 3);
        const bool bSecondCastleFlag = bCastle && (nSlot == 0 || nSlot == 2);
        // Played back, every army takes the set it was recorded with: today's files may differ.
        CFormationSet* pSet = &m_ComputerFormationSet;
        if (bPlayback) {
            pSet = &m_ReplayData.m_FormationSets[static_cast<size_t>(nSlot)];
        } else if (const CBattleLockstep::SPeer* pPeer = FindRemoteOfArmy(nSlot)) {
            pSet = &m_PlayerFormationSets[pPeer->nIndex];
        } else if (nSlot == m_nLocalArmySlot) {
            LOG_Write(LOG_LEVEL_BATTLE, "Before new army creation, m_LocalHumanPlayerFormationSet (army) size is %d",
                      m_LocalHumanPlayerFormationSet.GetArmyFormations().GetCount());
            pSet = &m_LocalHumanPlayerFormationSet;
        } else {
            LOG_Write(LOG_LEVEL_BATTLE, "Before new army creation, computerFormationSet (army) size is %d",
                      m_LocalHumanPlayerFormationSet.GetArmyFormations().GetCount());
            pSet = &ComputerSetFor(side);
        }
        // A division needs a division formation to stand in: a set without any cannot field an army.
        if (pSet->GetDivFormations().IsEmpty()) {
            LOG_Write(LOG_LEVEL_WARNING, "BTTL: army %d has a formation set without division formations; it "
                                         "takes no part\n",
                      nSlot);
            // The slot then has no army on the field, so later lookups by slot must allow for
            // that.
            continue;
        }
        auto pArmy = std::make_unique<CArmy>(nSlot, &field, *pSet, side, nullptr, bFirstCastleFlag);
        pArmy->m_bCastleGarrison = bFirstCastleFlag;
        pArmy->m_bAttacker = bSecondCastleFlag;
        pArmy->m_bBesieger = bSecondCastleFlag;
        pArmy->m_bScriptedOrders = false;
        LOG_Write(LOG_LEVEL_BATTLE, "BTTL: created army %d whose formation list's size is %d\n", nSlot,
                  pArmy->m_pArmyFormationList != nullptr ? pArmy->m_pArmyFormationList->GetCount() : 0);
        // Stored under the slot number, the same index playback reads from. The sets of sides that
        // were skipped above are not copied.
        if (bRecord) CopyFormationSet(*pSet, m_ReplayData.m_FormationSets[static_cast<size_t>(nSlot)]);
        // Ownership passes to the battlefield and pArmy is empty afterwards, so the flags and the
        // log line have to come before this.
        field.AddArmy(std::move(pArmy));
    }

    // Runs only once all armies have been added, because an army built early could not yet find
    // the later ones. Each army's own slot is filled in too.
    for (CArmy* pArmy : field.GetArmies())
        for (int k = 0; k < CBattleInfo::SIDE_COUNT; ++k) pArmy->m_apArmies[k] = field.GetArmies().FindBySlot(k);
    // A pass of its own, so that every army has its links to the others before any of them is
    // prepared or chooses its mode.
    for (CArmy* pArmy : field.GetArmies()) {
        const int nMorale = m_BattleInfo.m_Sides[pArmy->m_nSlot].m_nMorale;
        // Maps morale linearly to a factor: 0 gives 0.5, 60 gives 0.8 and 100 gives 1.0.
        pArmy->PrepareForBattle(nMorale * 0.005 + 0.5);
        pArmy->ChooseAIMode();
    }
    // The units' statistics name the missile speeds in use; their elevation tables follow from them.
    UNIT_BuildMissileTables();
    return true;
}

// Finds the set that holds the side's army formation. The normal computer set comes first, then
// the database set, and the computer set again as the fallback even if it lacks the id.
CFormationSet& CDDModeBattle3D::ComputerSetFor(const CArmyInfo& side)
{
    const int nId = side.m_nArmyFormationID;
    if ((GAME_GetFlags() & GAME_FLAG_CONSULT_DATABASE) != 0 ||
        m_ComputerFormationSet.GetArmyFormations().FindFirstById(nId) != nullptr)
        return m_ComputerFormationSet;
    // Read on first need and kept for the other computer armies. If the set is still empty after a
    // failed read, the next call tries again.
    if (m_DatabasePickFormationSet.GetArmyFormations().IsEmpty())
        ReadFormationFile(FILEID_DATABASE_COMPUTER_FORMATIONS, m_DatabasePickFormationSet);
    // The id alone is not enough: InitArmyData leaves out an army whose set has no division
    // formations, so such a database set is passed over.
    if (m_DatabasePickFormationSet.GetArmyFormations().FindFirstById(nId) == nullptr ||
        m_DatabasePickFormationSet.GetDivFormations().IsEmpty())
        return m_ComputerFormationSet;
    LOG_Write(LOG_LEVEL_BATTLE, "BTTL: army formation %d is the deployment's database pick\n", nId);
    return m_DatabasePickFormationSet;
}

// Does nothing after a playback or when the local side had no army on the field. Otherwise just
// one file is written: the formation database when recording is on, the current formations when it
// is off.
void CDDModeBattle3D::WriteFormationsBack()
{
    if (m_BattleInfo.m_bPlayReplay || m_pBattlefield == nullptr ||
        m_pBattlefield->GetArmies().FindBySlot(m_nLocalArmySlot) == nullptr)
        return;
    if ((GAME_GetFlags() & GAME_FLAG_RECORD_DATABASE) != 0) {
        UpdateFormationDatabase();
        return;
    }
    WriteFormationFile(FILEID_CURRENT_FORMATIONS, m_LocalHumanPlayerFormationSet);
}

void CDDModeBattle3D::UpdateFormationDatabase()
{
    const CArmy* pLocal = m_pBattlefield ? m_pBattlefield->GetArmies().FindBySlot(m_nLocalArmySlot) : nullptr;
    if (pLocal == nullptr) return;
    CFormationSet database;
    // If the file cannot be read the database starts empty, and what is saved below then holds
    // only formations recorded in this battle.
    ReadFormationFile(FILEID_FORMATION_DATABASE, database);
    LearnFormations(database, pLocal->m_OwnFormationList, AreAllEnemiesBeaten());
    // Has to run while the recorded formations are still in the list. They are taken out right
    // after it without being deleted, before the local database goes out of scope.
    WriteFormationFile(FILEID_FORMATION_DATABASE, database);
    // The army owns its recorded formations: the database only named them.
    for (CArmyFormation* pRecorded : pLocal->m_OwnFormationList) database.GetArmyFormations().Remove(pRecorded, false);
}

// Cleans the database list first and adds the recorded formations last, so the new ones are not
// touched by the cleaning. Although the recorded list is const, the formations it points to have
// their counters changed.
void CDDModeBattle3D::LearnFormations(CFormationSet& database, const CArmyFormationList& recorded, bool bWon)
{
    CArmyFormationList& list = database.GetArmyFormations();
    const auto removeAll = [&list](const std::vector<CArmyFormation*>& gone) {
        for (CArmyFormation* pFormation : gone) list.Remove(pFormation, true);
    };
    // Looks at the slot offsets unrotated and at scale 1, and reports whether one of them falls
    // exactly on the formation's own point.
    const auto hasSlotOnThePoint = [](const CArmyFormation& formation) {
        for (int i = 0; i < CArmyFormation::SLOT_COUNT; ++i)
            if (formation.GetSlotOffset(i, COrientation(), 1.0f) == CPt2i(0, 0)) return true;
        return false;
    };
    // Formations to drop are collected first and removed after the loop, since removing them
    // during the walk would change the list being walked.
    std::vector<CArmyFormation*> gone;
    bool bLastAvailableGoes = false;
    for (CArmyFormation* pFormation : list) {
        // The verdict is renewed only at an available formation, and the unavailable ones after it
        // share it. With A available and having a slot on the point, B and C unavailable and D
        // available without such a slot, A, B and C go and D stays.
        if (pFormation->IsAvailable()) bLastAvailableGoes = hasSlotOnThePoint(*pFormation);
        if (bLastAvailableGoes) gone.push_back(pFormation);
    }
    removeAll(gone);
    // Emptied because its pointers now refer to deleted formations. The cap that follows drops
    // from the front of the list and still counts unavailable formations. It comes before the
    // recorded ones are added, so the final list can be longer than the cap.
    gone.clear();
    while (list.GetCount() > MAX_LEARNED_FORMATIONS) list.Remove(list.Get(0), true);
    for (CArmyFormation* pFormation : list)
        if (!pFormation->IsAvailable()) gone.push_back(pFormation);
    removeAll(gone);
    static constexpr char RECORDED_PREFIX[] = "dBase Formation ";
    for (CArmyFormation* pFormation : recorded) {
        // The size less one leaves out the terminating zero, so only the 16 characters of the
        // prefix are compared and a name such as "dBase Formation 12" passes. Other names are
        // neither counted nor added.
        if (std::strncmp(pFormation->GetName(), RECORDED_PREFIX, sizeof RECORDED_PREFIX - 1) != 0) continue;
        ++pFormation->m_nAttrList[bWon ? CArmyFormation::WIN_COUNT_ENTRY : CArmyFormation::LOSS_COUNT_ENTRY];
        // The list now holds a formation that the army still owns; the caller must take it out
        // again without deleting it.
        list.Add(pFormation);
    }
}

// The order matters: structures are placed before they are dressed, and the emitter points come
// last because they are drawn from the shapes of structures in the obstacle list.
void CDDModeBattle3D::InitStructureDressing()
{
    CStructureMeshes meshes(GAME_GetDataPrefix());
    B3D_PlaceMeshStructures(*m_pBattlefield, meshes.GetLookup(), m_ptFieldCorner, true);
    DressMeshStructures();
    m_pBattlefield->ValidAllDefensePoints();
    m_pBattlefield->FinalizeTerrain();
    InitEmitterPoints();
}

// Kinds 502 and 503 do not follow the order of the civilisations: 3 gives 503 and 4 gives 502.
// Civilisations without a case share kind 500.
int CDDModeBattle3D::FlagKindOf(int nCivilization)
{
    switch (nCivilization) {
    case 2: return 501;
    case 3: return 503;
    case 4: return 502;
    case 9: return 504;
    default: return 500;
    }
}

void CDDModeBattle3D::InitFlags()
{
    CBattlefield& field = *m_pBattlefield;
    const CBattlefieldInfo& info = field.GetBattlefieldInfo();
    // The battlefield file's flag points are scene points; (-1, -1) is none.
    const auto toField = [this](const CPt2i& pt) { return pt == CPt2i(-1, -1) ? pt : pt - m_ptFieldCorner; };
    // With the field corner at (100, 50), a scene point (130, 90) becomes (30, 40). The (-1, -1)
    // marker is passed on unshifted so that the comparison in the loop below still recognises it.
    const CPt2i flagPoints[2] = {toField(info.m_ptFirst), toField(info.m_ptSecond)};
    for (CArmy* pArmy : field.GetArmies()) {
        const int nKind = FlagKindOf(pArmy->m_nCivilization);
        const CTerrainRectRecord* pRecord = m_TerrainRectDB.GetRecord(nKind);
        if (pRecord == nullptr || nKind >= m_TerrainRectDB.GetCount())
            LOG_Write(LOG_LEVEL_WARNING, "InitFlags: the terrain object database has no flag kind %d\n", nKind);
        // Stands in when the kind has no usable record, so the flag still gets its states set up.
        const CTerrainRectRecord defaults;
        for (int i = 0; i < 2; ++i) {
            // Only the army in slot 1 takes the points from the battlefield file. Other armies,
            // and a point that is not set, pass PT2I_NONE instead.
            const bool bFieldPoint = pArmy->m_nSlot == 1 && flagPoints[i] != CPt2i(-1, -1);
            CFlag* pFlag = pArmy->CreateFlag(nKind, i, bFieldPoint ? flagPoints[i] : PT2I_NONE);
            if (pFlag == nullptr) continue;
            pFlag->InitStates(pRecord != nullptr && nKind < m_TerrainRectDB.GetCount() ? *pRecord : defaults, &field);
            field.AddStructureToCells(pFlag);
            // Overwritten by each flag created, so the army falls back to its second flag if there
            // is one and otherwise to its first.
            pArmy->m_ptFallback = pFlag->GetPosition();
        }
        DressArmyFlags(*pArmy);
        InitCommanderFlags(*pArmy);
        if (pArmy->m_nSlot == 1) InitCastleFlags(*pArmy);
    }
}

// Draws new points for each structure that qualifies. The first list takes the smoke points and
// the second the fire points, and both lie in the shrunken first rectangle of the structure's
// current shape.
void CDDModeBattle3D::InitEmitterPoints()
{
    for (CTerrain* pStructure : m_pBattlefield->GetCategoryList(TERRAIN_LIST_OBSTACLES)) {
        CTerrain& structure = *pStructure;
        const auto nFlags = static_cast<unsigned>(structure.m_nFlags);
        if ((nFlags & EMITTER_FLAGS) == 0) continue;
        CRectList shape;
        structure.GetStateShape(shape, structure.GetCurrentState(), 1);
        // Without a rectangle there is nothing to draw from, and the structure keeps the lists it
        // had.
        if (shape.empty()) continue;
        CRect r = *shape.begin();
        r.Deflate(5, 5);
        // Cleared before drawing, so a repeated call replaces the points rather than adding to
        // them.
        structure.m_FirstExtraPoints.clear();
        structure.m_SecondExtraPoints.clear();
        if ((nFlags & GATE_STYLE_FLAGS) != 0) {
            // Compass values 0 and 2 spread the points along x at the centre height; 1 and 3
            // spread them along y at the centre column.
            const int k = structure.GetOrientation().GetCompass4();
            const auto onCentreLine = [&]() {
                return k == 0 || k == 2 ? CPt2i(DrawMain(r.left, r.right), r.GetCenter().y)
                                        : CPt2i(r.GetCenter().x, DrawMain(r.top, r.bottom));
            };
            const int nSmoke = DrawMain(1, 2);
            for (int i = 0; i < nSmoke; ++i) structure.m_FirstExtraPoints.push_back(onCentreLine());
            structure.m_SecondExtraPoints.push_back(onCentreLine());
        } else if ((nFlags & SCATTERED_STYLE_FLAGS) != 0) {
            const auto within = [&]() {
                // Drawn in a statement of its own because C++ does not fix the order in which call
                // arguments are evaluated. This way x takes the first number and y the second with
                // every compiler.
                const int x = DrawMain(r.left, r.right);
                return CPt2i(x, DrawMain(r.top, r.bottom));
            };
            const int nSmoke = DrawMain(1, 3);
            for (int i = 0; i < nSmoke; ++i) structure.m_FirstExtraPoints.push_back(within());
            const int nFire = DrawMain(1, 3);
            for (int i = 0; i < nFire; ++i) structure.m_SecondExtraPoints.push_back(within());
        }
        // The counts repeat the list sizes and must be set after the last point is added. A
        // structure with flags from neither style group ends with two empty lists and counts of
        // zero.
        structure.m_nFirstListCount = static_cast<int>(structure.m_FirstExtraPoints.size());
        structure.m_nSecondListCount = static_cast<int>(structure.m_SecondExtraPoints.size());
    }
}
