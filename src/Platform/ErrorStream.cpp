// The program's lines on the error stream.
#include "Platform/ErrorStream.h"

#include <cstdio>

void PLAT_WriteErrorLine(const std::string& text)
{
    std::string line;
    line.reserve(text.size());
    // A line break at the end of the text becomes a blank too, which the next loop drops: "a\n"
    // ends as "a".
    for (const char c : text) line += (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
    while (!line.empty() && line.back() == ' ') line.pop_back();
    std::fprintf(stderr, "%s: %s\n", PLAT_PROGRAM_NAME, line.c_str());
    std::fflush(stderr);
}
