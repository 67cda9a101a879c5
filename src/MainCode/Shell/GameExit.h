// How the program ends on an error: one line on the error stream naming the cause, and its status.
#pragma once

#include <string>
#include <vector>

// Exit statuses: an error that ends the program, and a command line that is not valid.
constexpr int GAME_EXIT_FAILURE = 1;
constexpr int GAME_EXIT_USAGE = 2;

// The usage line the error stream shows for a command line that is not valid.
extern const char* const GAME_USAGE;

// Keeps the first few log lines of level LOG_LEVEL_ERROR or above since the last clear, whatever the
// threshold (off: stops watching). Start-up clears them before each step, the main loop before each
// mode change, so that they tell what went wrong in the step that failed.
void GAME_WatchProblems(bool bOn);
// The kept lines as one text, one space between them.
std::string GAME_GetProblems();
void GAME_ClearProblems();
// Takes the kept lines away (none are kept after) and puts them back: a step whose own lines are no
// cause of a later failure (sound that plays on silently) runs between the two.
std::vector<std::string> GAME_SetProblemsAside();
void GAME_RestoreProblems(std::vector<std::string> problems);
// Message boxes are written to the log too ("caption: text", above the normal threshold), not kept
// as problems: the failure they show is kept from its own log line.
void GAME_LogMessageBoxes(bool bOn);

// The text with each game path in it (a word holding a backslash) replaced by the real path the
// resolver finds for it.
std::string GAME_ResolvePathsInText(const std::string& text);

// Writes "Torvask: cause" (its game paths resolved) as one line to the error stream, also to the
// log at LOG_LEVEL_ERROR; returns the status.
int GAME_ExitWithError(int nStatus, const std::string& cause);
// The cause followed by the kept problem lines ("cause: problems"), or the cause alone.
std::string GAME_WithProblems(const std::string& cause);
