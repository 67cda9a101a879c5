// Fuzz target: the command line, split into words and read as the program's start does.
#include <string>

#include "FuzzInput.h"
#include "MainCode/Shell/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzInput::QuietLog();
    // The text as it arrives: it ends at its first zero byte.
    const std::string text(reinterpret_cast<const char*>(pData), nSize);
    SCommandLine result;
    if (!GAME_ParseCommandLine(GAME_SplitCommandLine(text.c_str()), result)) return 0;
    if (result.strPlayerName.size() > COMMANDLINE_MAX_NAME || result.strPort.size() > COMMANDLINE_MAX_PORT ||
        result.strHostAddress.size() > COMMANDLINE_MAX_ADDRESS)
        __builtin_trap();
    return 0;
}
