// CPlayer: who controls one side of a battle: side index, human or computer, the controlling
// machine's player id, the side's relation to each of the four sides and a short name.
#pragma once

#include <cstdint>
#include <string>

class CPlayer {
public:
    static constexpr int SIDE_COUNT = 4;
    // Relations to a side.
    static constexpr int RELATION_NONE = 0;
    static constexpr int RELATION_ALLY = 1;
    static constexpr int RELATION_ENEMY = 3;
    // Controller kinds.
    static constexpr int CONTROLLER_HUMAN = 0;
    static constexpr int CONTROLLER_COMPUTER = 1;
    static constexpr size_t MAX_NAME = 11;

    CPlayer() { Reset(); }

    void Reset();
    void Copy(const CPlayer& other) { *this = other; }
    bool IsHuman() const { return m_nControllerKind == CONTROLLER_HUMAN; }
    // Whether the player is led from the machine whose player id is given.
    bool IsLocalPlayer(int32_t nLocalPlayerId) const { return m_nPlayerId == nLocalPlayerId; }
    int GetRelation(int nSide) const;
    // Sides outside 0 to 3 are ignored.
    void SetRelation(int nSide, int nRelation);
    // Keeps at most MAX_NAME characters.
    void SetName(const std::u16string& name);
    const std::u16string& GetName() const { return m_strName; }

    int m_nSideIndex = -1;
    int m_nControllerKind = CONTROLLER_HUMAN;
    int32_t m_nPlayerId = -1;

private:
    int m_anRelations[SIDE_COUNT] = {};
    std::u16string m_strName;
};
