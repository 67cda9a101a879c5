// CNation: a clan of the campaign, its government posts, castles, armies and relations.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "MainCode/Campaign/CastleList.h"
#include "DataStructures/MyString.h"
#include "DataStructures/UIntMap.h"
#include "MainCode/Campaign/IntSet.h"
#include "Math/IntList.h"
#include "MainCode/Campaign/NationAssessment.h"
#include "MainCode/Campaign/NationHistory.h"
#include "MainCode/Persons/NationRelationEventList.h"
#include "System/Date.h"
#include "MainCode/Persons/PersonList.h"
#include "MainCode/Campaign/WorldArmyList.h"

class CCampaignData;
class CCastle;
class CFamilyIndex;
class CFile;
class CJob;
class CWorldArmy;
class CWorldArmyList;
class CNationList;
class CPerson;
class CSpecialItemList;
class CPt2i;

class CNation {
public:
    static constexpr int32_t NATION_VERSION = 28;

    CNation() = default;
    CNation(const CNation&) = delete;
    CNation& operator=(const CNation&) = delete;
    virtual ~CNation();

    CMyString GetName() const { return m_strName; }
    CCastle* GetCapital() const { return m_Castles.FindByID(m_nCapitalId); }
    int GetCastleCount() const { return static_cast<int>(m_Castles.size()); }
    int GetPopulation() const;
    // Colour names of the ids 0 to 17; any other id gives an empty text.
    static const char* GetColorName(int nColourId);

    // The posts: each setter writes the job into the person and makes the prime minister his lord
    // (the ruler for the prime minister). A null person empties the post.
    void SetRuler(CPerson* pPerson, bool bOpenHistory);
    void SetPrimeMinister(CPerson* pPerson);
    void SetSuccessor(CPerson* pPerson);
    void SetEconomicMinister(CPerson* pPerson);
    void SetMilitaryMinister(CPerson* pPerson);
    void SetCultureMinister(CPerson* pPerson);
    // The person of the id from the campaign's persons; an unknown id empties the post.
    void SetSuccessorById(int nPersonId);
    void SetEconomicMinisterById(int nPersonId);
    void SetMilitaryMinisterById(int nPersonId);
    void SetCultureMinisterById(int nPersonId);
    // Appointments (NationAppointments.cpp): 0 nothing to do, 1 done, else the refusal code of the
    // link of the chain that failed (successor 64 and 32, prime minister 4 and 2, ministers 8 and 16).
    int AppointSuccessor(CPerson* pPerson, int nPresentJob, int nNextJob, CCastle* pCastle);
    int AppointPrimeMinister(CPerson* pPerson, int nPresentJob, int nNextJob, CCastle* pCastle);
    int AppointMinister(CPerson* pPerson, int nPresentJob, int nPost, int nNextJob, CCastle* pCastle);
    // -1 not allowed, 0 executed, 1 expelled, 2 the person rebels.
    int ExecutePerson(CPerson* pPerson, int nUnused);
    // -1 not allowed, 0 expelled, 1 the person rebels.
    int ExpelPerson(CPerson* pPerson, int nUnused);
    // At the capital, while the clan has fewer than three armies; null when none could be raised.
    CWorldArmy* RaiseClanArmy(int nFlags, int nHomeReserve);
    // Clan-wide consequences of choices on the world map (NationDecisions.cpp).
    void HalveMorale(int nUnused1, int nUnused2);
    // The player's clan judges the person: true puts him to death, false keeps him (his army gains
    // supplies).
    void ResolvePersonDecision(CPerson* pPerson, bool bChoice);
    void OffendGovernors(bool bChoice);
    void ApplyGiftDecision(bool bChoice);
    void ApplyReligionDecision(bool bChoice);

    // The capital (NationCapital.cpp). After the capital's loss: the castles that stay (filled) and
    // the most populous of them as the new capital, or null when none stays.
    CCastle* ChooseNewCapitalAfterLoss(CCastleList& stay, CNation* pConqueror);
    // The court, the treasury and the armies move to the clan's castle; false for another castle.
    bool MoveCapital(CCastle* pCastle);

