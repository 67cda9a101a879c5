// Benchmarks of the lobby's hiring list, part of LobbyBench: a header click's sort of 500 generals
// (keys computed once) against std::stable_sort of the same generals by the same key.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "MainCode/Dialogs/DDDlgMultisetupAvailableGenerals.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/PersonList.h"
#include "Math/RandStream.h"

namespace {

// Generals with names from a small alphabet, so that many keys are equal.
struct SGenerals {
    std::vector<std::unique_ptr<CPerson>> persons;
    CPersonList list;
    explicit SGenerals(int nCount)
    {
        MATH_SeedRandom(0, 12345);
        for (int i = 0; i < nCount; ++i) {
            auto pPerson = std::make_unique<CPerson>(false);
            pPerson->m_nId = i;
            std::u16string name = u"Kiyo";
            for (int k = 0; k < 2; ++k) name += char16_t(u'a' + MATH_RandInt(0, 9, 0));
            pPerson->m_wstrName = name.c_str();
            list.Add(pPerson.get());
            persons.push_back(std::move(pPerson));
        }
    }
};

void BM_GeneralsSort(benchmark::State& state)
{
    SGenerals generals(static_cast<int>(state.range(0)));
    CDDDlgMultisetupAvailableGenerals dialog(generals.list, CPersonList(), nullptr, 1000);
    for (auto _ : state) {
        // Each click flips the direction, so every sort reorders the whole list.
        dialog.SortByColumn(0);
        benchmark::DoNotOptimize(dialog.GetAvailable().size());
    }
}
BENCHMARK(BM_GeneralsSort)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_StableSortReference(benchmark::State& state)
{
    SGenerals generals(static_cast<int>(state.range(0)));
    std::vector<CPerson*> persons(generals.list.begin(), generals.list.end());
    bool bAscending = true;
    for (auto _ : state) {
        std::stable_sort(persons.begin(), persons.end(), [bAscending](CPerson* a, CPerson* b) {
            return bAscending ? a->GetDisplayName() < b->GetDisplayName() : b->GetDisplayName() < a->GetDisplayName();
        });
        bAscending = !bAscending;
        benchmark::DoNotOptimize(persons.data());
    }
}
BENCHMARK(BM_StableSortReference)->Arg(500)->Unit(benchmark::kMicrosecond);

} // namespace
