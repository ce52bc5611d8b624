/*
 * Takes the UHF radio page from show to sync. Showing it either loads the radio settings directly
 * or runs the modem wizard first, whose signals lead back to the page. The loaded settings are
 * kept twice: one copy is edited, the other stays as the modem reported it. Confirming sends the
 * edited copy, starts a sync and does not wait for it; a timer then polls the modem state, and a
 * failure is reported in a dialog whose Ok leads back into the wizard.
 */
#include "TRTKUHFSetup.h"

#include "GPSSetupRows.h"
#include "TCellularModemInfo.h"
#include "TGPSAPI.h"
#include "TMessageDialog.h"
#include "TScreen.h"

#include <QPixmap>
#include <QTimer>

using GPSSetupRows::ReceiverInterface;

namespace {

constexpr int SyncPollMilliseconds = 500;
// Cellular modem states in which NTRIP need not be stopped before detection.
constexpr int RTKUHFSetupModemStatusStopped = 0;
constexpr int RTKUHFSetupModemStatusReady = 15;

// Only marked for translation here, since statics are initialised before a translator can be
// installed; tr() looks the texts up at each use.
const char *const UnknownModemText = QT_TRANSLATE_NOOP("TRTKUHFSetup", "Unknown Modem Detected");
const char *const UnsupportedModeText =
    QT_TRANSLATE_NOOP("TRTKUHFSetup", "The detected mode of this modem (%1) is currently not supported");
const char *const FrequencyRangeText =
    QT_TRANSLATE_NOOP("TRTKUHFSetup", "The selected frequency is not within the allowed range, for the selected "
                                      "channel spacing valid ranges are: %1");

} // namespace

TRTKUHFSetup::TRTKUHFSetup(QWidget *parent)
    : TInlineEdit(parent, false)
    , m_modemSetupDialog(new TMessageDialog(MainScreen, tr("Modem Setup"), tr(UnknownModemText),
                                            TMessageDialog::OkDialog, false, QPixmap()))
    , m_syncFailedDialog(new TMessageDialog(MainScreen, tr("Modem Setup Failed"),
                                            tr("Syncing the modem configuration failed"), TMessageDialog::OkDialog,
                                            false, QPixmap()))
    , m_modemWizard(new TModemWizard(MainScreen))
{
    // The members are already constructed at this point, so the link rates carried over are the
    // defaults of SUHFRadioSettings.
    ResetRadioSettings();
    connect(m_modemWizard, &TModemWizard::ModemWizardCancelled, this, &TRTKUHFSetup::OnModemWizardCancelled);
    connect(m_modemWizard, &TModemWizard::ModemWizardCompleted, this, &TRTKUHFSetup::OnModemWizardCompleted);
    connect(m_modemWizard, &TModemWizard::ModemWizardModemSynced, this, &TRTKUHFSetup::OnModemWizardModemSynced);
    connect(m_modemWizard, &TModemWizard::ModemWizardModemSyncFailed, this,
            &TRTKUHFSetup::OnModemWizardModemSyncFailed);
    connect(m_syncFailedDialog, &TWindow::Ok, this, &TRTKUHFSetup::OnModemSyncFailedMsgOk);
    m_modemWizard->MakeSystemConnections();
}

TRTKUHFSetup::~TRTKUHFSetup()
{
    // The timer has no parent and is deleted here; it is null when no sync was ever started. The
    // other three are QPointers, null when the main screen went first.
    delete m_syncTimer;
    delete m_modemWizard;
    delete m_modemSetupDialog;
    delete m_syncFailedDialog;
}

void TRTKUHFSetup::Setup()
{
    TInlineEdit::Setup();
    setWindowTitle(tr("RTK Setup"));
    m_modemWizard->SetupIfRequired();
    m_modemSetupDialog->SetupIfRequired();
    m_syncFailedDialog->SetupIfRequired();
    // Nothing to show until the modem's settings have been read.
    for (TEditProperty &row : m_rows) {
        row.Shown = false;
        row.Enabled = false;
    }
    setProperties(m_rows.data(), RowCount);
}

bool TRTKUHFSetup::IsNtripStopNeeded(bool lenient) const
{
    TGPSAPI *receiver = ReceiverInterface();
    TCellularModemInfo info;
    info.status = 255;
    const bool read = receiver && receiver->GetModemInfo(info);
    // Only a successful read of 0 or 15 gives a plain no. After a failed read, status 15 gives no
    // in the lenient form and yes in the strict one, while an untouched 255 gives yes in both, as
    // does a missing receiver.
    if (read && (info.status == RTKUHFSetupModemStatusStopped || info.status == RTKUHFSetupModemStatusReady))
        return false;
    return !(lenient && !read && info.status == RTKUHFSetupModemStatusReady);
}

void TRTKUHFSetup::ShowModemWizard(bool ntripStopNeeded)
{
    if (TGPSAPI *receiver = ReceiverInterface())
        receiver->ResetModemState();
    m_modemWizard->SetMode(ntripStopNeeded ? 3 : 1);
    m_modemWizard->ShowWindow(true);
}

void TRTKUHFSetup::SetAllRowsEnabled(bool enabled)
{
    for (TEditProperty &row : m_rows)
        row.Enabled = enabled;
}

