/*
 * Shows and edits the ECU setup of the active implement as a list of rows above a table of
 * channels. A chosen row passes through OnEditOptionCustom, which turns changes away while a job
 * is running, and its result comes back in OnFinishedEditing; table cells go through OnItemClicked
 * and OnNewTableValue. Some values are written at once, while a new implement control waits for
 * the restart dialog's answer. A timer redraws the page to follow the firmware version and, for a
 * Tarkel that is set up, rests during edits. Configuration, controller and job data come from
 * global pointers that are tested for null before use.
 */
#include "TECUSetup.h"
#include "TECUSetupShared.h"

#include "FeatureQueries.h"
#include "GPSSetupRows.h"
#include "ScreenGlobals.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TGuidanceInfoProxy.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TLoadFirmwareWizard.h"
#include "TMessageDialog.h"
#include "TPushButton.h"
#include "TRestartWarningMessage.h"
#include "TScreen.h"
#include "TSteeringEngageRestrictions.h"
#include "TSystemSettingsProxy.h"
#include "TTableWidget.h"
#include "TTarkelReplaceECUWizard.h"
#include "TVerdaController.h"

#include <QHideEvent>
#include <QMetaObject>
#include <QPixmap>
#include <QReadLocker>
#include <QShowEvent>

namespace ECUSetupParams {

// Without a ConfigManager the result is an invalid QVariant, which Int() turns into 0 and Text()
// into an empty string. Callers of those two cannot tell this from a stored 0 or an empty text.
QVariant Value(int id)
{
    return ConfigManager ? ConfigManager->GetParam(EParamID(id)) : QVariant();
}

int Int(int id)
{
    return Value(id).toInt();
}

QString Text(int id)
{
    return Value(id).toString();
}

// Without a ConfigManager the value is dropped silently.
void Write(int id, const QVariant &value)
{
    if (ConfigManager)
        ConfigManager->SetParam(EParamID(id), value, true);
}

// Null as long as there is no controller, so callers test the result before using it.
TFeatureManager *Features()
{
    return VerdaControllerPtr ? VerdaControllerPtr->GetFeatureManager() : nullptr;
}

// Needs both the available feature and a feature manager that reports such a controller; without a
// manager the answer is false.
bool IsPartnerController()
{
    TFeatureManager *features = Features();
    return IsFeatureAvailable(EFeature(ECUSetupParams::PartnerControllersFeature)) && features && features->IsPartnerController();
}

// The controller type covers two systems, so the ZephonSystem parameter has to be 1 as well.
bool IsZephon()
{
    return Int(ECUSetupParams::ControllerType) == ECUSetupParams::VX3OrZephon && Int(ECUSetupParams::ZephonSystem) == 1;
}

// A row's or column's option list from its texts; the range may be narrower.
void Options(TEditProperty &item, const QStringList &texts, double minimum, double maximum)
{
    // The lists are emptied first because an item can be filled again, as OnItemClicked does with
    // the firmware column. Otherwise the old texts would stay in front of the new ones and shift
    // the option numbers.
    item.Kind = TEditItem::ChoiceKind;
    item.Numeric = false;
    item.Options.clear();
    item.Texts.clear();
    for (const QString &text : texts) {
        item.Options.append(text);
        item.Texts.append(text);
    }
    // The limits are option numbers counted from 0, not a count: two texts take the range 0 to 1.
    item.Minimum = minimum;
    item.Maximum = maximum;
    item.Step = 1;
}

} // namespace ECUSetupParams

namespace {

TMessageDialog *Dialog(QWidget *parent, const QString &title, const QString &text,
                       TMessageDialog::EMessageDialogType type)
{
    return new TMessageDialog(parent, title, text, type, false, QPixmap());
}

// Stores the two functions without calling them, so the steering state at the time the page is
// built decides nothing.
void Guarded(TEditProperty &item)
{
    item.EditableCheck = &TSteeringEngageRestrictions::IsSteeringDisengaged;
    item.RefusalNotice = &TSteeringEngageRestrictions::ShowItemNotEditableWhileSteeringEngagedMessage;
}

} // namespace

