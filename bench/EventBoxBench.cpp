// Benchmarks of the world map's boxes: the treaty offer built on the generated campaigns of 15 and 60 clans
// (its panels look at every clan for allies and enemies, but load only the flags and plates they show).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "BenchCampaign.h"
#include "Graphics/Image.h"
#include "MainCode/Dialogs/DDDlgConfirmTreaty.h"
#include "MainCode/Shell/FileDefs.h"
#include "Platform/PathResolver.h"

namespace {

// A temporary game folder, entered while it exists, with the flags and plates the offer loads.
class CBenchTreatyFolder {
public:
    CBenchTreatyFolder()
    {
        // mkdtemp overwrites the six X characters in place, so it needs the string's own writable
        // buffer and the real name is known only afterwards.
        std::string folder = (std::filesystem::temp_directory_path() / "torvask-eventboxbench-XXXXXX").string();
        if (!mkdtemp(folder.data())) std::abort();
        m_folder = folder;
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_folder);
        std::filesystem::create_directories("images/cmn/nationflags");
        for (int nFlag = 0; nFlag <= CDDDlgConfirmTreaty::NEGATIVE_FLAG_NUMBER; ++nFlag) {
            char szPath[96];
            // The number is padded to three digits: flag 7 becomes cmn_btn_NationFlag007.bmp. The
            // loop includes NEGATIVE_FLAG_NUMBER itself.
            std::snprintf(szPath, sizeof szPath, "images/cmn/nationflags/cmn_btn_NationFlag%.3d.bmp", nFlag);
            Save(szPath, 64, 24);
        }
        for (int c = 0; c < 18; ++c)
            Save(std::string("images/cmn/nationflags/cmn_btn_NationFlagBkgnd") + GAME_GetColourName(c) + "Mini.bmp",
                 64, 24);
        PLAT_ForgetFolders();
    }
    ~CBenchTreatyFolder()
    {
        // The old folder is entered again before the temporary one is deleted. Both calls take an
        // error code, so a failure here does not throw out of the destructor.
        std::error_code error;
        std::filesystem::current_path(m_previous, error);
        std::filesystem::remove_all(m_folder, error);
    }

private:
    static void Save(const std::string& path, int nWidth, int nHeight)
    {
        CMyImage image;
        // Create takes the height before the width, then the bytes per row: 64 pixels of 3 bytes
        // make 192.
        if (FAILED(image.Create(nHeight, nWidth, nWidth * 3, IMAGE_FORMAT_BGR24))) std::abort();
        for (int y = 0; y < nHeight; ++y)
            for (int x = 0; x < nWidth; ++x) image.SetPixel(x, y, 0x00406080);
        if (FAILED(image.Save(path.c_str()))) std::abort();
    }

    std::filesystem::path m_folder;
    std::filesystem::path m_previous;
};

CCampaignData& BenchTreatyCampaign(int nClans)
{
    // Built before the campaigns and so destroyed after them; while a campaign exists, its
    // pictures are on disk and the process stands in their folder.
    static CBenchTreatyFolder s_folder;
    static std::map<int, std::unique_ptr<CCampaignData>> s_campaigns;
    // A clan count asked for the first time inserts a null pointer, which the test below fills
    // through this reference. Later calls get the same campaign back, so a benchmark that is
    // entered several times does not generate it again.
    auto& pCampaign = s_campaigns[nClans];
    if (!pCampaign) {
        pCampaign = std::make_unique<CCampaignData>();
        BENCH_FillCampaign(*pCampaign, nClans == BENCH_LARGE_CAMPAIGN.nClans ? BENCH_LARGE_CAMPAIGN : BENCH_SMALL_CAMPAIGN);
    }
    return *pCampaign;
}

void BM_TreatyConfirmBuild(benchmark::State& state)
{
    // Fetched ahead of the loop, which keeps the folder and the campaign's generation out of the
    // measured time.
    CCampaignData& campaign = BenchTreatyCampaign(static_cast<int>(state.range(0)));
    CNation* pOffering = campaign.m_NationList.FindByID(2);
    CNation* pReceiving = campaign.m_NationList.FindByID(1);
    for (auto _ : state) {
        // The offer lives for one iteration, so the figure covers its destruction as well as its
        // construction.
        CDDDlgConfirmTreaty offer(nullptr, pOffering, pReceiving, &campaign, CPt2i(213, 171), "",
                                  CDDDlgConfirm::FILEID_YES, CDDDlgConfirm::FILEID_NO, CDDDlgConfirmTreaty::QUESTION_POS,
                                  CDDDlgConfirmTreaty::OK_POS, CDDDlgConfirmTreaty::CANCEL_POS,
                                  "LOCALTEXT_VRS_WRLD_MILITARY_TREATY_OFFER", false);
        benchmark::DoNotOptimize(offer.CountLoadedPictureSets());
    }
}
BENCHMARK(BM_TreatyConfirmBuild)->Arg(15)->Arg(60)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
