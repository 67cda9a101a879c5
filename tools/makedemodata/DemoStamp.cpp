// The demo data's stamp: the list of the files one run of the maker wrote, written last, so that a later
// run can tell a whole and current game folder from a missing, cut or outdated one.
#include "DemoStamp.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Keeps a text list of written files under a fixed header line and later checks the folder against
// it. A run has to remove the old stamp first, write its data, then list the files changed since a
// given time. The check reads that list back, compares the stamp's time with the maker's and looks
// for each listed file. It tests that files exist, not what they contain.
constexpr const char* STAMP_HEADER = "makedemodata stamp 1";
// A stamp larger than this, or with a longer line, is broken: the data is written again.
constexpr std::uintmax_t MAX_STAMP_BYTES = 4u << 20;
constexpr size_t MAX_STAMP_LINE = 4096;

// A listed name must stay inside the game folder.
bool IsInsideName(const std::string& line)
{
    if (line.empty() || line.size() > MAX_STAMP_LINE || line.front() == '/') return false;
    // Compares whole path parts, so "a/../b" is refused while "a..b" passes.
    for (const fs::path& part : fs::path(line))
        if (part == "..") return false;
    return true;
}

bool ReadStamp(const fs::path& stamp, std::vector<std::string>& names, std::string& reason)
{
    std::error_code error;
    // The size is taken before any reading, so a missing stamp and an oversized one are both
    // turned down unopened.
    const std::uintmax_t nBytes = fs::file_size(stamp, error);
    if (error) {
        reason = "it holds no stamp (never written, or its last writing did not finish)";
        return false;
    }
    if (nBytes > MAX_STAMP_BYTES) {
        reason = "its stamp is larger than " + std::to_string(MAX_STAMP_BYTES) + " bytes";
        return false;
    }
    std::ifstream in(stamp, std::ios::binary);
    std::string line;
    // The whole line must match, so changing STAMP_HEADER makes every older stamp count as
    // outdated.
    if (!std::getline(in, line) || line != STAMP_HEADER) {
        reason = "its stamp does not begin with \"" + std::string(STAMP_HEADER) + "\"";
        return false;
    }
    while (std::getline(in, line)) {
        if (!IsInsideName(line)) {
            reason = "its stamp names a file outside the folder or of more than " + std::to_string(MAX_STAMP_LINE) +
                     " characters";
            return false;
        }
        names.push_back(line);
    }
    if (names.empty()) {
        reason = "its stamp lists no file";
        return false;
    }
    return true;
}

} // namespace

bool DEMO_IsUpToDate(const fs::path& folder, const fs::path& maker, std::string& reason)
{
    const fs::path stamp = folder / DEMO_STAMP_NAME;
    std::vector<std::string> names;
    if (!ReadStamp(stamp, names, reason)) return false;
    std::error_code error;
    const fs::file_time_type stampTime = fs::last_write_time(stamp, error);
    const fs::file_time_type makerTime = error ? stampTime : fs::last_write_time(maker, error);
    if (error) {
        reason = "the maker's own file '" + maker.string() + "' cannot be found";
        return false;
    }
    // Equal times pass: only a maker strictly newer than the stamp forces a new writing.
    if (makerTime > stampTime) {
        reason = "the demo data maker is newer than it";
        return false;
    }
    for (const std::string& name : names) {
        if (!fs::exists(folder / name, error)) {
            reason = "its file '" + name + "' is missing";
            return false;
        }
    }
    return true;
}

bool DEMO_RemoveStamp(const fs::path& folder)
{
    std::error_code error;
    // Removing a file that isn't there sets no error, so a folder without a stamp counts as
    // success.
    fs::remove(folder / DEMO_STAMP_NAME, error);
    return !error;
}

bool DEMO_WriteStamp(const fs::path& folder, fs::file_time_type since)
{
    std::vector<std::string> names;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        if (!it->is_regular_file(error) || it->path().filename() == DEMO_STAMP_NAME) continue;
        // Files older than since, such as a player's kept options, stay off the list, so losing
        // them later doesn't make the data outdated.
        if (fs::last_write_time(it->path(), error) >= since)
            names.push_back(it->path().lexically_relative(folder).string());
    }
    if (error || names.empty()) return false;
    const fs::path stamp = folder / DEMO_STAMP_NAME;
    // The list goes to a side file in the same folder, and the inner block closes it before the
    // rename, so a cut writing never stands under the stamp's name.
    const fs::path part = folder / (std::string(DEMO_STAMP_NAME) + ".part");
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << STAMP_HEADER << '\n';
        for (const std::string& name : names) out << name << '\n';
        out.flush();
        if (!out) return false;
    }
    fs::rename(part, stamp, error);
    return !error;
}
