/*
 * Loads the modem's GSM and NTRIP settings into editable rows and sends them back when the page is
 * confirmed. Showing the page either goes straight on to the load or puts the modem wizard in
 * front, whose completed and cancelled signals decide whether the rows open or stay locked.
 * Between load and confirmation the edits live only in the rows, which are turned back into bytes
 * at the end. Setup has to run before any of this, since it makes the warning dialog and the rows.
 */
#include "TRTKGPRSSetup.h"

#include "GPSSetupRows.h"
#include "SRTKGPRSSettings.h"
#include "TCellularModemInfo.h"
#include "TGPSAPI.h"
#include "TMessageDialog.h"
#include "TScreen.h"

#include <QPixmap>

namespace {

// Cellular modem states in which NTRIP need not be stopped before detection.
constexpr int ModemStatusStopped = 0;
constexpr int ModemStatusReady = 15;

// A decimal number; 0 when the text is none.
double AsNumber(const QByteArray &bytes)
{
    // toInt takes the text as a whole, so "1500" gives 1500 while "1500x" gives 0.
    bool ok = false;
    const int value = GPSSetupRows::TextUpToNul(bytes).toInt(&ok, 10);
    return ok ? value : 0;
}

void MakeText(TEditProperty &row, const QString &label, int maxLength, const QString &icon, bool masked = false)
{
    row.Label = label;
    row.Kind = TEditItem::TextKind;
    row.Numeric = false;
    row.KeyboardEntry = true;
    row.MaxLength = maxLength;
    row.Masked = masked;
    row.Texts.clear();
    // A text row keeps its content as the first entry of Texts; one empty entry stands there until
    // the settings are read.
    row.Texts.append(QString());
    GPSSetupRows::SetIcons(row, {icon});
}

void RTKGPRSSetupSetText(TEditProperty &row, const QByteArray &bytes)
{
    // Replaced and not appended to, because TextOf reads back only the first entry.
    row.Texts.clear();
    row.Texts.append(GPSSetupRows::TextUpToNul(bytes));
}

QByteArray TextOf(const TEditProperty &row)
{
    // value(0) gives an empty string when the list has no entry. Characters outside Latin-1 do not
    // survive the conversion.
    return row.Texts.value(0).toLatin1();
}

QByteArray NumberOf(const TEditProperty &row)
{
    // The row holds a double; the cast drops any fraction, so 1500.0 is sent as "1500".
    return QByteArray::number(qint64(row.Value));
}

} // namespace

TRTKGPRSSetup::TRTKGPRSSetup(QWidget *parent)
    : TInlineEdit(parent, false)
    , m_modemWizard(new TModemWizard(MainScreen))
{
    connect(m_modemWizard, &TModemWizard::ModemWizardCancelled, this, &TRTKGPRSSetup::OnModemWizardCancelled);
    connect(m_modemWizard, &TModemWizard::ModemWizardCompleted, this, &TRTKGPRSSetup::OnModemWizardCompleted);
    m_modemWizard->MakeSystemConnections();
}

TRTKGPRSSetup::~TRTKGPRSSetup()
{
    // The QPointer is null when the main screen has already deleted the wizard, and the delete
    // then does nothing.
    delete m_modemWizard;
}

void TRTKGPRSSetup::Setup()
{
    TInlineEdit::Setup();
    setWindowTitle(tr("NTRIP Setup"));
    // Made here and not in the constructor, so GetWarningDialog returns null until Setup has run.
    m_warningDialog =
        new TMessageDialog(this, tr("NTRIP Setup"), QString(), TMessageDialog::OkDialog, false, QPixmap());
    m_warningDialog->Setup();
    m_modemWizard->SetupIfRequired();
    setProperties();
}

