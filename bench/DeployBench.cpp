// Benchmarks of the deployment mode: a general dropped into a formation slot with fifteen placed (against
// building the army of those fifteen), and a computer side deployed with a formation database of 5,000
// (against one block read of the database file).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BenchFileBlock.h"
#include "MainCode/Army/Army.h"
#include "MainCode/BattleSetup/DDModeTctcVRS.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Units/BattFormation.h"
#include "MainCode/Units/BattleInfo.h"
#include "MainCode/Units/DivFormation.h"
#include "Math/RandStream.h"
#include "Platform/PathResolver.h"
#include "System/File.h"

namespace {

// WritePersons numbers each lord's people upward from his own id, so the two bases must stay at
// least 16 apart. Here the ids run from 1 to 16 and from 50 to 65.
constexpr int LORD = 1;
constexpr int ENEMY_LORD = 50;

// The chain runs left to right and stops at the first step that fails, so the file is opened only
// once its folders exist, and the writer runs only on an open file. The result is true only if the
// closing succeeded as well.
bool WriteGameFile(int nFileId, const std::function<bool(CFile&)>& writer)
{
    const std::string path = FILE_MapFileName(FILE_GetFileName(nFileId));
    CFile file;
    return PLAT_CreateFoldersFor(path.c_str()) && file.Open(path.c_str(), "wb") && writer(file) && file.Close();
}

// A game folder of its own with the persons of two lords (15 followers each), the default formations and a
// formation database of the given size; the current folder while it lives.
class CBenchDeployFolder {
public:
    // The order matters. The folder is made and entered first, then the resolver's remembered
    // folders are dropped, and only then are files written, because WriteGameFile maps its names
    // while the new folder is current.
    explicit CBenchDeployFolder(int nDatabaseSize)
    {
        // mkdtemp replaces the six X characters in the string itself, so on success the pattern
        // holds the real folder name.
        std::string pattern = (std::filesystem::temp_directory_path() / "torvask-deploy-XXXXXX").string();
        if (mkdtemp(pattern.data())) m_path = pattern;
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_path);
        PLAT_ForgetFolders();
        WritePersons();
        WriteFormations(nDatabaseSize);
    }
    ~CBenchDeployFolder()
    {
        // The folder is left before it is removed, so the process does not stand in a deleted one.
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::current_path(m_previous);
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
        PLAT_ForgetFolders();
    }
    CBenchDeployFolder(const CBenchDeployFolder&) = delete;
    CBenchDeployFolder& operator=(const CBenchDeployFolder&) = delete;

    // Builds a fresh, initialized mode for two sides: side 0 is a human player with lord 1, side 1
    // a computer player with lord 50. The folder object must still be alive, since the mode is
    // meant to find the person and formation files written there.
    std::unique_ptr<CDDModeTctcVRS> Open() const
    {
        auto pEngagement = std::make_unique<CEngagementData>();
        auto pField = std::make_unique<CBattlefield>();
        pField->InitCells(16000, 20000, 200);
        pField->SetTerrainId(5);
        pEngagement->TakeOwnership(nullptr, std::move(pField));
        CEngagementData& e = *pEngagement;
        e.m_nNumArmies = 2;
        e.m_nPersonListFileID = 3732;
        // Terrain 5 here and the 180 degrees of side 1 below are the values that WriteFormations
        // records on every tenth database formation. Changing one place without the other would
        // leave the search without those exact matches.
        e.m_nTerrainID = 5;
        for (int s = 0; s < 2; ++s) {
            e.m_nLordIDs[s] = s == 0 ? LORD : ENEMY_LORD;
            e.m_nNationIDs[s] = 10 + s;
            e.m_eCivilizations[s] = 6;
            e.m_nDeployDirs[s] = s == 0 ? 4 : 0;
            e.m_Facings[s].SetAngle(s == 0 ? 0.0f : 180.0f);
            CPlayer& player = *e.m_SidePlayers.GetAt(s);
            player.m_nControllerKind = s == 0 ? CPlayer::CONTROLLER_HUMAN : CPlayer::CONTROLLER_COMPUTER;
            player.m_nPlayerId = PLAYER_GetLocalPlayerId();
        }
        auto pMode = std::make_unique<CDDModeTctcVRS>(std::make_unique<CModeTransition>(std::move(pEngagement)));
        pMode->Init();
        return pMode;
    }

