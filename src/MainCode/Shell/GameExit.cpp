// How the program ends on an error: one line on the error stream naming the cause, and its status.
#include "MainCode/Shell/GameExit.h"

#include <mutex>
#include <utility>
#include <vector>

#include "Platform/ErrorStream.h"
#include "Platform/MessageBox.h"
#include "Platform/PathResolver.h"
#include "System/Log.h"

const char* const GAME_USAGE = "usage: torvask [-host [PORT]] [-join [ADDRESS][:PORT]] [-playersName \"NAME\"] [-designer]";

namespace {

// The first lines since the last clear: the first is nearest the cause, the next ones what it led to.
constexpr size_t MAX_PROBLEMS = 3;
// The network thread logs too.
std::mutex s_problemMutex;
std::vector<std::string> s_problems;
// A message box's own log line says what the box says; it is no cause of its own.
thread_local bool t_bLoggingBox = false;

void KeepProblem(int, const char* pszLine)
{
    if (t_bLoggingBox) return;
    const std::lock_guard lock(s_problemMutex);
    if (pszLine != nullptr && s_problems.size() < MAX_PROBLEMS) s_problems.emplace_back(pszLine);
}

std::string Trimmed(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

bool EndsWord(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '"' || c == '\'' || c == '(' || c == ')' ||
           c == ',' || c == ';';
}

// Above the normal threshold, as bad input is, so that whatever a box said is in the log.
void LogMessageBox(const char* pszCaption, const char* pszText)
{
    t_bLoggingBox = true;
    LOG_Write(LOG_LEVEL_BAD_INPUT, "%s: %s\n", pszCaption, pszText);
    t_bLoggingBox = false;
}

} // namespace

void GAME_LogMessageBoxes(bool bOn)
{
    PLAT_SetMessageLogWriter(bOn ? LogMessageBox : nullptr);
}

std::vector<std::string> GAME_SetProblemsAside()
{
    const std::lock_guard lock(s_problemMutex);
    return std::exchange(s_problems, {});
}

void GAME_RestoreProblems(std::vector<std::string> problems)
{
    const std::lock_guard lock(s_problemMutex);
    s_problems = std::move(problems);
}

void GAME_WatchProblems(bool bOn)
{
    LOG_SetProblemWatcher(bOn ? KeepProblem : nullptr);
    GAME_ClearProblems();
}

std::string GAME_GetProblems()
{
    const std::lock_guard lock(s_problemMutex);
    std::string text;
    for (const std::string& line : s_problems) {
        const std::string trimmed = Trimmed(line);
        if (!trimmed.empty()) text += (text.empty() ? "" : " ") + trimmed;
    }
    return text;
}

void GAME_ClearProblems()
{
    const std::lock_guard lock(s_problemMutex);
    s_problems.clear();
}

std::string GAME_ResolvePathsInText(const std::string& text)
{
    std::string result;
    size_t i = 0;
    while (i < text.size()) {
        if (EndsWord(text[i])) {
            result += text[i++];
            continue;
        }
        size_t nEnd = i;
        while (nEnd < text.size() && !EndsWord(text[nEnd])) ++nEnd;
        // A full stop or colon after a path ends the sentence, not the path.
        size_t nPathEnd = nEnd;
        while (nPathEnd > i && (text[nPathEnd - 1] == '.' || text[nPathEnd - 1] == ':')) --nPathEnd;
        const std::string word = text.substr(i, nPathEnd - i);
        result += word.find('\\') == std::string::npos ? word : PLAT_ResolvePath(word.c_str());
        result += text.substr(nPathEnd, nEnd - nPathEnd);
        i = nEnd;
    }
    return result;
}

int GAME_ExitWithError(int nStatus, const std::string& cause)
{
    const std::string line = GAME_ResolvePathsInText(cause);
    PLAT_WriteErrorLine(line);
    LOG_Write(LOG_LEVEL_ERROR, "%s\n", line.c_str());
    return nStatus;
}

std::string GAME_WithProblems(const std::string& cause)
{
    const std::string problems = GAME_GetProblems();
    return problems.empty() ? cause : cause + ": " + problems;
}
