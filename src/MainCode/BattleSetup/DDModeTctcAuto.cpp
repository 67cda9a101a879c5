// CDDModeTctc: automatic deployment of a side: its army formation (from the screen's set or from the
// formation database), where it stands, its stance, its detachments and the generals of its formation slots.
// Every draw is on the main stream, in the order written here.
#include "MainCode/BattleSetup/DDModeTctc.h"

#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Campaign/Player.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Units/BattleInfo.h"
#include "Math/RandStream.h"
#include "System/Log.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

// The database as the automatic deployment reads it: per army formation what the pick looks at and where
// the formation stands in the file, and the battalion and division formations whole. A database of
// thousands of formations is then never held in memory at once: only the pick and its follow-ups are read.
struct STctcDatabaseIndex {
    // One army formation of the database file, reduced to what a pick tests (availability,
    // terrain, facing) and what is needed to read it again later.
    struct SEntry {
        int nId = 0;
        // The position the reader reported for this formation. ConsultDatabaseIndex seeks back to
        // it, so it holds only as long as the file is not rewritten.
        unsigned nOffset = 0;
        bool bAvailable = false;
        int nRecordedTerrain = 0;
        COrientation recordedFacing;
        // Kept apart from nNext, because nNext is 0 both for a formation without a follow-up and
        // for a follow-up with id 0.
        bool bHasNext = false;
        int nNext = 0;
    };
    // In file order. The random pick draws a position among the matching entries, so reordering
    // them would change which formation a given draw yields.
    std::vector<SEntry> entries;
    CFormationSet lists;
    int nMaxId = 0;

    // Where an id occurs more than once the earliest entry wins; null ends a chain of follow-ups.
    const SEntry* FindFirstById(int nId) const
    {
        for (const SEntry& entry : entries)
            if (entry.nId == nId) return &entry;
        return nullptr;
    }
};