    // Uses the same two mapping calls as WriteGameFile, so it names the file that WriteFormations
    // wrote.
    std::string DatabasePath() const
    {
        return FILE_MapFileName(FILE_GetFileName(CDDModeTctc::FILEID_FORMATION_DATABASE));
    }

private:
    // Writes 32 persons, a lord and 15 followers for each side. The list is given plain pointers,
    // and the vector beside it keeps the persons alive until the file is written.
    static void WritePersons()
    {
        CPersonList persons;
        std::vector<std::unique_ptr<CPerson>> owned;
        for (int nLord : {LORD, ENEMY_LORD})
            for (int i = 0; i <= 15; ++i) {
                auto pPerson = std::make_unique<CPerson>(true);
                pPerson->m_nId = nLord + i;
                // Person 0 of each group is the lord himself and has no lord above him. The
                // followers carry his id: persons 2 to 16 point to 1, and 51 to 65 point to 50.
                pPerson->m_nLordId = i == 0 ? -1 : nLord;
                pPerson->m_nUnitType = i % 5;
                // Strengths rise from 200 for the lord to 350 for follower 15, and the unit types
                // above cycle through 0 to 4, so the generals differ from each other.
                pPerson->m_nSoldiers = 200 + 10 * i;
                // Counted back from the person's own campaign year, which makes everyone 30 years
                // old whatever that year is.
                pPerson->m_nBirthYear = pPerson->GetCampaignYear() - 30;
                pPerson->m_nLeadership = 90;
                persons.Add(pPerson.get());
                owned.push_back(std::move(pPerson));
            }
        WriteGameFile(3732, [&](CFile& file) { return persons.Write(file, false); });
    }

    // Makes a formation whose slots lie on a grid four wide with a pitch of 1500. Formations from
    // here differ only in their id until the caller changes them.
    static std::unique_ptr<CArmyFormation> ArmyFormation(int nId)
    {
        auto pFormation = std::make_unique<CArmyFormation>(nId);
        pFormation->m_nAttr1 = 0x3ff;
        for (int i = 0; i < CArmyFormation::SLOT_COUNT; ++i) {
            // The columns fall at -2250, -750, 750 and 2250, centred on zero, and the rows start
            // at -1500. Slot 5, for example, is column 1 of row 1 and lies at (-750, 0).
            pFormation->SetSlotPosition(i, CPt2i((i % 4) * 1500 - 2250, (i / 4) * 1500 - 1500));
            pFormation->m_nSlotMarkers[i] = static_cast<uint8_t>(i);
            for (int k = 0; k < CArmyFormation::COMMANDER_KIND_COUNT; ++k) pFormation->m_nSlotCommanderKinds[i][k] = k;
        }
        return pFormation;
    }

    // Writes two files, the twelve default formations with ids 1 to 12 and the database. With a
    // size of 0 the database file is still written, holding just its one division and one
    // battalion formation.
    static void WriteFormations(int nDatabaseSize)
    {
        CFormationSet set;
        for (int nId = 1; nId <= 12; ++nId) set.GetArmyFormations().Add(ArmyFormation(nId));
        set.GetDivFormations().Add(std::make_unique<CDivFormation>(1));
        set.GetBattFormations().Add(std::make_unique<CBattFormation>(1));
        WriteGameFile(CDDModeTctc::FILEID_DEFAULT_FORMATIONS, [&](CFile& file) { return set.Write(file); });
        CFormationSet database;
        for (int i = 0; i < nDatabaseSize; ++i) {
            // Database ids start at 10501, clear of the default ids. A size of 5,000 gives 10501
            // to 15500, of which 500 are recorded on terrain 5.
            auto pFormation = ArmyFormation(10501 + i);
            // Every tenth recorded on this terrain facing south: a few hundred to choose from.
            pFormation->m_nRecordedTerrain = i % 10 == 0 ? 5 : 7;
            pFormation->m_RecordedFacing.SetAngle(180.0f);
            database.GetArmyFormations().Add(std::move(pFormation));
        }
        database.GetDivFormations().Add(std::make_unique<CDivFormation>(1));
        database.GetBattFormations().Add(std::make_unique<CBattFormation>(1));
        WriteGameFile(CDDModeTctc::FILEID_FORMATION_DATABASE, [&](CFile& file) { return database.Write(file); });
    }

    std::string m_path;
    std::filesystem::path m_previous;
};

