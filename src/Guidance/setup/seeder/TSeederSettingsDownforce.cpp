#include "TSeederSettingsDownforce.h"

#include "GPSSetupRows.h"
#include "SeederChannelRows.h"
#include "SeederOutputs.h"
#include "SetupShared.h"
#include "TAppUserLevels.h"
#include "TBaseECUDeviceLogic.h"
#include "TBaseECUSeederDeviceLogic.h"
#include "TFeatureManager.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TMessageDialog.h"

#include <QPixmap>
#include <QReadLocker>

namespace {

constexpr int DownForceEnabledParam = 9588;
constexpr int DownForceChannelCountParam = 9589;
constexpr int DownForcePackForceControlParam = 9594;
constexpr int SecondDisplayParam = 9596;
constexpr int MapValueParam = 9597;
constexpr int HydraulicPresetsParam = 9609;
constexpr int PackForcePresetsParam = 9611;
constexpr int CalibrationModeParam = 9615;
constexpr int PackForceSensorParam = 9616;
constexpr int JobMapValueParam = 14351;

constexpr int DraftForceControl = 103;

int Preset1Param(bool packForce)
{
    return packForce ? PackForcePresetsParam : HydraulicPresetsParam;
}
int Preset2Param(bool packForce)
{
    return Preset1Param(packForce) + 1;
}
int IncrementParam(bool packForce)
{
    return packForce ? 9614 : 9613;
}

} // namespace

TSeederSettingsDownforce::TSeederSettingsDownforce(QWidget *parent, TAppUserLevels *userLevels)
    : TInlineEdit(parent, true)
    , m_UserLevels(userLevels)
{
}

void TSeederSettingsDownforce::Setup()
{
    TInlineEdit::Setup();
    m_InfoDialog = new TMessageDialog(this, QString(), QString(), TMessageDialog::OkDialog, false, QPixmap());
}

void TSeederSettingsDownforce::showEvent(QShowEvent *event)
{
    SetupIfRequired();
    setWindowTitle(SeederOutputs::Title(tr("Down Force Control Setup")));
    if (!m_RowsBuilt) {
        m_RowsBuilt = true;
        setProperties();
    }
    RestoreSettings();
    TInlineEdit::showEvent(event);
}