void TRTKGPRSSetup::setProperties()
{
    // Back to default rows first, so that no text or value from an earlier call stays behind.
    for (TEditProperty &row : m_rows)
        row = TEditProperty();
    MakeText(m_rows[GsmPinRow], tr("GSM PIN:"), 19, QStringLiteral("Pin"));
    MakeText(m_rows[GsmUsernameRow], tr("GSM Username:"), 32, QStringLiteral("Username"));
    MakeText(m_rows[GsmPasswordRow], tr("GSM Password:"), 32, QStringLiteral("Password"), true);
    MakeText(m_rows[GsmApnRow], tr("GSM APN:"), 64, QStringLiteral("AccessPointName"));
    GPSSetupRows::MakeNumber(m_rows[GsmMtuRow], tr("GSM MTU:"), 100, 1500, QStringLiteral("MTU"));
    GPSSetupRows::MakeChoice(m_rows[CellRoamingRow], tr("CELL ROAMING"), {tr("Disabled"), tr("Enabled")},
               {QStringLiteral("CellRoaming_disabled"), QStringLiteral("CellRoaming_enabled")});
    MakeText(m_rows[NtripAddressRow], tr("NTRIP Address:"), 0, QStringLiteral("IPAddress"));
    m_rows[NtripAddressRow].ValueFormat = TEditItem::AddressFormat;
    GPSSetupRows::MakeNumber(m_rows[NtripPortRow], tr("NTRIP Port:"), 0, 65535, QStringLiteral("Port"));
    MakeText(m_rows[NtripMountPointRow], tr("NTRIP Mount Point:"), 32, QStringLiteral("MountingPoint"));
    MakeText(m_rows[NtripUsernameRow], tr("NTRIP Username:"), 32, QStringLiteral("Username"));
    MakeText(m_rows[NtripPasswordRow], tr("NTRIP Password:"), 32, QStringLiteral("Password"), true);
    // Locked until OnModemWizardCompleted has filled them, so that empty defaults cannot be edited
    // and sent over the modem's own settings.
    SetAllRowsEnabled(false);
    TInlineEdit::setProperties(m_rows.data(), RowCount);
}

void TRTKGPRSSetup::SetAllRowsEnabled(bool enabled)
{
    for (TEditProperty &row : m_rows)
        row.Enabled = enabled;
}

void TRTKGPRSSetup::ShowModemWizard(int mode)
{
    if (TGPSAPI *receiver = GPSSetupRows::ReceiverInterface())
        receiver->ResetModemState();
    m_modemWizard->SetMode(mode);
    m_modemWizard->ShowWindow(true);
}

void TRTKGPRSSetup::showEvent(QShowEvent *event)
{
    SetupIfRequired();
    if (TGPSAPI *receiver = GPSSetupRows::ReceiverInterface()) {
        // Stays active until ValidateSettings lets the page go; a refused close leaves it on.
        receiver->SetModemSetupActive(true);
        const QString state = receiver->GetModemState();
        const QString type = receiver->GetModemModel();
        TCellularModemInfo info;
        // 255 is neither of the two accepted states, so a status the call leaves unfilled cannot
        // pass for the stopped state 0.
        info.status = 255;
        const bool read = receiver->GetModemInfo(info);
        // A failed read or any status other than 0 and 15 opens the wizard in mode 4. Otherwise
        // the wizard is skipped only when the modem is idle, its type is detected and its cellular
        // parameters are there; if one of these is missing it opens in mode 2.
        if (!read || (info.status != ModemStatusStopped && info.status != ModemStatusReady))
            ShowModemWizard(4);
        else if (state == QLatin1String("idle") && type != QLatin1String("undet")
                 && receiver->HasCellularModemParameters())
            OnModemWizardCompleted();
        else
            ShowModemWizard(2);
    }
    TInlineEdit::showEvent(event);
}

void TRTKGPRSSetup::OnEditOption(int option)
{
    // The English layout is meant for the time a row is edited; finishing and cancelling both
    // switch it off again.
    if (MainScreen)
        MainScreen->GetKeyboard()->SetEnglishLayout(true);
    TInlineEdit::OnEditOption(option);
}

double TRTKGPRSSetup::OnFinishedEditing()
{
    if (MainScreen)
        MainScreen->GetKeyboard()->SetEnglishLayout(false);
    const double value = TInlineEdit::OnFinishedEditing();
    RefreshProperties();
    return value;
}

double TRTKGPRSSetup::OnCancelEditing()
{
    if (MainScreen)
        MainScreen->GetKeyboard()->SetEnglishLayout(false);
    return TInlineEdit::OnCancelEditing();
}