// The lord and the given number less one of his followers placed (slot n holds general n: formation slots
// and, from 12 on, detachments); the general of formation slot 11 taken out and dropped into it again.
void BM_PlaceDivision(benchmark::State& state)
{
    const int nPlaced = static_cast<int>(state.range(0));
    CBenchDeployFolder folder(0);
    std::unique_ptr<CDDModeTctcVRS> pMode = folder.Open();
    // The loop starts at 1 because general 0, the lord, is not dropped here although the final
    // count includes him. With 15 asked for, generals 1 to 14 are dropped, each on the centre of
    // the marker with his own number.
    for (int n = 1; n < nPlaced; ++n) {
        pMode->PickFromList(n);
        const CRect& rc = pMode->GetSlot(n).m_rcMarker;
        pMode->DropDraggedDivision(CPt2i((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
    }
    const int nSlot = 11;
    // A copy of the rectangle, taken before the timing starts, so the loop measures only the
    // taking out and the drop, always at the same point.
    const CRect rc = pMode->GetSlot(nSlot).m_rcMarker;
    const CPt2i point((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    for (auto _ : state) {
        pMode->TakeOutOfSlot(nSlot);
        benchmark::DoNotOptimize(pMode->DropDraggedDivision(point));
    }
    // Each iteration puts back what it took out, so the count must equal the starting number
    // however many iterations ran. A drop that missed its slot would show up here.
    if (pMode->CountPlacedDivisions() != nPlaced) state.SkipWithError("the generals were not placed");
}

// The army of a side with the given number of generals, built from its army info.
void BM_ReferenceArmy(benchmark::State& state)
{
    const int nGenerals = static_cast<int>(state.range(0));
    CBenchDeployFolder folder(0);
    std::unique_ptr<CDDModeTctcVRS> pMode = folder.Open();
    CBattleInfo info;
    pMode->FillBattleInfoFromEngagement(&info);
    CArmyInfo& side = info.m_Sides[0];
    side.m_nArmyFormationID = 1;
    side.m_Facing.SetAngle(0.0f);
    side.m_ptPosition = CPt2i(10000, 13000);
    CPersonList persons;
    CFile file;
    // Reads back the list that WritePersons made, so the folder must still be the current one.
    FILE_OpenFile(&file, 3732, "rb");
    persons.Read(file, false);
    for (int n = 0; n < nGenerals; ++n) {
        // The file holds ids 1 to 16 for this lord, so at most 16 generals can be asked for. The
        // pointer found is used at once without a test.
        CPerson* pPerson = persons.FindById(LORD + n);
        side.m_Persons.Add(pPerson);
        side.SetGeneralId(n, pPerson->m_nId);
    }
    for (auto _ : state) {
        // The army is built and destroyed in each iteration, so both are in the measured time. It
        // is given the mode's battlefield and formation set, and the mode therefore stays alive
        // around the loop.
        CArmy army(0, pMode->GetBattlefield(), pMode->GetFormationSet(), side, nullptr, false);
        benchmark::DoNotOptimize(army.m_nDivisionCount);
    }
    // The side was given pointers to these persons, so the list is cleared only after the last
    // army is gone.
    persons.Clear(true);
}

// A computer side deployed with the database consulted: the database read, completed and searched, the
// pick written with its follow-ups, the generals assigned.
void BM_AutoDeploySide(benchmark::State& state)
{
    CBenchDeployFolder folder(static_cast<int>(state.range(0)));
    // Seeded once before the loop: the iterations draw on from one another, yet a repeated run
    // starts from the same sequence.
    MATH_SeedRandom(RAND_STREAM_MAIN, 5);
    for (auto _ : state) {
        state.PauseTiming();
        // Deploying changes the mode and the battle info, so each iteration gets new ones, made
        // while the clock is stopped.
        std::unique_ptr<CDDModeTctcVRS> pMode = folder.Open();
        CBattleInfo info;
        pMode->FillBattleInfoFromEngagement(&info);
        state.ResumeTiming();
        pMode->AutoDeploySide(1, &info);
        benchmark::DoNotOptimize(info.m_Sides[1].m_nGeneralIDs[0]);
        state.PauseTiming();
        pMode.reset();
        state.ResumeTiming();
    }
}

void BM_ReadDatabaseBlock(benchmark::State& state)
{
    // Given the same size as BM_AutoDeploySide, this reads a database of the same formations,
    // which makes the two times comparable.
    CBenchDeployFolder folder(static_cast<int>(state.range(0)));
    BENCH_ReadFileBlock(state, folder.DatabasePath());
}

} // namespace

// The argument must be at least 12, or slot 11 would be empty when the loop takes its general out,
// and at most 16, the lord and his 15 followers. It equals the argument of BM_ReferenceArmy so
// that both work with the same number of generals.
BENCHMARK(BM_PlaceDivision)->Arg(15);
BENCHMARK(BM_ReferenceArmy)->Arg(15);
BENCHMARK(BM_AutoDeploySide)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDatabaseBlock)->Arg(5000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
