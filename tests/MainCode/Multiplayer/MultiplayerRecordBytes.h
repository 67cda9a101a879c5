// Hand-built bytes of the network game's records, for the record and message tests.
#pragma once

#include "Common/ByteBuilder.h"

#include <cstdint>

class CNetBytes : public TByteBuilder<CNetBytes> {
public:
    // A version 2 player record (37 bytes), or version 1 (33 bytes) without the clan.
    CNetBytes& Player(int32_t nVersion, int32_t nId, int32_t nTeam, int32_t nColour, uint8_t bReady, int32_t nSlot,
                      int32_t nClan = 12, int32_t nSide = -1)
    {
        Ints({nVersion, nId, 9, nTeam, nColour});
        Byte(bReady);
        Ints({nSlot, nSide, 1});
        if (nVersion == 2) Int(nClan);
        return *this;
    }
    // A frame record without orders (40 bytes).
    CNetBytes& Frame(int32_t nFrame, int32_t nSpacing, int32_t nTick = 77)
    {
        return Ints({1, nFrame, 123, 1, 0, nSpacing, 100, 5, nTick, -1});
    }
};
