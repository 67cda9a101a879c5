// A deterministic generator for the benchmarks' scenarios, apart from the game's streams that the code under test uses.
#pragma once

#include <cstdint>

class CScenarioRandom {
public:
    explicit CScenarioRandom(uint64_t uSeed) : m_uState(uSeed) {}

    int Next(int nRange)
    {
        m_uState = m_uState * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int>((m_uState >> 33) % static_cast<uint64_t>(nRange));
    }

private:
    uint64_t m_uState;
};
