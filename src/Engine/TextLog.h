// The record of the texts the renderer draws, kept only when asked: a file named by the environment
// variable TORVASK_TEXT_LOG (read once, when the first text is drawn), or lines in memory for a test.
// Each different drawn text is recorded once, the first time it is drawn at its place: a line
// "X Y WIDTH ID<tab>TEXT<tab>TAG" with the block's position, wrap width and id, the text in UTF-8 with its line
// breaks written as "\n" (an empty text leaves its part empty) and the block's tag (the text key the block was
// copied from, without its "LUID_", so a filler names its block: "DEMO_FILLER_2713"). The file is appended to and
// flushed line by line, so a script can read it while the program runs and several runs can share it.
#pragma once

#include <string>
#include <vector>

class CTextBlock;

class CTextLog {
public:
    // Records the block when the log is on; one test of a flag when it is off.
    static void Drawn(const CTextBlock& block)
    {
        if (s_bOn) Record(block);
    }

    // The lines in memory from now on (the file, if any, is left alone); Stop ends that.
    static void StartInMemory();
    static void Stop();
    static const std::vector<std::string>& Lines();
    // Whether the line's text is empty or one of the filler words a text id without its words shows.
    static bool IsFiller(const std::string& line);
    // The text part of a line.
    static std::string TextOf(const std::string& line);
    // The lines of Lines() that IsFiller finds.
    static std::vector<std::string> FillerLines();

private:
    static void Record(const CTextBlock& block);

    static bool s_bOn;
};
