// Tests of the command line: first mode, player name, port and host address.
#include "MainCode/Shell/CommandLine.h"

#include "Platform/TempFolder.h"
#include "System/Log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// Feeds literal texts to the command line's splitter, parser and help query and compares what
// comes out. A text goes through GAME_SplitCommandLine first; its words then go to
// GAME_ParseCommandLine, which returns whether the line is valid and fills an SCommandLine, or to
// GAME_IsHelpAsked. The parsed texts are UTF-16, so Narrow converts them before they are compared
// with plain literals.
std::string Narrow(const std::u16string& text)
{
    // Each char16_t becomes one char, which keeps a text intact only while its characters fit, as
    // the ASCII of these cases does.
    return std::string(text.begin(), text.end());
}

} // namespace

TEST(CommandLine, ChoosesTheFirstModeAndFillsTheRequest)
{
    // Over-long or broken values are shortened, not refused: a port keeps 8 digits (123456789
    // gives 12345678), a name 9 characters (Abcdefghijkl gives Abcdefghi) and an address 19. An
    // address ends at the first character that is neither digit nor dot, yet the port after the
    // colon still counts, so 10.0.x.1:99 gives 10.0. and 99. With both switches present, -host
    // wins in either order and the address stays empty.
    const struct {
        const char* pszText;
        int nMode;
        const char* pszName;
        const char* pszPort;
        const char* pszAddress;
    } cases[] = {
        {"", 13, "", "", ""},
        {"   ", 13, "", "", ""},
        {"-host 2302", 17, "", "2302", ""},
        {"-host", 17, "", "", ""},
        {"-host -playersName \"Kenji\"", 17, "Kenji", "", ""},
        {"-playersName \"Kenji\" -host 2302", 17, "Kenji", "2302", ""},
        {"-host 123456789", 17, "", "12345678", ""},
        {"-host 23ab", 17, "", "23", ""},
        {"-host abc", 17, "", "", ""},
        {"-join 192.168.0.7:2350", 16, "", "2350", "192.168.0.7"},
        {"-join 192.168.0.7", 16, "", "", "192.168.0.7"},
        {"-join :2350", 16, "", "2350", ""},
        {"-join myhost", 16, "", "", ""},
        {"-join 10.0.x.1:99", 16, "", "99", "10.0."},
        {"-join 1234567890.1234567890.1", 16, "", "", "1234567890.12345678"},
        {"-join", 16, "", "", ""},
        {"-join 1.2.3.4 -host 77", 17, "", "77", ""},
        {"-host -join 1.2.3.4", 17, "", "", ""},
        {"-host -playersName \"Abcdefghijkl\"", 17, "Abcdefghi", "", ""},
        {"-join 1.2.3.4:5 -playersName \"Two Words\"", 16, "Two Words", "5", "1.2.3.4"},
        // A quoted name is only a name, whatever it holds.
        {"-join 1.2.3.4 -playersName \"-host 9\"", 16, "-host 9", "", "1.2.3.4"},
        {"-host 80 -playersName \"x:1234\"", 17, "x:1234", "80", ""},
        {"-join -playersName \"a:77\"", 16, "a:77", "", ""},
        {"-host -playersName", 17, "", "", ""},
    };
    for (const auto& c : cases) {
        SCommandLine result;
        // No case expects -1, so a parser that left the mode unset would fail, even on the empty
        // line, which must give 13.
        result.nFirstMode = -1;
        ASSERT_TRUE(GAME_ParseCommandLine(GAME_SplitCommandLine(c.pszText), result)) << c.pszText;
        EXPECT_EQ(result.nFirstMode, c.nMode) << c.pszText;
        EXPECT_EQ(Narrow(result.strPlayerName), c.pszName) << c.pszText;
        EXPECT_EQ(Narrow(result.strPort), c.pszPort) << c.pszText;
        EXPECT_EQ(Narrow(result.strHostAddress), c.pszAddress) << c.pszText;
    }
}

