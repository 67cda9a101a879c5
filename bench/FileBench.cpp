// Benchmarks of CFile: a 16 MiB file of 4-byte fields read one field at a time, against one fread.
#include "System/File.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr size_t FIELD_COUNT = 4 * 1024 * 1024;

// The shared input file, made once and removed at exit.
class CBenchFile {
public:
    CBenchFile()
    {
        std::string folder = (std::filesystem::temp_directory_path() / "torvask-bench-XXXXXX").string();
        if (!mkdtemp(folder.data())) std::abort();
        m_folder = folder;
        m_path = folder + "/fields.bin";
        std::vector<uint32_t> fields(FIELD_COUNT);
        // The product is cut to 32 bits. As the factor is odd, no two of the fields are equal.
        for (size_t i = 0; i < FIELD_COUNT; ++i) fields[i] = static_cast<uint32_t>(i * 2654435761u);
        FILE* pFile = std::fopen(m_path.c_str(), "wb");
        if (!pFile || std::fwrite(fields.data(), 4, FIELD_COUNT, pFile) != FIELD_COUNT) std::abort();
        std::fclose(pFile);
    }
    ~CBenchFile()
    {
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_folder;
    std::string m_path;
};

const CBenchFile& BenchFile()
{
    // Made on the first call and shared by both benchmarks, which fetch the path before their
    // loops so that writing the file is not timed.
    static const CBenchFile file;
    return file;
}

void BM_CFileReadFields(benchmark::State& state)
{
    const std::string& path = BenchFile().Path();
    for (auto _ : state) {
        CFile file;
        if (!file.Open(path.c_str(), "rb")) state.SkipWithError("open failed");
        uint32_t nSum = 0;
        uint32_t nField = 0;
        for (size_t i = 0; i < FIELD_COUNT; ++i) {
            // One call per field is the cost being measured; opening and closing the file fall
            // into the same iteration but happen only once for some four million reads.
            file.Read(&nField, 4);
            // The sum wraps at 32 bits, which does no harm: it only makes sure that each field
            // read is used.
            nSum += nField;
        }
        benchmark::DoNotOptimize(nSum);
        file.Close();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * FIELD_COUNT * 4);
}
BENCHMARK(BM_CFileReadFields)->Unit(benchmark::kMillisecond);

void BM_FreadBlock(benchmark::State& state)
{
    const std::string& path = BenchFile().Path();
    for (auto _ : state) {
        // Allocating and zeroing the 16 MiB is part of the timed work, as the block has to be held
        // somewhere before it is summed.
        std::vector<uint32_t> fields(FIELD_COUNT);
        FILE* pFile = std::fopen(path.c_str(), "rb");
        if (!pFile || std::fread(fields.data(), 4, FIELD_COUNT, pFile) != FIELD_COUNT) state.SkipWithError("fread failed");
        if (pFile) std::fclose(pFile);
        uint32_t nSum = 0;
        // Adds up the fields as the other benchmark does, so the two differ in how they read and
        // not in what they do with the values.
        for (const uint32_t nField : fields) nSum += nField;
        benchmark::DoNotOptimize(nSum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * FIELD_COUNT * 4);
}
BENCHMARK(BM_FreadBlock)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
