#include "TECUUpgrade.h"

#include "ConsoleAccess.h"
#include "ControllersNumbers.h"
#include "FeatureQueries.h"
#include "SetupShared.h"
#include "TAppFeatures.h"
#include "TApplicationServices.h"
#include "TAppUserLevels.h"
#include "TBaseECUDeviceLogic.h"
#include "TBaseECUDrillFoldLogic.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TMessageDialog.h"
#include "TRestartWarningMessage.h"
#include "TScreen.h"
#include "TSteeringEngageRestrictions.h"
#include "TSystemSettingsProxy.h"
#include "TTableWidget.h"
#include "TUpgradeKovrimMasterFirmwareWizard.h"
#include "TVerdaController.h"

#include <QPixmap>
#include <QTimer>

namespace {

constexpr int RK62CountParam = 6569;
constexpr int PX47CountParam = 6570;
constexpr int RK62EnabledParam = 6587;
constexpr int RK62ModuleNameParam = 6595;
constexpr int PX47EnabledParam = 6639;
constexpr int PX47ModuleNameParam = 6651;
constexpr int AdvancedUpgradeControl = 104;
constexpr int RestartExitCode = 3;

using EClass = TLoadKovrimFirmwareWizard::EECUClass;
using EOption = TLoadKovrimFirmwareWizard::EUpgradeOption;

TBaseECUDeviceLogic *SeederInterface()
{
    TFeatureManager *features = ConsoleFeatures();
    return features ? features->GetDeviceLogic() : nullptr;
}

TBaseECUDrillFoldLogic *DrillFoldInterface()
{
    TFeatureManager *features = ConsoleFeatures();
    return features ? features->GetDrillFoldLogic() : nullptr;
}

// The firmware version in an ECU information text: its third "|" field.
QString VersionField(const QString &info)
{
    const QStringList fields = info.split(QLatin1Char('|'));
    return fields.size() < 3 ? QStringLiteral("N/A") : fields.at(2);
}

} // namespace

TECUUpgrade::TECUUpgrade(QWidget *parent, TAppUserLevels *userLevels, TAppFeatures *features)
    : TInlineTableEdit(parent, false, false, 27)
    , m_UpgradeWarningDialog(
          new TMessageDialog(this, tr("ECU Upgrade Warning!"), QString(), TMessageDialog::OkDialog, false, QPixmap()))
    , m_MasterFailedDialog(new TMessageDialog(this, tr("Zephon RK-62 Upgrade Failed!"),
                                              tr("Do you wish to continue with the rest of the firmware upgrade?"),
                                              TMessageDialog::YesNoDialog, false, QPixmap()))
    , m_RestartWarning(new TRestartWarningMessage(MainScreen, false))
    , m_LoadFirmwareWizard(new TLoadKovrimFirmwareWizard(MainScreen))
    , m_MasterUpgradeWizard(new TUpgradeKovrimMasterFirmwareWizard(MainScreen))
    , m_DrillFoldUpgradeWizard(new TUpgradeKovrimDrillFoldFirmwareWizard(MainScreen))
    , m_UserLevels(userLevels)
    , m_Features(features)
{
    UseTimer(1000);
    m_LoadFirmwareWizard->MakeSystemConnections();
    m_MasterUpgradeWizard->MakeSystemConnections();
    m_DrillFoldUpgradeWizard->MakeSystemConnections();
}

TECUUpgrade::~TECUUpgrade()
{
    delete m_DrillFoldUpgradeWizard.data();
    delete m_MasterUpgradeWizard.data();
    delete m_LoadFirmwareWizard.data();
    delete m_RestartWarning.data();
}

