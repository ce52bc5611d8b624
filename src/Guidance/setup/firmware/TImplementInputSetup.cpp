#include "TImplementInputSetup.h"

#include "ConsoleAccess.h"
#include "GPSSetupRows.h"
#include "SetupShared.h"
#include "TBaseECUDeviceLogic.h"
#include "TMessageDialog.h"
#include "TScreen.h"
#include "TSetupManager.h"
#include "TSystemSettingsProxy.h"

#include <QPixmap>

#include <cmath>

namespace {

constexpr int LadderDownParam = 9633;
constexpr int InputPulsesParam = 9511;
constexpr int InputLadderDownAlarmParam = 13294;

constexpr int AuxiliaryRelaySetting = 13;

} // namespace

TImplementInputSetup::TImplementInputSetup(QWidget *parent)
    : TInlineEdit(parent, false)
{
}

TImplementInputSetup::~TImplementInputSetup()
{
    // Pages are made again with the screens; their dialogs must not pile up on the main
    // screen.
    delete m_refusalDialog;
}

void TImplementInputSetup::Setup()
{
    if (!m_refusalDialog)
        m_refusalDialog = new TMessageDialog(MainScreen, tr("Operation Not Permitted"), QString(),
                                             TMessageDialog::OkDialog, false, QPixmap());
    TInlineEdit::Setup();
    setProperties();
}

void TImplementInputSetup::setProperties()
{
    TEditProperty &ladder = m_rows[LadderDownRow];
    GPSSetupRows::MakeChoice(ladder, tr("Using Ladder Down Alarm"), {tr("Disabled"), tr("Enabled")},
                             {QStringLiteral("AlarmDisable"), QStringLiteral("AlarmEnable")});
    TEditProperty &auxiliary = m_rows[AuxiliaryRPMRow];
    GPSSetupRows::MakeChoice(auxiliary, tr("Auxiliary RPM"), {tr("Disabled"), tr("Enabled")},
                             {QStringLiteral("REQ_ICON_DISABLED"), QStringLiteral("REQ_ICON_ENABLED")});
    TEditProperty &pulses = m_rows[PulsesRow];
    GPSSetupRows::MakeNumber(pulses, tr("Auxiliary RPM Pulses/Revolution"), 1, 100, QStringLiteral("PulsesPerRev"));
    pulses.Enabled = true;
    pulses.NumericEntry = true;
    ladder.NumericEntry = auxiliary.NumericEntry = false;
    for (TEditProperty &row : m_rows)
        row.UnitText.clear();
    TInlineEdit::setProperties(m_rows.data(), int(m_rows.size()));
}

void TImplementInputSetup::showEvent(QShowEvent *event)
{
    SetupIfRequired();
    setWindowTitle(tr("General Input Setup") + QStringLiteral(" - ") + TSystemSettingsProxy().GetActiveImplement());
    RestoreSettings();
    TInlineEdit::showEvent(event);
}

void TImplementInputSetup::RestoreSettings()
{
    m_ladderDownAlarm = ConsoleParam(LadderDownParam).toBool();
    m_auxiliaryRPM = ConsoleParam(AuxiliaryRPMParam).toBool();
    m_pulsesPerRevolution = ConsoleParam(InputPulsesParam).toInt();
    RefreshProperties();
}

void TImplementInputSetup::RefreshProperties()
{
    GPSSetupRows::SetValue(m_rows[LadderDownRow], m_ladderDownAlarm ? 1 : 0);
    GPSSetupRows::SetValue(m_rows[AuxiliaryRPMRow], m_auxiliaryRPM ? 1 : 0);
    if (m_auxiliaryRPM)
        GPSSetupRows::SetValue(m_rows[PulsesRow], m_pulsesPerRevolution);
    m_rows[PulsesRow].Shown = m_auxiliaryRPM;
    TInlineEdit::RefreshProperties();
}

QString TImplementInputSetup::Refusal(int row, bool on) const
{
    // Switching off is never refused; the Zephon seeder takes both inputs at once.
    if (!on || (ConsoleParam(ControllerTypeParam).toInt() == SeederECUController && ConsoleParam(SeederModelParam).toInt() == ZephonModel))
        return QString();
    const bool caseDrainConflict = ConsoleParam(ManufacturerParam).toInt() != Vezirorev && ConsoleParam(CaseDrainAlarmParam).toBool()
        && ConsoleParam(MasterSwitchSourceParam).toInt() == ImplementMasterSwitch;
    if (row == LadderDownRow) {
        if (caseDrainConflict)
            return tr("Ladder down alarm cannot be enabled when the case drain alarm is enabled and the master switch "
                      "type is set to implement.");
        if (m_auxiliaryRPM)
            return tr("Ladder down alarm cannot be enabled when the auxiliary rpm is enabled.");
    } else if (row == AuxiliaryRPMRow) {
        if (caseDrainConflict)
            return tr("Auxiliary RPM cannot be enabled when the case drain alarm is enabled and the master switch "
                      "type is set to implement.");
        if (m_ladderDownAlarm)
            return tr("Auxiliary RPM cannot be enabled when the ladder down alarm is enabled.");
    }
    return QString();
}