void TRTKUHFSetup::showEvent(QShowEvent *event)
{
    SetupIfRequired();
    // Each show starts without edits.
    m_settingsModified = false;
    if (TGPSAPI *receiver = ReceiverInterface()) {
        const bool stopNeeded = IsNtripStopNeeded(true);
        const QString state = receiver->GetModemState();
        const QString type = receiver->GetModemModel();
        // All four conditions are needed to skip the wizard. While the sync failure dialog is open
        // the wizard is not opened from here, because the dialog's Ok opens it.
        if (!stopNeeded && state == QLatin1String("idle") && type != QLatin1String("undet")
            && receiver->HasRadioModemParameters())
            OnModemWizardCompleted();
        else if (!m_syncFailedDialog->isVisible())
            ShowModemWizard(stopNeeded);
    }
    TInlineEdit::showEvent(event);
}

void TRTKUHFSetup::OnModemWizardCompleted()
{
    if (TGPSAPI *receiver = ReceiverInterface()) {
        // The detected model picks the row layout, while the type inside the settings picks the
        // protocol rules.
        m_modemType = receiver->GetModemModel();
        if (!TModemWizard::IsRadioModemType(m_modemType)) {
            m_modemSetupDialog->SetMessage(tr(UnknownModemText));
            m_modemSetupDialog->ShowWindow(true);
        } else if (receiver->HasRadioModemParameters()) {
            receiver->GetRadioSettings(m_radioSettings);
            // Kept as reported, so that the protocol rules can return to the modem's own
            // modulation and net ID after the edited copy has changed.
            m_modemSettings = m_radioSettings;
            // A duhf2 in a mode other than "dealer" gets no rows built, so on a first show the
            // page stays empty behind the message.
            if (m_radioSettings.modemType == QLatin1String("duhf2")
                && m_radioSettings.modemMode != QLatin1String("dealer")) {
                m_modemSetupDialog->SetMessage(tr(UnsupportedModeText).arg(m_radioSettings.modemMode));
                m_modemSetupDialog->ShowWindow(true);
            } else {
                // The order matters: the rows are built from the settings, handed to the base page
                // and then refreshed.
                BuildRows();
                setProperties(m_rows.data(), RowCount);
                RefreshProperties();
            }
        } else {
            receiver->SetRadioSettingsReady(false);
        }
    }
    setVisible(true);
}

void TRTKUHFSetup::OnModemWizardCancelled()
{
    SetAllRowsEnabled(false);
    RefreshProperties();
    setVisible(true);
}

bool TRTKUHFSetup::SafeToCloseWindow()
{
    // When the validation passes with edits, the sync has already been started by the time the
    // base class is asked.
    return ValidateSettings() && TInlineEdit::SafeToCloseWindow();
}

bool TRTKUHFSetup::ValidateSettings()
{
    if (m_modemWizard->isVisible())
        return false;
    // Only duhf2 is checked, and only after an edit or with settings still pending. An untouched
    // page without pending settings can be left even if the reported frequency lies outside the
    // bands.
    if (m_radioSettings.modemType == QLatin1String("duhf2") && (m_settingsModified || m_radioSettings.pending)
        && !IsFrequencyAllowed(m_radioSettings.frequency)) {
        m_modemSetupDialog->SetMessage(tr(FrequencyRangeText).arg(AllowedRangesText()));
        m_modemSetupDialog->ShowWindow(true);
        return false;
    }
    if (!m_settingsModified)
        return true;
    TGPSAPI *receiver = ReceiverInterface();
    if (!receiver)
        return true;
    receiver->SetRadioSettings(m_radioSettings);
    // Made and connected once, then reused; connecting it again for each sync would make one
    // timeout call the slot several times.
    if (!m_syncTimer) {
        m_syncTimer = new QTimer();
        m_syncTimer->setInterval(SyncPollMilliseconds);
        connect(m_syncTimer, &QTimer::timeout, this, &TRTKUHFSetup::OnModemSyncTimerTimeout);
    }
    // Started after SetRadioSettings, so that the new values are handed over before the sync
    // begins. The outcome is picked up by the timer, when the page may already be closed.
    receiver->StartModemSync();
    m_syncTimer->start();
    return true;
}

void TRTKUHFSetup::OnModemSyncTimerTimeout()
{
    TGPSAPI *receiver = ReceiverInterface();
    const QString state = receiver ? receiver->GetModemState() : QString();
    // "failed" reports the failure and ends the polling. A state such as a running sync returns
    // early and leaves the timer going for the next look. "idle", "undet" or a lost receiver ends
    // the polling without a message.
    if (receiver && state == QLatin1String("failed")) {
        receiver->ResetModemState();
        m_settingsModified = false;
        m_syncFailedDialog->ShowWindow(false);
    } else if (receiver && state != QLatin1String("idle") && state != QLatin1String("undet")) {
        // Still on its way.
        return;
    }
    if (m_syncTimer)
        m_syncTimer->stop();
}

void TRTKUHFSetup::OnModemSyncFailedMsgOk()
{
    // The strict form is used: after a failed sync, a failed read means NTRIP has to be stopped,
    // even with status 15.
    if (ReceiverInterface())
        ShowModemWizard(IsNtripStopNeeded(false));
}

void TRTKUHFSetup::OnModemWizardModemSynced()
{
    // With both flags cleared, a duhf2 frequency is not checked again until something is edited or
    // read as pending.
    m_settingsModified = false;
    m_radioSettings.pending = false;
}

void TRTKUHFSetup::OnModemWizardModemSyncFailed()
{
    // Only the modem state is reset; the edited settings and the modified flag stay.
    if (TGPSAPI *receiver = ReceiverInterface())
        receiver->ResetModemState();
}