void TECUUpgrade::Setup()
{
    TInlineTableEdit::Setup();
    m_UpgradeWarningDialog->SetupIfRequired();
    m_LoadFirmwareWizard->Setup();
    m_MasterUpgradeWizard->Setup();
    m_DrillFoldUpgradeWizard->Setup();
    m_MasterFailedDialog->SetupIfRequired();
    connect(m_MasterFailedDialog, &TMessageDialog::Yes, this, &TECUUpgrade::OnMasterUpgradeFailedMessageConfirmed);
    connect(m_MasterFailedDialog, &TMessageDialog::No, this, &TECUUpgrade::OnMasterUpgradeFailedMessageNo);
    connect(GetTimer(), &QTimer::timeout, this, &TECUUpgrade::PopulateECUSummaryTable);
    connect(m_RestartWarning, &TMessageDialog::Ok, this, &TECUUpgrade::OnRestartWarningConfirmed);
    connect(m_LoadFirmwareWizard, &TLoadFromUSBWizard::LoadFromUSBWizardCancelled, this, &QWidget::show);
    connect(m_LoadFirmwareWizard, &TLoadKovrimFirmwareWizard::LoadKovrimFirmwareCompleted, this,
            &TECUUpgrade::OnLoadKovrimMasterFirmwareCompleted);
    connect(m_MasterUpgradeWizard, &TUpgradeKovrimMasterFirmwareWizard::UpgradeKovrimMasterFirmwareCompleted, this,
            &TECUUpgrade::OnUpgradeKovrimMasterFirmwareCompleted);
    connect(m_DrillFoldUpgradeWizard, &TUpgradeKovrimMasterFirmwareWizard::UpgradeKovrimMasterFirmwareCompleted, this,
            &TECUUpgrade::OnUpgradeKovrimMasterFirmwareCompleted);
}

void TECUUpgrade::setProperties()
{
    m_Row = TEditProperty();
    m_Row.Label = tr("Upgrade ECU Firmware");
    m_Row.Kind = TEditItem::ChoiceKind;
    m_Row.Numeric = false;
    m_Row.Options.append(tr("Click to upgrade ECU firmware"));
    m_Row.OptionKeys.append(QStringLiteral("ECU-accent"));
    m_Row.CustomAction = true;
    m_Row.EditableCheck = TSteeringEngageRestrictions::IsSteeringDisengaged;
    m_Row.RefusalNotice = TSteeringEngageRestrictions::ShowItemNotEditableWhileSteeringEngagedMessage;
    const QString headers[ColumnCount] = {tr("ECU Name"), tr("ECU Type"), tr("ECU ISO Name"), tr("Firmware version")};
    for (int column = 0; column < ColumnCount; ++column) {
        m_Columns[column] = TEditProperty();
        m_Columns[column].Label = headers[column];
        m_Columns[column].Kind = TEditItem::ChoiceKind;
        m_Columns[column].Numeric = false;
    }
    TEditProperty &version = m_Columns[VersionColumn];
    version.Maximum = 1;
    for (const QString &option : {tr("Show version"), tr("Upgrade Aux CPU")}) {
        version.Options.append(option);
        version.Texts.append(option);
    }
    SetTableColumns(m_Columns.data(), ColumnCount);
    TInlineEdit::setProperties(&m_Row, 1);
    TInlineTableEdit::setProperties();
}

void TECUUpgrade::showEvent(QShowEvent *event)
{
    QString type;
    if (TFeatureManager *features = ConsoleFeatures())
        type = features->GetControllerTypeName(ConsoleParam(ControllerTypeParam).toInt());
    setWindowTitle(tr("Upgrade ECU") + QStringLiteral(" (") + type + QStringLiteral(") - ")
                   + TSystemSettingsProxy().GetActiveImplement());
    PopulateECUSummaryTable();
    TInlineTableEdit::showEvent(event);
}

int TECUUpgrade::RK62Count() const
{
    return qMax(0, ConsoleParam(RK62CountParam).toInt());
}

int TECUUpgrade::PX47Count() const
{
    return qMax(0, ConsoleParam(PX47CountParam).toInt());
}

int TECUUpgrade::DrillFoldCount() const
{
    return m_Features && m_Features->IsEnabled(EFeature(DrillFoldFeature)) ? 1 : 0;
}