    // Government and succession (NationGovernment.cpp). Without a capital nobody becomes ruler.
    // Chooses and installs a new ruler after the former one (the post must be empty).
    void MakeNewRuler(int nFormerRulerId, CPersonList candidates);
    // Governors for the castles without one (only the given castle when not null); needs a ruler.
    void AI_Check_GovernmentPersonnel(CCastle* pOnly);
    void CollectOutshoneGovernors(const CPerson* pPerson, CPersonList& out) const;
    CPerson* PickMarriageCandidate(bool bMenOnly, const CPerson* pPartner) const;
    // The id is the ruler's or an official's (an empty post counts as -1).
    bool IsGovernmentMember(int nPersonId) const;
    // Of the clan's persons (ninjas and the unaffiliated left out), 0.0 without anybody.
    double GetAverageLoyalty(bool bAdultsOnly, bool bWithRuler, bool bWithNinjas) const;
    // The n most popular living adults, at most nPerCastle of them from one castle.
    void GetMostPopularPersons(CPersonList& out, int n, int nPerCastle, bool bWithOfficials, bool bWithRuler) const;
    // Up to two persons: this clan's candidate (a man or a woman by one draw) and his match in the other.
    void FindMarriageCandidates(const CNation* pOther, CPersonList& out) const;
    // The ruler's close relatives, oldest first; the index, when given, replaces the scan of all persons.
    void GetRoyalFamily(bool bWithRuler, int nFlag, CPersonList& out, bool bOtherClans, bool bChildren,
                        bool bSpouse, const CFamilyIndex* pIndex = nullptr) const;
    // Whether GetRoyalFamily with these switches would list the person, without listing anyone.
    bool IsInRoyalFamily(const CPerson* pPerson, bool bWithRuler, bool bOtherClans, bool bChildren,
                         bool bSpouse) const;
    void CollectPersons(CPersonList& out, bool bAvailableOnly, bool bWithUnaffiliated, int nLoyaltyAbove,
                        bool bWithRetainers) const;
    // The clan's persons who would follow the person in a rebellion.
    void CollectRebelFollowers(const CPerson* pPerson, CPersonList& out) const;
    void CollectRelatedNations(CNationList& out, int nRelationFlag) const;

    // War and treaties (NationTreaties.cpp). Declaring war ends the treaties of both sides, spreads
    // the declarer's reputation and, on the player's clan, leaves one notice per declaring clan.
    void DeclareWar(CNation* pTarget, int nReason, CPerson* pPerson = nullptr, bool* pbNotified = nullptr,
                    CNation* pInstigator = nullptr);
    // Rolls once (chance -1: computed); on success the war ends on both sides.
    bool MakePeace(CNation* pOther, int nCause, CPerson* pNegotiator, double dChance, double dBonus);
    int GetChanceToDeclareWar(const CNation* pOther) const;
    void BreakMilitaryTreaty(CNation* pPartner, int nCause, int nUnused, bool bTellOthers);
    void BreakPoliticalTreaty(CNation* pPartner, int nUnused, bool bTellOthers);
    void BreakTradeTreaty(CNation* pPartner, int nUnused, bool bTellOthers);
    double GetChanceOfSigningMilitaryTreatyOverOtherAllies(const CNation* pOther, CNationList& conflicting) const;
    bool WantsMilitaryTreatyWith(const CNation* pOther) const;
    bool SignMilitaryTreaty(CNation* pOther, int nCause, double dChance, CPerson* pNegotiator, double dBonus,
                            bool bExtend);
    bool SignPoliticalTreaty(CNation* pOther, double dChance, CPerson* pNegotiator);
    bool SignTradeTreaty(CNation* pOther, double dChance, CPerson* pNegotiator);
    bool SignJointAttack(CNation* pPartner, double dChance, CPerson* pNegotiator, CNation* pTarget);
    bool ArrangeMarriage(CNation* pOther, double dChance, CPerson* pNegotiator, CPerson* pFirst, CPerson* pSecond,
                         double dBonus);
    // One more of the counter in the ruler's latest reign record for this clan; none without one.
    void CountInReignHistory(int nCounter);