void TSeederSettingsDownforce::setProperties()
{
    const QStringList disabledEnabled = {tr("Disabled"), tr("Enabled")};
    TEditProperty &enabled = m_Rows[EnabledRow];
    GPSSetupRows::MakeChoice(enabled, tr("Down Force Control"), disabledEnabled,
                             {QStringLiteral("DownforceDisabled"), QStringLiteral("DownforceEnabled")});
    enabled.CustomAction = true;
    SeederChannelRows::Show(enabled, m_Enabled);
    GPSSetupRows::MakeNumber(m_Rows[ChannelCountRow], tr("Number of Channels"), 1, 5, QStringLiteral("DownforceChannels"));
    SeederChannelRows::Show(m_Rows[ChannelCountRow], m_ChannelCount, false);
    TEditProperty &preset1 = m_Rows[Preset1Row];
    GPSSetupRows::MakeNumber(preset1, tr("Preset 1"), 0, 90000, QStringLiteral("DownforcePreset1"));
    preset1.Step = 5;
    preset1.UnitsType = EUnitsType(m_PackForceControl ? ForceUnits : PressureUnits);
    SeederChannelRows::Show(preset1, m_Preset1);
    // The second preset and the increment are the first preset's kind of row.
    m_Rows[Preset2Row] = preset1;
    m_Rows[Preset2Row].Label = tr("Preset 2");
    GPSSetupRows::SetIcons(m_Rows[Preset2Row], {QStringLiteral("DownforcePreset2")});
    SeederChannelRows::Show(m_Rows[Preset2Row], m_Preset2);
    m_Rows[IncrementRow] = preset1;
    m_Rows[IncrementRow].Label = tr("Increment");
    m_Rows[IncrementRow].Step = 1;
    GPSSetupRows::SetIcons(m_Rows[IncrementRow], {QStringLiteral("DownforceIncrements")});
    SeederChannelRows::Show(m_Rows[IncrementRow], m_Increment);
    GPSSetupRows::MakeChoice(m_Rows[PackForceSensorRow], tr("Pack Force Sensor"), disabledEnabled,
                             {QStringLiteral("PackForceSensor_disabled"), QStringLiteral("PackForceSensor_enabled")});
    GPSSetupRows::MakeChoice(m_Rows[ControlTypeRow], tr("Control Type"), {tr("Hydraulic Pressure"), tr("Pack Force")},
                             {QStringLiteral("REQ_ICON"), QStringLiteral("REQ_ICON")});
    SeederChannelRows::Show(m_Rows[ControlTypeRow], m_PackForceControl);
    TEditProperty &second = m_Rows[SecondDisplayRow];
    GPSSetupRows::MakeChoice(second, tr("Second Display Value"),
                             {tr("Hydraulic Pressure"), tr("Pack Force"), tr("Draft Force"), tr("None")},
                             {QStringLiteral("DownForceSecondDisplayValue")});
    SeederChannelRows::Show(second, m_SecondDisplayValue);
    second.OptionsAvailable.setAt(HydraulicPressure, false);
    second.OptionsAvailable.setAt(DraftForce, SeederChannelRows::IntParam(SeederChannelRows::SeederMakerParam) == VezirorevMaker);
    TEditProperty &map = m_Rows[MapValueRow];
    GPSSetupRows::MakeChoice(map, tr("Map Value"), {tr("Hydraulic Pressure"), tr("Pack Force"), tr("Draft Force")},
                             {QStringLiteral("DownForceMapValue")});
    SeederChannelRows::Show(map, m_MapValue);
    map.OptionsAvailable.setAt(DraftForce, m_UserLevels && m_UserLevels->IsControlAccessible(EControl(DraftForceControl)));
    GPSSetupRows::MakeChoice(m_Rows[DriveRow], tr("Drive"), {}, {QStringLiteral("DownForceDrive")});
    GPSSetupRows::MakeChoice(m_Rows[CalibrationModeRow], tr("Calibration Mode"), disabledEnabled,
                             {QStringLiteral("DownForceCalibrationMode_disabled"), QStringLiteral("DownForceCalibrationMode_enabled")});
    SeederChannelRows::Show(m_Rows[CalibrationModeRow], m_CalibrationMode);
    TInlineEdit::setProperties(m_Rows.data(), RowCount);
}

void TSeederSettingsDownforce::LoadPresets()
{
    m_Preset1 = float(SeederChannelRows::DoubleParam(Preset1Param(m_PackForceControl)));
    m_Preset2 = float(SeederChannelRows::DoubleParam(Preset2Param(m_PackForceControl)));
    m_Increment = float(SeederChannelRows::DoubleParam(IncrementParam(m_PackForceControl)));
}

void TSeederSettingsDownforce::RestoreSettings()
{
    m_Enabled = SeederChannelRows::BoolParam(DownForceEnabledParam);
    m_ChannelCount = SeederChannelRows::IntParam(DownForceChannelCountParam);
    m_PackForceControl = SeederChannelRows::BoolParam(DownForcePackForceControlParam);
    m_PackForceSensor = SeederChannelRows::IntParam(PackForceSensorParam);
    LoadPresets();
    m_SecondDisplayValue = SeederChannelRows::IntParam(SecondDisplayParam);
    if (TFeatureManager *features = GPSSetupRows::Features())
        m_MapValue = features->GetDownForceSetting();
    m_CalibrationMode = SeederChannelRows::BoolParam(CalibrationModeParam);
    RefreshProperties();
}

