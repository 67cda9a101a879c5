// RECORD_ helpers: how the campaign's record readers report a failed read.
#pragma once

#include <string>

class CFile;

// Logs "<record> at offset <n> in "<path>": <reason>" at the bad-input level, marks the file as
// failed and returns false, so that a reader can end with `return RECORD_Fail(...)`. Each enclosing
// record that fails with it adds its own line, so the log names the whole chain.
bool RECORD_Fail(CFile& file, const char* pszRecord, unsigned nOffset, const char* pszReason);
// The same for a version the reader does not know.
bool RECORD_FailVersion(CFile& file, const char* pszRecord, unsigned nOffset, int nVersion);
// Ends a reader: true when every read succeeded, else the failure above with "cut short".
bool RECORD_Finish(CFile& file, const char* pszRecord, unsigned nOffset);
// Marks the file as failed when a sub-record's reader failed: some of the foundation's readers
// report a failure without marking the file.
bool RECORD_Need(CFile& file, bool bOk);
// The first failure reported since the last reset ("<record> at offset <n>: <reason>"), for tools
// that tell a user in one line why a file was refused; "" when none.
void RECORD_ResetFirstFailure();
const std::string& RECORD_GetFirstFailure();