namespace {

constexpr int UNIT_CAVALRY = 2;
constexpr int UNIT_RIFLE = 3;
constexpr int UNIT_ARCHER = 4;

// Both bounds can come up: the caller that draws 0 to 1 tests for 1 to choose a wing.
int MainDraw(int nLo, int nHi)
{
    return MATH_RandInt(nLo, nHi, RAND_STREAM_MAIN);
}

// True when the two angles lie at most 11.25 degrees apart either way round the circle. For 5 and
// 355 the remainder is -350, which becomes 10 and passes; for 355 and 5 it is 350, which passes
// the second test; for 350 and 5 it is 345 and fails.
bool WithinFacing(const COrientation& a, const COrientation& b)
{
    double d = std::fmod(static_cast<double>(a.GetAngle()) - b.GetAngle(), 360.0);
    if (d < 0) d += 360.0;
    return d <= 11.25 || d >= 348.75;
}

// Maps a draw to a stance by bands. Over a full range of 1 to 100, stance 1024 takes 19 values,
// 128 and 8 take five each, 2 takes the eleven from 90 up, and the others ten each. A lower upper
// bound cuts off the last bands: with 50 as the highest draw nothing beyond stance 64 is reached.
int StanceOf(int u)
{
    if (u < 20) return 1024;
    if (u < 30) return 256;
    if (u < 40) return 512;
    if (u < 50) return 4;
    if (u < 60) return 64;
    if (u < 65) return 128;
    if (u < 70) return 8;
    if (u < 80) return 16;
    if (u < 90) return 32;
    return 2;
}

// Gives the number of strike and delay detachments a stance allows. AssignGenerals also multiplies
// each by 40 to get the percentage its draw must stay under, so a changed budget changes both how
// many go out and how often.
void BudgetsOf(int nStance, int& nStrike, int& nDelay)
{
    switch (nStance) {
    case 1024:
    case 256:
    case 512: nStrike = 2, nDelay = 0; break;
    case 128:
    case 64: nStrike = 2, nDelay = 1; break;
    case 32: nStrike = 6, nDelay = 2; break;
    case 16:
    case 8: nStrike = 3, nDelay = 1; break;
    case 4: nStrike = 0, nDelay = 2; break;
    default: nStrike = 0, nDelay = 0; break;
    }
}

// PickForSlot takes the front of the result as the strongest, which relies on the source list
// being sorted by strength beforehand.
void CollectType(const CPersonList& from, int nUnitType, CPersonList& out)
{
    for (CPerson* pPerson : from)
        if (pPerson->m_nUnitType == nUnitType) out.Add(pPerson);
}

// The strongest general of the kinds the slot prefers, in their order (a rifle or archer preference takes a
// rifle general, else an archer); none when no kind yields one.
CPerson* PickForSlot(const CArmyFormation& formation, int nSlot, const CPersonList& generals)
{
    for (int nKind : formation.m_nSlotCommanderKinds[nSlot]) {
        CPersonList ofType;
        // Both kinds are handled alike: a slot that asks for an archer still gets a rifle general
        // while one is left.
        if (nKind == UNIT_RIFLE || nKind == UNIT_ARCHER) {
            CollectType(generals, UNIT_RIFLE, ofType);
            if (ofType.empty()) CollectType(generals, UNIT_ARCHER, ofType);
        } else {
            CollectType(generals, nKind, ofType);
        }
        if (!ofType.empty()) return *ofType.begin();
    }
    return nullptr;
}

// k generals take the formation's slots in their fill order, each slot the general its kinds prefer, then the
// generals left the empty slots in that order. The headquarters slot (the lord's) and orders that no slot
// carries give no general a place: the walk goes on past them, so that all k stand in the field.
void FillFormationSlots(const CArmyFormation& formation, int k, CPersonList& generals, CArmyInfo& side)
{
    // k counts down as generals are placed; the starting number is kept for the warning at the
    // end.
    const int nCount = k;
    int nLast = k;
    int o = 1;
    // A slot whose kinds match no remaining general does not advance the order, so the walk stays
    // there until the pass limit ends it. The second loop then places whoever is left without
    // looking at kinds.
    for (int nPass = 0; nPass < 100 && k > 0 && !generals.empty() && o <= nLast; ++nPass) {
        const int nSlot = formation.FindSlotByMarker(static_cast<uint8_t>(o));
        // Zero is the lord's slot and a negative result an order that no slot carries. Moving
        // nLast along with the order keeps k usable orders in reach: with k = 3 and order 1 on the
        // lord's slot, the walk runs to order 4 and fills 2, 3 and 4.
        if (nSlot <= 0) {
            ++o;
            ++nLast;
            continue;
        }
        CPerson* pChosen = PickForSlot(formation, nSlot, generals);
        if (!pChosen) continue;
        // Taken out of the list at once, so that the same general cannot be chosen for a second
        // slot.
        generals.Remove(pChosen, false);
        side.SetGeneralId(nSlot, pChosen->m_nId);
        ++o;
        --k;
    }
    // Orders are stored as bytes, so 255 is the last one possible. The counter is an int because a
    // byte would wrap round to 0 and the loop would not end on its bound.
    for (o = 1; o <= UINT8_MAX && k > 0 && !generals.empty(); ++o) {
        const int nSlot = formation.FindSlotByMarker(static_cast<uint8_t>(o));
        // An id of -1 marks an empty slot; those filled by the first walk keep their general.
        if (nSlot <= 0 || side.m_nGeneralIDs[nSlot] != -1) continue;
        side.SetGeneralId(nSlot, generals.PopFront()->m_nId);
        --k;
    }
    if (k > 0)
        LOG_Write(LOG_LEVEL_WARNING, "CDDModeTctc::AssignGenerals - %d of %d generals found no slot of formation %d\n", k,
                  nCount, formation.m_nId);
}

} // namespace

// Turns a civilization number from 1 to 9 into its usage bit. The bits are not consecutive, as 4
// is left out: civilization 2 gives 2 and civilization 3 gives 8. A number outside the range is
// treated as civilization 1.
int CDDModeTctc::GetCivilizationMask(int nCivilization)
{
    static const int s_Masks[] = {1, 2, 8, 16, 32, 64, 128, 256, 512};
    if (nCivilization < 1 || nCivilization > 9) return 1;
    return s_Masks[nCivilization - 1];
}