    // Front line, neighbours and the clan's armies and items (NationQueries.cpp).
    void AI_DefineFrontLineAndInnerCities(CCampaignData& campaign);
    void GetNeighbours(CNationList& out, int nMask) const;
    void GetNationsAtMediumDistance(CNationList& out, int nMask, int nReach) const;
    void GetAdjacentNations(CNationList& out, int nMask) const;
    void GetCommonEnemies(const CNation* pOther, CNationList& out) const;
    void CollectGovernors(CPersonList& out) const;
    // Some front-line, then inner castle lies at a rounded straight distance below nDistance.
    bool IsArmyNearCastles(const CWorldArmy* pArmy, int nDistance) const;
    // Land armies of the clan and its military allies (none of the excluded clans) whose straight
    // distance to the point is below the radius, in the campaign's army order (WorldArmyEncounter.cpp).
    void CollectArmiesNear(const CPt2i& point, CWorldArmyList& out, const CNationList& excluded, int nRadius) const;
    void GetSpecialItems(CSpecialItemList& out) const;
    void GetFreeSpecialItems(CSpecialItemList& out) const;
    bool CollectEnemyArmiesInReach(const CPt2i& point, CWorldArmyList& out, bool bMarked) const;
    bool CollectJoiningArmies(const CPt2i& point, CWorldArmyList& out, bool bMarked, const CNationList& opponents,
                              int nRange) const;

    // Army deployment and army queries (NationDeployment.cpp). The roles are filled anew each turn,
    // nearest to the capital first; the reach test holds on both axes.
    void AI_DeployArmies(CCampaignData& campaign);
    void AI_CommandArmies();
    void AI_AssignArmyRoles();
    bool IsArmyWithinReach(const CWorldArmy* pArmy, int nRange, bool bCastles, bool bTerritory, bool bArmies) const;
    int CountArmiesPursuing(const CWorldArmy* pArmy) const;
    int GetTroopsInArmies() const;
    CWorldArmy* FindArmyOfPerson(int nPersonId) const;

    // The turn update and gifts (NationTurn.cpp).
    // The index, when given, spares a pass over all persons (see CCampaignData::UpdateClanTurns).
    // The totals of a clan's castles that every clan's assessment asks of every other clan; taken once
    // for all clans' turn updates, which change none of them (in clan-list order, each with its clan).
    struct SCastleTotals {
        const CNation* pNation = nullptr;
        int nStrength = 0;
        int nFoodLimit = 0;
        int nGovernorStanding = 0;
    };
    SCastleTotals GetCastleTotals() const;
    void TurnUpdate(const CFamilyIndex* pIndex = nullptr, const std::vector<SCastleTotals>* pTotals = nullptr);
    void UpdateAssessment(CCampaignData& campaign, const std::vector<SCastleTotals>* pTotals = nullptr);
    void DriftOfficialsTraits();
    void DistributeGifts(CPersonList recipients);
    void GetOfficials(bool bWithRuler, CPersonList& out) const;
    int CountMarriageTiesWith(const CNation* pOther) const;
    // Clan id (the first clan its spouse served) -> marriage ties, from one pass over the persons.
    std::map<int, int> CountMarriageTiesWithAll(const CFamilyIndex* pIndex = nullptr) const;
    // Relations (NationRelations.cpp). The stored value towards the clan, 50 when none is stored.
    int GetRelation(const CNation* pOther) const;
    // Both ways, from the value GetRelation reports, kept within 0..100; nothing towards itself.
    void AdjustRelation(CNation* pOther, int nChange, int nReason);
    void AdjustRelationWithAll(const CNationList& nations, int nChange, int nReason);
    // 50 both ways with every clan of the campaign, itself included.
    void InitRelations();
    bool IsAtWarWith(const CNation* pOther) const;
    bool IsAtWarWithId(int nId) const;
    bool IsMilitaryAlly(const CNation* pOther) const;
    bool HasMilitaryTreatyWith(const CNation* pOther) const { return IsMilitaryAlly(pOther); }
    bool HasTradeTreatyWith(const CNation* pOther) const;
    bool HasPoliticalTreatyWith(const CNation* pOther) const;
    bool IsFriendlyWith(int nId) const;
    bool IsFriendlyWith(const CNation* pOther) const { return pOther && IsFriendlyWith(pOther->m_nId); }
    bool IsEnemyFriend(const CNation* pOther) const;
    bool IsValidWarTarget(const CNation* pOther) const;
    bool IsCommonEnemy(const CNation* pOther, const CNation* pThird) const;
    bool HasRecentMilitaryTreaty(const CNation* pOther, int nYears) const;
    // 5 this clan, 0 at war, 4 military ally, 3 friendly, 1 hostile, 2 neutral; the flag is 1 << kind.
    int GetRelationKind(const CNation* pOther) const;
    int GetRelationFlag(const CNation* pOther) const { return GetRelationFlagOfKind(GetRelationKind(pOther)); }
    static int GetRelationFlagOfKind(int nKind) { return nKind >= 0 && nKind <= 6 ? 1 << nKind : 64; }
    // The smallest truncated travel cost between a castle of each clan; 2147483647 without pairs.
    int GetMinCastleDistance(const CNation* pOther) const;
    bool IsAdjacent(const CNation* pOther) const;
    bool IsDistant(const CNation* pOther, int nLimit) const;
    bool IsThreatenedBy(const CNation* pOther, int nLimit) const;
    bool IsPreyWithin(const CNation* pOther, int nLimit) const;
    bool WantsToJoin(const CNation* pOther, int nUnused) const;
    bool AnswerJointAttackRequest(CNation* pOther, int nUnused, int& nGold, int& nRelationChange);
    double GetEnvoyChance(const CPerson* pEnvoy, const CNation* pOther) const;
    bool RollEnvoy(const CNation* pOther, const CPerson* pEnvoy) const;
    bool RollNinjaReception(const CNation* pOther, const CPerson* pNinja) const;
    double GetChanceOfSigningTreatySuccessfully(const CNation* pOther, int nKind, const CPerson* pNegotiator,
                                                double dBonus, const CPerson* pSpouse) const;
    // The present adult in the capital of the highest job value (popularity within 10 of it).
    CPerson* GetPersonInCharge(bool bWithRuler) const;