// The dialogs and wizards with MainScreen as parent do not depend on this page being visible,
// which matters for the firmware wizard: it opens after the page has hidden itself.
TECUSetup::TECUSetup(QWidget *parent)
    : TInlineTableEdit(parent, false, false, 27)
    , m_restartWarning(new TRestartWarningMessage(MainScreen, false))
    , m_isobusFirmwareWarning(new TRestartWarningMessage(MainScreen, false))
    , m_editImplementWarning(new TRestartWarningMessage(MainScreen, false))
    , m_refreshECUDialog(
          Dialog(MainScreen, tr("Refresh ECU Settings"),
                 tr("Press OK to retrieve current settings from ECU, or Cancel to abort. "),
                 TMessageDialog::OkCancelDialog))
    , m_clearECUErrorsDialog(Dialog(MainScreen, tr("Clear ECU Errors"),
                                    tr("Press OK to clear ECU errors, or Cancel to abort. "),
                                    TMessageDialog::OkCancelDialog))
    , m_jobRefusalDialog(Dialog(this, tr("Operation Not Permitted"), QString(), TMessageDialog::OkDialog))
    , m_vrcJobRefusalDialog(Dialog(this, tr("Operation Not Permitted"), QString(), TMessageDialog::OkDialog))
    , m_invalidSettingsDialog(Dialog(MainScreen, tr("Invalid settings"), QString(), TMessageDialog::OkDialog))
    , m_vrcJobChangeDialog(Dialog(
          MainScreen, tr("Operation Not Permitted"),
          tr("Cannot change implement configuration while a VRC job is in progress. Create a new job."),
          TMessageDialog::OkDialog))
    , m_jobChangeDialog(Dialog(MainScreen, tr("Operation Not Permitted"),
                               tr("Cannot change implement configuration while a job is in progress. Create a new "
                                  "job or clear the coverage data from the current job."),
                               TMessageDialog::OkDialog))
    , m_loadFirmwareWizard(new TLoadFirmwareWizard(MainScreen))
    , m_replaceECUWizard(new TTarkelReplaceECUWizard(MainScreen))
    , m_firmwareCheckTimer(this)
    , m_tableToggleButton(new TPushButton(this, tr("Show Booms"), SharedPixmapId(48), SharedPixmapId(49), 0,
                                          QString()))
{
    m_tableToggleButton->setObjectName(QStringLiteral("ShowBoomsOrTanks"));
    // In the page's title row, right of the title: taller, it would lie over the first
    // row's value.
    m_tableToggleButton->setFixedSize(200, TITLEBAR_HEIGHT);
    // Raised above its siblings so that the title row does not cover it, and hidden until
    // SetLayout finds a Zephon system.
    m_tableToggleButton->raise();
    m_tableToggleButton->hide();
    m_loadFirmwareWizard->MakeSystemConnections();
    m_replaceECUWizard->MakeSystemConnections();
}

// The two job refusal dialogs and the toggle button are not deleted here because the page is their
// parent and Qt deletes them with it. A new member made with MainScreen as parent needs its own
// line.
TECUSetup::~TECUSetup()
{
    // Those made with the main screen as parent go with the page.
    delete m_replaceECUWizard;
    delete m_loadFirmwareWizard;
    delete m_jobChangeDialog;
    delete m_vrcJobChangeDialog;
    delete m_invalidSettingsDialog;
    delete m_clearECUErrorsDialog;
    delete m_refreshECUDialog;
    delete m_editImplementWarning;
    delete m_isobusFirmwareWarning;
    delete m_restartWarning;
}

