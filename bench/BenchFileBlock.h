// The yardstick of the readers' benchmarks: a whole file read into memory in one block.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "System/File.h"

inline void BENCH_ReadFileBlock(benchmark::State& state, const std::string& path)
{
    std::vector<uint8_t> block;
    for (auto _ : state) {
        CFile file;
        if (!file.Open(path.c_str(), "rb")) state.SkipWithError("open failed");
        block.resize(file.GetSize());
        if (!file.Read(block.data(), static_cast<unsigned>(block.size()))) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(block.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(block.size()));
}
