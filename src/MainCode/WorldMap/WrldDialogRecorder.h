// CWrldDialogRecorder: a dialog sink that notes the event dialogs raised and answers them headless.
#pragma once

#include <string>
#include <vector>

#include "MainCode/WorldMap/WrldDialogSink.h"

class CDDModeWrld;

class CWrldDialogRecorder : public CWrldDialogSink {
public:
    struct SRaised {
        std::string m_strKey;
        int m_nDialogId = 0;
        int m_nEventCategory = 0;
        bool m_bEventFlag = false;
        bool m_bQueued = false;
    };

    void OnDialogRaised(const CDDDialog& dialog, const char* pszKey, bool bQueued) override;

    // Closes the open dialog and every queued one, in the order the map shows them: a question (a
    // yes/no box, an offer, a request) with the answer, a box of options with the option (answered when
    // above 0), any other unanswered. Dialogs raised by the answers are closed too. Returns the number
    // closed.
    int AnswerAll(CDDModeWrld& mode, bool bYes, int nOption);

    const std::vector<SRaised>& GetRaised() const { return m_Raised; }
    // The keys raised, comma-separated ("-" for none).
    std::string JoinKeys() const;
    void Clear() { m_Raised.clear(); }

private:
    std::vector<SRaised> m_Raised;
};