void TECUUpgrade::PopulateECUSummaryTable()
{
    const int rk62 = RK62Count();
    const int px47 = PX47Count();
    const int drillFold = DrillFoldCount();
    if (ConsoleFeatures() && SeederInterface()) {
        SetTableSize(rk62 + px47 + drillFold, ColumnCount);
        TTableWidget *table = GetTable();
        table->SetColumnEnabled(NameColumn, false);
        table->SetColumnEnabled(ISONameColumn, false);
        table->SetColumnEnabled(TypeColumn, false);
        SetCornerButtonLabel(tr("ECU"));
        for (int row = 0; row < rk62; ++row) {
            SetTableStringValue(row, NameColumn, ConsoleParam(RK62ModuleNameParam + row).toString());
            SetTableStringValue(row, ISONameColumn, ConsoleParam(RK62NameParam + row).toString());
            SetTableStringValue(row, TypeColumn, tr("Zephon RK-62"));
            UpdateVersionCell(row);
        }
        for (int module = 0; module < px47; ++module) {
            const int row = rk62 + module;
            SetTableStringValue(row, NameColumn, ConsoleParam(PX47ModuleNameParam + module).toString());
            SetTableStringValue(row, ISONameColumn, ConsoleParam(PX47NameParam + module).toString());
            SetTableStringValue(row, TypeColumn, tr("Zephon PX-47"));
            UpdateVersionCell(row);
        }
        if (drillFold) {
            const int row = rk62 + px47;
            TBaseECUDrillFoldLogic *fold = DrillFoldInterface();
            const quint64 name = fold ? fold->GetSlaveISOName() : 0;
            SetTableStringValue(row, NameColumn, QStringLiteral("Drill Fold ECU"));
            SetTableStringValue(row, ISONameColumn,
                                name ? QStringLiteral("%1").arg(name, 0, 16, QLatin1Char(' ')) : QStringLiteral("----"));
            SetTableStringValue(row, TypeColumn, tr("Drill Fold ECU"));
            UpdateVersionCell(row);
        }
    }
    RefreshProperties();
}

bool TECUUpgrade::IsModuleEnabled(int row) const
{
    const int rk62 = RK62Count();
    if (row < rk62)
        return ConsoleParam(RK62EnabledParam + row).toBool();
    if (row < rk62 + PX47Count())
        return ConsoleParam(PX47EnabledParam + row - rk62).toBool();
    return false;
}

void TECUUpgrade::UpdateVersionCell(int row)
{
    // A chosen row shows its choice, not the version.
    if (m_Upgrades.contains(row))
        return;
    TTableWidget *table = GetTable();
    const int modules = RK62Count() + PX47Count();
    TBaseECUDeviceLogic *seeder = SeederInterface();
    if (seeder && row < modules) {
        if (IsModuleEnabled(row)) {
            // The information texts count the master and the enabled modules only.
            int index = -1;
            for (int r = 0; r <= row; ++r) {
                if (r == 0 || IsModuleEnabled(r))
                    ++index;
            }
            SetTableStringValue(row, VersionColumn, VersionField(seeder->GetECUInfoText(index)));
            table->SetEnabledBackground(row, VersionColumn, NormalBackground);
        } else if (row > 0) {
            SetTableStringValue(row, VersionColumn, QStringLiteral("N/A"));
            table->SetEnabledBackground(row, VersionColumn, NormalBackground);
        } else {
            SetTableStringValue(row, VersionColumn, VersionField(seeder->GetECUInfoText(0)).section(QLatin1Char(','), 0, 0));
        }
    } else if (row >= modules) {
        if (TBaseECUDrillFoldLogic *fold = DrillFoldInterface()) {
            SetTableStringValue(row, VersionColumn, fold->GetFirmwareVersionText());
            table->SetEnabledBackground(row, VersionColumn, NormalBackground);
        }
    }
}

