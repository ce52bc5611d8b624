/*
 * Checks three dialogs over the main background: the seeding prompt, the accuracy warning and the
 * notice of the point limit. After Yes, the seeding prompt polls the receiver until it is ready,
 * starts the seeding once, then polls the seeding status and the fix quality until there is an
 * outcome. Tick calls its timeout handler directly, so waits of hundreds of seconds pass at once.
 * The other two dialogs open on signals of the controller after MakeSystemConnections. The
 * configuration, the log and the GPS data are reached through globals, which the fixture sets up
 * and clears around each test.
 */
#include "TConfigManager.h"
#include "TGPSInfoProxy.h"
#include "TGPSOtherAPI.h"
#include "TStevraHPInitSeeding.h"
#include "TStevraLineWarning.h"
#include "TStevraMaxPointsExceeded.h"
#include "TUserLogAccessor.h"
#include "TVerdaController.h"
#include "TestSupport.h"
#include "ParamNumbers.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace stevra_position_dialogs_test {

namespace {

constexpr EParamID CorrectionSourceParam = EParamID(12571);

// A receiver whose seeding answers the test scripts.
class TSeedingReceiver : public TGPSOtherAPI
{
public:
    bool IsReadyForSeeding() override { return ready; }
    void StartSeeding() override { ++starts; }
    bool GetSeedingStatus(QByteArray &status) override
    {
        // No answer leaves the caller's status as it was; the prompt takes this as a reason to go
        // on waiting, not as a failure.
        if (!answers)
            return false;
        status = this->status;
        return true;
    }

    // By default the receiver is not ready, and it answers with an empty status, which the prompt
    // reads as seeding still running.
    bool ready = false;
    int starts = 0;
    bool answers = true;
    QByteArray status;
};

// The prompt takes the quality from the GPS data and not from the receiver interface, so a test
// has to set it apart from the seeding status.
void SetFixQuality(int quality)
{
    TGPSDataEx record;
    record.FixQuality = quality;
    TGPSInfoProxy().SetGPSDataEx(record, true);
}

// The dialogs on the main background beside a bare central controller whose receiver
// interface is the scripted one, configured for OmniSTAR (source 8).
class TStevraPositionDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        UserLogAccessorPtr = &m_Log;
        TGPSInfoProxy().Reset();
        m_Config.SetParam(CorrectionSourceParam, 8, false);
        m_Controller = std::make_unique<TVerdaController>();
        m_Controller->m_gpsAPI = &m_Receiver;
        m_Background.resize(800, 480);
        m_Background.show();
    }

    void TearDown() override
    {
        // The receiver belongs to the fixture, so it is taken from the controller before the
        // controller is destroyed.
        m_Controller->m_gpsAPI = nullptr;
        m_Controller.reset();
        TGPSInfoProxy().Reset();
        UserLogAccessorPtr = nullptr;
        ConfigManager = nullptr;
    }

    // The prompt as the event manager shows it, answered "Yes".
    TStevraHPInitSeeding &Seed()
    {
        // Each call builds a new prompt and destroys the one before it, so the tick count starts
        // at 0 and a reference from an earlier call must no longer be used.
        m_Seeding = std::make_unique<TStevraHPInitSeeding>(&m_Background);
        m_Seeding->PrepareSeedingPrompt();
        m_Seeding->ShowWindow(false);
        m_Seeding->GetButton(0)->click();
        return *m_Seeding;
    }

    // One tick stands for one second of the prompt's real timer, whose interval is 1000 ms.
    void Tick(int ticks)
    {
        for (int tick = 0; tick < ticks; ++tick)
            m_Seeding->OnStatusTimeout();
    }

    TConfigManager m_Config;
    TUserLogAccessor m_Log;
    TSeedingReceiver m_Receiver;
    std::unique_ptr<TVerdaController> m_Controller;
    QWidget m_Background;
    // Declared after the background it is built on, so it is destroyed first. A Qt parent deletes
    // the children it still has, and this pointer would then delete the dialog a second time.
    std::unique_ptr<TStevraHPInitSeeding> m_Seeding;
};

} // namespace

