// Benchmarks of the formation set record (a generated set read through a file, against one block read of
// the same file) and of battalion slot offsets for 4,000 units (against the same turn written plainly).
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "MainCode/Units/FormationSet.h"
#include "Math/RandStream.h"
#include "System/File.h"
#include "BenchFileBlock.h"

namespace {

constexpr int BATT_FORMATIONS = 100;
constexpr int DIV_FORMATIONS = 60;
constexpr int ARMY_FORMATIONS = 500;
constexpr int BATTALIONS = 200;

// A generated formation set in a file of its own, made from a fixed seed.
class CBenchSet {
public:
    CBenchSet()
    {
        CRandStream stream(2024, 3);
        // Both ends are included: draw(-300, 300) picks among 601 values.
        auto draw = [&stream](int nLo, int nHi) { return nLo + stream.Next() % (nHi - nLo + 1); };
        CFormationSet set;
        for (int i = 0; i < BATT_FORMATIONS; ++i) {
            auto p = std::make_unique<CBattFormation>(i + 1);
            for (int s = 0; s < CBattFormation::SLOT_COUNT; ++s)
                p->SetSlotPosition(s, CPt2i(draw(-300, 300), draw(-100, 100)));
            Decorate(*p, draw);
            set.m_BattFormations.Add(std::move(p));
        }
        for (int i = 0; i < DIV_FORMATIONS; ++i) {
            auto p = std::make_unique<CDivFormation>(i + 1);
            // Formation ids start at 1, so a draw from 1 to BATT_FORMATIONS names a battalion
            // formation that the set contains. The army formations below refer to the division
            // formations in the same way.
            for (int s = 0; s < CDivFormation::SLOT_COUNT; ++s) p->m_SlotBattFormations[s] = draw(1, BATT_FORMATIONS);
            Decorate(*p, draw);
            set.m_DivFormations.Add(std::move(p));
        }
        for (int i = 0; i < ARMY_FORMATIONS; ++i) {
            auto p = std::make_unique<CArmyFormation>(i + 1);
            for (int s = 0; s < CArmyFormation::SLOT_COUNT; ++s) {
                p->SetSlotPosition(s, CPt2i(draw(-900, 900), draw(-400, 400)));
                p->m_SlotDivFormations[s] = draw(1, DIV_FORMATIONS);
            }
            Decorate(*p, draw);
            set.m_ArmyFormations.Add(std::move(p));
        }
        // The process id in the name keeps two runs at the same time out of each other's folder.
        m_folder = std::filesystem::temp_directory_path() / ("formationbench." + std::to_string(getpid()));
        std::filesystem::create_directories(m_folder);
        m_path = (m_folder / "formations.fed").string();
        CFile file;
        // Close is checked along with Write, so the set counts as written only when the file has
        // also been closed without an error.
        if (!file.Open(m_path.c_str(), "wb") || !set.Write(file) || !file.Close()) std::abort();
    }
    ~CBenchSet()
    {
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }

    std::filesystem::path m_folder;
    std::string m_path;

private:
    // A name, a parent, follow-ups and 0 to 3 battle conditions.
    template <typename TDraw>
    static void Decorate(CFormation& formation, TDraw& draw)
    {
        formation.SetName(("Generated formation " + std::to_string(formation.m_nId)).c_str());
        // A parent has a smaller id than its child, so the chain of parents ends and cannot form a
        // ring: formation 5 draws from 1 to 4, and formation 1 has no one before it and gets -1.
        formation.m_nParentId = formation.m_nId > 1 ? draw(1, formation.m_nId - 1) : -1;
        formation.m_IntValues.push_back(draw(1, 100));
        // The number of conditions is drawn once, at the start of the loop, and counted down; a
        // draw of 0 leaves the formation without any.
        for (int c = draw(0, 3); c > 0; --c) {
            auto pCondition = std::make_shared<CBattleConditionFormation>();
            pCondition->m_nValues[7] = draw(-1, 10);
            pCondition->m_nTargetFormationId = draw(-2, 100);
            formation.AddConditionFormation(pCondition);
        }
    }
};

CBenchSet& BenchSet()
{
    // The heap freed by one read is kept for the next, as the yardstick keeps its block: handed back
    // to the system after each read, the figure would be the page faults of a heap regrown each time.
    static const bool bKeepHeap = mallopt(M_TRIM_THRESHOLD, 64 << 20) == 1;
    // Built after the heap setting above, so the threshold of 64 MiB already holds while the set
    // is generated and written.
    static CBenchSet set;
    (void)bKeepHeap;
    return set;
}

void BM_FormationSetRead(benchmark::State& state)
{
    // The first call generates the file; it stands ahead of the loop so that this is not timed.
    const std::string& path = BenchSet().m_path;
    for (auto _ : state) {
        CFile file;
        CFormationSet set;
        // The set and the file are new in each iteration, so freeing all the formations is part of
        // the figure. The count of army formations is checked too, as a read that reports success
        // must also have delivered them.
        if (!file.Open(path.c_str(), "rb") || !set.Read(file) || set.m_ArmyFormations.GetCount() != ARMY_FORMATIONS)
            state.SkipWithError("read failed");
    }
    // Items are formations, 660 per read, and not bytes.
    state.SetItemsProcessed(state.iterations() * (BATT_FORMATIONS + DIV_FORMATIONS + ARMY_FORMATIONS));
}
BENCHMARK(BM_FormationSetRead)->Unit(benchmark::kMillisecond);

void BM_ReadFormationFileBlock(benchmark::State& state)
{
    // Reads the very file that BM_FormationSetRead parses, so the gap between the two is the cost
    // of building the formations.
    BENCH_ReadFileBlock(state, BenchSet().m_path);
}
BENCHMARK(BM_ReadFormationFileBlock)->Unit(benchmark::kMillisecond);

// 200 battalions of 20 units: their formations, facings (whole and fractional degrees) and scales.
struct SBattalions {
    std::vector<std::unique_ptr<CBattFormation>> formations;
    std::vector<COrientation> facings;
    std::vector<float> scales;