    // Ratings and figures (NationRatings.cpp).
    double GetMilitaryRating() const;
    double GetLeaderTraitFactor() const;
    double GetGovernmentRating(int nKind) const;
    // The minister's political skill x 0.01 (0 without him): kind 4 the culture, 5 the economic minister;
    // another kind rates 0.
    double GetRating(int nKind) const;
    int GetNationalTaxIncome(int nUnused, double dFactor) const;
    // At least 3000; 3000 when the other has no capital or both blended strengths are 0.
    int GetGoldDemand(const CNation* pOther) const;
    // 0 for a clan without people or a religion outside 0..2.
    double GetReligionShare(int nIndex) const;
    int GetMainReligion() const;
    void CollectCastlesByReligion(CCastleList& out, int nIndex, int nThreshold) const;
    // The campaign's items without owner that are available, whichever clan asks (NationEvents.cpp).
    void GetItemsForSale(CSpecialItemList& out) const;
    bool IsComputerControlled() const { return m_bComputerLed; }
    bool HoldsTreatyItems() const;
    bool CanAffordMission(int nKindBits) const;
    // The ninjas of the capital against the first war target (NinjaMissionPlanning.cpp): the job of
    // the mission aimed at the player's clan, which ends the planning, or null.
    CJob* AI_HandleNinjaMissions();
    bool IsRulerOfLowFamily() const;
    int RollRulerMood(int nUnused) const;
    static const char* GetTableName(int nId);
    int GetCastleStrength() const { return m_Assessment.GetCastleStrength(); }

    // The computer's turn for the clan (NationAI.cpp, NationForeignPolicy.cpp, NationPolicies.cpp).
    // force lets the computer govern the player's clan too.
    void AI_Main(bool bForce);
    int DiagnoseProblems(CPerson* pRuler, int nPrevious);
    // 0 nothing for the player; 1, 4 and 7 offers to him (military treaty, peace, marriage); 5 war on him.
    int AI_SetForeignPolicy(bool bForce, int* pnReason);
    void AI_SetNationPolicy(CCampaignData& campaign);
    void AI_SetCastlePolicy(bool bForce);
    void AI_VisitingEmperor();
    // Spends the gold whatever the outcome; false without a visit.
    bool VisitEmperor(int nGold);
    // The palace's gift: the capital pays (not below 0), the emperor's roll on stream 2 against three
    // times the travel days to his city; true when received (favour + 3, the visit mark set).
    bool PayEmperor(int nGold);
    void SetArmyPolicy(int nCode) { m_nArmyPolicyCode = nCode; }
    void CancelJointAttack(CNation* pPartner);
    void SetWarTarget(CNation* pTarget);
    // At its ruler's death: every living person of the clan has the training of his second table halved.
    void HalveSecondTraining();

