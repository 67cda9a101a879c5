// Runs a fuzz target over every file of the folders named on the command line (the stored seeds and
// the inputs that once failed), for builds where the fuzzer's own main is not linked.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize);

namespace {

// Reads the whole file; false when it cannot be read.
bool ReadFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

int main(int argc, char** argv)
{
    int nRun = 0;
    for (int i = 1; i < argc; ++i) {
        std::error_code error;
        if (!std::filesystem::is_directory(argv[i], error)) continue;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(argv[i]))
            if (entry.is_regular_file()) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const auto& path : files) {
            std::vector<uint8_t> bytes;
            if (!ReadFile(path, bytes)) {
                std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
                return 1;
            }
            std::printf("replay: %s (%zu bytes)\n", path.c_str(), bytes.size());
            std::fflush(stdout);
            // A block of exactly the input's size, so that a read past its end is caught.
            const auto pCopy = std::make_unique<uint8_t[]>(bytes.size());
            std::copy(bytes.begin(), bytes.end(), pCopy.get());
            LLVMFuzzerTestOneInput(pCopy.get(), bytes.size());
            ++nRun;
        }
    }
    std::printf("replay: %d inputs ran\n", nRun);
    // A target without a single stored input tests nothing: its seeds are missing.
    return nRun > 0 ? 0 : 1;
}
