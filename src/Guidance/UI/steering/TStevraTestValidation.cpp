/*
 * Runs the operator through picking a steering test, following it live and reading or exporting
 * its statistics. OnRefresh sets up the choice of tests, StartTest the running view and
 * OnTestComplete the results view, which decide what Back, Cancel and OK do and which buttons
 * show. A timer advances the performance test, refreshes the painted status line and keeps the
 * export button in step with the USB drive. Two flags steer the closing prompts: m_Exported tells
 * whether the current results were saved, and m_Reset makes the next show begin from the choice of
 * tests.
 */
#include "TStevraTestValidation.h"

#include "TGuidanceInfoProxy.h"
#include "TMessageDialog.h"
#include "TPushButton.h"
#include "TRenderUtils.h"
#include "TSystemSettingsProxy.h"
#include "TUnits.h"
#include "TVerdaController.h"

#include <QPainter>
#include <QPixmap>
#include <QShowEvent>
#include <QTimer>

#include <cmath>

namespace {

const QColor StatusColour(200, 200, 200, 255);
constexpr int StatusTextSize = 14;

// Keeps three decimals whatever the size of the value, so 0.02345 metres reads "0.023".
QString StevraTestValidationFixed(double value)
{
    return QString::number(value, 'f', 3);
}

} // namespace

TStevraTestValidation::TStevraTestValidation(QWidget *parent)
    : TWizardWindow(parent)
    , m_NotSavedDialog(new TMessageDialog(this, tr("Test Results Not Saved"),
                                          tr("Are you sure you want to exit without saving test results?"),
                                          TMessageDialog::YesNoDialog, false, QPixmap()))
    , m_ResultDialog(new TMessageDialog(this, tr("Test Results Saved"), QString(), TMessageDialog::OkDialog, false,
                                        QPixmap()))
    , m_SaveAgainDialog(new TMessageDialog(
          this, tr("Results Saved"), tr("Results have already been saved to USB. Save another copy of the results?"),
          TMessageDialog::YesNoDialog, false, QPixmap()))
    , m_CancelDialog(new TMessageDialog(this, tr("Cancel Calibration"),
                                        tr("Are you sure you want to cancel the calibration in progress?"),
                                        TMessageDialog::YesNoDialog, false, QPixmap()))
    , m_SelectText(tr("Select A Test"))
    , m_AbortHint(tr("(Press back button to abort)"))
    , m_PatternText(tr("Current Pattern Test"))
{
    // Qt shows a child widget together with its parent unless the child was hidden explicitly, so
    // the dialogs are hidden here, before the wizard can first appear.
    for (TMessageDialog *dialog : {m_NotSavedDialog, m_ResultDialog, m_SaveAgainDialog, m_CancelDialog})
        dialog->hide();
}

TStevraTestValidation::~TStevraTestValidation() = default;