TEST_F(TStevraPositionDialogsTest, ThePromptAsksWithTheCorrectionSourcesShortName)
{
    // Sources 8 and 22 have a short name. Others, such as 23 or -1, put an empty name into the
    // texts, which leaves two spaces in "Initialize  Seeding".
    const struct
    {
        int source;
        const char *name;
    } cases[] = {{8, "OmniSTAR"}, {22, "TerraSTAR"}, {23, ""}, {-1, ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        m_Config.SetParam(CorrectionSourceParam, c.source, false);
        TStevraHPInitSeeding prompt(&m_Background);
        prompt.PrepareSeedingPrompt();
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(prompt.GetTitle(), QStringLiteral("Initialize %1 Seeding").arg(name));
        EXPECT_EQ(prompt.GetMessage(),
                  QStringLiteral("Do you wish to seed the %1 Position?\nThe tractor MUST not have moved since powering "
                                 "down!")
                      .arg(name));
        EXPECT_EQ(prompt.GetButton(0)->text(), QStringLiteral("Yes"));
        EXPECT_EQ(prompt.GetButton(1)->text(), QStringLiteral("No"));
        EXPECT_EQ(prompt.GetTimer()->interval(), 1000);
    }
}

TEST_F(TStevraPositionDialogsTest, YesWaitsForTheReceiverAndCompletesOnlyWithQualityFive)
{
    TStevraHPInitSeeding &prompt = Seed();
    EXPECT_TRUE(prompt.isVisible());
    EXPECT_EQ(prompt.GetMessage(), QStringLiteral("Please wait while the OmniSTAR position is seeded"));
    EXPECT_FALSE(prompt.GetButton(0)->isEnabled());

    // While the receiver is not ready the prompt only waits and does not ask for the seeding to
    // start.
    Tick(3);
    EXPECT_FALSE(prompt.IsStarted());
    EXPECT_EQ(m_Receiver.starts, 0);
    m_Receiver.ready = true;
    Tick(1);
    EXPECT_TRUE(prompt.IsStarted());
    EXPECT_EQ(m_Receiver.starts, 1);
    // The count goes back to 0 at the start, so the seeding has its full time however long the
    // receiver took to become ready.
    EXPECT_EQ(prompt.GetTickCount(), 0);

    // Still running, no answer, then success at too low a quality: it waits.
    SetFixQuality(5);
    // Quality 5 alone is not enough, because the status is still empty.
    Tick(1);
    m_Receiver.answers = false;
    Tick(1);
    m_Receiver.answers = true;
    m_Receiver.status = "succeed";
    // Now the status says success but the quality is 4. Both conditions must hold in the same
    // poll, which first happens after the quality is set to 5 below.
    SetFixQuality(4);
    Tick(5);
    EXPECT_EQ(prompt.GetMessage(), QStringLiteral("Please wait while the OmniSTAR position is seeded"));
    SetFixQuality(5);
    Tick(1);
    EXPECT_EQ(prompt.GetMessage(), QStringLiteral("OmniSTAR Seeding completed successfully"));
    EXPECT_EQ(m_Receiver.starts, 1);
    EXPECT_TRUE(prompt.GetButton(1)->isHidden());
    ASSERT_TRUE(prompt.GetButton(0)->isEnabled());
    // The tick button only acknowledges.
    prompt.GetButton(0)->click();
    EXPECT_FALSE(prompt.isVisible());
}

TEST_F(TStevraPositionDialogsTest, TheReceiverHasThreeHundredTicksInEachPhase)
{
    // A phase fails on its 301st tick, not on its 300th. A receiver that becomes ready for tick
    // 300 still starts, and the count begins again at 0; 300 more ticks still show the wait and
    // one more gives the failure. A readyOnTick of 0 stands for never ready.
    const struct
    {
        const char *name;
        int readyOnTick;
        QByteArray status;
        int ticksAfterStart;
        const char *message;
    } cases[] = {
        {"never ready", 0, "", 0, "Could not initialize OmniSTAR Seeding"},
        {"ready on the last tick", 300, "", 301, "OmniSTAR Seeding failed"},
        {"ready on the last tick, then too slow", 300, "", 300, "Please wait while the OmniSTAR position is seeded"},
        {"a refusal", 10, "bad position", 1, "OmniSTAR Seeding failed"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_Receiver.ready = false;
        m_Receiver.status.clear();
        TStevraHPInitSeeding &prompt = Seed();
        if (c.readyOnTick == 0) {
            Tick(300);
            EXPECT_EQ(prompt.GetMessage(), QStringLiteral("Please wait while the OmniSTAR position is seeded"));
            Tick(1);
        } else {
            Tick(c.readyOnTick - 1);
            m_Receiver.ready = true;
            Tick(1);
            EXPECT_TRUE(prompt.IsStarted());
            EXPECT_EQ(prompt.GetTickCount(), 0);
            // Set after the start, so the first tick of the second phase reads it. A status that
            // is neither empty nor "succeed" ends the seeding at once: "bad position" needs one
            // tick and not 301.
            m_Receiver.status = c.status;
            Tick(c.ticksAfterStart);
        }
        EXPECT_EQ(prompt.GetMessage(), QString::fromLatin1(c.message));
    }
}

TEST_F(TStevraPositionDialogsTest, WithoutAReceiverTheWaitEndsNotInitialised)
{
    // A missing receiver is treated like one that never becomes ready: the prompt waits out the
    // same 300 ticks and then reports.
    m_Controller->m_gpsAPI = nullptr;
    TStevraHPInitSeeding &prompt = Seed();
    Tick(301);
    EXPECT_EQ(prompt.GetMessage(), QStringLiteral("Could not initialize OmniSTAR Seeding"));
}

TEST_F(TStevraPositionDialogsTest, TheWindowTimerPollsUntilTheOutcomeAndAskingAgainStartsAfresh)
{
    TStevraHPInitSeeding &prompt = Seed();
    // From here the dialog's own timer makes the polls instead of Tick, so the test has to wait
    // for their effects.
    prompt.UseTimer(5);
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return prompt.GetTickCount() > 0; }, 20000));

    m_Receiver.ready = true;
    m_Receiver.status = "failed";
    ASSERT_TRUE(TestSupport::WaitUntil(
        [&] { return prompt.GetMessage() == QStringLiteral("OmniSTAR Seeding failed"); }, 20000))
        << qPrintable(prompt.GetMessage());
    // The outcome stops the polling.
    const int ticks = prompt.GetTickCount();
    // Time enough for the count to rise if the timer were still polling.
    QTest::qWait(30);
    EXPECT_EQ(prompt.GetTickCount(), ticks);

    // The same dialog is used again: the No button, which the outcome had hidden, comes back, and
    // the started state and the count are cleared.
    prompt.PrepareSeedingPrompt();
    EXPECT_FALSE(prompt.GetButton(1)->isHidden());
    EXPECT_FALSE(prompt.IsStarted());
    EXPECT_EQ(prompt.GetTickCount(), 0);
    // "No" leaves the dialog and starts nothing.
    m_Receiver.starts = 0;
    prompt.GetButton(1)->click();
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return !prompt.isVisible(); }, 20000));
    EXPECT_EQ(prompt.GetTickCount(), 0);
    EXPECT_EQ(m_Receiver.starts, 0);
}

