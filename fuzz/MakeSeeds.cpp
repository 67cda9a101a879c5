// makefuzzseeds DEMO OUT [MAX_BYTES]: writes the seed inputs of each fuzz target into OUT/<Target>/,
// taken from a demo data folder (files as they are, and records that the game's writers write from
// what the demo files hold). With MAX_BYTES, larger seeds are left out and each target keeps its two
// smallest: that is how the stored corpus is made.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Engine/ImageShrinkData.h"
#include "Engine3D/Mesh.h"
#include "Engine3D/MeshList.h"
#include "MainCode/Battlefield/BattlefieldInfo.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "MainCode/Persons/PersonList.h"
#include "MainCode/Shell/OptionsInfo.h"
#include "MainCode/Shell/SavedGameSlotInfo.h"
#include "System/File.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Collects seed inputs in memory, grouped by fuzz target, and writes them to disk in one pass at
// the end. Seeds come from three sources: demo files taken byte for byte, records read from demo
// files and written again in smaller pieces, and records built here from default or made-up
// values. Each source adds to one shared map, so the folders are written only after the last
// source has run, when the seeds of a target can be sorted by size and the smallest picked.
struct SSeed {
    std::string name;
    Bytes bytes;
};

// Keyed by target name, which becomes the folder name under OUT. Within a target the seeds stay in
// the order they were added until WriteSeeds sorts them.
std::map<std::string, std::vector<SSeed>> g_seeds;