void TStevraTestValidation::Setup()
{
    TWizardWindow::Setup();
    SetTitle(tr("Test Validation"));
    SetTitleIcon(QStringLiteral("TestValidationPattern"));
    SetTextVerticalOffset(11);

    const int cx = width() / 2;
    // Rows must keep the order of ETestButton, because GetTestButton uses the enum value as index
    // into the array filled below. Repeat4cmButton is 4, for instance, so the fifth row has to be
    // the 4 cm test. Swapping two rows would hand out the wrong button.
    const struct
    {
        const char *icon;
        QPoint position;
        void (TStevraTestValidation::*slot)();
    } tests[TestButtonCount] = {
        {"TestApproachParallelFromLeft", {cx - 100, 80}, &TStevraTestValidation::OnStartParallelLeft},
        {"TestApproachParallelFromRight", {cx - 50, 80}, &TStevraTestValidation::OnStartParallelRight},
        {"TestApproachAngleFromLeft", {cx, 80}, &TStevraTestValidation::OnStartLeft},
        {"TestApproachAngleFromRight", {cx + 50, 80}, &TStevraTestValidation::OnStartRight},
        {"TestValidationPatternXtrackSmall", {cx - 50, 150}, &TStevraTestValidation::OnStartRepeat4cm},
        {"TestValidationPatternXtrackLarge", {cx, 150}, &TStevraTestValidation::OnStartRepeat10cm},
    };
    for (int index = 0; index < TestButtonCount; ++index) {
        auto *button = new TPushButton(this, -1, QString());
        button->SetIcon(QLatin1String(tests[index].icon), QSize(-1, -1), true);
        button->setGeometry(QRect(tests[index].position, QSize(TestButtonSize, TestButtonSize)));
        connect(button, &QPushButton::clicked, this, tests[index].slot);
        m_TestButtons[index] = button;
    }

    AddControlButton(ExportButton, QStringLiteral("USBExportSettings"), tr("Export Report to USB", "ToolTip"));
    connect(GetControlButton(BackButton), &QPushButton::clicked, this, &TStevraTestValidation::OnAbortTest);
    connect(GetControlButton(ExportButton), &QPushButton::clicked, this, &TStevraTestValidation::OnExportTest);
    connect(&m_Test, &TPerformanceTest::PerformanceTestComplete, this, &TStevraTestValidation::OnTestComplete);
    // The warning goes straight to the controller and bypasses the wizard. If the controller is
    // null when Setup runs, the signal stays unconnected.
    if (VerdaControllerPtr)
        connect(&m_Test, &TPerformanceTest::ShowRepeatabilityWarning, VerdaControllerPtr,
                &TVerdaController::OnShowRepeatabilityWarning);
    connect(m_CancelDialog, &TMessageDialog::Yes, this, &TStevraTestValidation::OnCancelConfirmed);

    m_StatusLine1 = m_SelectText;
    m_StatusLine2 = m_PatternText;

    UseTimer(TickMs);
    connect(GetTimer(), &QTimer::timeout, this, &TStevraTestValidation::OnTimeOut);

    for (TMessageDialog *dialog : {m_CancelDialog, m_NotSavedDialog, m_ResultDialog, m_SaveAgainDialog})
        dialog->SetupIfRequired();
    connect(m_NotSavedDialog, &TMessageDialog::Yes, this, &TStevraTestValidation::OnMessageYes);
    connect(m_NotSavedDialog, &TMessageDialog::No, this, &TStevraTestValidation::OnMessageNo);
    connect(m_SaveAgainDialog, &TMessageDialog::Yes, this, &TStevraTestValidation::OnSaveAgainConfirmed);
}

// --- Steps ---------------------------------------------------------------------------

template <typename TBack, typename TCancel, typename TOk>
void TStevraTestValidation::RewireButtons(TBack back, TCancel cancel, TOk ok)
{
    // Drops every receiver of the three clicked signals before connecting the new ones, including
    // connections made elsewhere. Without this, slots would pile up with each change of view, and
    // one click on Back could both abort a test and ask about saving.
    QPushButton *backButton = GetControlButton(BackButton);
    disconnect(backButton, &QPushButton::clicked, nullptr, nullptr);
    disconnect(GetCancelButton(), &QPushButton::clicked, nullptr, nullptr);
    disconnect(GetOkButton(), &QPushButton::clicked, nullptr, nullptr);
    connect(backButton, &QPushButton::clicked, this, back);
    connect(GetCancelButton(), &QPushButton::clicked, this, cancel);
    connect(GetOkButton(), &QPushButton::clicked, this, ok);
}

void TStevraTestValidation::ShowTestButtons(bool shown)
{
    for (TPushButton *button : m_TestButtons)
        button->setVisible(shown);
}