// Meant to run once: the connections are made without Qt::UniqueConnection, so a second call would
// make each slot run twice per signal.
void TECUSetup::Setup()
{
    TInlineTableEdit::Setup();
    m_replaceECUWizard->Setup();
    m_replaceECUWizard->SetReplaceMode(1);
    connect(m_restartWarning, &TMessageDialog::Ok, this, &TECUSetup::OnRestartWarningMessageOK);
    connect(m_restartWarning, &TMessageDialog::Cancel, this, &TECUSetup::OnRestartWarningMessageCancel);
    connect(m_isobusFirmwareWarning, &TMessageDialog::Ok, this, &TECUSetup::OnISOBUSFirmwareUpgradeMessageOK);
    connect(m_isobusFirmwareWarning, &TMessageDialog::Cancel, this,
            &TECUSetup::OnISOBUSFirmwareUpgradeMessageCancel);
    // Only OK is connected, since cancelling this question has nothing to undo.
    connect(m_editImplementWarning, &TMessageDialog::Ok, this, &TECUSetup::OnEditImplementSetupMessageOK);
    // The firmware column offers its choice; the others edit their cells.
    SetUseEditWidget(FirmwareColumn, true);
    connect(m_refreshECUDialog, &TMessageDialog::Ok, this, &TECUSetup::OnRefreshECUMessageOK);
    connect(m_clearECUErrorsDialog, &TMessageDialog::Ok, this, &TECUSetup::OnClearECUErrorMessageOK);
    m_jobRefusalDialog->Setup();
    m_vrcJobRefusalDialog->Setup();
    m_loadFirmwareWizard->Setup();
    // Counterpart of the hide() in OnISOBUSFirmwareUpgradeMessageOK: a cancelled wizard brings the
    // page back, which also runs showEvent again.
    connect(m_loadFirmwareWizard, &TLoadFirmwareWizard::LoadFromUSBWizardCancelled, this, &QWidget::show);
    // Only the interval is set here; showEvent starts the timer and hideEvent stops it, so a
    // hidden page is not redrawn twice a second.
    m_firmwareCheckTimer.setInterval(500);
    connect(&m_firmwareCheckTimer, &QTimer::timeout, this, &TECUSetup::CheckFirmwareVersion);
    connect(m_tableToggleButton, &QPushButton::clicked, this, &TECUSetup::OnToggleECUInfoTable);
}

