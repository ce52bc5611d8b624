// The legal notice: read to its end before it is acknowledged, read in another language
// after a confirmed change, and a pre-release receiver firmware announced once.
#include "ScreenGlobals.h"
#include "TConfigManager.h"
#include "TEditWidget.h"
#include "TLegal.h"
#include "TParamWriteRecorder.h"
#include "TRegionSettings.h"
#include "TRestartWarningMessage.h"
#include "TVerdaController.h"
#include "TestSupport.h"
#include "ParamNumbers.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace legal_test {

namespace {


// Fixture for the legal notice, built anew for each test in English and German. The notice gets no
// configuration handed to it: SetUp publishes m_Config through the global ConfigManager before the
// notice is made, with LanguageParam at 0 so that each test starts from the first language.
class TLegalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        TRegionSettings::InitializeLanguageStrings();
        m_Config.SetParam(LanguageParam, 0, false);
        m_Legal = std::make_unique<TLegal>(nullptr, QStringList({QStringLiteral("en"), QStringLiteral("de")}));
        m_Legal->Setup();
    }
    void TearDown() override
    {
        // The notice goes first, so that ConfigManager still points to a live configuration while
        // it is destroyed.
        m_Legal.reset();
        ConfigManager = nullptr;
    }

    QPushButton *Acknowledge() const { return m_Legal->GetButton(0); }

    TConfigManager m_Config;
    TVerdaController m_Controller;
    std::unique_ptr<TLegal> m_Legal;
};

// Acknowledging is a latch: position 0 and the middle leave the button disabled, the maximum
// enables it, and scrolling back to 0 does not take that back.
TEST_F(TLegalTest, ALongNoticeIsAcknowledgedOnlyOnceScrolledToItsEnd)
{
    QString text;
    for (int line = 0; line < 400; ++line)
        text += QStringLiteral("Line %1 of the notice.\n").arg(line);
    m_Legal->GetNoticeView()->setPlainText(text);
    m_Legal->ShowWindow(false);
    QScrollBar *bar = m_Legal->GetNoticeView()->verticalScrollBar();
    // Until the text is laid out the bar's maximum is 0 and its start is also its end, so the
    // range has to exist before the positions mean anything.
    ASSERT_TRUE(TestSupport::WaitUntil([bar] { return bar->maximum() > 0; }));
    bar->setValue(0);
    EXPECT_FALSE(Acknowledge()->isEnabled());
    bar->setValue(bar->maximum() / 2);
    EXPECT_FALSE(Acknowledge()->isEnabled());
    bar->setValue(bar->maximum());
    EXPECT_TRUE(Acknowledge()->isEnabled());
    bar->setValue(0);
    EXPECT_TRUE(Acknowledge()->isEnabled()) << "never disabled again";
}

// Picking option 0, already in effect, writes nothing. Option 1 is stored at once and brings up
// the restart warning, whose Cancel puts 0 back and whose Ok keeps 1 and asks for the restart.
TEST_F(TLegalTest, ThePickedLanguageIsStoredAndConfirmedOrUndone)
{
    ASSERT_NE(m_Legal->GetLanguagePicker(), nullptr);
    m_Legal->ShowWindow(true);
    m_Legal->GetButton(1)->click();
    TEditWidget *picker = m_Legal->GetLanguagePicker();
    EXPECT_TRUE(picker->isVisible());
    EXPECT_TRUE(m_Legal->isAncestorOf(picker)) << "within reach above the modal notice";
    EXPECT_EQ(picker->GetItem().Options.size(), 28);
    EXPECT_TRUE(picker->GetItem().OptionsAvailable.value(1)) << "German";
    EXPECT_FALSE(picker->GetItem().OptionsAvailable.value(2)) << "French";

    TParamWriteRecorder recorder;
    recorder.Listen(m_Config, LanguageParam);
    picker->Accept(0);
    EXPECT_TRUE(recorder.writes.isEmpty()) << "the language in effect";
    EXPECT_FALSE(m_Legal->GetRestartWarning()->isVisible());

    m_Legal->OnLanguageButtonClicked();
    picker->Accept(1);
    EXPECT_EQ(m_Config.GetParam(LanguageParam).toInt(), 1);
    EXPECT_TRUE(m_Legal->GetRestartWarning()->isVisible());
    emit m_Legal->GetRestartWarning()->Cancel();
    EXPECT_EQ(m_Config.GetParam(LanguageParam).toInt(), 0);
    EXPECT_EQ(m_Legal->GetLanguage(), 0.0);

    m_Legal->OnValueChange(1);
    EXPECT_FALSE(m_Controller.IsRestartRequired());
    emit m_Legal->GetRestartWarning()->Ok();
    EXPECT_TRUE(m_Controller.IsRestartRequired());
    EXPECT_EQ(m_Config.GetParam(LanguageParam).toInt(), 1);
}

// The warning object does not exist until a report arrives, hence the null check first and the
// null test inside the wait.
TEST_F(TLegalTest, AnAlphaFirmwareReportFromAnotherThreadWarnsOnce)
{
    m_Legal->ShowWindow(true);
    EXPECT_EQ(m_Legal->GetAlphaWarning(), nullptr) << "a release build shows no warning";
    const auto report = [] {
        QThread *thread = QThread::create([] { TVerdaController::EmitGPSReceiverAlphaFirmwareVersion(); });
        thread->start();
        // The thread is joined before it is deleted, since destroying a running QThread is fatal.
        thread->wait();
        delete thread;
    };
    report();
    ASSERT_TRUE(TestSupport::WaitUntil([this] {
        return m_Legal->GetAlphaWarning() && m_Legal->GetAlphaWarning()->isVisible();
    }));
    m_Legal->GetAlphaWarning()->HideWindow();
    // A second showing adds no second warning either.
    m_Legal->ShowWindow(true);
    report();
    // A second warning could only be seen after pending events have run, so they are run before
    // the check that nothing shows.
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_Legal->GetAlphaWarning()->isVisible());
}

} // namespace

} // namespace legal_test