// Looks among the screen's persons first and then in the side's own list of the battle
// description. pInfo may be null, which leaves out the second search; null is returned when
// neither list holds the lord.
CPerson* CDDModeTctc::FindLord(int nSide, const CBattleInfo* pInfo) const
{
    const int nLordId = m_Engagement.m_nLordIDs[nSide];
    if (CPerson* pLord = m_Persons.FindById(nLordId)) return pLord;
    return pInfo ? pInfo->m_Sides[nSide].m_Persons.FindById(nLordId) : nullptr;
}

// Fills one side of the description, which must not be null. The formation id and the facing have
// to be set before AssignGenerals, which matches the database against the facing and falls back on
// that id. Without a lord the side still gets its formation and position, but no generals.
void CDDModeTctc::AutoDeploySide(int nSide, CBattleInfo* pInfo)
{
    CArmyInfo& side = pInfo->m_Sides[nSide];
    CPerson* pLord = FindLord(nSide, pInfo);
    if (!pLord) LOG_Write(LOG_LEVEL_BAD_INPUT, "CDDModeTctc: the lord of side %d is no person here\n", nSide);
    side.m_nArmyFormationID = ChooseArmyFormation(pInfo->m_nTerrainId, pLord, side.m_eCivilization, nSide);
    side.m_Facing = m_Engagement.m_Facings[nSide];
    side.m_ptPosition = GetArmyAnchor(m_Engagement.m_nDeployDirs[nSide], side.m_Facing, nSide != 1);
    side.m_nLordID = m_Engagement.m_nLordIDs[nSide];
    // Between two players the database is left alone (it is this machine's own).
    if (IsNetworkGame())
        side.m_nFormationIdBase = DEFAULT_DATABASE_HIGHEST_ID;
    else
        side.m_nFormationIdBase =
            m_bDatabaseRead ? GetDatabase().GetArmyFormations().GetMaxId() : GetDatabaseIndex().nMaxId;
    AssignGenerals(nSide, pInfo);
}

// Narrows the screen's set to the formations this civilization may use and lets the list choose
// among them for the terrain and side. The lord plays no part in the choice. Returns -1 when
// nothing suits.
int CDDModeTctc::ChooseArmyFormation(int nTerrainId, CPerson*, int nCivilization, int nSide)
{
    CArmyFormationList usable;
    m_FormationSet.GetArmyFormations().CopyByUsageMask(GetCivilizationMask(nCivilization), usable);
    const CArmyFormation* pChosen = usable.ChooseInitialFormation(nTerrainId, false, 0, nSide);
    return pChosen ? pChosen->m_nId : -1;
}

// Picks among the formations recorded on this terrain with nearly this facing, or returns null.
// ConsultDatabaseIndex repeats the same tests and draws on the index, so a change here must be
// made there too.
CArmyFormation* CDDModeTctc::PickDatabaseFormation(const CArmyFormationList& offered, const COrientation& facing) const
{
    if (offered.IsEmpty()) return nullptr;
    const int nTerrainId = m_pBattlefield ? m_pBattlefield->GetTerrainId() : m_Engagement.m_nTerrainID;
    CArmyFormationList matching;
    for (CArmyFormation* pFormation : offered)
        if (pFormation->m_nRecordedTerrain == nTerrainId && WithinFacing(pFormation->m_RecordedFacing, facing))
            matching.Add(pFormation);
    const int n = matching.GetCount();
    if (n == 0) return nullptr;
    // The chance falls as matches increase, down to a floor. One match gives 100, so draws 1 to 99
    // accept; three give 33, so 32 draws in 100 accept; from four on it stays at 25, or 24 in 100.
    // With no match nothing is drawn.
    const int t = std::max(25, 100 / n);
    if (MainDraw(1, 100) >= t) return nullptr;
    return matching.PickRandom(false, false);
}

CFormationSet& CDDModeTctc::GetDatabase()
{
    if (!m_bDatabaseRead) {
        // Set before the read, so a file that cannot be read is not tried again on each call.
        m_bDatabaseRead = true;
        ReadFormationFile(FILEID_FORMATION_DATABASE, m_DatabaseSet);
    }
    return m_DatabaseSet;
}