// Returns to the choice of tests, on a fresh show as well as after an abort or discarded results.
// SetupIfRequired has to come first: until Setup has run, the test button pointers are null and
// ShowTestButtons would dereference them.
void TStevraTestValidation::OnRefresh()
{
    SetupIfRequired();
    SetButtonVisibility(BackButton, false);
    SetButtonVisibility(ExportButton, false);
    SetButtonVisibility(NextButton, false);
    SetButtonVisibility(GetCancelButton(), true);
    SetButtonVisibility(GetOkButton(), true);
    ShowTestButtons(true);
    m_StatusLine1 = m_SelectText;
    m_CloseAfterAnswer = false;
    m_StatusLine2 = m_PatternText;
    SetInstructionText(QString());
    RewireButtons(&TStevraTestValidation::OnAbortTest, &TStevraTestValidation::OnCancel, &TStevraTestValidation::OnOk);
    update();
}

void TStevraTestValidation::StartTest(int type, const QString &startedText)
{
    // A result below 1 means the test did not start, and the wizard then stays on the choice of
    // tests with nothing changed.
    if (m_Test.StartTest(type) < 1)
        return;
    // OnRefresh leaves this flag set; it is cleared in showEvent on a reset. Once a test has been
    // started, Cancel on the choice of tests therefore asks for confirmation, even if that test
    // has ended.
    m_Started = true;
    SetButtonVisibility(BackButton, true);
    SetButtonVisibility(GetOkButton(), false);
    m_StatusLine1 = startedText;
    m_StatusLine2 = m_AbortHint;
    ShowTestButtons(false);
    m_Live = true;
    update();
}

void TStevraTestValidation::StartPatternTest(int type, const QString &startedText)
{
    // The steering pattern flag needs a guidance pattern the steering can follow.
    if (!TGuidanceInfoProxy().IsSteeringEngaged()) {
        m_ResultDialog->SetTitle(tr("Error"));
        m_ResultDialog->SetMessage(tr("Please select a guidance pattern before starting test"));
        m_ResultDialog->ShowWindow(true);
        return;
    }
    StartTest(type, startedText);
}

void TStevraTestValidation::OnStartParallelLeft()
{
    StartTest(TPerformanceTest::LeftParallelTest, tr("Parallel Test: Started"));
}

void TStevraTestValidation::OnStartParallelRight()
{
    StartTest(TPerformanceTest::RightParallelTest, tr("Parallel Test: Started"));
}

void TStevraTestValidation::OnStartRight()
{
    StartTest(TPerformanceTest::RightApproachTest, tr("Approach Test: Started"));
}

void TStevraTestValidation::OnStartLeft()
{
    StartTest(TPerformanceTest::LeftApproachTest, tr("Approach Test: Started"));
}

void TStevraTestValidation::OnStartRepeat4cm()
{
    StartPatternTest(TPerformanceTest::PassToPass4cmTest, tr("Pass to Pass Test (4cm): Started"));
}

void TStevraTestValidation::OnStartRepeat10cm()
{
    StartPatternTest(TPerformanceTest::PassToPass10cmTest, tr("Pass to Pass Test (10cm): Started"));
}

// Requests the abort without restoring the choice of tests. m_Live stays set, so the timer goes on
// showing the state, "Aborting" while the test reports it, until OnTestComplete finds no results
// and calls OnRefresh.
void TStevraTestValidation::OnAbortTest()
{
    m_StatusLine2 = m_PatternText;
    m_Test.Abort();
    update();
}

QString TStevraTestValidation::LiveStatus()
{
    QString prefix;
    switch (m_Test.GetTestType()) {
    case TPerformanceTest::PassToPass4cmTest:
    case TPerformanceTest::PassToPass10cmTest: prefix = tr("Multiple Pass Test:"); break;
    case TPerformanceTest::LeftApproachTest:
    case TPerformanceTest::RightApproachTest: prefix = tr("Approach Test:"); break;
    case TPerformanceTest::RightParallelTest:
    case TPerformanceTest::LeftParallelTest: prefix = tr("Parallel Test:"); break;
    default: break;
    }
    QString state;
    if (m_Test.IsAborting()) {
        state = tr("Aborting");
    } else {
        switch (m_Test.GetState()) {
        case TPerformanceTest::Idle: state = tr("Disengaged"); break;
        case TPerformanceTest::OnLine:
            // The cast drops the fraction, so a remaining distance of 12.9 is shown as 12.
            state = tr("On Line (%0)").arg(int(m_Test.GetRemainingLineDistance()));
            break;
        case TPerformanceTest::WaitingForEngage: state = tr("Engaging"); break;
        default: state = tr("Approaching"); break;
        }
    }
    return prefix + QLatin1Char(' ') + state;
}