void TECUSetup::setProperties()
{
    const QString ImplementControlKey = QStringLiteral("ImplementControl");
    TEditProperty &control = m_rows[ImplementControlRow];
    control.Label = tr("Implement Control:");
    // "None" lies below the range and "Other" of the function row above it: they only
    // name what the wizard may have stored.
    ECUSetupParams::Options(control,
                            {tr("None"), tr("Section Control Only"), tr("Section Control and Rate Control"), tr("Rate Control Only")},
                            1, 3);
    control.IllustrationKeys = QStringList{ImplementControlKey};
    control.Value = m_implementControl;
    TEditProperty &function = m_rows[ImplementFunctionRow];
    function.Label = tr("Implement Function:");
    ECUSetupParams::Options(function, {tr("Sprayer"), tr("Spreader"), tr("Planter"), tr("Other")}, 0, 2);
    function.IllustrationKeys = QStringList{QStringLiteral("sprayer"), QStringLiteral("spreader"), QStringLiteral("Planter")};
    function.IllustrationPerOption = true;
    // The stored function number differs from the option number: a stored 3 becomes option 2,
    // "Planter".
    function.Value = MapImplementFunctionOption(m_implementFunction);
    const struct
    {
        ERow row;
        const char *title;
        const char *tooltip;
        const char *key;
    } actions[] = {
        {RefreshECURow, QT_TR_NOOP("Refresh ECU Settings"), QT_TR_NOOP("Click to retrieve current settings from ECU"),
         "RefreshECU2"},
        {ClearECUErrorsRow, QT_TR_NOOP("Clear ECU Errors"), QT_TR_NOOP("Click to clear ECU errors"), "ClearECUErrors"},
        {AddTanksRow, QT_TR_NOOP("Add Tanks"), QT_TR_NOOP("Click to add tanks to the active implement"),
         "EditImplementSetup"},
    };
    // These rows are commands without a value, hence a number whose range is 0 to 0. CustomAction,
    // set further down, leads them to OnEditOptionCustom.
    for (const auto &action : actions) {
        TEditProperty &row = m_rows[action.row];
        row.Label = tr(action.title);
        row.EnglishName = QString::fromLatin1(action.tooltip);
        row.Kind = TEditItem::NumberKind;
        row.Minimum = row.Maximum = 0;
        row.IllustrationKeys = QStringList{QString::fromLatin1(action.key)};
    }
    const struct
    {
        ERow row;
        const char *title;
        const char *key;
    } channels[] = {{WheelSensorRow, QT_TR_NOOP("Wheel Sensor ECU"), "WheelSensorECU"},
                    {MasterSwitchRow, QT_TR_NOOP("External Master Switch ECU"), "MasterSwitchECU"}};
    for (const auto &channel : channels) {
        TEditProperty &row = m_rows[channel.row];
        row.Label = tr(channel.title);
        ECUSetupParams::Options(row, {}, 0, 8);
        row.Value = 0;
        row.IllustrationKeys = QStringList{QString::fromLatin1(channel.key)};
    }
    m_rows[UnusedRow].Shown = false;
    TEditProperty &coverage = m_rows[MapCoverageRow];
    coverage.Label = tr("Automatic Map Coverage:");
    ECUSetupParams::Options(coverage, {tr("Disabled"), tr("Enabled")}, 0, 1);
    coverage.IllustrationKeys = QStringList{QStringLiteral("TriggerMapCoverage_Disabled"),
                                 QStringLiteral("TriggerMapCoverage_Enabled")};
    coverage.IllustrationPerOption = true;
    coverage.Value = 0;
    coverage.Shown = false;
    // Runs after the rows have their values, because the reference value is copied from the value
    // set above.
    for (int row = 0; row < RowCount; ++row) {
        // Every choice is the page's first: a job may refuse it.
        m_rows[std::size_t(row)].CustomAction = row != UnusedRow;
        m_rows[std::size_t(row)].ReferenceValue = m_rows[std::size_t(row)].Value;
        // Depends on the order of ERow: a row numbered after MasterSwitchRow gets no steering
        // check, so the place of a new row in the enum decides whether it is guarded.
        if (row <= MasterSwitchRow)
            Guarded(m_rows[std::size_t(row)]);
    }

    const QStringList enabled = {tr("Disabled"), tr("Enabled")};
    m_columns[SectionControlColumn].Label = tr("Section Control");
    ECUSetupParams::Options(m_columns[SectionControlColumn], enabled, 0, 1);
    m_columns[RateControlColumn].Label = tr("Rate Control");
    ECUSetupParams::Options(m_columns[RateControlColumn], enabled, 0, 1);
    m_columns[NameColumn].Label = tr("Name");
    // The single empty option with the range 0 to 0 is a placeholder, as the name is typed on the
    // keyboard.
    ECUSetupParams::Options(m_columns[NameColumn], {QString()}, 0, 0);
    m_columns[NameColumn].KeyboardEntry = true;
    m_columns[TypeColumn].Label = tr("Type");
    ECUSetupParams::Options(m_columns[TypeColumn],
                            {tr("Main Tank"), tr("Chemical Injection"), tr("None"), tr("Spinner"), tr("Bin"), tr("ISOBUS"),
                             tr("Granular"), tr("Liquid"), tr("NH3"), tr("Section Control"), tr("Down Force")},
            0, 11);
    m_columns[ECUNameColumn].Label = tr("ECU Name");
    ECUSetupParams::Options(m_columns[ECUNameColumn], {QString()}, 0, 0);
    m_columns[FirmwareColumn].Label = tr("Firmware Version");
    // The option numbers matter to OnNewTableValue, which takes 0 as upgrade and anything else as
    // replace. OnItemClicked later swaps the first text for a question that names the version.
    if (ECUSetupParams::Int(ECUSetupParams::ControllerType) == ECUSetupParams::Tarkel)
        ECUSetupParams::Options(m_columns[FirmwareColumn],
                                {QStringLiteral("Upgrade Tarkel firmware"), QStringLiteral("Do you want to replace Tarkel ECU?")},
                                0, 1);
    else
        ECUSetupParams::Options(m_columns[FirmwareColumn], {QString()}, 0, 0);
    for (int column = 0; column < ColumnCount; ++column) {
        TEditProperty &record = m_columns[std::size_t(column)];
        // The section control, rate control and ECU name columns are fully defined but start
        // hidden; the columns keep their numbers either way.
        record.Shown = column == NameColumn || column == TypeColumn || column == FirmwareColumn;
        Guarded(record);
    }
    SetTableColumns(m_columns.data(), ColumnCount);
    TInlineEdit::setProperties(m_rows.data(), RowCount);
    TInlineTableEdit::setProperties();
}