bool TECUUpgrade::IsClassSelected(int ecuClass) const
{
    return TLoadKovrimFirmwareWizard::IsFirmwareFileNeeded(m_Upgrades, m_ECUClasses, ecuClass);
}

void TECUUpgrade::OnItemClicked(int row, int column)
{
    if (column != VersionColumn)
        return;
    const int rk62 = RK62Count();
    const int px47 = PX47Count();
    const bool master = row == 0;
    const bool drillFold = DrillFoldCount() && row == rk62 + px47;
    const bool io = row >= rk62 && row < rk62 + px47;
    const bool level = m_UserLevels && m_UserLevels->IsControlAccessible(EControl(AdvancedUpgradeControl));
    bool noAdvanced = true;
    bool othersChosen = false;
    for (auto upgrade = m_Upgrades.cbegin(); upgrade != m_Upgrades.cend(); ++upgrade) {
        if (upgrade->second == EOption::AdvancedUpgrade)
            noAdvanced = false;
        else if (upgrade.key() != row)
            othersChosen = true;
    }
    QStringList options;
    QList<bool> available;
    if (master || drillFold) {
        // The main CPUs of the master and of the drill fold exclude each other.
        const bool otherMainFree = !IsClassSelected(master ? EClass::DrillFoldMaster : EClass::MasterMainCPU);
        options = QStringList {tr("Show version"), tr("Upgrade Main CPU"), tr("Upgrade Aux CPU"), tr("Upgrade both"),
                   tr("Advanced upgrade")};
        available = QList<bool> {true, otherMainFree, otherMainFree || noAdvanced, otherMainFree,
                     level && otherMainFree && !othersChosen};
    } else if (io) {
        options = QStringList {tr("Show version"), tr("Upgrade Main CPU"), tr("Upgrade Aux CPU"), tr("Upgrade both")};
        available = QList<bool> {true, level && noAdvanced, level && noAdvanced, noAdvanced};
    } else {
        options = QStringList {tr("Show version"), tr("Upgrade")};
        available = QList<bool> {true, noAdvanced};
    }
    TEditProperty &record = m_Columns[VersionColumn];
    record.Kind = TEditItem::ChoiceKind;
    record.Numeric = false;
    record.Minimum = 0;
    record.Maximum = options.size() - 1;
    record.Label = tr("Firmware version");
    record.Options.clear();
    record.Texts.clear();
    record.OptionsAvailable.clear();
    for (int i = 0; i < options.size(); ++i) {
        record.Options.append(options.at(i));
        record.Texts.append(options.at(i));
        record.OptionsAvailable.setAt(i, available.at(i));
    }
    RefreshProperties();
    UpdateVersionCell(row);
    TInlineTableEdit::OnItemClicked(row, column);
}

void TECUUpgrade::OnNewTableValue(int row, int column, double value)
{
    if (column != VersionColumn)
        return;
    const int option = int(value);
    if (option == 0) {
        m_Upgrades.remove(row);
        GetTable()->SetEnabledBackground(row, VersionColumn, NormalBackground);
        return;
    }
    m_Upgrades.insert(row, {row, option});
    const int rk62 = RK62Count();
    const int px47 = PX47Count();
    int ecuClass = 0;
    if (row == 0)
        ecuClass = option == EOption::UpgradeMainCPU || option == EOption::AdvancedUpgrade ? EClass::MasterMainCPU
                                                                                           : EClass::MasterSecondCPU;
    else if (row < rk62)
        ecuClass = EClass::MasterSecondCPU;
    else if (row < rk62 + px47)
        ecuClass = option == EOption::UpgradeAuxCPU ? EClass::IOAuxCPU : EClass::IOMainCPU;
    else if (row == rk62 + px47 && DrillFoldCount())
        ecuClass = option == EOption::UpgradeAuxCPU ? EClass::DrillFoldSlave : EClass::DrillFoldMaster;
    if (ecuClass)
        m_ECUClasses.insert(row, ecuClass);
    GetTable()->SetEnabledBackground(row, VersionColumn, ChosenBackground);
}

