// Benchmarks of the dialog kit: the file selection built over 1,000 and 10,000 files, and a header
// click's sort of 1,000 heads against std::stable_sort of the same records by the same key.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Graphics/Image.h"
#include "MainCode/Campaign/History.h"
#include "MainCode/Campaign/HistoryList.h"
#include "MainCode/Dialogs/DDDlgFileSelection.h"
#include "MainCode/Dialogs/DlgHeadsCut.h"
#include "Math/RandStream.h"
#include "Platform/PathResolver.h"

namespace {

// A temporary game folder, entered while it exists: the entry picture and two folders of empty
// replays.
class CBenchFolder {
public:
    // Enters the new folder first, since the paths that follow are relative to it. Any failed step
    // on the folder or the picture aborts, as the dialogs could not be measured without them.
    CBenchFolder()
    {
        std::string folder = (std::filesystem::temp_directory_path() / "torvask-dialogbench-XXXXXX").string();
        if (!mkdtemp(folder.data())) std::abort();
        m_folder = folder;
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_folder);
        std::filesystem::create_directories("images/cmn");
        CMyImage entry;
        // The height comes first: 20 rows of 800 pixels, at three bytes a pixel, give a row pitch
        // of 2400 bytes.
        if (FAILED(entry.Create(20, 800, 800 * 3, IMAGE_FORMAT_BGR24))) std::abort();
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 800; ++x) entry.SetPixel(x, y, 0x00404040);
        if (FAILED(entry.Save("images/cmn/dlgFileSel_btn_entrySel.bmp"))) std::abort();
        // The folder names carry the counts, and BM_FileSelectionInit rebuilds them from its
        // argument. A new argument there needs its count added here.
        for (int nCount : {1000, 10000}) {
            const std::string replays = "replays" + std::to_string(nCount);
            std::filesystem::create_directories(replays);
            // The stream is a temporary, so each empty file is created and closed at once and no
            // handles pile up over 10,000 files.
            for (int i = 0; i < nCount; ++i) std::ofstream(replays + "/battle" + std::to_string(i) + ".rpd");
        }
        PLAT_ForgetFolders();
    }
    ~CBenchFolder()
    {
        // The error_code overloads keep the destructor from throwing while the program exits. The
        // old folder is restored before the temporary one is removed.
        std::error_code error;
        std::filesystem::current_path(m_previous, error);
        std::filesystem::remove_all(m_folder, error);
    }

private:
    std::filesystem::path m_folder;
    std::filesystem::path m_previous;
};

// Built on the first call and kept until exit, so the 11,000 files are made once however often the
// library reruns a benchmark.
CBenchFolder& Folder()
{
    static CBenchFolder s_folder;
    return s_folder;
}

void BM_FileSelectionInit(benchmark::State& state)
{
    // Called for its effect alone: it makes the game folder current, on which the relative replay
    // path below depends.
    Folder();
    const std::string replays = "replays" + std::to_string(state.range(0));
    for (auto _ : state) {
        CDDDlgFileSelection dialog(CPt2i(100, 50), nullptr, replays.c_str(), "rpd", false);
        benchmark::DoNotOptimize(dialog.GetEntryCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FileSelectionInit)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// 1,000 heads with names from a small alphabet, so that many keys are equal.
struct SHeads {
    // Owns the records, while the list is given plain pointers to them. Being declared before the
    // list, the records are destroyed after it.
    std::vector<std::unique_ptr<CHistory>> records;
    CHistoryList list;
    SHeads()
    {
        // A fixed seed gives both sort benchmarks the same 1,000 names.
        MATH_SeedRandom(0, 12345);
        for (int i = 0; i < 1000; ++i) {
            auto pRecord = std::make_unique<CHistory>();
            pRecord->m_nID = i;
            std::u16string name = u"Kiyo";
            // Three letters from at most ten allow no more than 1,000 different names, about one
            // for each head, so repeats are practically certain.
            for (int k = 0; k < 3; ++k) name += char16_t(u'a' + MATH_RandInt(0, 9, 0));
            pRecord->m_Head.m_sName = name.c_str();
            list.PushBack(pRecord.get());
            records.push_back(std::move(pRecord));
        }
    }
};

void BM_HeadsSort(benchmark::State& state)
{
    Folder();
    SHeads heads;
    CDlgHeadsCut dialog(heads.list);
    for (auto _ : state) {
        // Each click flips the direction, so every sort reorders the whole list.
        dialog.SortByColumn(0);
        benchmark::DoNotOptimize(dialog.GetHeads().size());
    }
}
BENCHMARK(BM_HeadsSort)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_StableSortReference(benchmark::State& state)
{
    SHeads heads;
    std::vector<CHistory*> records(heads.list.begin(), heads.list.end());
    bool bAscending = true;
    for (auto _ : state) {
        // The lambda is made anew in each iteration and copies the current direction. Descending
        // order swaps the operands instead of negating the result, so equal keys still compare
        // false both ways, as a strict ordering requires, and keep their relative order.
        std::stable_sort(records.begin(), records.end(), [bAscending](const CHistory* a, const CHistory* b) {
            return bAscending ? a->m_Head.m_sName.GetText() < b->m_Head.m_sName.GetText()
                              : b->m_Head.m_sName.GetText() < a->m_Head.m_sName.GetText();
        });
        bAscending = !bAscending;
        benchmark::DoNotOptimize(records.data());
    }
}
BENCHMARK(BM_StableSortReference)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