// Follows the picked formation through its follow-ups, the first int value of each being the id of
// the next, and writes the whole chain. An id the database does not hold also ends it.
void CDDModeTctc::WriteDatabasePick(CArmyFormation* pPicked)
{
    std::vector<CArmyFormation*> chain;
    std::vector<int> added;
    for (CArmyFormation* pFormation = pPicked; pFormation;) {
        chain.push_back(pFormation);
        added.push_back(pFormation->m_nId);
        if (pFormation->m_IntValues.empty()) break;
        const int nNext = pFormation->m_IntValues.front();
        // A chain that comes back to a formation already taken ends there.
        if (std::find(added.begin(), added.end(), nNext) != added.end()) break;
        pFormation = m_DatabaseSet.GetArmyFormations().FindFirstById(nNext);
    }
    WritePickFile(chain, m_DatabaseSet);
}

void CDDModeTctc::WritePickFile(const std::vector<CArmyFormation*>& chain, CFormationSet& lists)
{
    // Every side of one hand-over that took a database formation fights in it: the file holds them all.
    for (const CArmyFormation* pFormation : chain) {
        // Two sides may pick the same formation, or chains that share one; each id is stored once.
        if (m_DatabasePicks.GetArmyFormations().FindFirstById(pFormation->m_nId)) continue;
        // Copied because the chain may belong to a vector of the caller that is gone after this
        // side, while later sides write these picks again.
        auto pCopy = std::make_unique<CArmyFormation>(pFormation->m_nId);
        pCopy->SetEqualTo(*pFormation);
        m_DatabasePicks.GetArmyFormations().Add(std::move(pCopy));
    }
    // A temporary set that only borrows its formations: the army ones from m_DatabasePicks, the
    // others from the given lists.
    CFormationSet pick;
    for (CArmyFormation* pFormation : m_DatabasePicks.GetArmyFormations()) pick.GetArmyFormations().Add(pFormation);
    for (CBattFormation* pFormation : lists.GetBattFormations()) pick.GetBattFormations().Add(pFormation);
    for (CDivFormation* pFormation : lists.GetDivFormations()) pick.GetDivFormations().Add(pFormation);
    WriteFormationFile(FILEID_DATABASE_PICK, pick, "database pick");
    // The lists are emptied without deleting, since the borrowed formations still belong to their
    // owners and must outlive this set.
    pick.GetArmyFormations().Clear(false);
    pick.GetDivFormations().Clear(false);
    pick.GetBattFormations().Clear(false);
}

// Builds the index on first use and keeps it until ConsultDatabase resets it. A file that does not
// open leaves an empty index, which is kept as well. The reference returned is valid only until
// that reset.
const STctcDatabaseIndex& CDDModeTctc::GetDatabaseIndex()
{
    if (m_pDatabaseIndex) return *m_pDatabaseIndex;
    m_pDatabaseIndex = std::make_shared<STctcDatabaseIndex>();
    STctcDatabaseIndex& index = *m_pDatabaseIndex;
    CFile file;
    if (!FILE_OpenFile(&file, FILEID_FORMATION_DATABASE, "rb")) return index;
    // The battalion and division lists are kept; of each army formation only what the consultation asks.
    const bool bRead = CFormationSet::ReadEach(
        file, index.lists, [&index](std::unique_ptr<CArmyFormation> pFormation, unsigned nOffset) {
            STctcDatabaseIndex::SEntry entry;
            entry.nOffset = nOffset;
            entry.nId = pFormation->m_nId;
            entry.bAvailable = pFormation->IsAvailable();
            entry.nRecordedTerrain = pFormation->m_nRecordedTerrain;
            entry.recordedFacing = pFormation->m_RecordedFacing;
            entry.bHasNext = !pFormation->m_IntValues.empty();
            entry.nNext = entry.bHasNext ? pFormation->m_IntValues.front() : 0;
            index.nMaxId = std::max(index.nMaxId, entry.nId);
            index.entries.push_back(entry);
        });
    if (!bRead) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CDDModeTctc: the formation file \"%s\" is refused\n",
                  FILE_GetFileName(FILEID_FORMATION_DATABASE).c_str());
        // Drops the entries gathered before the refusal, so no pick is made from part of a file.
        // The local reference is dead from here on, which is why the return goes through the
        // member.
        m_pDatabaseIndex = std::make_shared<STctcDatabaseIndex>();
    }
    return *m_pDatabaseIndex;
}