// Swaps 2 and 3 and keeps 0 and 1, so the same method converts both ways: stored 2 gives option 3,
// and option 3 gives stored 2 again. Any other value becomes 0, the sprayer. A change that breaks
// this symmetry needs a second method for the way back.
int TECUSetup::MapImplementFunctionOption(int value)
{
    switch (value) {
    case 1:
        return 1;
    case 2:
        return 3;
    case 3:
        return 2;
    default:
        return 0;
    }
}

// A channel outside 0 to ChannelSlots - 1 gives an empty name rather than an access past the
// array.
QString TECUSetup::GetTankName(int channel) const
{
    return channel >= 0 && channel < ChannelSlots ? m_tankName[std::size_t(channel)] : QString();
}

// The 0 given for a channel out of range is also the number of the first type option, so the
// result alone does not show that the channel was wrong.
int TECUSetup::GetTankType(int channel) const
{
    return channel >= 0 && channel < ChannelSlots ? m_tankType[std::size_t(channel)] : 0;
}

// The range test stands first and short-circuits, so a channel out of range reads as off without
// touching the array.
bool TECUSetup::IsSectionControlOn(int channel) const
{
    return channel >= 0 && channel < ChannelSlots && m_sectionControlOn[std::size_t(channel)];
}

// Engaging is forbidden for as long as the page is visible, and hideEvent allows it again. An
// implement that is not set up yet goes to the setup wizard instead, and the rest of the
// preparation is skipped.
void TECUSetup::showEvent(QShowEvent *event)
{
    TGuidanceInfoProxy().SetEngageAllowed(false);
    // Placed at each show because it depends on the page's current width. The 200 is the button's
    // fixed width from the constructor, so the two have to change together.
    m_tableToggleButton->move(width() - IE_RIGHT_BORDER - 200, 0);
    if (ECUSetupParams::Int(ECUSetupParams::SetupState) != ECUSetupParams::SetUp) {
        RunImplementSetupWizard(false);
        return;
    }
    const int type = ECUSetupParams::Int(ECUSetupParams::ControllerType);
    TFeatureManager *features = ECUSetupParams::Features();
    QString title = tr("ECU Setup") + QStringLiteral(" (") + (features ? features->GetControllerTypeName(type) : QString())
                    + QStringLiteral(") - ") + TSystemSettingsProxy().GetActiveImplement();
    // ISOBUS and RemoteViewECU get no function in the title; for other types a sprayer, for
    // example, adds " (Sprayer)" after the implement's name.
    if (type != ECUSetupParams::ISOBUS && type != ECUSetupParams::RemoteViewECU) {
        switch (ECUSetupParams::Int(ECUSetupParams::ImplementFunction)) {
        case ECUSetupParams::Sprayer:
            title += QStringLiteral(" (") + tr("Sprayer") + QStringLiteral(")");
            break;
        case ECUSetupParams::Spreader:
            title += QStringLiteral(" (") + tr("Spreader") + QStringLiteral(")");
            break;
        case ECUSetupParams::Seeder:
            title += QStringLiteral(" (") + tr("Seeder") + QStringLiteral(")");
            break;
        default:
            break;
        }
    }
    setWindowTitle(title);
    m_restartRequired = false;
    const QString profile = TSystemSettingsProxy().GetActiveImplementPath();
    // Without a profile file there is no ECU whose firmware could be checked.
    const QVariant stored = ConfigManager ? ConfigManager->GetParamFromFile(EParamID(ECUSetupParams::ControllerType), profile) : QVariant();
    // toInt() on a missing entry would give 0, which could pass for a controller type; -1 keeps
    // the two apart.
    const int profileType = stored.isValid() ? stored.toInt() : -1;
    if (profileType == ECUSetupParams::Tarkel || profileType == ECUSetupParams::VX3OrZephon || (features && features->IsPartnerController()))
        m_firmwareCheckTimer.start();
    // The parent is known only as a QWidget, so signal and slot are connected by name.
    // UniqueConnection keeps a repeated show from updating the menus twice per signal.
    if (parentWidget())
        connect(this, SIGNAL(UpdateSetupMenus()), parentWidget(), SLOT(UpdateMenus()), Qt::UniqueConnection);
    SetLayout();
    TInlineTableEdit::showEvent(event);
}

