// CPlayer: who controls one side of a battle: side index, player kind, the controlling machine's
// player id, the side's relation to each of the four sides and a short name; stored as version 2.
#pragma once

#include <cstdint>
#include <string>

class CFile;

// The number of the player at this machine: 1 at program start; the network game's set-up sets it to
// its own player's number.
int32_t PLAYER_GetLocalPlayerId();
void PLAYER_SetLocalPlayerId(int32_t nId);

class CPlayer {
public:
    static constexpr int SIDE_COUNT = 4;
    // Relations to a side.
    static constexpr int RELATION_NONE = 0;
    static constexpr int RELATION_ALLY = 1;
    static constexpr int RELATION_ENEMY = 3;
    // Player kinds: any kind but CONTROLLER_HUMAN is not human.
    static constexpr int CONTROLLER_HUMAN = 0;
    static constexpr int CONTROLLER_COMPUTER = 1;
    static constexpr size_t MAX_NAME = 11;
    static constexpr int32_t VERSION = 2;

    CPlayer() { Reset(); }

    // Everything but the version back to its reset value.
    void Reset();
    // Name, ids and relations; the version stays.
    void Copy(const CPlayer& other);
    bool IsHuman() const { return m_nControllerKind == CONTROLLER_HUMAN; }
    // Whether the player is led from this machine's player id (PLAYER_GetLocalPlayerId).
    bool IsLocalPlayer() const { return m_nPlayerId == PLAYER_GetLocalPlayerId(); }
    int GetRelation(int nSide) const;
    // Sides outside 0 to 3 are ignored.
    void SetRelation(int nSide, int nRelation);
    // Keeps at most MAX_NAME characters.
    void SetName(const std::u16string& name);
    const std::u16string& GetName() const { return m_strName; }

    // Writes version 2 and always succeeds (as far as the file does).
    bool Write(CFile& file) const;
    // Versions 1 (no name: the name stays) and 2. An unknown version, a name longer than MAX_NAME or a
    // record cut short is a failed read that leaves the version 0 and changes nothing else.
    bool Read(CFile& file);

    // The first id.
    int32_t m_nSideIndex = -1;
    int32_t m_nControllerKind = -1;
    int32_t m_nPlayerId = -1;
    // The record last read or written.
    mutable int32_t m_nVersion = 0;

private:
    // The 16-byte player block.
    int32_t m_anRelations[SIDE_COUNT] = {};
    std::u16string m_strName;
};