void TECUUpgrade::ShowWarning(const QString &text)
{
    m_UpgradeWarningDialog->SetMessage(text);
    m_UpgradeWarningDialog->ShowWindow(true);
}

void TECUUpgrade::OnEditOptionCustom(int buttonId)
{
    if (buttonId != 0)
        return;
    const QString notReady =
        tr("%1 is not ready to be upgraded. Please wait until the alarm \"Uploading ECU Information\" has been "
           "cleared by the system");
    if (m_Upgrades.isEmpty()) {
        ShowWarning(tr("Please select atleast one ECU to upgrade")
                    + tr("\n\n [Hint: Click upon the firmware version button to select an ECU for upgrade]."));
    } else if (IsClassSelected(EClass::MasterMainCPU) && !IsFeatureEnabled(EFeature(FileServerFeature))) {
        ShowWarning(tr("Please enable the File Server to upgrade the Zephon RK-62"));
    } else if (IsClassSelected(EClass::MasterMainCPU) && SeederInterface() && !SeederInterface()->IsReadyForUpgrade()) {
        ShowWarning(notReady.arg(QStringLiteral("Zephon RK-62")));
    } else if (IsClassSelected(EClass::DrillFoldMaster) && DrillFoldInterface()
               && !DrillFoldInterface()->IsReadyForUpgrade()) {
        ShowWarning(notReady.arg(QStringLiteral("Drill Fold ECU")));
    } else {
        m_RestartWarning->ShowWindow(true);
    }
}

void TECUUpgrade::OnRestartWarningConfirmed()
{
    m_LoadFirmwareWizard->SetUpgrades(m_Upgrades);
    m_LoadFirmwareWizard->SetECUClasses(m_ECUClasses);
    m_LoadFirmwareWizard->PrepareUpgrade();
    m_LoadFirmwareWizard->ShowWindow(true);
}

void TECUUpgrade::OnLoadKovrimMasterFirmwareCompleted(EUpgradeMode upgradeMode, const QString &masterFirmwareFSName,
                                                      const QByteArray &masterFirmwareChecksum)
{
    TUpgradeKovrimMasterFirmwareWizard *wizard = IsClassSelected(EClass::DrillFoldMaster)
                                                     ? m_DrillFoldUpgradeWizard
                                                     : m_MasterUpgradeWizard;
    m_UpgradeMode = upgradeMode;
    switch (upgradeMode) {
    case eOthersOnly:
        m_LoadFirmwareWizard->ExitToUpgradeFirmware();
        break;
    case eMasterOnly:
    case eMasterThenOthers:
    case eAdvancedMaster:
        wizard->SetFirmware(masterFirmwareFSName, masterFirmwareChecksum);
        wizard->SetUpgradeMode(upgradeMode);
        wizard->ShowWindow(true);
        break;
    case eNoUpgrade:
        break;
    }
}

void TECUUpgrade::OnUpgradeKovrimMasterFirmwareCompleted(bool success)
{
    switch (m_UpgradeMode) {
    case eMasterOnly:
    case eAdvancedMaster:
        if (success)
            EndConsole(RestartExitCode);
        break;
    case eMasterThenOthers:
        if (success)
            m_LoadFirmwareWizard->ExitToUpgradeFirmware();
        else
            m_MasterFailedDialog->ShowWindow(true);
        break;
    default:
        break;
    }
}

void TECUUpgrade::OnMasterUpgradeFailedMessageConfirmed()
{
    m_LoadFirmwareWizard->ExitToUpgradeFirmware();
}

void TECUUpgrade::OnMasterUpgradeFailedMessageNo()
{
    EndConsole(RestartExitCode);
}

void TECUUpgrade::EndConsole(int code)
{
    if (TApplicationServices *application = TApplicationServices::Instance())
        application->ShutDownAndExit(code);
}