// Undoes what showEvent set up: engaging is allowed again, the timer stops and the menu connection
// is cut, so a hidden page neither redraws nor updates the menus.
void TECUSetup::hideEvent(QHideEvent *event)
{
    TGuidanceInfoProxy().SetEngageAllowed(true);
    m_firmwareCheckTimer.stop();
    if (parentWidget())
        disconnect(this, SIGNAL(UpdateSetupMenus()), parentWidget(), SLOT(UpdateMenus()));
    TInlineTableEdit::hideEvent(event);
}

void TECUSetup::SetLayout()
{
    m_tableToggleButton->setVisible(ECUSetupParams::IsZephon());
}

// With false the page hides before the wizard is requested; with true it stays visible. The
// manager's slot is called by name and the outcome is ignored, so renaming RunECUSetupWizardSlot
// would still compile but no wizard would open.
void TECUSetup::RunImplementSetupWizard(bool editActiveImplement)
{
    if (!editActiveImplement)
        hide();
    if (QWidget *manager = parentWidget())
        QMetaObject::invokeMethod(manager, "RunECUSetupWizardSlot", Q_ARG(bool, editActiveImplement));
}

bool TECUSetup::IsSetUpTarkel() const
{
    return ECUSetupParams::Int(ECUSetupParams::ControllerType) == ECUSetupParams::Tarkel && ECUSetupParams::Int(ECUSetupParams::SetupState) == ECUSetupParams::SetUp;
}

// Acts only for a Tarkel that is set up. The timer that showEvent starts for a VX3OrZephon or
// partner controller is neither paused nor resumed by this pair.
void TECUSetup::StartFirmwareCheck()
{
    if (IsSetUpTarkel())
        m_firmwareCheckTimer.start();
}

void TECUSetup::StopFirmwareCheck()
{
    if (IsSetUpTarkel())
        m_firmwareCheckTimer.stop();
}

// The row is read before the base class finishes the edit, so that it still names the row being
// edited. The choice is fully handled here, and the caller gets 0 whatever was chosen.
double TECUSetup::OnFinishedEditing()
{
    const int row = GetEditedRow();
    const double value = TInlineTableEdit::OnFinishedEditing();
    const int choice = int(value);
    switch (row) {
    case ImplementControlRow:
        // Option numbers and stored numbers differ: option 2, section and rate control together,
        // is kept as 0, option 1 as 1 and option 3 as 2. Another choice leaves the member
        // unchanged.
        if (choice == 2)
            m_implementControl = 0;
        else if (choice == 1)
            m_implementControl = 1;
        else if (choice == 3)
            m_implementControl = 2;
        // Nothing is written yet: OK in the dialog stores the settings, Cancel resets them.
        // Choosing the value already stored asks nothing.
        if (m_implementControl != ECUSetupParams::Int(ECUSetupParams::ImplementControl))
            m_restartWarning->ShowWindow(true);
        break;
    case ImplementFunctionRow:
        m_implementFunction = MapImplementFunctionOption(choice);
        // Written before the signals go out, so that listeners who read the parameter find the new
        // function.
        ECUSetupParams::Write(ECUSetupParams::ImplementFunction, m_implementFunction);
        emit UpdateSetupMenus();
        if (TFeatureManager *features = ECUSetupParams::Features())
            features->EmitRateControlInterfacesChanged();
        break;
    case WheelSensorRow:
        m_wheelSensorChannel = choice;
        m_restartRequired = true;
        break;
    case MasterSwitchRow:
        m_masterSwitchChannel = choice;
        m_restartRequired = true;
        break;
    case MapCoverageRow:
        ECUSetupParams::Write(ECUSetupParams::MapCoverage, choice);
        m_restartRequired = false;
        break;
    default:
        break;
    }
    RefreshProperties();
    StartFirmwareCheck();
    return 0;
}