    SBattalions()
    {
        CRandStream stream(77, 3);
        auto draw = [&stream](int nLo, int nHi) { return nLo + stream.Next() % (nHi - nLo + 1); };
        for (int b = 0; b < BATTALIONS; ++b) {
            auto p = std::make_unique<CBattFormation>(b);
            for (int s = 0; s < CBattFormation::SLOT_COUNT; ++s)
                p->SetSlotPosition(s, CPt2i(draw(-300, 300), draw(-100, 100)));
            formations.push_back(std::move(p));
            COrientation facing;
            // Every third battalion, starting with 0, gets an extra half degree: 67 of the 200
            // have a fractional facing, so both kinds of angle are compared and timed.
            facing.SetAngle(float(draw(0, 359)) + (b % 3 == 0 ? 0.5f : 0.0f));
            facings.push_back(facing);
            // Scales run from 0.5 to 1.5 in steps of 0.05.
            scales.push_back(0.5f + 0.05f * float(draw(0, 20)));
        }
    }
};

const SBattalions& Battalions()
{
    static SBattalions battalions;
    return battalions;
}

// The same turn, rounding and scaling written plainly with the library's sine and cosine.
CPt2i ReferenceOffset(const CPt2i& pt, float fFacing, float fScale)
{
    // Turns degrees into radians.
    const double a = double(fFacing) * 0.0174532925199433;
    // The turned point is rounded to whole units first, with halves going up: 2.5 becomes 3 and
    // -2.5 becomes -2. The scale comes after this, so the order shows in the result: 2.6 at scale
    // 1.5 gives 3 * 1.5 = 4.5 and ends as 4, while scaling first would give 3.9.
    const double xt = std::floor(pt.x * std::cos(a) - pt.y * std::sin(a) + 0.5);
    const double yt = std::floor(pt.x * std::sin(a) + pt.y * std::cos(a) + 0.5);
    // The scaled value is cut towards zero, unlike the rounding above: -3 at scale 0.5 is -1.5 and
    // becomes -1. As a whole, (100, 0) turned by 90 degrees at scale 0.5 comes out as (0, 50).
    return CPt2i(int(std::trunc(float(xt) * fScale)), int(std::trunc(float(yt) * fScale)));
}

template <typename TOffset>
long long SumOffsets(TOffset offset)
{
    long long nSum = 0;
    for (int b = 0; b < BATTALIONS; ++b)
        for (int s = 0; s < CBattFormation::SLOT_COUNT; ++s) {
            const CPt2i pt = offset(b, s);
            // The weight on x makes the two coordinates count differently: (2, 5) adds 11 and (5,
            // 2) adds 17, so a swapped pair changes the sum.
            nSum += pt.x * 3 + pt.y;
        }
    return nSum;
}

long long GameOffsets(const SBattalions& battalions)
{
    // Both variants run through SumOffsets and differ only in the function passed in, so they
    // share the cost of the loop and the summing.
    return SumOffsets([&battalions](int b, int s) {
        const size_t n = size_t(b);
        return battalions.formations[n]->GetSlotOffset(s, battalions.facings[n], battalions.scales[n]);
    });
}

long long PlainOffsets(const SBattalions& battalions)
{
    // Takes the unturned slot position and the facing in degrees, and leaves the whole turn to
    // ReferenceOffset.
    return SumOffsets([&battalions](int b, int s) {
        return ReferenceOffset(battalions.formations[size_t(b)]->GetSlotPosition(s),
                               battalions.facings[size_t(b)].GetAngle(), battalions.scales[size_t(b)]);
    });
}

void BM_BattSlotOffsets(benchmark::State& state)
{
    const SBattalions& battalions = Battalions();
    // The totals over all slots are compared once, before the timing; a difference stops the
    // benchmark with an error instead of giving a time for wrong offsets.
    if (GameOffsets(battalions) != PlainOffsets(battalions)) state.SkipWithError("offsets differ from the reference");
    for (auto _ : state) benchmark::DoNotOptimize(GameOffsets(battalions));
    state.SetItemsProcessed(state.iterations() * BATTALIONS * CBattFormation::SLOT_COUNT);
}
BENCHMARK(BM_BattSlotOffsets)->Unit(benchmark::kMicrosecond);

void BM_ReferenceRotation(benchmark::State& state)
{
    // The same battalions as in BM_BattSlotOffsets, so both turn the same points by the same
    // angles and scales.
    const SBattalions& battalions = Battalions();
    for (auto _ : state) benchmark::DoNotOptimize(PlainOffsets(battalions));
    state.SetItemsProcessed(state.iterations() * BATTALIONS * CBattFormation::SLOT_COUNT);
}
BENCHMARK(BM_ReferenceRotation)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
