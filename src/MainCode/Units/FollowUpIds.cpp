// CFollowUpIds: the follow-up id list record (the int list record, version 1).
#include "MainCode/Units/FollowUpIds.h"

#include <cstdint>
#include <vector>

#include "System/File.h"
#include "System/Log.h"

// Stores and loads a list of ints as a record of version, count and values. Read checks these in
// the order Write puts them and touches the list only once the whole block is in.
bool CFollowUpIds::Write(CFile& file) const
{
    file.WriteValue<int32_t>(1);
    file.WriteValue(static_cast<int32_t>(size()));
    for (int n : *this) file.WriteValue<int32_t>(n);
    return file.Ok();
}

bool CFollowUpIds::Read(CFile& file)
{
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Int list record in \"%s\": cut short before its version", file.GetPath().c_str());
        return false;
    }
    if (nVersion != 1) {
        // The version itself was read without error, so the file has to be marked as failed
        // explicitly.
        file.SetFailed();
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Int list record in \"%s\": unknown version %d", file.GetPath().c_str(), nVersion);
        return false;
    }
    int nCount = 0;
    if (!file.ReadCount(nCount, sizeof(int32_t))) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Int list record in \"%s\": count negative or beyond the end",
                  file.GetPath().c_str());
        return false;
    }
    // The values are read in one block (the count is bounded by the bytes left) before any is added.
    int32_t inPlace[8];
    std::vector<int32_t> more;
    int32_t* pValues = inPlace;
    // Up to 8 values fit the array on the stack; from 9 on the vector holds them all and must
    // outlive the use of pValues.
    if (static_cast<size_t>(nCount) > std::size(inPlace)) {
        more.resize(static_cast<size_t>(nCount));
        pValues = more.data();
    }
    if (!file.Read(pValues, static_cast<unsigned>(nCount) * sizeof(int32_t))) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Int list record in \"%s\": cut short in its %d values", file.GetPath().c_str(),
                  nCount);
        return false;
    }
    // Room for held and new ids is made at once, so the loop need not grow the list step by step.
    reserve(size() + static_cast<size_t>(nCount));
    for (int i = 0; i < nCount; ++i) push_back(pValues[i]);
    return true;
}