// The settings are stored first, so the controller refreshes from the new values.
void TECUSetup::OnRestartWarningMessageOK()
{
    StoreSettings();
    if (VerdaControllerPtr)
        VerdaControllerPtr->RefreshConfiguration(true);
}

void TECUSetup::OnRestartWarningMessageCancel()
{
    m_restartRequired = false;
    // Resets before the redraw; in the other order the rows would go on showing the rejected
    // choice.
    ResetSettings();
    RefreshProperties();
}

void TECUSetup::CheckFirmwareVersion()
{
    RefreshProperties();
}

// The check stops before the editor opens, because its redraw every 500 ms would otherwise run
// during the edit. OnFinishedEditing and OnCancelEditing start it again.
void TECUSetup::OnEditOption(int id)
{
    StopFirmwareCheck();
    TInlineTableEdit::OnEditOption(id);
}

double TECUSetup::OnCancelEditing()
{
    StartFirmwareCheck();
    return TInlineTableEdit::OnCancelEditing();
}

void TECUSetup::OnTableCancel()
{
    // Asked before the base class cancels, since afterwards the edit may already be over and the
    // selection would stay.
    const bool editing = IsTableEditing();
    TInlineTableEdit::OnTableCancel();
    if (editing)
        OnFirmwareUpgradeCancelled();
    StartFirmwareCheck();
}

// --- The ECU commands -----------------------------------------------------------------------

void TECUSetup::OnEditOptionCustom(int id)
{
    bool vrc = false;
    bool job = false;
    // Both flags are copied under the read lock, which is released at the end of this block, so no
    // dialog opens while it is held. Without job information both stay false and no command is
    // refused.
    if (JobInfoPtr) {
        QReadLocker lock(&JobInfoPtr->GetLock());
        vrc = JobInfoPtr->IsVRCJob();
        job = JobInfoPtr->IsJobInProgress();
    }
    if (id == ClearECUErrorsRow) {
        // Clearing errors never changes the implement: a job does not stop it.
        m_clearECUErrorsDialog->ShowWindow(true);
        return;
    }
    if (vrc || job) {
        // When both flags are set, the VRC wording wins. The two refusal dialogs get a text for
        // the command at hand, while the job change dialogs used for the other rows have fixed
        // texts.
        TMessageDialog *refusal = vrc ? m_vrcJobRefusalDialog : m_jobRefusalDialog;
        if (id == RefreshECURow) {
            refusal->SetMessage(vrc ? tr("Cannot refresh ECU settings while a VRC job is in progress. Create a new job.")
                                    : tr("Cannot refresh ECU settings while a job is in progress. Create a new job or "
                                         "clear the coverage data from the current job."));
            refusal->ShowWindow(true);
        } else if (id == AddTanksRow) {
            refusal->SetMessage(vrc ? tr("Cannot edit active implement while a VRC job is in progress. Create a new job.")
                                    : tr("Cannot edit active implement while a job is in progress. Create a new job or "
                                         "clear the coverage data from the current job."));
            refusal->ShowWindow(true);
        } else {
            (vrc ? m_vrcJobChangeDialog : m_jobChangeDialog)->ShowWindow(true);
        }
        return;
    }
    switch (id) {
    case RefreshECURow:
        m_refreshECUDialog->ShowWindow(true);
        break;
    case AddTanksRow:
        m_editImplementWarning->ShowWindow(true);
        break;
    default:
        // Reached only without a job: the row's normal editor opens here because CustomAction has
        // sent the choice through this method first.
        OpenEditor(id);
        break;
    }
}

void TECUSetup::OnRefreshECUMessageOK()
{
    if (VerdaControllerPtr)
        VerdaControllerPtr->ReloadECUSettings();
}