// A file that cannot be opened gives an empty vector, not an error.
Bytes ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::string Lower(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// A file name without spaces.
std::string SeedName(const fs::path& path)
{
    std::string name = path.filename().string();
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

void AddSeed(const std::string& target, const std::string& name, Bytes bytes)
{
    g_seeds[target].push_back({name, std::move(bytes)});
}

// Runs the given writer on a file in memory and keeps the result as a seed. A writer that returns
// false adds nothing, so a failed record never leaves a partial seed.
template <typename TWrite>
void AddWritten(const std::string& target, const std::string& name, TWrite write)
{
    CFile file;
    file.OpenMemoryWrite();
    if (write(file)) AddSeed(target, name, file.GetMemory());
}

void AddDemoFiles(const fs::path& demo)
{
    // The keys are lower case and include the dot, to match the lowered path extension they are
    // looked up with.
    const std::map<std::string, std::vector<std::string>> targetsOf = {
        {".bmp", {"Bmp"}},       {".jpg", {"Jpeg"}},           {".mif", {"Mif"}},
        {".wav", {"Wav"}},       {".obj", {"Obj"}},            {".mmf", {"MeshList"}},
        {".luf", {"Font"}},      {".ted", {"Battlefield"}},    {".ste", {"CampaignList"}},
        {".opt", {"Options"}},   {".ini", {"InputParams"}},
        {".edb", {"EventDatabase"}}, {".isd", {"ImageShrinkData"}},     {".map", {"TextKeyMap"}}, {".cdb", {"ColorConversion"}},
    };
    for (const auto& entry : fs::recursive_directory_iterator(demo)) {
        if (!entry.is_regular_file()) continue;
        const fs::path& path = entry.path();
        const std::string name = Lower(path.filename().string());
        std::vector<std::string> targets;
        if (auto it = targetsOf.find(Lower(path.extension().string())); it != targetsOf.end()) targets = it->second;
        // These name tests replace the targets found by extension, and the later one wins: a text
        // file with "lookup" in its name goes to NameLookup alone.
        if (name.find("lookup") != std::string::npos) targets = {"NameLookup"};
        if (name.find("textdefs.txt") != std::string::npos) targets = {"LocalText"};
        for (const std::string& target : targets) AddSeed(target, SeedName(path), ReadBytes(path));
        // A name list's target takes its region (region - 1 in the first byte) before the list.
        static const char* const s_apszNameLists[9] = {
            "name list roman.txt",  "name list carthage.txt", "name list persian.txt",
            "name list egyptian.txt", "name list indian.txt", "name list chinese.txt",
            "name list huns.txt",   "name list celtic.txt",   "name list japanese.txt"};
        // The whole lowered name must match, so the table entries have to stay in lower case. The
        // Persian list, at index 2, gets a first byte of 2 for region 3.
        for (uint8_t nRegion = 0; nRegion < 9; ++nRegion) {
            if (name != s_apszNameLists[nRegion]) continue;
            Bytes bytes = ReadBytes(path);
            bytes.insert(bytes.begin(), nRegion);
            AddSeed("PersonNames", SeedName(path), std::move(bytes));
        }
    }
}

// Gives a path map a grid of 16 x 16 cells over the same world: the demo grids are large.
void ShrinkGrid(CPathMapInformation& map)
{
    if (!map.HasCostGrid()) return;
    const CSize2i cell = map.GetCellSize();
    const int nWidth = map.GetColumns() * cell.width, nHeight = map.GetRows() * cell.height;
    // The cell size is the world's size divided by 16, rounded down, so a width of 800 gives cells
    // 50 wide and 16 columns. The minimum of 1 keeps a world narrower than 16 units from getting
    // cells of size zero.
    map.Init(nWidth, nHeight, std::max(1, nWidth / 16), std::max(1, nHeight / 16), 1, false, 0);
}

// The first battlefield with small path grids, and its path controller, graph and path map each as a
// record of its own.
void AddBattlefieldRecords(const fs::path& demo)
{
    // Directory order is unspecified, so "first" means the first file the iterator yields that
    // also opens and reads; others are skipped.
    for (const auto& entry : fs::recursive_directory_iterator(demo)) {
        if (Lower(entry.path().extension().string()) != ".ted") continue;
        CFile file;
        CBattlefieldInfo info;
        if (!file.Open(entry.path().c_str(), "rb") || !info.Read(file)) continue;
        // Shrinking has to come before the writes below: the controller, graph and path map
        // records are all taken from this same shrunken controller.
        ShrinkGrid(info.m_PathController);
        ShrinkGrid(info.m_SecondPathController);
        AddWritten("Battlefield", "small-grid.ted", [&](CFile& out) { return info.Write(out); });
        const CBattlePathController& controller = info.m_PathController;
        AddWritten("PathController", "controller", [&](CFile& out) { return controller.Write(out); });
        AddWritten("Graph", "graph", [&](CFile& out) { return controller.GetGraph().Write(out); });
        // The qualified call writes only the path map part of the controller, not the controller's
        // own record.
        AddWritten("PathMap", "pathmap", [&](CFile& out) { return controller.CPathMapInformation::Write(out); });
        return;
    }
}

// An empty campaign alone and in a list, and a few persons of the first demo campaign.
void AddCampaignRecords(const fs::path& demo)
{
    AddWritten("Campaign", "empty-campaign", [](CFile& out) { return CCampaignData(0).Write(out); });
    AddWritten("CampaignList", "empty-campaign-list", [](CFile& out) {
        CCampaignDataList list;
        list.Add(new CCampaignData(0));
        return list.Write(out);
    });
    for (const auto& entry : fs::recursive_directory_iterator(demo)) {
        if (Lower(entry.path().extension().string()) != ".ste") continue;
        CCampaignDataList list;
        // The empty check guards the dereference of begin() below; such a file is passed over and
        // the next one tried.
        if (!list.ReadFile(entry.path().c_str(), nullptr) || list.empty()) continue;
        CCampaignData& campaign = **list.begin();
        AddWritten("Campaign", "campaign", [&](CFile& out) { return campaign.Write(out); });
        CPersonList persons;
        for (CPerson* pPerson : campaign.m_PersonList) {
            if (persons.size() == 3) break;
            persons.Add(pPerson);
        }
        AddWritten("PersonList", "persons", [&](CFile& out) { return persons.Write(out, false); });
        return;
    }
}

// Each mesh of the demo mesh files as a record of its own.
void AddMeshRecords(const fs::path& demo)
{
    for (const auto& entry : fs::recursive_directory_iterator(demo)) {
        if (Lower(entry.path().extension().string()) != ".mmf") continue;
        CFile file;
        CMeshList meshes(true);
        if (!file.Open(entry.path().c_str(), "rb") || !meshes.Read(file)) continue;
        // The mesh id in the name keeps meshes of one file apart, as in "horse.mmf-3". Unlike the
        // battlefields and campaigns, every file that reads is used.
        for (const CMesh* pMesh : meshes)
            AddWritten("Mesh", SeedName(entry.path()) + "-" + std::to_string(pMesh->GetId()),
                       [&](CFile& out) { return pMesh->Write(out); });
    }
}

// A unit sheet's frame data of 2 x 2 cells, each packed into the sheet's top-left corner.
void AddFrameDataRecords()
{
    AddWritten("ImageShrinkData", "grid2x2", [](CFile& out) {
        CImageShrinkData cells;
        if (!cells.Allocate(2, 2)) return false;
        // For r = 1, c = 1 the full cell is (16, 24, 32, 48) and the trimmed one (18, 25, 30, 47).
        // That is 12 x 22, the size of the packed rectangle, and the three must stay in step if
        // the numbers change.
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                cells.SetCell(r, c, CRect(c * 16, r * 24, c * 16 + 16, r * 24 + 24),
                              CRect(c * 16 + 2, r * 24 + 1, c * 16 + 14, r * 24 + 23), CRect(0, 0, 12, 22));
        return cells.Write(out);
    });
}

void AddShellRecords()
{
    AddWritten("Options", "options", [](CFile& out) { return COptionsInfo().Write(out); });
    AddWritten("SaveSlot", "slot", [](CFile& out) { return CSavedGameSlotInfo().Write(out); });
}

bool WriteSeeds(const fs::path& out, size_t nMaxBytes)
{
    for (auto& [target, seeds] : g_seeds) {
        // Smallest first, so that stopping after two keeps the two smallest. The stable sort
        // leaves seeds of equal size in the order they were added.
        std::stable_sort(seeds.begin(), seeds.end(),
                         [](const SSeed& a, const SSeed& b) { return a.bytes.size() < b.bytes.size(); });
        const fs::path folder = out / target;
        fs::create_directories(folder);
        int nKept = 0;
        // Text files still read when cut (at an even length, for UTF-16 text).
        const bool bCut = target == "LocalText" || target == "NameLookup" || target == "Obj" || target == "Font";
        for (const SSeed& seed : seeds) {
            // With nMaxBytes at 0 neither the size limit nor the limit of two applies, and whole
            // seeds are written.
            if (nMaxBytes > 0 && ((seed.bytes.size() > nMaxBytes && !bCut) || nKept == 2)) continue;
            // Clearing the lowest bit makes the limit even: with 1001, a text of 5000 bytes is cut
            // to 1000, while one of 700 stays whole.
            const size_t nBytes =
                nMaxBytes > 0 ? std::min(seed.bytes.size(), nMaxBytes & ~size_t(1)) : seed.bytes.size();
            std::ofstream file(folder / seed.name, std::ios::binary);
            file.write(reinterpret_cast<const char*>(seed.bytes.data()), std::streamsize(nBytes));
            // A stream that failed to open fails here too, so opening needs no check of its own.
            if (!file) return false;
            ++nKept;
        }
        std::printf("%s: %d seeds\n", target.c_str(), nKept);
    }
    return true;
}

} // namespace

// Returns 2 for wrong arguments and 1 for a missing demo folder or a failed write.
int main(int argc, char** argv)
{
    constexpr const char* USAGE = "usage: makefuzzseeds DEMO OUT [MAX_BYTES]";
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "makefuzzseeds: %d arguments given: 2 or 3 expected\n%s\n", argc - 1, USAGE);
        return 2;
    }
    char* pEnd = nullptr;
    const unsigned long long nMax = argc == 4 ? std::strtoull(argv[3], &pEnd, 10) : 0;
    // strtoull alone would accept leading spaces and a sign, and would wrap "-1" to a huge number,
    // so the first character must be a digit; this also rejects an empty argument. The end pointer
    // catches trailing text as in "12k", and a number too large for the type comes back as its
    // maximum, above the limit.
    if (argc == 4 && (argv[3][0] < '0' || argv[3][0] > '9' || *pEnd != '\0' || nMax > (1ull << 30))) {
        std::fprintf(stderr, "makefuzzseeds: MAX_BYTES '%s' is not a whole number of 0 to %llu\n%s\n", argv[3],
                     1ull << 30, USAGE);
        return 2;
    }
    const fs::path demo = argv[1];
    // Checked first because the directory iterators used below throw on a path they cannot open.
    if (!fs::is_directory(demo)) {
        std::fprintf(stderr, "makefuzzseeds: '%s' is not a folder\n", argv[1]);
        return 1;
    }
    AddDemoFiles(demo);
    AddBattlefieldRecords(demo);
    AddCampaignRecords(demo);
    AddMeshRecords(demo);
    AddShellRecords();
    AddFrameDataRecords();
    const size_t nMaxBytes = size_t(nMax);
    if (!WriteSeeds(argv[2], nMaxBytes)) {
        std::fprintf(stderr, "makefuzzseeds: could not write into '%s'\n", argv[2]);
        return 1;
    }
    return 0;
}
