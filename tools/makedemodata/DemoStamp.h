// The demo data's stamp: what one whole run of the maker wrote, written after everything else.
#pragma once

#include <filesystem>
#include <string>

inline constexpr const char* DEMO_STAMP_NAME = "makedemodata.stamp";

// True when the folder holds a stamp newer than the maker's file and every file the stamp lists; else
// false with the reason ("its file 'x' is missing", ...).
bool DEMO_IsUpToDate(const std::filesystem::path& folder, const std::filesystem::path& maker, std::string& reason);
// Removes the stamp before the data is written, so that a run cut short leaves none.
bool DEMO_RemoveStamp(const std::filesystem::path& folder);
// Lists every file of the folder written since the time into the stamp (written whole, then renamed).
bool DEMO_WriteStamp(const std::filesystem::path& folder, std::filesystem::file_time_type since);