// Makes the pick on the index alone, then reads just that formation and its follow-ups into owned.
// The caller passes owned empty and must keep it as long as it uses the result, which points at
// its first element.
CArmyFormation* CDDModeTctc::ConsultDatabaseIndex(const COrientation& facing,
                                                  std::vector<std::unique_ptr<CArmyFormation>>& owned)
{
    const STctcDatabaseIndex& index = GetDatabaseIndex();
    if (static_cast<int>(index.entries.size()) > MAX_DATABASE_FORMATIONS)
        GAME_SetFlags(GAME_GetFlags() & ~GAME_FLAG_RECORD_DATABASE);
    // The same draws as PickDatabaseFormation and CArmyFormationList::PickRandom over the offered ones.
    const int nTerrainId = m_pBattlefield ? m_pBattlefield->GetTerrainId() : m_Engagement.m_nTerrainID;
    std::vector<const STctcDatabaseIndex::SEntry*> matching;
    for (const STctcDatabaseIndex::SEntry& entry : index.entries)
        if (entry.bAvailable && entry.nRecordedTerrain == nTerrainId && WithinFacing(entry.recordedFacing, facing))
            matching.push_back(&entry);
    const int n = static_cast<int>(matching.size());
    // Leaves before any draw, as PickDatabaseFormation does, so that the main stream stays at the
    // same position on either path.
    if (n == 0) return nullptr;
    const int t = std::max(25, 100 / n);
    if (MainDraw(1, 100) >= t) return nullptr;
    const STctcDatabaseIndex::SEntry* pPicked = matching.front();
    // A single match is taken without a second draw.
    if (n > 1) {
        // The loop below draws again for as long as it hits id -1; without this test it would not
        // end if every match had that id.
        if (std::none_of(matching.begin(), matching.end(), [](const auto* p) { return p->nId != -1; })) return nullptr;
        do {
            pPicked = matching[static_cast<size_t>(MATH_RandInt(0, n - 1, RAND_STREAM_MAIN))];
        } while (pPicked->nId == -1);
    }
    // The pick and its chain of follow-ups, read from the file; a chain coming back to a formation taken ends.
    CFile file;
    if (!FILE_OpenFile(&file, FILEID_FORMATION_DATABASE, "rb")) return nullptr;
    std::vector<int> added;
    for (const STctcDatabaseIndex::SEntry* pEntry = pPicked; pEntry;) {
        auto pFormation = std::make_unique<CArmyFormation>(0);
        // The index may be older than the file. A position that cannot be reached or a formation
        // that cannot be read gives up the whole pick, and owned is emptied so that no half chain
        // is left with the caller.
        if (file.Seek(pEntry->nOffset) != pEntry->nOffset || !pFormation->Read(file)) {
            LOG_Write(LOG_LEVEL_BAD_INPUT, "CDDModeTctc: the formation file \"%s\" changed while it was read\n",
                      FILE_GetFileName(FILEID_FORMATION_DATABASE).c_str());
            owned.clear();
            return nullptr;
        }
        owned.push_back(std::move(pFormation));
        added.push_back(pEntry->nId);
        // The ids already taken include the current one, so a formation that names itself as its
        // follow-up ends the chain too.
        if (!pEntry->bHasNext || std::find(added.begin(), added.end(), pEntry->nNext) != added.end()) break;
        pEntry = index.FindFirstById(pEntry->nNext);
    }
    std::vector<CArmyFormation*> chain;
    for (auto& pFormation : owned) chain.push_back(pFormation.get());
    WritePickFile(chain, m_pDatabaseIndex->lists);
    return owned.front().get();
}

