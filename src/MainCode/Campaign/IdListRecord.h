// CAMPAIGN_ functions for the id form of the list records: int version 1, int count, count ids.
#pragma once

#include <vector>

class CFile;

// Appends the stored ids. Another version, a count the bytes left cannot hold or a record cut short
// is logged (naming pszWhat), marks the file as failed and leaves ids as they were.
bool CAMPAIGN_ReadIdList(CFile& file, std::vector<int>& ids, const char* pszWhat);
void CAMPAIGN_WriteIdList(CFile& file, const std::vector<int>& ids);
// Reads the version and count of a list record whose entries follow; false (logged, file marked) on
// another version or a count the bytes left cannot hold with entries of nMinEntryBytes each.
bool CAMPAIGN_ReadListHeader(CFile& file, int& nCount, unsigned nMinEntryBytes, const char* pszWhat);