void TSeederSettingsDownforce::RefreshProperties()
{
    if (GetPropertyCount() != RowCount) {
        TInlineEdit::RefreshProperties();
        return;
    }
    const bool driveRow = SeederChannelRows::IntParam(MotorOptionParam) == 1;
    TBaseECUDeviceLogic *logic = SeederOutputs::OutputLogic();
    SeederChannelRows::Show(m_Rows[EnabledRow], m_Enabled);
    if (!m_Enabled) {
        for (int row = ChannelCountRow; row < RowCount; ++row)
            m_Rows[std::size_t(row)].Shown = false;
        TInlineEdit::RefreshProperties();
        return;
    }
    SeederChannelRows::Show(m_Rows[ChannelCountRow], m_ChannelCount, false);
    const EUnitsType units = EUnitsType(m_PackForceControl ? ForceUnits : PressureUnits);
    const float presets[] = {m_Preset1, m_Preset2, m_Increment};
    for (int row = Preset1Row; row <= IncrementRow; ++row) {
        SeederChannelRows::Show(m_Rows[std::size_t(row)], presets[row - Preset1Row]);
        m_Rows[std::size_t(row)].UnitsType = units;
    }
    const bool sensor = m_PackForceSensor != 0;
    SeederChannelRows::Show(m_Rows[PackForceSensorRow], m_PackForceSensor);
    SeederChannelRows::Show(m_Rows[ControlTypeRow], m_PackForceControl);
    SeederChannelRows::Show(m_Rows[SecondDisplayRow], m_SecondDisplayValue);
    SeederChannelRows::Show(m_Rows[MapValueRow], m_MapValue);
    const bool draftForce = m_UserLevels && m_UserLevels->IsControlAccessible(EControl(DraftForceControl));
    for (int row : {ControlTypeRow, SecondDisplayRow, MapValueRow})
        m_Rows[std::size_t(row)].Enabled = sensor;
    m_Rows[SecondDisplayRow].OptionsAvailable.setAt(DraftForce, draftForce);
    m_Rows[MapValueRow].OptionsAvailable.setAt(DraftForce, draftForce);
    SeederChannelRows::Show(m_Rows[CalibrationModeRow], m_CalibrationMode, sensor);
    m_Rows[DriveRow].Shown = driveRow;
    if (driveRow && logic)
        m_DriveIds = SeederOutputs::ShowOutputs(m_Rows[DriveRow], *logic, SeederOutputs::DownForceDriveFunction);
    TInlineEdit::RefreshProperties();
}

void TSeederSettingsDownforce::OnEditOptionCustom(int row)
{
    if (row != EnabledRow)
        return;
    if (SeederChannelRows::IntParam(MotorOptionParam) == 1 && !m_Enabled) {
        if (TBaseECUDeviceLogic *logic = SeederOutputs::OutputLogic())
            m_DriveIds = logic->GetSettingValues(SeederOutputs::DownForceDriveFunction);
        // The control needs a drive of its own besides the metering drive.
        if (m_DriveIds.size() < 2) {
            if (m_InfoDialog) {
                m_InfoDialog->SetTitle(tr("Operation Not Permitted"));
                m_InfoDialog->SetMessage(
                    tr("There are no spare drives available for down force control, so this function cannot be enabled."));
                m_InfoDialog->ShowWindow(false);
            }
            return;
        }
    }
    OpenEditor(EnabledRow);
}

double TSeederSettingsDownforce::OnFinishedEditing()
{
    const float value = float(TInlineEdit::OnFinishedEditing());
    const int index = SeederChannelRows::Whole(value);
    TBaseECUDeviceLogic *logic = SeederOutputs::OutputLogic();
    switch (GetEditedRow()) {
    case EnabledRow:
        m_Enabled = value != 0.0f;
        GPSSetupRows::SetParam(DownForceEnabledParam, m_Enabled);
        UpdateSetupMenus();
        // A Vezirorev seeder's pack force sensor comes with its down force control.
        if (SeederChannelRows::IntParam(SeederChannelRows::SeederMakerParam) == VezirorevMaker)
            SetPackForceSensor(m_Enabled ? 1 : 0);
        break;
    case ChannelCountRow: m_ChannelCount = index; break;
    case Preset1Row: m_Preset1 = value; break;
    case Preset2Row: m_Preset2 = value; break;
    case IncrementRow: m_Increment = value; break;
    case PackForceSensorRow: SetPackForceSensor(index); break;
    case ControlTypeRow:
        m_PackForceControl = value != 0.0f;
        GPSSetupRows::SetParam(DownForcePackForceControlParam, m_PackForceControl);
        LoadPresets();
        UpdateSetupMenus();
        break;
    case SecondDisplayRow: m_SecondDisplayValue = index; break;
    case MapValueRow:
        if (!SetMapValueIfNoJob(index, true))
            GPSSetupRows::SetValue(m_Rows[MapValueRow], m_MapValue);
        break;
    case DriveRow:
        if (logic && index >= 0 && index < m_DriveIds.size())
            logic->SetSetting(SeederOutputs::DownForceDriveFunction, m_DriveIds.at(index));
        break;
    case CalibrationModeRow: m_CalibrationMode = value != 0.0f; break;
    default: break;
    }
    RefreshProperties();
    return 0;
}

