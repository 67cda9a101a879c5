// CClanDistanceScope: while the clans play their computer turn, the least travel cost between the castles
// of two clans is worked out once for each pair of castle lists; a castle changing hands gives its old
// and new owner's lists new stamps, so their pairs are worked out anew. Travel costs stay as they are
// while a scope is open.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class CCampaignData;
class CCastle;
class CCastleList;

class CClanDistanceScope {
public:
    // Opens the scope unless one is open already (the outer one then serves).
    explicit CClanDistanceScope(const CCampaignData& campaign);
    CClanDistanceScope(const CClanDistanceScope&) = delete;
    CClanDistanceScope& operator=(const CClanDistanceScope&) = delete;
    ~CClanDistanceScope();

    // The least cost from a castle of theirs to the position of a castle of mine (null castles left out;
    // INT_MAX without a pair): kept by an open scope of the campaign, else worked out at each call.
    static int GetMinCastleDistance(const CCampaignData* pCampaign, const CCastleList& mine,
                                    const CCastleList& theirs);

private:
    // A castle of a pair's far end: its city index and, for the castles of mine, its cell.
    struct SEnd {
        const CCastle* pCastle;
        int nCity;
        int nCell;
    };

    static int Compute(const CCastleList& mine, const CCastleList& theirs);
    static int ComputeByCityCosts(const CCampaignData& campaign, const CCastleList& mine, const CCastleList& theirs,
                                  std::vector<SEnd>& ends);

    const CCampaignData* m_pCampaign;
    bool m_bOpen;
    // Keyed by the stamps of the two lists.
    std::map<std::pair<uint64_t, uint64_t>, int> m_Distances;
    std::vector<SEnd> m_Ends;
};