TEST_F(TStevraPositionDialogsTest, TheAccuracyWarningNamesThePatternAndTheCause)
{
    TStevraLineWarning warning(&m_Background);
    warning.MakeSystemConnections();
    // The guidance mode chooses the noun: 0 gives Point, 1 Curve, 3 Pivot and 6 Pattern. The id
    // chooses the cause. Ids 2, 3 and 9 all give the mismatch text, which names no pattern, so the
    // mode makes no difference there.
    const struct
    {
        int mode;
        int id;
        const char *message;
    } cases[] = {
        {7, 7, "nothing"},
        {0, 0, "Point can not be set.\nSelected correction source not available."},
        {3, 1, "Pivot can not be set.\nPosition accuracy degraded."},
        {1, 1, "Curve can not be set.\nPosition accuracy degraded."},
        {6, 4, "Pattern can not be set.\nThe selected correction source is not supported by the current receiver "
               "configuration."},
        {0, 3, "Correction source mismatch.\nRepeatability cannot be guaranteed."},
        {3, 2, "Correction source mismatch.\nRepeatability cannot be guaranteed."},
        {5, 9, "Correction source mismatch.\nRepeatability cannot be guaranteed."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        // The mode has to be stored before the signal, as the text is made up when the warning
        // arrives.
        m_Config.SetParam(GuidanceModeParam, c.mode, false);
        emit m_Controller->RepeatabilityWarning(c.id);
        EXPECT_TRUE(warning.isVisible());
        EXPECT_EQ(warning.GetTitle(), QStringLiteral("Accuracy Warning"));
        EXPECT_EQ(warning.GetMessage(), QString::fromLatin1(c.message));
        // Closing the dialog in each pass lets the next visibility check prove that the signal
        // opened it again.
        warning.GetAnswerButton(TMessageDialog::OkButton)->click();
        EXPECT_FALSE(warning.isVisible());
    }
}

TEST_F(TStevraPositionDialogsTest, ThePointLimitIsAnnounced)
{
    TStevraMaxPointsExceeded dialog(&m_Background);
    dialog.MakeSystemConnections();
    // The dialog must be open as soon as the emit returns, since no events are processed before
    // the check.
    emit m_Controller->MaxRecordablePointsExceeded();
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.GetTitle(), QStringLiteral("Path recording aborted."));
    EXPECT_EQ(dialog.GetMessage(), QStringLiteral("Maximum recordable points limit exceeded."));
    dialog.OnOK();
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace stevra_position_dialogs_test
