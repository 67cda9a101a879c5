// CWrldEngagement: an engagement's battlefield and the morale and movement changes of an auto-resolved battle.
#pragma once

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
};
