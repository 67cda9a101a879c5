// datatool: checks and converts game data with the game's own readers, one subcommand per data kind.
#include "Commands.h"
#include "Lobby.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>

// Turns the command line into a call of one subcommand and passes its exit code back to the shell.
// The table s_commands drives both the search in main and the listing in PrintUsage, so a new
// entry appears in both at once. DATATOOL_Fail is the shared way to report a failure: it writes
// one line to the error stream and returns 1, which callers can return directly as their own exit
// code.
int DATATOOL_Fail(const char* pszFormat, ...)
{
    std::va_list args;
    va_start(args, pszFormat);
    // The prefix, the message and the line break are written separately, so callers pass their
    // text without a trailing newline.
    std::fprintf(stderr, "datatool: ");
    std::vfprintf(stderr, pszFormat, args);
    std::fprintf(stderr, "\n");
    va_end(args);
    return 1;
}

// Entries are listed in this order and searched from the top, so of two equal names the lower one
// could not be reached. The usage text starts after the name, because PrintUsage writes the
// program and subcommand names itself.
static const DatatoolCommand s_commands[] = {
    {"battlefield", "FILE.ted", DATATOOL_Battlefield},
    {"battalions", "GAMEFOLDER SEED FRAMES | GAMEFOLDER split TROOPS CLASS", DATATOOL_Battalions},
    {"field", "GAMEFOLDER NAME SEED FRAMES [open] [free X Y DEPTH] [route X1 Y1 X2 Y2]", DATATOOL_Field},
    {"scene",
     "GAMEFOLDER MAP SEED FRAMES [trace FILE] | GAMEFOLDER replay NAME FRAMES [trace FILE] | billboard FILEID | "
     "sheet CIV TYPE COLOUR CLAN | row ROWS FACING CAMERA",
     DATATOOL_Scene},
    {"battle",
     "GAMEFOLDER MAP SEED FRAMES [orders FILE] [record NAME] [trace FILE] [full] | "
     "GAMEFOLDER replay NAME FRAMES [trace FILE]",
     DATATOOL_Battle},
    {"campaign", "FILE", DATATOOL_Campaign},
    {"deploy", "GAMEFOLDER CAMPAIGN SEED [auto] [all] [record NAME] [battle FRAMES] | GAMEFOLDER replay NAME [bmp OUT] "
               "| anchor W H DIR FACING NOTSIDE1 TERRAIN",
     DATATOOL_Deploy},
    {"engage", "GAMEFOLDER CAMPAIGN_ID SEED FRAMES [computer|alone|up] [list FILE] [clan C] [army A]", DATATOOL_Engage},
    {"check-data", "FOLDER", DATATOOL_CheckData},
    {"effects", "GAMEFOLDER NAME SEED FRAMES [lite] | range ELEVATION SPEED TARGET", DATATOOL_Effects},
    {"economy", "FILE CAMPAIGN_ID SEED N", DATATOOL_Economy},
    {"events", "GAMEFOLDER CAMPAIGN_ID SEED SEASONS [--player CLAN] [--answer yes|no] [--quiet]", DATATOOL_Events},
    {"treaty", "GAMEFOLDER CAMPAIGN_ID SEED PLAYER OTHER [peace|war|sign|break|joint|TARGET|yes|no ...]",
     DATATOOL_Treaty},
    {"turns", "FILE CAMPAIGN_ID SEED N", DATATOOL_Turns},
    {"clan-ai", "FILE CAMPAIGN_ID SEED N [--save-at K OUT] [--resume]", DATATOOL_ClanAI},
    {"autoplay", "GAMEFOLDER CAMPAIGN_ID SEED SEASONS [--save-at K OUT]... | GAMEFOLDER --resume SAVE STATE SEASONS",
     DATATOOL_Autoplay},
    {"march", "GAMEFOLDER CAMPAIGN_ID SEED SEASONS OUT", DATATOOL_March},
    {"worldscreen",
     "GAMEFOLDER (CAMPAIGN_ID SEED | --load SAVE STATE) FRAMES [--city K] [--city-panel] [--army A] "
     "[--overlay KIND] [--seasons S] [--bmp OUT]",
     DATATOOL_WorldScreen},
    {"worldinput", "GAMEFOLDER CAMPAIGN_ID SEED EVENT...", DATATOOL_WorldInput},
    {"palace",
     "GAMEFOLDER CAMPAIGN_ID SEED [look | tab | gold N | sort persons|cities|ninja TYPE | governor PERSON CITY | "
     "transfer CITY PERSON[,PERSON...] | item ITEM PERSON | marry MEMBER PERSON | ninja NINJA city|army ID OPTION | "
     "emperor | treaty CLAN OPTION]... [--bmp OUT]",
     DATATOOL_Palace},
    {"fileid", "N", DATATOOL_FileId},
    {"formations", "FILE [TERRAIN SIDE SEED]", DATATOOL_Formations},
    {"image", "IN OUT.bmp", DATATOOL_Image},
    {"mesh", "IN", DATATOOL_Mesh},
    {"orders", "FILE [SLOTS]", DATATOOL_Orders},
    {"armyai", "GAMEFOLDER MAP SEED FRAMES [mode M] | entry W H FACING NUMBER | groups CODE N L C H",
     DATATOOL_ArmyAI},
    {"paths", "MAPFILE SCENFILE", DATATOOL_Paths},
    {"routine",
     "table FORM SITUATION NC NL NH NF | slot FORM X Y FACING SHIFT | reach TEMPER CLASS DIST | "
     "GAMEFOLDER MAP SEED FRAMES FORM",
     DATATOOL_Routine},
    {"plans",
     "wing ROUTINE ROOT [level L] [temper T] [absent N,...] | ring SITUATION FACING PX PY | "
     "wheel SITUATION FACING PX PY X Y | GAMEFOLDER MAP SEED FRAMES ROOT",
     DATATOOL_Plans},
    {"lobby", "setup GAMEFOLDER BATTLEFIELD | profile FILE [SLOT]", RunLobby},
    {"netmsg", "FILE lobby|deploy|battle host|joiner", DATATOOL_NetMsg},
    {"netpeer", "host PORT SECONDS | join ADDRESS:PORT FILE...", DATATOOL_NetPeer},
    {"netbattle",
     "GAMEFOLDER host PORT MAP SEED FRAMES [orders FILE] [record NAME] [trace FILE] [perturb K] | "
     "GAMEFOLDER join ADDRESS:PORT FRAMES [...]",
     DATATOOL_NetBattle},
    {"persons", "FILE", DATATOOL_Persons},
    {"skirmish", "GAMEFOLDER MAP SEED FRAMES [write FILE | read FILE] | sectors W H FACING", DATATOOL_Skirmish},
    {"wav", "FILE", DATATOOL_Wav},
    {"world", "GAMEFOLDER CAMPAIGN_ID [--overlay OUT.bmp] [--save-master]", DATATOOL_World},
};