void TSeederSettingsDownforce::SetPackForceSensor(int sensor)
{
    m_PackForceSensor = sensor;
    GPSSetupRows::SetParam(PackForceSensorParam, sensor);
    if (sensor == 0) {
        // Without the sensor only hydraulic pressure can be controlled and shown.
        m_PackForceControl = false;
        GPSSetupRows::SetParam(DownForcePackForceControlParam, false);
        LoadPresets();
        m_SecondDisplayValue = NoDisplayValue;
        GPSSetupRows::SetParam(SecondDisplayParam, m_SecondDisplayValue);
        if (SetMapValueIfNoJob(HydraulicPressure, false))
            StoreMapValue();
    }
    UpdateSetupMenus();
}

bool TSeederSettingsDownforce::SetMapValueIfNoJob(int value, bool showMessage)
{
    bool inProgress = false;
    if (JobInfoPtr) {
        QReadLocker lock(&JobInfoPtr->GetLock());
        inProgress = JobInfoPtr->IsJobInProgress();
    }
    if (!inProgress) {
        m_MapValue = value;
        return true;
    }
    if (showMessage) {
        if (!m_JobDialog)
            m_JobDialog = new TMessageDialog(this, tr("Operation Not Permitted"),
                                             tr("The parameter is not allowed to be changed whilst a job is in progress."),
                                             TMessageDialog::OkDialog, false, QPixmap());
        m_JobDialog->ShowWindow(false);
    }
    return false;
}

void TSeederSettingsDownforce::StoreMapValue()
{
    QString job;
    if (JobInfoPtr) {
        QReadLocker lock(&JobInfoPtr->GetLock());
        job = JobInfoPtr->GetJobName();
    }
    if (!job.isEmpty())
        GPSSetupRows::SetParam(JobMapValueParam, m_MapValue);
    GPSSetupRows::SetParam(MapValueParam, m_MapValue);
}

void TSeederSettingsDownforce::StoreSettings()
{
    GPSSetupRows::SetParam(DownForceEnabledParam, m_Enabled);
    GPSSetupRows::SetParam(DownForceChannelCountParam, m_ChannelCount);
    GPSSetupRows::SetParam(Preset1Param(m_PackForceControl), double(m_Preset1));
    GPSSetupRows::SetParam(Preset2Param(m_PackForceControl), double(m_Preset2));
    GPSSetupRows::SetParam(IncrementParam(m_PackForceControl), double(m_Increment));
    GPSSetupRows::SetParam(PackForceSensorParam, m_PackForceSensor);
    GPSSetupRows::SetParam(DownForcePackForceControlParam, m_PackForceControl);
    GPSSetupRows::SetParam(SecondDisplayParam, m_SecondDisplayValue);
    StoreMapValue();
    GPSSetupRows::SetParam(CalibrationModeParam, m_CalibrationMode);
    if (TBaseECUSeederDeviceLogic *seeder = SeederOutputs::SeederLogic())
        seeder->SettingsChanged();
}

bool TSeederSettingsDownforce::SafeToCloseWindow()
{
    StoreSettings();
    return TInlineEdit::SafeToCloseWindow();
}