void TStevraTestValidation::OnTimeOut()
{
    // Updating first lets the status line show the state of this tick. If the completion slot runs
    // during the update, m_Live is already false and the "Results:" line is not overwritten.
    m_Test.Update();
    if (m_Live) {
        m_StatusLine1 = LiveStatus();
        update();
    }
    UpdateButtonsForUSB();
    // The repeated export runs here, on the tick after the operator's answer, and not inside the
    // dialog's own signal. The flag is cleared before the call so that one answer gives one
    // export.
    if (m_ExportAgain) {
        m_ExportAgain = false;
        OnExportTest();
    }
}

void TStevraTestValidation::OnTestComplete()
{
    m_Live = false;
    SPerformanceTestResults results;
    // No results to fetch, as after an aborted test, leads back to the choice of tests.
    if (!m_Test.GetResults(results)) {
        OnRefresh();
        return;
    }
    m_StatusLine1 = tr("Results:");
    m_StatusLine2.clear();
    // The speed is multiplied by 3.6 to turn metres per second into km/hr: 2.5 becomes "9.000".
    // The 2Sig line is twice the deviation, so 0.012 reads "0.024".
    const QStringList lines {
        tr("XTrack Min: %1m").arg(StevraTestValidationFixed(results.minimumCrossTrack)),
        tr("XTrack Max: %1m").arg(StevraTestValidationFixed(results.maximumCrossTrack)),
        tr("XTrack Avg: %1m").arg(StevraTestValidationFixed(results.meanCrossTrack)),
        tr("XTrack 2Sig: %1").arg(StevraTestValidationFixed(2.0 * results.deviation)),
        tr("Approach Distance: %1m").arg(StevraTestValidationFixed(results.distanceToAcquire)),
        tr("Test Distance %1m").arg(StevraTestValidationFixed(results.distanceOnLine)),
        tr("Average Speed %1 km/hr").arg(StevraTestValidationFixed(results.meanSpeed * 3.6)),
    };
    SetInstructionText(TUnits::InternalToDisplayableFloatStr(lines.join(QLatin1Char('\n'))));
    // New results count as unsaved even if an earlier test was exported; otherwise the export
    // would ask about a second copy and the closing prompts would be skipped.
    m_Exported = false;
    SetButtonVisibility(ExportButton, true);
    SetButtonVisibility(GetOkButton(), true);
    RewireButtons(&TStevraTestValidation::OnBackSave, &TStevraTestValidation::OnCloseSave,
                  &TStevraTestValidation::OnCloseSave);
    UpdateButtonsForUSB();
    update();
}

// --- Export and the saving prompts ---------------------------------------------------

void TStevraTestValidation::UpdateButtonsForUSB()
{
    // A hidden export button is left alone, which is why OnTestComplete calls this right after
    // showing it: the button would otherwise keep an outdated state until the next tick.
    TPushButton *button = GetControlButton(ExportButton);
    if (button && !button->isHidden())
        button->setEnabled(TSystemSettingsProxy().IsExternalDrivePresent());
}

void TStevraTestValidation::OnExportTest()
{
    if (m_Exported) {
        m_SaveAgainDialog->ShowWindow(true);
        return;
    }
    QString name;
    // m_Exported is set on success alone, so after a failed export the operator can try again and
    // is still warned on leaving. The title is set in both branches because StartPatternTest uses
    // the same dialog for its error.
    if (m_Test.SaveResults(name)) {
        m_Exported = true;
        m_ResultDialog->SetTitle(tr("Test Results Saved"));
        m_ResultDialog->SetMessage(tr("Exported results to %1").arg(name));
    } else {
        m_ResultDialog->SetTitle(tr("Test Results Not Saved"));
        m_ResultDialog->SetMessage(tr("Error exporting results"));
    }
    m_ResultDialog->ShowWindow(true);
}