// Chooses between two ways to the same pick. The index serves when the file has both battalion and
// division formations; otherwise the whole database is loaded, its empty lists are filled from the
// screen's set and the file is written back. Once the whole database is in memory, later calls use
// it directly.
CArmyFormation* CDDModeTctc::ConsultDatabase(const COrientation& facing,
                                             std::vector<std::unique_ptr<CArmyFormation>>& owned)
{
    // Without the whole database in memory unless it must be completed (and so written) or is held already.
    if (!m_bDatabaseRead) {
        const STctcDatabaseIndex& index = GetDatabaseIndex();
        if (!index.lists.GetBattFormations().IsEmpty() && !index.lists.GetDivFormations().IsEmpty())
            return ConsultDatabaseIndex(facing, owned);
    }
    CFormationSet& database = GetDatabase();
    bool bCompleted = false;
    if (database.GetBattFormations().IsEmpty()) {
        // Only the pointers are added, so both sets now share these formations. The flag records
        // that the database does not own them.
        for (CBattFormation* p : m_FormationSet.GetBattFormations()) database.GetBattFormations().Add(p);
        m_bDatabaseBorrowsBatt = bCompleted = true;
    }
    if (database.GetDivFormations().IsEmpty()) {
        for (CDivFormation* p : m_FormationSet.GetDivFormations()) database.GetDivFormations().Add(p);
        m_bDatabaseBorrowsDiv = bCompleted = true;
    }
    if (bCompleted) {
        WriteFormationFile(FILEID_FORMATION_DATABASE, database, "formation database");
        // The rewritten file makes the stored offsets and lists stale; the next request builds the
        // index anew.
        m_pDatabaseIndex.reset();
    }
    if (database.GetArmyFormations().GetCount() > MAX_DATABASE_FORMATIONS)
        GAME_SetFlags(GAME_GetFlags() & ~GAME_FLAG_RECORD_DATABASE);
    CArmyFormationList offered;
    database.GetArmyFormations().CopyAvailableFormations(offered);
    CArmyFormation* pFormation = PickDatabaseFormation(offered, facing);
    if (pFormation) WriteDatabasePick(pFormation);
    return pFormation;
}