TEST(CommandLine, TheDesignerSwitchStandsAloneOrJoinsANetworkStart)
{
    const struct {
        const char* pszText;
        bool bValid, bDesigner;
        int nMode;
    } cases[] = {
        {"-designer", true, true, 13},
        {"-host 2302 -designer", true, true, 17},
        {"-designer -join 1.2.3.4", true, true, 16},
        {"-host 2302", true, false, 17},
        {"-designer -playersName \"Kenji\"", false, false, 13},
    };
    for (const auto& c : cases) {
        SCommandLine result;
        EXPECT_EQ(GAME_ParseCommandLine(GAME_SplitCommandLine(c.pszText), result), c.bValid) << c.pszText;
        // A refused line is judged by the return value alone; the mode in its row is not compared.
        if (!c.bValid) continue;
        EXPECT_EQ(result.bDesigner, c.bDesigner) << c.pszText;
        EXPECT_EQ(result.nFirstMode, c.nMode) << c.pszText;
    }
}

TEST(CommandLine, WithoutHostOrJoinIsInvalidAndLoggedAtLevel200)
{
    CTempFolder folder;
    ASSERT_EQ(LOG_Open((folder / "result.txt").c_str()), S_OK);
    // Switches match as whole words, so -hostile is not -host, and one unknown word spoils an
    // otherwise good line. The last entry is refused because its -host is the value of
    // -playersName.
    const char* const invalid[] = {
        "-playersName \"Kenji\"",
        "-hostile",
        "host",
        "-host 2302 -bogus",
        "-host 2302 extra",
        "-playersName \"-host\"",
    };
    for (const char* pszText : invalid) {
        SCommandLine result;
        EXPECT_FALSE(GAME_ParseCommandLine(GAME_SplitCommandLine(pszText), result)) << pszText;
    }
    LOG_Close();
    std::ifstream in(folder / "result.txt", std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(in)), {});
    // The message repeats the split words joined with blanks, which is why the quotes around Kenji
    // are gone.
    EXPECT_NE(log.find("The cmd line '-playersName Kenji' is invalid.\nValid Parameters:\n\t-host [port number to host "
                       "on]\n\t-playersName \"name\" (quotes required)\n\t-join [ip address of hosted game(s)][:port "
                       "number of hosted game(s) (note the colon at the start of the port number)]\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("The cmd line '-playersName -host' is invalid."), std::string::npos) << log;
}

TEST(CommandLine, SplitsOnBlanksAndKeepsQuotedWordsWhole)
{
    using Words = std::vector<std::string>;
    EXPECT_EQ(GAME_SplitCommandLine(nullptr), Words{});
    EXPECT_EQ(GAME_SplitCommandLine(" \t "), Words{});
    EXPECT_EQ(GAME_SplitCommandLine("-join  1.2.3.4:80\t-playersName \"A b\""),
              (Words{"-join", "1.2.3.4:80", "-playersName", "A b"}));
    // Empty quotes make an empty word, quotes inside a word only keep its blanks (x, y z and w
    // give xy zw), and a quote left open runs to the end of the text.
    EXPECT_EQ(GAME_SplitCommandLine("\"\" x\"y z\"w \"open end"), (Words{"", "xy zw", "open end"}));
}

TEST(CommandLine, HelpIsAskedAnywhereButAsTheName)
{
    // The invalid ones are logged.
    CTempFolder folder;
    ASSERT_EQ(LOG_Open((folder / "result.txt").c_str()), S_OK);
    const struct {
        const char* pszText;
        bool bHelp;
    } cases[] = {
        {"--help", true},
        {"-h", true},
        {"-host 2302 -h", true},
        {"-join 1.2.3.4 --help -playersName \"Kenji\"", true},
        {"-playersName \"-h\" -host", false},
        {"-playersName --help -join", false},
        {"-help", false},
        {"--h", false},
        {"", false},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> words = GAME_SplitCommandLine(c.pszText);
        EXPECT_EQ(GAME_IsHelpAsked(words), c.bHelp) << c.pszText;
        SCommandLine result;
        const bool bValid = GAME_ParseCommandLine(words, result);
        // Help makes a line valid by itself, as -h alone shows, while -help is refused and the
        // empty line is valid without asking for help.
        EXPECT_EQ(bValid && result.bHelp, c.bHelp) << c.pszText;
    }
    LOG_Close();
    const std::string help = GAME_CommandLineHelp();
    // A backward search from position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(help.rfind("usage: torvask ", 0), 0u) << help;
    EXPECT_NE(help.find("--help"), std::string::npos) << help;
}