void TRTKGPRSSetup::OnModemWizardCompleted()
{
    if (TGPSAPI *receiver = GPSSetupRows::ReceiverInterface()) {
        const QString type = receiver->GetModemModel();
        // A warning does not stop the load: an unknown or unsupported modem still gets its rows
        // filled and enabled if it has cellular parameters.
        if (!TModemWizard::IsRadioModemType(type)) {
            m_warningDialog->SetMessage(tr("Warning: This modem is unknown, NTRIP connection can not be guaranteed"));
            m_warningDialog->ShowWindow(true);
        } else if (!TModemWizard::IsNtripCapableModemType(type)) {
            m_warningDialog->SetMessage(
                tr("Warning: This modem is unsupported for NTRIP, NTRIP connection can not be guaranteed"));
            m_warningDialog->ShowWindow(true);
        }
        // Without cellular parameters the rows are left as they were, so on a first show they stay
        // empty and disabled.
        if (receiver->HasCellularModemParameters()) {
            SRTKGPRSSettings settings;
            receiver->GetGPRSSettings(settings);
            RTKGPRSSetupSetText(m_rows[GsmPinRow], settings.gsmPin);
            RTKGPRSSetupSetText(m_rows[GsmUsernameRow], settings.gsmUsername);
            RTKGPRSSetupSetText(m_rows[GsmPasswordRow], settings.gsmPassword);
            RTKGPRSSetupSetText(m_rows[GsmApnRow], settings.gsmApn);
            m_rows[GsmMtuRow].Value = AsNumber(settings.gsmMtu);
            m_rows[CellRoamingRow].Value = settings.cellRoaming ? 1 : 0;
            RTKGPRSSetupSetText(m_rows[NtripAddressRow], settings.ntripAddress);
            m_rows[NtripPortRow].Value = AsNumber(settings.ntripPort);
            RTKGPRSSetupSetText(m_rows[NtripMountPointRow], settings.ntripMountPoint);
            RTKGPRSSetupSetText(m_rows[NtripUsernameRow], settings.ntripUsername);
            RTKGPRSSetupSetText(m_rows[NtripPasswordRow], settings.ntripPassword);
            // Enabled only now that every row carries the modem's value; one refresh then covers
            // both changes.
            SetAllRowsEnabled(true);
            RefreshProperties();
        }
    }
    setVisible(true);
}

void TRTKGPRSSetup::OnModemWizardCancelled()
{
    // Values from an earlier load may still stand in the rows, but they can no longer be edited.
    SetAllRowsEnabled(false);
    RefreshProperties();
    setVisible(true);
}

bool TRTKGPRSSetup::SafeToCloseWindow()
{
    // ValidateSettings comes first and has side effects: changed settings are sent before the base
    // class is asked, and a false from it means the base class is not asked at all.
    return ValidateSettings() && TInlineEdit::SafeToCloseWindow();
}

bool TRTKGPRSSetup::ValidateSettings()
{
    // An open wizard blocks the close, so nothing is written while it is still up.
    if (m_modemWizard->isVisible())
        return false;
    TGPSAPI *receiver = GPSSetupRows::ReceiverInterface();
    if (!receiver)
        return true;
    // One changed row is enough to send all eleven values, the untouched ones as the rows hold
    // them. Without a change nothing is written.
    if (HasAnyPropertyValueChanged()) {
        SRTKGPRSSettings settings;
        settings.gsmPin = TextOf(m_rows[GsmPinRow]);
        settings.gsmUsername = TextOf(m_rows[GsmUsernameRow]);
        settings.gsmPassword = TextOf(m_rows[GsmPasswordRow]);
        settings.gsmApn = TextOf(m_rows[GsmApnRow]);
        settings.gsmMtu = NumberOf(m_rows[GsmMtuRow]);
        settings.cellRoaming = m_rows[CellRoamingRow].Value != 0;
        settings.ntripAddress = TextOf(m_rows[NtripAddressRow]);
        settings.ntripPort = NumberOf(m_rows[NtripPortRow]);
        settings.ntripMountPoint = TextOf(m_rows[NtripMountPointRow]);
        settings.ntripUsername = TextOf(m_rows[NtripUsernameRow]);
        settings.ntripPassword = TextOf(m_rows[NtripPasswordRow]);
        receiver->SetGPRSSettings(settings);
    }
    // Reached with and without changes, this ends what showEvent began.
    receiver->SetModemSetupActive(false);
    return true;
}