// Places the lord, then up to three detachments, then the remaining generals in the formation's
// slots. The number and order of draws depend on the branches taken, and each draw moves the
// stream for what follows, so an added, dropped or moved draw changes later results, including
// those of the next side.
void CDDModeTctc::AssignGenerals(int nSide, CBattleInfo* pInfo)
{
    CArmyInfo& side = pInfo->m_Sides[nSide];
    CArmyFormation* pFormation = nullptr;
    std::vector<std::unique_ptr<CArmyFormation>> picked;
    if (GAME_GetFlags() & GAME_FLAG_CONSULT_DATABASE) {
        pFormation = ConsultDatabase(side.m_Facing, picked);
        // One consultation without a pick switches the flag off, so sides deployed after this one
        // do not consult the database while it stays off.
        if (!pFormation) GAME_SetFlags(GAME_GetFlags() & ~GAME_FLAG_CONSULT_DATABASE);
        // A computer's army fights in the pick, which the battle reads from file 3728; the player's own army
        // takes his sets, where the pick's id is none of his.
        const CPlayer* pPlayer = m_Engagement.m_SidePlayers.GetAt(nSide);
        if (pFormation && (pPlayer == nullptr || !pPlayer->IsHuman())) side.m_nArmyFormationID = pFormation->m_nId;
    }
    // Without a database pick, the formation chosen earlier from the screen's set decides the
    // slots; it may still be null here.
    if (!pFormation) pFormation = m_FormationSet.GetArmyFormations().FindFirstById(side.m_nArmyFormationID);

    CPerson* pLord = FindLord(nSide, pInfo);
    if (!pLord) return;
    side.SetGeneralId(0, pLord->m_nId);
    CPersonList generals;
    m_Persons.CollectFollowersOf(pLord, generals, pLord->GetCampaignYear(), false);
    // When the screen's list has no followers of this lord, those in the side's own list of the
    // description are used.
    if (generals.empty() && pInfo) pInfo->m_Sides[nSide].m_Persons.CollectFollowersOf(pLord, generals, pLord->GetCampaignYear(), false);
    generals.SortByTroopStrength(true);

    // The lord's trait factor limits which stances can come up: 0.5 gives draws from 1 to 50. The
    // lower limit of 1 keeps the range valid for a factor below 0.01.
    const int u = MainDraw(1, std::max(1, static_cast<int>(pLord->GetTraitFactor() * 100)));
    const bool bRiver = pInfo->m_strBattlefieldName == RIVER_BATTLEFIELD;
    // The river battlefield fixes the stance at 8, which allows three strike detachments, and the
    // delay budget is cleared below. The draw above is made all the same.
    const int nStance = bRiver ? 8 : StanceOf(u);
    int H = 0;
    int E = 0;
    BudgetsOf(nStance, H, E);
    if (bRiver) E = 0;

    // Counts the detachments sent out; they are later taken off the divisions the side may still
    // place in its formation.
    int n = 0;
    const int w = MainDraw(1, 100);
    // The higher the lord's leadership, the likelier detachments are: with 70, the draws 1 to 69
    // let them go out.
    if (w < pLord->m_nLeadership) {
        // The result is not used, but the draw advances the stream; removing it would shift every
        // draw after it.
        MainDraw(1, 100);
        const int x = MainDraw(1, 100);
        // A strike budget of 2 gives a limit of 80, so 79 draws in 100 pass; 3 or more passes
        // every time, and 0 sends every case to the delay branch.
        if (x < H * 40) {
            CPersonList rifles;
            CPersonList cavalry;
            CollectType(generals, UNIT_RIFLE, rifles);
            CollectType(generals, UNIT_CAVALRY, cavalry);
            // The detachments all come from one arm. With four or more rifle generals a draw above
            // 70 takes them, 30 in 100; otherwise it is cavalry, and with fewer than four no draw
            // is made.
            CPersonList& picked = rifles.size() >= 4 ? (MainDraw(1, 100) > 70 ? rifles : cavalry) : cavalry;
            generals.SortByTroopStrength(true);
            const int z = MainDraw(1, 100);
            // Slots 12 to 14 are the left strikes and 15 to 17 the right ones. The four orders are
            // left wing first, right wing first, and the two that alternate between wings.
            static const int s_Orders[4][6] = {
                {12, 13, 14, 15, 16, 17}, {15, 16, 17, 12, 13, 14}, {12, 15, 13, 16, 14, 17}, {15, 12, 16, 13, 17, 14}};
            // The two orders that finish one wing first come up 40 times in 100 each, the two
            // alternating ones 10 times each.
            const int* pOrder = s_Orders[z > 60 ? 0 : z > 20 ? 1 : z > 10 ? 2 : 3];
            for (int i = 0; i < 6; ++i) {
                const int nSlot = pOrder[i];
                const bool bAllowed = nSlot <= 14 ? IsLeftStrikeAllowed(nSide) : IsRightStrikeAllowed(nSide);
                // A slot that is not allowed is passed over rather than ending the loop, since the
                // other wing may still be open.
                if (!bAllowed || picked.empty() || H <= 0 || (i > 0 && n >= MAX_DETACHMENTS)) continue;
                CPerson* pGeneral = picked.PopFront();
                // The general stands in both lists; left in this one he would be given a formation
                // slot as well.
                generals.Remove(pGeneral, false);
                side.SetGeneralId(nSlot, pGeneral->m_nId);
                --H;
                ++n;
            }
        } else {
            const int v = MainDraw(1, 100);
            // A delay budget of 2 passes on 79 draws in 100, 1 on 39, and 0 on none.
            if (v < E * 40) {
                const bool bLeftFirst = MainDraw(0, 1) == 1;
                const int nSlots[2] = {bLeftFirst ? 18 : 19, bLeftFirst ? 19 : 18};
                for (int i = 0; i < 2; ++i) {
                    const bool bAllowed = nSlots[i] == 18 ? IsLeftDelayAllowed(nSide) : IsRightDelayAllowed(nSide);
                    if (!bAllowed || generals.empty() || E <= 0 || (i > 0 && n >= MAX_DETACHMENTS)) continue;
                    side.SetGeneralId(nSlots[i], generals.PopFront()->m_nId);
                    // With a budget of 1 the first slot uses it up and the second is skipped; with
                    // 2 both are filled. If the first wing is not allowed, the budget stays whole
                    // for the second.
                    if (i == 0) --E;
                    ++n;
                }
            }
        }
    }
    // Without a formation there are no slots to fill, but the lord and the detachments placed
    // above remain.
    if (!pFormation) return;

    // The detachments count against the side's limit: with a limit of 12, three sent out and ten
    // generals left, nine take formation slots. A result of zero or less places nobody.
    FillFormationSlots(*pFormation, std::min(static_cast<int>(generals.size()), GetMaxDivisions(nSide) - n), generals,
                       side);
}