// Written to the error stream, which keeps standard output for results. Returns 1 so that main can
// end with it.
static int PrintUsage()
{
    std::fprintf(stderr, "usage: datatool SUBCOMMAND ARGS...\n");
    // An entry with a null function is left out here and passed over by main's search, so it is
    // neither offered nor called.
    for (const DatatoolCommand& command : s_commands)
        if (command.pfnRun) std::fprintf(stderr, "  datatool %s %s\n", command.pszName, command.pszUsage);
    return 1;
}

// For "datatool wav a.wav" argc is 3 and argv[1] is "wav", so DATATOOL_Wav receives a count of 1
// with "a.wav" as its argv[0].
int main(int argc, char** argv)
{
    // Must come before the search, which hands argv[1] to strcmp; without a subcommand that
    // pointer is null.
    if (argc < 2) {
        DATATOOL_Fail("no subcommand given");
        return PrintUsage();
    }
    // The count passed on can be 0, in which case argv[0] of the subcommand is the null that ends
    // the list. A subcommand therefore has to check its count before it reads an argument. Names
    // must match exactly, including letter case.
    for (const DatatoolCommand& command : s_commands)
        if (command.pfnRun && std::strcmp(command.pszName, argv[1]) == 0) return command.pfnRun(argc - 2, argv + 2);
    // The result is dropped because PrintUsage returns the same 1.
    DATATOOL_Fail("unknown subcommand '%s'", argv[1]);
    return PrintUsage();
}
