// The command line: which mode the program starts in and what a network start asks for.
#pragma once

#include <string>
#include <vector>

constexpr int COMMANDLINE_MAX_NAME = 9;
constexpr int COMMANDLINE_MAX_PORT = 8;
constexpr int COMMANDLINE_MAX_ADDRESS = 19;

// What the command line asks for. The shell puts the texts into the host request (mode 17) or the
// join request (mode 16) that it hands to the first mode; for the main menu (13) they stay empty.
struct SCommandLine {
    int nFirstMode = 13;
    // "-playersName" followed by the name: at most COMMANDLINE_MAX_NAME characters.
    std::u16string strPlayerName;
    // The digits after "-host", or after the colon of the address after "-join".
    std::u16string strPort;
    // "-join": the digits and points at the start of the address, before any ':' or '-'.
    std::u16string strHostAddress;
    // "--help" or "-h" (not as the name): the program shows its usage and ends.
    bool bHelp = false;
    // "-designer": the world map's S key writes the running campaign into the campaign start master list.
    bool bDesigner = false;
};

// Splits a command-line text into its words: blanks separate, double quotes group (and are removed),
// so a quoted name may hold blanks or look like an option.
std::vector<std::string> GAME_SplitCommandLine(const char* pszText);

// Reads the words of the command line (without the program's name). Options are whole words:
// "-host [port]", "-join [address][:port]" and "-playersName name" in any order; "-host" wins over
// "-join"; the word after "-playersName" is always the name. No words, or "-designer" alone: the main
// menu; "-designer" may join any command line. A command line with neither "-host" nor "-join" (besides
// "-designer"), or with a word that is none of these options or their values,
// is logged at level 200 with the valid options and gives false: the program ends. "--help" or "-h"
// anywhere but as the name gives true with bHelp set and nothing else filled.
bool GAME_ParseCommandLine(const std::vector<std::string>& words, SCommandLine& result);

// "--help" or "-h" among the words, not as the name: read before anything starts (nothing is logged).
bool GAME_IsHelpAsked(const std::vector<std::string>& words);
// The usage and the valid options, as "--help" shows them.
std::string GAME_CommandLineHelp();