// Hides the window directly, without the OnOk or OnCancel of the base class, and has the next show
// start afresh.
void TStevraTestValidation::CloseWizard()
{
    m_Reset = true;
    setVisible(false);
}

// Cancel and OK both lead here from the results. The prompt appears if the results are unsaved and
// a drive is present; without a drive there is nowhere to save them, and the wizard closes at
// once.
void TStevraTestValidation::OnCloseSave()
{
    if (!m_Exported && TSystemSettingsProxy().IsExternalDrivePresent()) {
        m_CloseAfterAnswer = true;
        m_NotSavedDialog->ShowWindow(true);
        return;
    }
    CloseWizard();
}

// Works like OnCloseSave but leaves m_CloseAfterAnswer false, so a Yes leads back to the choice of
// tests and the wizard stays open.
void TStevraTestValidation::OnBackSave()
{
    if (!m_Exported && TSystemSettingsProxy().IsExternalDrivePresent()) {
        m_NotSavedDialog->ShowWindow(true);
        return;
    }
    OnRefresh();
}

void TStevraTestValidation::OnMessageYes()
{
    // Yes means leaving without saving, so the log is dropped. OnRefresh follows in both cases and
    // also clears m_CloseAfterAnswer, which keeps a later answer from closing the wizard by
    // mistake.
    m_Test.DiscardLog();
    if (m_CloseAfterAnswer)
        CloseWizard();
    OnRefresh();
}

void TStevraTestValidation::OnMessageNo()
{
    m_CloseAfterAnswer = false;
}

void TStevraTestValidation::OnSaveAgainConfirmed()
{
    // Clearing m_Exported lets the export requested for the next tick get past the question that
    // was just answered.
    m_Exported = false;
    m_ExportAgain = true;
}

// --- Closing, showing and painting ---------------------------------------------------

void TStevraTestValidation::OnOk()
{
    m_Reset = true;
    TWizardWindow::OnOk();
}

void TStevraTestValidation::OnCancel()
{
    if (m_Started) {
        m_CancelDialog->ShowWindow(true);
        return;
    }
    m_Reset = true;
    TWizardWindow::OnCancel();
}

void TStevraTestValidation::OnCancelConfirmed()
{
    // Calls the base class directly, since the wizard's own OnCancel would see m_Started and open
    // the dialog again.
    m_Reset = true;
    TWizardWindow::OnCancel();
}

void TStevraTestValidation::showEvent(QShowEvent *event)
{
    // Without a pending reset, a wizard that was merely hidden comes back with its test or results
    // intact. The flag starts out true, so the first show also takes this branch.
    if (m_Reset) {
        m_Reset = false;
        m_Started = false;
        m_Live = false;
        m_Exported = false;
        m_ExportAgain = false;
        OnRefresh();
    }
    TWizardWindow::showEvent(event);
}

void TStevraTestValidation::paintEvent(QPaintEvent *event)
{
    TWizardWindow::paintEvent(event);
    QPainter painter(this);
    // The two text bands fit around the buttons: the first lies above the upper row, which covers
    // 80 to 125, and the second at 130 to 143, between that row and the lower one at 150.
    const int right = width() - 1;
    TRenderUtils::RenderText(&painter, QRectF(QPointF(0, 50), QPointF(right, 63)), Qt::AlignCenter, m_StatusLine1,
                             false, StatusTextSize, StatusColour, true, true);
    TRenderUtils::RenderText(&painter, QRectF(QPointF(0, 130), QPointF(right, 143)), Qt::AlignCenter, m_StatusLine2,
                             false, StatusTextSize, StatusColour, true, true);
}
