// CEventDatabase: the campaign's scripted events, in the least form the campaign record needs: an
// empty database written and read in its stored layout, so that campaign records carry its place.
#pragma once

class CFile;

class CEventDatabase {
public:
    void Clear(bool bDelete) { (void)bDelete; }
    // Version 1 and four empty parts: definitions, instances, precondition and action maps.
    bool Write(CFile& file) const;
    // Version 1 (or, for old campaign records, the four parts alone). A database that holds
    // entries is refused until the events are kept here: a failed read (logged, file marked).
    bool Read(CFile& file);
    bool ReadParts(CFile& file);
};