    // Version 28.
    bool Write(CFile& file);
    // Versions 16 to 28 into a newly constructed clan. Another version, a broken sub-record or a
    // record cut short is a failed read (logged, file marked). Posts and armies stay ids until
    // ConvertLinkIDsToRealPointers.
    bool Read(CFile& file);
    // The posts from their stored person ids, the armies (and the assessment's) from their ids; the
    // listed persons are emptied.
    void ConvertLinkIDsToRealPointers(const std::map<int, CWorldArmy*>& armies,
                                      const std::map<int, CPerson*>& persons);
    int GetStoredPostId(int nPost) const { return m_anStoredPostIds[nPost]; }
    // The date of a treaty with the partner; an absent partner is entered with the default date.
    static CDate& GetTreatyDate(std::map<int, CDate>& dates, int nPartnerId);
    // Ratings 0..1 of the clan's castles: stock per inhabitant, loyalty and output (0 without people).
    double GetStockRating() const;
    double GetLoyaltyRating() const;
    double GetOutputRating() const;
    int GetBlendedStrength() const { return m_Assessment.GetBlendedStrength(); }

    CIntList m_IntListA;
    CIntList m_IntListB;
    // The clan's castle ids in the order of its list, and those of its front-line and inner castles, as
    // read; the link pass restores the three lists from them.
    CIntList m_StoredCastleOrder;
    CIntList m_StoredFrontLine;
    CIntList m_StoredInner;
    int m_nId = 0;
    int m_nColourId = -1;
    int m_nPreferredColour = -1;
    int m_nCapitalId = -1;
    int m_nSecondBannerId = -1;
    int m_nFlagNumber = -1; // the banner id
    int m_nArmyPolicyCode = 25635;
    CPersonList m_ListedPersons; // stored as ids; emptied by the link pass
    CCampaignData* m_pCampaign = nullptr;
    CMyString m_sSecondText;
    int m_nPolicyFlags = 0;
    int m_nStoredIntC = -1;
    double m_dTaxRate = 0.0;
    int m_nTaxIncomeTotal = 0;
    int m_anStoredInts[13] = {};
    int m_nRefreshFlags = 0;
    CDate m_JointTargetDate;
    int m_nJointPartnerId = -1;
    int m_nJointTargetId = -1;
    CIntSet m_MilitaryTreaties;
    CIntSet m_TradeTreaties;
    CIntSet m_PoliticalTreaties;
    CNationAssessment m_Assessment;
    CIntSet m_Enemies;
    CIntList m_IntListC;
    CWorldArmyList m_ArmyList; // the clan's armies (borrowed)
    CNationRelationEventList m_RelationEvents;
    CUIntMap m_RelationValues; // clan id -> 0..100; absent counts as 50
    CUIntMap m_SecondMap;
    CCastleList m_FrontLineCastles;
    CCastleList m_InnerCastles;
    CCastleList m_Castles; // the clan's own castles (borrowed)
    bool m_bComputerLed = true;
    int m_anStoredInts3[3] = {2147483647, 2147483647, 2147483647};
    int m_anTargetCastleIds[2] = {-1, -1};
    int m_anStoredInts2[2] = {-1, -1};
    int m_nOffensiveCountdown = -1;
    int m_nStoredIntE = -1;
    int m_nTreasuryTally = 0;
    uint8_t m_bEmperorVisited = 0;
    int m_nImperialFavour = 50; // standing with the emperor, 0 to 100
    int m_nStanceCode = 3;
    std::map<int, CDate> m_MilitaryTreatyDates;
    std::map<int, CDate> m_PoliticalTreatyDates;
    std::map<int, CDate> m_TradeTreatyDates;
    CMyString m_strName{"UnknownNation"};
    CMyString m_sPeopleName{"UnknownNationians"};
    CMyString m_sPeopleAdjective{"UnknownNationian"};
    CIntSet m_BrokenMilitaryTreaties;
    CIntSet m_BrokenPoliticalTreaties;
    CIntSet m_BrokenTradeTreaties;
    int m_nVersion = 0;
    CNationHistory m_ReignHistory;
    int m_nGiftFund = 0;
    CIntList m_MarriageProposalsReceived; // ids of the clans that proposed a marriage, one entry a proposal
    CIntList m_IntListE;
    CPerson* m_pRuler = nullptr;
    CPerson* m_pPrimeMinister = nullptr;
    CPerson* m_pSuccessor = nullptr;
    CPerson* m_pEconomicMinister = nullptr;
    CPerson* m_pMilitaryMinister = nullptr;
    CPerson* m_pCultureMinister = nullptr;
    CJob* m_pMissionOfTurn = nullptr;
    uint8_t m_bAcceptsMarriage = 1;
    bool m_bGovernorsOffended = false;
    int m_nSecondPopulation = 0;

private:
    // The holder a stored post (0 ruler, 1 successor, 2 prime minister, 3 to 5 the ministers) links to: none
    // for a person of another clan or away from the capital; a holder whose job is not the post's takes it.
    CPerson* LinkPostHolder(int nPost, CPerson* pPerson) const;
    // The steps of the foreign policy (NationForeignPolicy.cpp); a non-zero result ends the operation.
    struct SForeignPolicyTurn;
    void RememberStandingEnemies();
    void FavourClanTwo(CPerson* pRuler);
    void ChooseFirstWarTarget(CPerson* pRuler);
    bool SeekJointAttacks(SForeignPolicyTurn& turn);
    void RefreshAlliances(SForeignPolicyTurn& turn);
    int FaceDominantClan(SForeignPolicyTurn& turn);
    int AttackWeakNeighbour(SForeignPolicyTurn& turn, const CNationList& candidates);
    CNation* FindNearestAlly(const CNationList& allies) const;
    CNation* FindAllysNearestEnemy(const CNation& ally) const;
    int DefendAlly(SForeignPolicyTurn& turn);
    int SeekPeace(SForeignPolicyTurn& turn);
    int OfferMarriage(SForeignPolicyTurn& turn, CNation* pOther, int nCode, const char* pszLeave);
    int OfferMilitaryTreaty(SForeignPolicyTurn& turn, CNation* pOther, bool bWithMarriage);
    int SeekAlliances(SForeignPolicyTurn& turn);
    int SeekPolicyAlliances(SForeignPolicyTurn& turn, const CNationList& candidates);
    int ExpandThroughAlly(SForeignPolicyTurn& turn, bool& bDone);
    int WarOutOfTemper(SForeignPolicyTurn& turn, const CNationList& neighbours);