void TECUSetup::OnClearECUErrorMessageOK()
{
    if (VerdaControllerPtr)
        VerdaControllerPtr->ResetSectionControlInterface();
}

// Passing true asks to edit the active implement and leaves this page visible.
void TECUSetup::OnEditImplementSetupMessageOK()
{
    RunImplementSetupWizard(true);
}

void TECUSetup::OnISOBUSFirmwareUpgradeMessageOK()
{
    hide();
    m_loadFirmwareWizard->ShowWindow(true);
}

// Nothing to undo: the page was not hidden, and for an ISOBUS controller OnItemClicked stopped no
// firmware check.
void TECUSetup::OnISOBUSFirmwareUpgradeMessageCancel()
{
}

// An ISOBUS firmware cell leads to a warning and never to the cell editor. For a Tarkel the
// options are rebuilt with the versions at hand before the base class handles the click.
void TECUSetup::OnItemClicked(int row, int column)
{
    StopFirmwareCheck();
    const int type = ECUSetupParams::Int(ECUSetupParams::ControllerType);
    if (column == FirmwareColumn && type == ECUSetupParams::ISOBUS) {
        m_isobusFirmwareWarning->ShowWindow(true);
        return;
    }
    if (column == FirmwareColumn && type == ECUSetupParams::Tarkel) {
        const QString available = VerdaControllerPtr ? VerdaControllerPtr->GetInstalledFirmwareVersion(0, 1) : QString();
        // A row outside the configured channels counts as having no version, so it is offered the
        // upgrade when an installed version is known.
        const QString current =
            row >= 0 && row < ECUSetupParams::Int(ECUSetupParams::ChannelCount) ? GetTableStringValue(row, FirmwareColumn) : QString();
        // Case is ignored: "1.2a" and "1.2A" count as the same version and lead to the overwrite
        // question.
        const QString question =
            current.compare(available, Qt::CaseInsensitive) != 0
                ? tr("Upgrade Tarkel firmware to version %1?").arg(available)
                : tr("Tarkel firmware is up-to-date. Do you want to overwrite with same version %1?").arg(available);
        TEditProperty &firmware = m_columns[FirmwareColumn];
        firmware.Shown = true;
        firmware.Label = tr("Firmware Version");
        ECUSetupParams::Options(firmware, {question, QStringLiteral("Do you want to replace Tarkel ECU?")}, 0, 1);
        // Selects the upgrade question, so replacing the ECU takes a deliberate change to option
        // 1.
        firmware.Value = 0;
        RefreshProperties();
    }
    TInlineTableEdit::OnItemClicked(row, column);
}

void TECUSetup::OnFirmwareUpgradeCancelled()
{
    GetTable()->clearSelection();
}

// Ends the edit begun in OnItemClicked; whichever column was edited, the page is redrawn and the
// paused firmware check resumes.
void TECUSetup::OnNewTableValue(int row, int column, double value)
{
    if (column == FirmwareColumn) {
        if (value != 0) {
            // The wizard is told which ECU it replaces before it opens, with the table row
            // translated to its channel.
            m_replaceECUWizard->SetReplacedECU(GetTableStringValue(row, NameColumn), ChannelOfRow(row), 0);
            m_replaceECUWizard->ShowWindow(true);
        } else {
            // The channel is added to the parameter id: channel 2 reads ChannelISOName + 2, so
            // these ids have to stay consecutive.
            emit ASCFirmwareUpgrade(ECUSetupParams::Text(ECUSetupParams::ChannelISOName + ChannelOfRow(row)));
        }
        GetTable()->clearSelection();
    } else if (column == TypeColumn && row >= 0 && row < ChannelSlots) {
        // Kept in the member and not written to the configuration here; the flag records that a
        // restart is due.
        m_tankType[std::size_t(row)] = int(value);
        m_restartRequired = true;
    } else if (column == NameColumn && row >= 0 && row < ChannelSlots) {
        // The value is only an option number, so the typed name is read from the table cell.
        m_tankName[std::size_t(row)] = GetTableStringValue(row, NameColumn);
    }
    RefreshProperties();
    StartFirmwareCheck();
}
