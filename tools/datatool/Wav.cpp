// datatool wav: loads a WAV file with the game's reader and prints its format and length.
#include "ArgParse.h"
#include "Commands.h"

#include <cstdio>

#include "Platform/AudioFormat.h"
#include "Platform/PathResolver.h"
#include "Sound/WaveReader.h"

// Opens the file, checks in turn that it is readable, playable and not empty, and prints one line
// only when all three hold.
int DATATOOL_Wav(int argc, char** argv)
{
    if (!DATATOOL_ArgCountIs(argc, 1)) return DATATOOL_Fail("usage: datatool wav FILE");
    CWaveReader reader;
    const HRESULT hr = reader.Open(argv[0]);
    // Existence is tested only after a failed open, to tell a missing file from a damaged one.
    if (FAILED(hr) && !PLAT_FileExists(argv[0])) return DATATOOL_Fail("'%s' was not found", argv[0]);
    if (FAILED(hr)) return DATATOOL_Fail("'%s' is not a readable WAV file: %s", argv[0], reader.GetLastError().c_str());
    const SWaveFormat& format = *reader.GetFormat();
    if (!AUDIO_IsPlayableFormat(format))
        return DATATOOL_Fail("'%s' cannot be played: format %u, %u channels of %u bits at %u Hz (the game plays PCM of 8 "
                             "or 16 bits, mono or stereo)",
                             argv[0], format.wFormatTag, format.nChannels, format.wBitsPerSample, format.nSamplesPerSec);
    if (reader.GetSize() == 0) return DATATOOL_Fail("'%s' holds no samples", argv[0]);
    // Bytes divided by the block size count one sample for all channels together: 400 bytes of
    // 16-bit stereo, 4 per block, give 100.
    std::printf("channels %u rate %u bits %u samples %u\n", format.nChannels, format.nSamplesPerSec,
                format.wBitsPerSample, reader.GetSize() / format.nBlockAlign);
    return 0;
}
