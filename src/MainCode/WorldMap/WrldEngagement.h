// CWrldEngagement: an engagement's battlefield and the result of an auto-resolved battle applied to both sides.
#pragma once

class CWorldArmyList;

// What the battle formula gives for one engagement.
struct SWrldEngagementResult {
    bool bAttackerWon = false;
    double dAttackerLoss = 0.0;   // fractions of the starting strengths lost
    double dDefenderLoss = 0.0;
    double dRatio = 1.0;          // the strength ratio of the two sides and its inverse
    double dInverseRatio = 1.0;
    int nAttackerStrength = 0;    // the strengths at the start
    int nDefenderStrength = 0;
};

class CWrldEngagement {
public:
    static constexpr int FIELD_BATTLE = -1;

    // A field battle (castle id -1) draws one of the season's field maps on the main random stream
    // (months 0 to 2 the winter maps); any other castle id names its castle's map without a draw.
    static const char* GetBattleTerrainName(int nCastleId, int nMonth);

    // The morale change of a side: trunc(ratio x 2) when it won, trunc(-10 / ratio) when it lost,
    // held within -100 .. 100 (morale lies within 0 .. 100, so a larger change would do no more);
    // a ratio that is not a number changes nothing.
    static int GetMoraleChange(bool bWon, double dRatio);
    // The change of a side's movement points: -1.5 - 15 x max(other / own, 0.2), a side of no
    // strength dividing by 1 so that the change stays finite.
    static double GetMovementChange(int nOwnStrength, int nOtherStrength);
    // The ratio that weighs a side's battle fame: a ratio that is not a number weighs 0, and one
    // beyond MAX_FAME_FACTOR (the inverse of a zero ratio is infinite) weighs as that much.
    static constexpr double MAX_FAME_FACTOR = 1000.0;
    static double GetFameFactor(double dRatio);
    // trunc(strength x loss), held within the int range; 0 for a loss that is not a number.
    static int GetLostStrength(int nStrength, double dLoss);

    // In this order: both sides' morale, the battle fame of every army's persons (the defenders'
    // other value is the defenders' starting strength, not what the attackers lost), and both sides'
    // movement points. The warrior monks' attack passes the army alone as the attackers, no
    // defenders and zero defender loss, inverse ratio and strength.
    static void ApplyEngagementResult(const CWorldArmyList& attackers, const CWorldArmyList& defenders,
                                      const SWrldEngagementResult& result);
};