    void ReadTreatyDates(CFile& file, std::map<int, CDate>& dates);
    void WriteTreatyDates(CFile& file, const std::map<int, CDate>& dates) const;
    bool ReadRest(CFile& file, int nVersion);

    // Posts as stored (ruler, successor, prime minister, economic, military, culture minister) until
    // the link pass.
    int m_anStoredPostIds[6] = {-1, -1, -1, -1, -1, -1};

    void SetPost(CPerson*& pPost, CPerson* pPerson, int nJob);
    CPerson* GetPostHolder(int nPost) const;
    void SetPostHolder(int nPost, CPerson* pPerson);
    int AppointToPost(int nPost, CPerson* pPerson, int nPresentJob, int nNextJob, CCastle* pCastle);
    int MoveHolderOn(int nPost, CPerson* pHolder, int nNextJob);
    bool MayPunish(const CPerson* pPerson) const;
    void LetGoOrRemove(CPerson* pPerson);
    void BreakTreaty(CNation* pPartner, int nKind, bool bTellOthers);
    bool ApplyWarReputation(CNation* pTarget, CNation* pInstigator);
    void ApplyBullyingEffects(CNation* pTarget);
    void EndTreatiesForWar(CNation* pTarget);
    bool SignMinorTreaty(CNation* pOther, int nKind, double dChance, CPerson* pNegotiator);
    bool IsRulerOfHighestFamily() const;
    void DriftRelationWith(CNation& other, const std::map<int, int>& ties);
    CPerson* ChooseFallbackRuler(int nFormerRulerId) const;
    CPerson* ChooseHeir(int nFormerRulerId, const CPersonList& candidates) const;
    CPerson* CreateRulerInCapital() const;
    CPersonList BuildCourt(CCastle* pOld, bool bWithNinjas, CPersonList& newGenerals);
    void SettleAtNewCapital(CCastle& capital, bool bRepairGenerals, const CPersonList& newGenerals);
};
