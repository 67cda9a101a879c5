// Fuzz target: the WAV reader, reading every sample of a file that opens.
#include "Sound/WaveReader.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzInput::QuietLog();
    CWaveReader reader;
    if (FAILED(reader.OpenMemory(pData, nSize, "fuzz.wav"))) return 0;
    uint8_t buffer[4096];
    unsigned nRead = 0;
    while (SUCCEEDED(reader.Read(buffer, sizeof buffer, &nRead)) && nRead > 0) {
    }
    if (SUCCEEDED(reader.Rewind())) reader.Read(buffer, sizeof buffer, &nRead);
    return 0;
}
