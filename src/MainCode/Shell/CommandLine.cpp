// The command line: which mode the program starts in and what a network start asks for.
#include "MainCode/Shell/CommandLine.h"

#include "DataStructures/StrUtil.h"
#include "MainCode/Shell/GameExit.h"
#include "System/Log.h"

namespace {

// These go into nFirstMode; when neither is set, the result keeps its default of 13.
constexpr int MODE_CONNECT = 16;
constexpr int MODE_CREATE_GAME = 17;
// The address part of "-join" is looked at for this many characters.
constexpr size_t ADDRESS_SCAN = 20;

const char* const VALID_PARAMETERS =
    "Valid Parameters:\n\t-host [port number to host on]\n\t-playersName \"name\" (quotes required)\n\t-join [ip "
    "address of hosted game(s)][:port number of hosted game(s) (note the colon at the start of the port "
    "number)]\n";

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Stops at the first character that is not a digit or after COMMANDLINE_MAX_PORT of them:
// "2300abc" gives "2300", "abc" gives an empty text. The port stays text and no numeric range is
// applied.
std::u16string LeadingDigits(std::string_view text)
{
    size_t n = 0;
    while (n < text.size() && n < size_t(COMMANDLINE_MAX_PORT) && IsDigit(text[n])) ++n;
    return STR_ToWideString(text.substr(0, n));
}

// Digits and points from the start, ending at the first other character.
std::u16string AddressOf(std::string_view text)
{
    size_t n = 0;
    while (n < text.size() && n < ADDRESS_SCAN && (IsDigit(text[n]) || text[n] == '.')) ++n;
    // The scan may take one character more than the result may hold: a run of 20 digits and points
    // is cut to 19.
    if (n > size_t(COMMANDLINE_MAX_ADDRESS)) n = COMMANDLINE_MAX_ADDRESS;
    return STR_ToWideString(text.substr(0, n));
}

// Only what follows the first colon counts: ":2300" gives "2300", and a text without a colon
// leaves the port empty.
std::u16string PortOfAddress(std::string_view text)
{
    const size_t nColon = text.find(':');
    if (nColon == std::string_view::npos) return {};
    return LeadingDigits(text.substr(nColon + 1));
}

// The value word that may follow "-host" or "-join": absent when the next word is another option.
const std::string* OptionalValue(const std::vector<std::string>& words, size_t& i)
{
    // An empty word counts as a value; testing empty() first keeps [0] off an empty string.
    if (i + 1 >= words.size() || (!words[i + 1].empty() && words[i + 1][0] == '-')) return nullptr;
    // Moving the caller's index onto the value makes the caller's loop step past it. The pointer
    // leads into words, so that vector must not change while it is in use.
    return &words[++i];
}

std::string Joined(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& word : words) {
        // An empty word is written as two quotes, so an empty text can only mean that no word has
        // been added yet.
        if (!text.empty()) text += ' ';
        text += word.find(' ') == std::string::npos && !word.empty() ? word : "\"" + word + "\"";
    }
    return text;
}

// Gives false in every case, so that the parser can log and fail in one return statement.
bool Invalid(const std::vector<std::string>& words)
{
    LOG_Write(LOG_LEVEL_COMMAND_LINE, "The cmd line '%s' is invalid.\n%s", Joined(words).c_str(), VALID_PARAMETERS);
    return false;
}

} // namespace

bool GAME_IsHelpAsked(const std::vector<std::string>& words)
{
    for (size_t i = 0; i < words.size(); ++i) {
        // The word after "-playersName" is skipped as in GAME_ParseCommandLine, so a player named
        // "-h" does not ask for help.
        if (words[i] == "-playersName") ++i;
        else if (words[i] == "--help" || words[i] == "-h") return true;
    }
    return false;
}

std::string GAME_CommandLineHelp()
{
    return std::string(GAME_USAGE) + "\n" + VALID_PARAMETERS +
           "\t-designer (the world map's S key saves the campaign as the campaign start master list)\n"
           "\t--help, -h (this text)\n";
}

std::vector<std::string> GAME_SplitCommandLine(const char* pszText)
{
    std::vector<std::string> words;
    if (pszText == nullptr) return words;
    std::string word;
    bool bInWord = false;
    bool bQuoted = false;
    for (const char* p = pszText; *p != '\0'; ++p) {
        const char c = *p;
        if (c == '"') {
            bQuoted = !bQuoted;
            // A quote alone starts a word, so "" yields an empty word instead of vanishing; quotes
            // inside a word join its parts, as in a"b c"d, which gives ab cd.
            bInWord = true;
        } else if (!bQuoted && (c == ' ' || c == '\t' || c == '\n' || c == '\r')) {
            if (bInWord) words.push_back(word);
            word.clear();
            bInWord = false;
        } else {
            word += c;
            bInWord = true;
        }
    }
    // The last word has no blank after it. A quote left open also ends here, with the rest of the
    // text in one word.
    if (bInWord) words.push_back(word);
    return words;
}

bool GAME_ParseCommandLine(const std::vector<std::string>& words, SCommandLine& result)
{
    result = SCommandLine();
    if (words.empty()) return true;
    bool bHost = false;
    bool bJoin = false;
    const std::string* pHostValue = nullptr;
    const std::string* pJoinValue = nullptr;
    std::string name;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "-playersName") {
            // As the last word, "-playersName" gives an empty name and is no error.
            name = i + 1 < words.size() ? words[++i] : std::string();
        } else if (word == "-host") {
            bHost = true;
            pHostValue = OptionalValue(words, i);
        } else if (word == "-join") {
            bJoin = true;
            pJoinValue = OptionalValue(words, i);
        } else if (word == "-designer") {
            result.bDesigner = true;
        } else if (word == "--help" || word == "-h") {
            result.bHelp = true;
            return true;
        } else {
            // A second value lands here too: in "-host 2300 2301" the option takes 2300 and 2301
            // is invalid.
            return Invalid(words);
        }
    }
    if (!bHost && !bJoin) {
        // The size test also turns down "-designer" followed by "-playersName" and an empty name,
        // which the empty name alone would let through.
        if (result.bDesigner && name.empty() && words.size() == 1) return true;
        return Invalid(words);
    }

    // The cut is made on the narrow text, before it is widened.
    result.strPlayerName = STR_ToWideString(std::string_view(name).substr(0, COMMANDLINE_MAX_NAME));
    // Tested before the join, which is how "-host" wins; a value given to "-join" is then dropped.
    if (bHost) {
        result.nFirstMode = MODE_CREATE_GAME;
        if (pHostValue != nullptr) result.strPort = LeadingDigits(*pHostValue);
        return true;
    }
    result.nFirstMode = MODE_CONNECT;
    if (pJoinValue != nullptr) {
        result.strHostAddress = AddressOf(*pJoinValue);
        result.strPort = PortOfAddress(*pJoinValue);
    }
    return true;
}
