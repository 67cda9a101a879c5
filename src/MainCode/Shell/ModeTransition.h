// CModeTransition: the record through which a mode names its successor and hands it a payload.
#pragma once

#include <memory>

#include "MainCode/BattleSetup/RecordBase.h"

// Mode ids.
constexpr int MODE_QUIT = 0;
constexpr int MODE_BATTLE3D = 4;
constexpr int MODE_DEPLOYMENT = 5;
constexpr int MODE_WORLD_MAP = 6;
constexpr int MODE_AFTER_BATTLE = 7;
constexpr int MODE_CREDITS = 10;
constexpr int MODE_CAMPAIGN_MENU = 11;
constexpr int MODE_MAIN_MENU = 13;
constexpr int MODE_EXIT = 14;
constexpr int MODE_CAMPAIGN_END = 15;
constexpr int MODE_MULTI_CONNECT = 16;
constexpr int MODE_MULTI_CREATE_GAME = 17;
constexpr int MODE_MULTI_SETUP = 18;
constexpr int MODE_MISSION = 20;
constexpr int MODE_ENGAGEMENT_BRIEFING = 22;

class CModeTransition {
public:
    CModeTransition() = default;
    explicit CModeTransition(std::unique_ptr<CRecordBase> pPayload) : m_pPayload(std::move(pPayload)) {}
    // Deletes a payload still held.
    virtual ~CModeTransition() = default;

    CModeTransition(const CModeTransition&) = delete;
    CModeTransition& operator=(const CModeTransition&) = delete;

    int GetCurrentMode() const { return m_nCurrentMode; }
    void SetCurrentMode(int nMode) { m_nCurrentMode = nMode; }
    // 0 ends the program.
    int GetNextMode() const { return m_nNextMode; }
    void SetNextMode(int nMode) { m_nNextMode = nMode; }

    CRecordBase* GetPayload() const { return m_pPayload.get(); }
    void SetPayload(std::unique_ptr<CRecordBase> pPayload) { m_pPayload = std::move(pPayload); }
    // Hands the payload over when it is of the kind T; otherwise it stays and null is returned.
    template <typename T>
    std::unique_ptr<T> TakePayload()
    {
        T* pPayload = dynamic_cast<T*>(m_pPayload.get());
        if (!pPayload) return nullptr;
        m_pPayload.release();
        return std::unique_ptr<T>(pPayload);
    }

private:
    int m_nCurrentMode = 0;
    int m_nNextMode = 0;
    std::unique_ptr<CRecordBase> m_pPayload;
};
