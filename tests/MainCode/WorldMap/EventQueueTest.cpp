// Tests of the world map's event dialogs: shown at once or queued, the quiet queue, and the answer dispatchers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "WorldEventFixture.h"

namespace {

// Category and event flag are set after construction, so a test can pair any category with either
// flag value.
std::unique_ptr<CDDDlgConfirm> Question(int nCategory, bool bEventFlag)
{
    auto pBox = CDDDlgConfirm::NewSystemQuestion(1);
    pBox->m_nEventCategory = nCategory;
    pBox->m_bEventFlag = bEventFlag;
    return pBox;
}

// The queue tests compare only pointers, counts and keys, so the content of the dialog does not
// matter to them.
std::unique_ptr<CDDDialog> Notice()
{
    return std::make_unique<CDDDlgClickableImage>("images\\wrld\\none.bmp", CPt2i(213, 171));
}

class EventQueueTest : public CWorldEventTest {};

TEST_F(EventQueueTest, EventRaisedWhileAnotherIsOpenWaitsItsTurnInsteadOfReplacingIt)
{
    m_pMode->ShowEventDialog(Notice(), "FIRST");
    // The raw pointer serves only for comparison; the mode owns the dialog and must keep this one
    // open.
    CDDDialog* pFirst = m_pMode->GetOpenDialog();
    m_pMode->QueueEventDialog(Notice(), "QUEUED");
    m_pMode->ShowEventDialog(Notice(), "SECOND");
    EXPECT_EQ(m_pMode->GetOpenDialog(), pFirst);
    ASSERT_EQ(m_pMode->GetMessageQueue().size(), 2u);
    // With a dialog open the call returns false and takes nothing from the queue, though two are
    // waiting.
    EXPECT_FALSE(m_pMode->ShowNextQueuedDialog());

    EXPECT_EQ(m_Recorder.JoinKeys(), "FIRST,QUEUED,SECOND");
    EXPECT_FALSE(m_Recorder.GetRaised()[0].m_bQueued);
    EXPECT_TRUE(m_Recorder.GetRaised()[2].m_bQueued);
    // The count of 3 covers the open dialog and the two that follow it from the queue.
    EXPECT_EQ(m_Recorder.AnswerAll(*m_pMode, false, 1), 3);
    EXPECT_EQ(m_pMode->GetOpenDialog(), nullptr);
    EXPECT_TRUE(m_pMode->GetMessageQueue().empty());
}

TEST_F(EventQueueTest, QuietModeDeletesOneWaitingDialogPerStepUnshown)
{
    m_pMode->QueueEventDialog(Notice(), "A");
    // A null dialog is dropped before it is recorded, so its key is missing from the joined "A,B"
    // below.
    m_pMode->QueueEventDialog(nullptr, "ignored");
    m_pMode->QueueEventDialog(Notice(), "B");
    m_pMode->SetQuietMode(true);
    // True means that a dialog was taken from the queue, not that one was shown. Two waiting
    // dialogs give true twice, and the third call finds the queue empty.
    EXPECT_TRUE(m_pMode->ShowNextQueuedDialog());
    EXPECT_EQ(m_pMode->GetMessageQueue().size(), 1u);
    EXPECT_EQ(m_pMode->GetOpenDialog(), nullptr);
    EXPECT_TRUE(m_pMode->ShowNextQueuedDialog());
    EXPECT_FALSE(m_pMode->ShowNextQueuedDialog());
    EXPECT_EQ(m_Recorder.JoinKeys(), "A,B");
}

TEST_F(EventQueueTest, EachFrameShowsTheFrontDialogWhileNoneIsOpen)
{
    m_pMode->QueueEventDialog(Notice(), "A");
    m_pMode->QueueEventDialog(Notice(), "B");
    // Remembered before the dialog leaves the queue, to prove that the very same object is opened
    // and not a copy.
    const CDDDialog* pFront = m_pMode->GetMessageQueue().front().get();
    m_pMode->SpecificAction();
    EXPECT_EQ(m_pMode->GetOpenDialog(), pFront);
    m_pMode->SpecificAction();
    EXPECT_EQ(m_pMode->GetMessageQueue().size(), 1u) << "the next waits while one is open";
    m_pMode->CloseOpenDialog();
    m_pMode->SpecificAction();
    EXPECT_TRUE(m_pMode->GetMessageQueue().empty());
}

TEST_F(EventQueueTest, OnlyQuestionsWithTheEventFlagReachTheDispatchers)
{
    struct Case {
        int nCategory;
        bool bEventFlag;
        bool bYes;
        const char* pszDispatcher;
    };
    // A null dispatcher means that neither may run. The flag alone decides this, while the answer
    // picks between the Yes and the No dispatcher.
    const Case cases[] = {
        {3, true, true, "HandleEventDlgConfirmClosingAnwerWasYes()"},
        {0, true, false, "HandleEventDlgConfirmClosingAnwerWasNo()"},
        {1, false, true, nullptr},
        {4, false, false, nullptr},
    };
    for (const Case& c : cases) {
        // Each case must read only its own lines, so the log is closed and its file removed before
        // the dialog is raised.
        LOG_Close();
        std::filesystem::remove(m_dir / "result.txt");
        m_pMode->ShowEventDialog(Question(c.nCategory, c.bEventFlag), "Q");
        m_Recorder.AnswerAll(*m_pMode, c.bYes, 1);
        LOG_Close();
        // The file may not exist when nothing was logged, which counts as an empty log.
        const std::string log = LogExists() ? LogText() : std::string();
        if (!c.pszDispatcher) {
            // This fragment, spelled as in the log, is common to both dispatcher names, so one
            // search rules out both.
            EXPECT_EQ(log.find("AnwerWas"), std::string::npos) << c.nCategory;
            continue;
        }
        const std::string entering = std::string("Entering CDDModeWrld::") + c.pszDispatcher + "\n";
        const std::string exiting = std::string("Exiting CDDModeWrld::") + c.pszDispatcher + "\n";
        const size_t nEnter = log.find(entering);
        ASSERT_NE(nEnter, std::string::npos) << c.nCategory;
        // Nothing is handled between the dispatcher's two lines for a category no handler takes.
        EXPECT_EQ(log.compare(nEnter + entering.size(), exiting.size(), exiting), 0) << log;
    }
}

} // namespace