double TImplementInputSetup::OnFinishedEditing()
{
    const int row = IsEditing() ? GetEditedRow() : -1;
    const float value = float(TInlineEdit::OnFinishedEditing());
    const bool on = std::trunc(value) != 0;
    if (row == LadderDownRow || row == AuxiliaryRPMRow) {
        const QString refusal = Refusal(row, on);
        if (!refusal.isEmpty() && m_refusalDialog) {
            m_refusalDialog->SetMessage(refusal);
            m_refusalDialog->ShowWindow(true);
        } else if (refusal.isEmpty()) {
            (row == LadderDownRow ? m_ladderDownAlarm : m_auxiliaryRPM) = on;
        }
    } else if (row == PulsesRow) {
        m_pulsesPerRevolution = int(std::trunc(value));
    }
    RefreshProperties();
    return 0.0;
}

void TImplementInputSetup::StoreSettings()
{
    // The ladder-down alarm is switched on with its input.
    if (m_ladderDownAlarm && !ConsoleParam(LadderDownParam).toBool())
        GPSSetupRows::SetParam(InputLadderDownAlarmParam, true);
    GPSSetupRows::SetParam(LadderDownParam, m_ladderDownAlarm);
    GPSSetupRows::SetParam(AuxiliaryRPMParam, m_auxiliaryRPM);
    if (m_auxiliaryRPM)
        GPSSetupRows::SetParam(InputPulsesParam, m_pulsesPerRevolution);
}

bool TImplementInputSetup::SafeToCloseWindow()
{
    if (!validate())
        return false;
    StoreSettings();
    return TInlineEdit::SafeToCloseWindow();
}

TImplementOutputSetup::TImplementOutputSetup(QWidget *parent)
    : TInlineEdit(parent, false)
{
}

void TImplementOutputSetup::Setup()
{
    TInlineEdit::Setup();
    setProperties();
}

void TImplementOutputSetup::setProperties()
{
    GPSSetupRows::MakeChoice(m_row, tr("Auxiliary Relay"), {}, {QStringLiteral("AuxRelayAssignment")});
    m_row.Shown = m_row.Enabled = true;
    m_row.UnitText.clear();
    GPSSetupRows::SetValue(m_row, 0);
    TInlineEdit::setProperties(&m_row, 1);
}

void TImplementOutputSetup::showEvent(QShowEvent *event)
{
    SetupIfRequired();
    setWindowTitle(GetScreenTitle(QString()));
    RestoreSettings();
    TInlineEdit::showEvent(event);
}

void TImplementOutputSetup::RestoreSettings()
{
    RefreshProperties();
}

QString TImplementOutputSetup::GetScreenTitle(const QString &text)
{
    return TSetupManager::GetScreenTitle(tr("General Output Setup"), GetActivePropertyPage(), 1, false, text);
}

void TImplementOutputSetup::RefreshProperties()
{
    if (TBaseECUDeviceLogic *device = GPSSetupRows::SectionControlInterface()) {
        m_values = device->GetSettingValues(AuxiliaryRelaySetting);
        const int current = device->GetSetting(AuxiliaryRelaySetting);
        GPSSetupRows::SetValue(m_row, m_values.indexOf(current));
        m_row.Maximum = m_values.size() - 1;
        m_row.Options.clear();
        // The names belong to the values, not to their places in the list.
        for (const int value : qAsConst(m_values))
            m_row.Options.append(device->GetSettingValueName(AuxiliaryRelaySetting, value));
    }
    TInlineEdit::RefreshProperties();
}

double TImplementOutputSetup::OnFinishedEditing()
{
    const int row = IsEditing() ? GetEditedRow() : -1;
    const float value = float(TInlineEdit::OnFinishedEditing());
    const int index = int(std::trunc(value));
    TBaseECUDeviceLogic *device = GPSSetupRows::SectionControlInterface();
    // A place outside the list read last chooses nothing.
    if (row == 0 && device && index >= 0 && index < m_values.size())
        device->SetSetting(AuxiliaryRelaySetting, m_values[index]);
    RefreshProperties();
    return 0.0;
}
