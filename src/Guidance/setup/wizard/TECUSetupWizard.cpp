/*
 * Drives a setup wizard whose steps share one set of widgets: three property rows, a table and a
 * few buttons, built by the constructor and Setup. Showing the window fills the answer members,
 * either with defaults for a new implement or from the stored parameters of the active one. OnNext
 * and OnPrevious then store the rows of the step being left, pick another step from the answers
 * and let ShowStep redraw the page. OnOk hands the collected answers to the configuration writers,
 * while OnCancel just opens a confirmation dialog. ConfigManager and VerdaControllerPtr may be
 * null, so their users test them first.
 */
#include "TECUSetupWizard.h"

#include "ParamIds.h"
#include "ScreenGlobals.h"
#include "SetupShared.h"
#include "TAppFeatures.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TMessageDialog.h"
#include "TPropertyWidget.h"
#include "TPushButton.h"
#include "TRestartWarningMessage.h"
#include "TTableWidget.h"
#include "TVerdaController.h"

#include <QHeaderView>
#include <QPixmap>
#include <QProgressBar>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int RowWidth = 420;
constexpr int TableRowHeight = 27;
// The table shows six columns at a time, while m_columns describes thirteen kinds of column to
// choose from.
constexpr int TableColumns = 6;
// OnOk writes one of these two numbers to SetupScreenToOpen: 70 when the new setup has no ECU, 130
// when it has one.
constexpr int ImplementGeometryScreen = 70;
constexpr int ECUSetupScreen = 130;
// Whether section control of the implement is to be set up again on the next start.
constexpr EParamID SectionSetupPendingParam = EParamID(12637);

// A column of options by index; an index without a text is an empty entry.
void SetChoiceOptions(TEditItem &item, std::initializer_list<std::pair<int, const char *>> options)
{
    // Sets just the listed indexes and does not clear Options first. The texts arrive
    // untranslated, marked with QT_TR_NOOP, and are looked up here in the wizard's own translation
    // context.
    item.Kind = TEditItem::ChoiceKind;
    for (const auto &option : options)
        item.Options.setAt(option.first, TECUSetupWizard::tr(option.second));
}

} // namespace

// The base class is constructed first, so GetContentWidget can already be called for the two extra
// rows. The text given to the cancel dialog here is provisional, because OnCancel replaces it
// before each showing.
TECUSetupWizard::TECUSetupWizard(QWidget *parent, TAppFeatures *features)
    : TWizardWindow(parent)
    , m_features(features)
    , m_propertyWidget2(new TPropertyWidget(GetContentWidget(), -1))
    , m_propertyWidget3(new TPropertyWidget(GetContentWidget(), -1))
    , m_cancelDialog(new TMessageDialog(this, tr("Abort Implement Setup"),
                                        tr("Are you sure you want to abort implement setup?") + QStringLiteral("\n\n")
                                            + TRestartWarningMessage::ShutdownAndRestartWarning()
                                            + tr("Press \"Okay\" to abort and restart the console, or \"Cancel\" to "
                                                 "resume."),
                                        TMessageDialog::OkCancelDialog, false, QPixmap()))
    , m_invalidSettingsDialog(
          new TMessageDialog(this, tr("Invalid Settings"), QString(), TMessageDialog::OkDialog, false, QPixmap()))
{
    // Presets each tank with the drive one above its slot, so slot 0 gets drive 1 and slot 8 gets
    // drive 9. Drive 0 stays free because the drive list begins with "No Drive". Rate channels
    // count from 0 and match the slot.
    for (int slot = 0; slot < TankSlots; ++slot) {
        m_tankDrive[std::size_t(slot)] = slot + 1;
        m_rateChannels[std::size_t(slot)] = slot;
    }
    // Function 1 is "Section Control/Monitoring" in the options of column 12, so a unit counts as
    // a section unit in GroupZephonSectionECUs until its function is changed.
    m_ecuFunction.fill(1);
    m_propertyWidget2->hide();
    m_propertyWidget3->hide();
    m_cancelDialog->hide();
    m_invalidSettingsDialog->hide();
}

// Nothing is deleted by hand: the widgets, dialogs and timers are created with the wizard or its
// content widget as parent.
TECUSetupWizard::~TECUSetupWizard() = default;

// Builds the widgets that the steps share and wires them to their slots. It leaves the step's own
// widgets hidden, since ShowStep decides later what the current step needs.
void TECUSetupWizard::Setup()
{
    resize(SETUP_WINDOW_WIDTH, SETUP_WINDOW_HEIGHT);
    SetPreferredWindowPosition(QPoint(SETUP_WINDOW_POS_X, SETUP_WINDOW_POS_Y));
    TWizardWindow::Setup();
    SetTitleIcon(QStringLiteral("ECU-accent"));
    SetTextVerticalOffset(11);
    GetProgressBar()->show();
    PositionControlButtons();

    m_nextButton = GetControlButton(NextButton);
    m_previousButton = GetControlButton(BackButton);
    connect(m_nextButton, &QPushButton::clicked, this, &TECUSetupWizard::OnNext);
    connect(m_previousButton, &QPushButton::clicked, this, &TECUSetupWizard::OnPrevious);
    // These carry the wizard's result to the controller; the opposite direction is connected in
    // MakeSystemConnections. Without a controller the signals are simply left unconnected.
    if (TVerdaController *controller = VerdaControllerPtr) {
        connect(this, &TECUSetupWizard::ECUSetupWizardCompleted, controller,
                &TVerdaController::ECUSetupWizardCompleted);
        connect(this, &TECUSetupWizard::ECUSetupWizardCancelled, controller,
                &TVerdaController::ECUSetupWizardCancelled);
    }

    QWidget *content = GetContentWidget();
    const int h = PROPERTY_WIDGET_HEIGHT;
    // Centres the rows: with a content width of 800 this gives 400 - 210 = 190. The width is read
    // after the resize above, and the x found here also serves the assignment row and the
    // detection buttons.
    const int x = content->width() / 2 - RowWidth / 2;
    TPropertyWidget *const rows[] = {GetPropertyWidget(), m_propertyWidget2, m_propertyWidget3};
    // The base class's own row comes first and the two extra rows follow below it, each one row
    // height further down. All three report to the same two slots, so those have to read the rows
    // by the current step.
    for (int index = 0; index < 3; ++index) {
        TPropertyWidget *row = rows[index];
        row->setFixedSize(RowWidth, h);
        row->move(x, FirstRowY + index * h);
        connect(row, &TPropertyWidget::ValueChanged, this, &TECUSetupWizard::OnPropertyWidgetValueChanged);
        connect(row, &TPropertyWidget::NewValue, this, &TECUSetupWizard::OnPropertyWidgetNewValue);
    }

    // The assignment row is a button: a press chooses the ECU here, not in the row's own
    // editor.
    m_ecuAssignmentWidget = new TPropertyWidget(content, -1);
    m_ecuAssignmentWidget->SetEditOnClick(false);
    connect(m_ecuAssignmentWidget, &TPropertyWidget::Clicked, this, &TECUSetupWizard::OnISOBUSECUAssignmentClicked);
    m_ecuAssignmentWidget->SetPropertyName(tr("ECU Assignment"));
    m_ecuAssignmentWidget->SetPropertyType(TPropertyWidget::ListProperty, nullptr);
    m_ecuAssignmentWidget->setFixedSize(RowWidth, h);
    m_ecuAssignmentWidget->move(x, FirstRowY);
    m_ecuAssignmentWidget->hide();

    // Skip and Restart share one position, so at most one of them can be shown at a time. Retry
    // likewise takes the place of the first property row and of the assignment row.
    const struct
    {
        TPushButton **button;
        const char *label;
        int y;
        void (TECUSetupWizard::*slot)();
    } detectionButtons[] = {
        {&m_retryButton, QT_TR_NOOP("Retry ECU Detection"), FirstRowY, &TECUSetupWizard::OnRetryButtonClicked},
        {&m_skipButton, QT_TR_NOOP("Skip ECU Detection"), FirstRowY + h, &TECUSetupWizard::OnSkipButtonClicked},
        {&m_restartButton, QT_TR_NOOP("Restart ECU Detection"), FirstRowY + h,
         &TECUSetupWizard::OnRestartButtonClicked},
    };
    for (const auto &entry : detectionButtons) {
        auto *button = new TPushButton(content, -1, QString());
        // The label is passed twice: translated for display, and as the untranslated source text.
        button->SetText(tr(entry.label), QString::fromLatin1(entry.label), false, QString(), false);
        button->setFixedSize(RowWidth, h);
        button->move(x, entry.y);
        SetButtonVisibility(button, false);
        connect(button, &QPushButton::clicked, this, entry.slot);
        *entry.button = button;
    }

    m_addECUButton = AddControlButton(AddECUButton, QStringLiteral("AddECU"), tr("Add another ECU", "ToolTip"));
    m_addECUButton->SetText(tr("Add another ECU"), QStringLiteral("Add another ECU"), false, QString(), false);
    SetButtonVisibility(AddECUButton, false);
    connect(m_addECUButton, &QPushButton::clicked, this, &TECUSetupWizard::OnAddECUButtonClicked);

    connect(m_cancelDialog, &TWindow::Ok, this, &TECUSetupWizard::OnCancelMessageConfirmed);

    TEditItem &sectionControl = m_columns[0];
    sectionControl.Title = tr("Section Control");
    SetChoiceOptions(sectionControl, {{0, QT_TR_NOOP("Disabled")}, {1, QT_TR_NOOP("Enabled")}});
    TEditItem &rateControl = m_columns[1];
    rateControl.Title = tr("Rate Control");
    SetChoiceOptions(rateControl, {{0, QT_TR_NOOP("Disabled")}, {1, QT_TR_NOOP("Enabled")}});
    m_columns[2].Title = tr("Name");
    m_columns[2].Kind = TEditItem::TextKind;
    m_columns[3].Title = tr("Type");
    // The indexes are the stored type numbers and not positions. Index 5 has no text, so Granular
    // stays 6 and is not moved up to 5.
    SetChoiceOptions(m_columns[3], {{0, QT_TR_NOOP("Main Tank")},
                                    {1, QT_TR_NOOP("Chemical Injection")},
                                    {2, QT_TR_NOOP("None")},
                                    {3, QT_TR_NOOP("Spreader Spinner")},
                                    {4, QT_TR_NOOP("Spreader Tank")},
                                    {6, QT_TR_NOOP("Granular")},
                                    {7, QT_TR_NOOP("Liquid")},
                                    {8, QT_TR_NOOP("NH3")},
                                    {9, QT_TR_NOOP("Section Control")}});
    m_columns[4].Title = tr("Status");
    SetChoiceOptions(m_columns[4], {{0, QT_TR_NOOP("Click to detect")}, {1, QT_TR_NOOP("Detected")}});
    m_columns[5].Title = tr("Drive");
    m_columns[5].Kind = TEditItem::ChoiceKind;
    m_columns[6].Title = tr("Name");
    m_columns[6].Kind = TEditItem::TextKind;
    m_columns[7].Title = tr("Type");
    m_columns[7].Kind = TEditItem::ChoiceKind;
    m_columns[8].Title = tr("ECU");
    m_columns[8].Kind = TEditItem::ChoiceKind;
    m_columns[8].Options.setAt(0, QString());
    TEditItem &sections = m_columns[9];
    sections.Title = tr("Sections");
    sections.Kind = TEditItem::NumberKind;
    // A boom has at least one section, which is also what ResetNewSetup gives each boom.
    sections.Minimum = 1;
    sections.Maximum = 24;
    sections.Step = 1;
    sections.Value = 1;
    m_columns[10].Title = tr("Name");
    m_columns[10].Kind = TEditItem::ChoiceKind;
    m_columns[10].Options.setAt(0, QString());
    m_columns[11].Title = tr("Type");
    m_columns[11].Kind = TEditItem::ChoiceKind;
    m_columns[12].Title = tr("Function");
    // These keys start at 1 because they match the function numbers that GroupZephonSectionECUs
    // tests: 1 controls sections, 2 only monitors.
    SetChoiceOptions(m_columns[12], {{1, QT_TR_NOOP("Section Control/Monitoring")}, {2, QT_TR_NOOP("Monitoring Only")}});

    // The table starts without rows and takes the address of the column array, so the column
    // descriptions are filled in before this point.
    m_table = new TTableWidget(0, TableColumns, m_columns.data(), content, 0);
    m_table->verticalHeader()->setDefaultSectionSize(TableRowHeight);
    m_table->SetCornerButtonLabel(tr("Boom"));
    m_table->move(10, 55);
    m_table->setFixedWidth(content->width() - 20);
    m_table->hide();
    connect(m_table, &TTableWidget::ItemClicked, this, &TECUSetupWizard::OnTableItemClicked);
    connect(m_table, &TTableWidget::NewValue, this, &TECUSetupWizard::OnNewTableValue);

    // Setup only prepares the two timers and starts neither. Both are single-shot, and starting
    // one that is already running begins its wait again instead of adding a second timeout.
    m_isoManagerRestartTimer = new QTimer(this);
    m_isoManagerRestartTimer->setSingleShot(true);
    m_isoManagerRestartTimer->setInterval(ISOManagerRestartMilliseconds);
    connect(m_isoManagerRestartTimer, &QTimer::timeout, this, &TECUSetupWizard::OnISOManagerRestartTimeout);

    m_detectionStartTimer = new QTimer(this);
    m_detectionStartTimer->setSingleShot(true);
    m_detectionStartTimer->setInterval(DetectionDelayMilliseconds);
    connect(m_detectionStartTimer, &QTimer::timeout, this, &TECUSetupWizard::StartECUDetection);
}

// The unique connection keeps a repeated call from delivering ISOManagerReady twice.
void TECUSetupWizard::MakeSystemConnections()
{
    if (TVerdaController *controller = VerdaControllerPtr)
        connect(controller, &TVerdaController::ISOManagerReady, this, &TECUSetupWizard::OnISOManagerReady,
                Qt::UniqueConnection);
}

void TECUSetupWizard::ShowWindow(bool modal, bool editActiveImplement)
{
    // The flag must be set before the window is shown, because showEvent reads it to choose
    // between resetting the answers and loading the active implement.
    m_editActiveImplement = editActiveImplement;
    // The call names the base class on purpose. An unqualified ShowWindow(modal) would reach the
    // override below, which calls back here with false, and the two would recurse without end.
    TWizardWindow::ShowWindow(modal);
}

// The plain form means a new setup, so it also clears an edit flag left from an earlier run.
void TECUSetupWizard::ShowWindow(bool modal)
{
    ShowWindow(modal, false);
}

// The detection signals reach the wizard only while it is shown; other receivers of
// them keep theirs.
void TECUSetupWizard::ConnectDetection(bool connectThem)
{
    TFeatureManager *features = VerdaControllerPtr ? VerdaControllerPtr->GetFeatureManager() : nullptr;
    if (!features)
        return;
    using DetectedName = void (TFeatureManager::*)(QString);
    using DetectedECU = void (TFeatureManager::*)(TECUPtr);
    using OnName = void (TECUSetupWizard::*)(QString);
    using OnECU = void (TECUSetupWizard::*)(TECUPtr);
    // Both the signal ECUDetected and the slot OnECUDetected have a QString and a TECUPtr
    // overload; the casts pair them by argument. The unique connections keep a second show without
    // a hide between from doubling the calls.
    if (connectThem) {
        connect(features, &TFeatureManager::ECUDetectionFailed, this, &TECUSetupWizard::OnECUDetectionFailed,
                Qt::UniqueConnection);
        connect(features, DetectedName(&TFeatureManager::ECUDetected), this, OnName(&TECUSetupWizard::OnECUDetected),
                Qt::UniqueConnection);
        connect(features, DetectedECU(&TFeatureManager::ECUDetected), this, OnECU(&TECUSetupWizard::OnECUDetected),
                Qt::UniqueConnection);
        connect(features, &TFeatureManager::MultipleNewECUsDetected, this,
                &TECUSetupWizard::OnMultipleNewECUsDetected, Qt::UniqueConnection);
        return;
    }
    disconnect(features, &TFeatureManager::ECUDetectionFailed, this, &TECUSetupWizard::OnECUDetectionFailed);
    disconnect(features, DetectedName(&TFeatureManager::ECUDetected), this, OnName(&TECUSetupWizard::OnECUDetected));
    disconnect(features, DetectedECU(&TFeatureManager::ECUDetected), this, OnECU(&TECUSetupWizard::OnECUDetected));
    disconnect(features, &TFeatureManager::MultipleNewECUsDetected, this,
               &TECUSetupWizard::OnMultipleNewECUsDetected);
}

void TECUSetupWizard::showEvent(QShowEvent *event)
{
    TWizardWindow::showEvent(event);
    ConnectDetection(true);
    if (!m_editActiveImplement) {
        SetTitle(tr("New Implement Setup"));
        SetBackgroundOpacity(DefaultBackgroundOpacity);
        ResetNewSetup();
    } else {
        SetTitle(tr("Edit Implement Setup"));
        SetBackgroundOpacity(1.0);
        // An edit resets little by itself; the other answers it needs come from the stored
        // parameters.
        m_stepNumber = 1;
        m_downForceSupport = false;
        LoadActiveImplementSetup();
        if (m_implementFunction == 4) {
            // Function 4 is the seeder. Its edit begins with the down-force question if that can
            // still be added, otherwise directly with the tanks.
            m_step = CanAddDownForce() ? AddDownForceStep : TanksStep;
            ShowStep();
        }
    }
    PlaceAddECUButton();
    ShowStep();
}

void TECUSetupWizard::hideEvent(QHideEvent *event)
{
    TWizardWindow::hideEvent(event);
    ConnectDetection(false);
}

// Puts the answers of a new run back to their starting values. It must run before ShowStep, which
// draws the rows from these members.
void TECUSetupWizard::ResetNewSetup()
{
    m_ecuType = NoECU;
    m_implementFunction = 0;
    // Control 3 means neither section nor rate control: HasSectionControl accepts 0 and 1,
    // HasRateControl 0 and 2.
    m_implementControl = 3;
    m_tankCount = 0;
    m_spreaderType = 0;
    m_spinnerMode = 0;
    m_spinnerCount = 1;
    m_spinnerControllerCount = 1;
    m_spinnerMonitorCount = 1;
    m_binCount = 1;
    m_splitBin = false;
    m_binEcuCount = 0;
    m_detectedBinEcuCount = 0;
    m_currentBinEcu = 0;
    m_wheelSensorChannel = 0;
    m_isoManagerRestarting = false;
    m_ecuConfiguration = 0;
    m_granularBooms = 0;
    m_liquidBooms = 0;
    m_fanCount = 1;
    // A new run starts at step number 2, not 0: the values of EStep identify the steps and do not
    // give their order.
    m_step = ImplementControlStep;
    m_rateChannelCount = 0;
    m_detectionFailed = false;
    m_multipleNewECUsDetected = false;
    m_progress = 0.0f;
    m_progressConnect = 35.0f;
    m_progressDetecting = 45.0f;
    m_progressDetected = 55.0f;
    m_stepNumber = 1;
    m_scraperType = 1;
    m_downForceSupport = false;
    for (int slot = 0; slot < BinECUSlots; ++slot) {
        const std::size_t s = std::size_t(slot);
        m_sectionControlOn[s] = false;
        m_rateControlOn[s] = false;
        m_tankName[s].clear();
        m_ecuName[s].clear();
        m_tankType[s] = 0;
        m_binSide[s] = 0;
        m_rateChannels[s] = slot;
        m_binEcuKind[s] = 0;
        m_binEcuDetected[s] = false;
        m_binEcuChannels[s] = {0, 0};
    }
    for (int boom = 0; boom < BoomSlots; ++boom) {
        const std::size_t b = std::size_t(boom);
        // Boom names count from 1: index 0 becomes "Boom 1 (Full Width)" and index 1 becomes "Boom
        // 2".
        m_boomName[b] = boom == 0 ? tr("Boom 1 (Full Width)") : tr("Boom %1").arg(boom + 1);
        m_boomType[b] = 0;
        m_boomSections[b] = 1;
        m_boomEcu[b] = 0;
        m_boomFirstSection[b] = 0;
    }
}

// Reads the first answers for any implement, but tanks, fans and booms just for a seeder (function
// 4) with ECU type 3. Without a ConfigManager the answers stay as they are.
void TECUSetupWizard::LoadActiveImplementSetup()
{
    if (!ConfigManager)
        return;
    auto param = [](EParamID id) { return ConfigManager->GetParam(id).toInt(); };
    m_implementControl = param(ParamIds::ImplementControl);
    m_implementFunction = param(ParamIds::ImplementFunction);
    m_ecuType = param(ParamIds::ECUType);
    m_zephonSystem = param(ParamIds::ZephonSystem);
    if (m_implementFunction != 4 || m_ecuType != 3)
        return;
    constexpr EParamID FanCountParam = EParamID(9183);
    constexpr EParamID ECUConfigurationParam = EParamID(9185);
    constexpr EParamID SeederManufacturerParam = EParamID(9186);
    constexpr EParamID FlexTankParam = EParamID(9578);
    m_tankCount = param(ParamIds::TankCount);
    m_fanCount = param(FanCountParam);
    m_ecuConfiguration = param(ECUConfigurationParam);
    m_boomCount = param(ParamIds::BoomCount);
    m_seederManufacturer = param(SeederManufacturerParam);
    // The stored count includes the flex tank while the wizard counts without it, so a stored 4
    // becomes 3. With a stored 0 the result is -1, which the clamp below raises to 0.
    m_flexTank = ConfigManager->GetParam(FlexTankParam).toBool();
    if (m_flexTank)
        --m_tankCount;
    // A profile may claim more tanks than the wizard has slots for; the wizard keeps
    // what its slots hold.
    m_tankCount = std::clamp(m_tankCount, 0, int(TankSlots));
    // Taken after the flex tank and the clamp, so it equals the number of slots loaded below and
    // not the raw stored count.
    m_existingTankCount = m_tankCount;
    // The parameters of the tanks follow each other by id, so tank 2 is read at the first id plus
    // 2. Drives are stored one lower than the wizard keeps them: a stored 0 becomes 1, and -1
    // becomes 0, "No Drive".
    for (int tank = 0; tank < m_tankCount; ++tank) {
        const std::size_t t = std::size_t(tank);
        m_tankType[t] = param(EParamID(ParamIds::FirstChannelType + tank));
        m_tankName[t] = ConfigManager->GetParam(EParamID(ParamIds::FirstChannelName + tank)).toString();
        m_tankDrive[t] = param(EParamID(ParamIds::FirstChannelDrive + tank)) + 1;
    }
}

// Puts the button directly left of Cancel, assuming it is as wide as Cancel. There is nothing to
// place until Setup has created it.
void TECUSetupWizard::PlaceAddECUButton()
{
    if (!m_addECUButton)
        return;
    const QPushButton *cancel = GetCancelButton();
    m_addECUButton->move(cancel->x() - cancel->width(), cancel->y());
}

// Redraws the page from m_step and the answers. The order matters at the end: the Add button is
// placed from the position of Cancel, so the control buttons are positioned first, and the
// progress bar is placed from the Add button.
void TECUSetupWizard::ShowStep()
{
    UpdateStepText();
    RefreshStepRows();
    UpdateButtons();
    PositionControlButtons();
    PlaceAddECUButton();
    UpdateProgress();
    QProgressBar *progress = GetProgressBar();
    // isHidden asks for the widget's own state, so it gives the right answer even while the window
    // itself is not yet visible.
    if (!progress->isHidden() && m_addECUButton && !m_addECUButton->isHidden())
        progress->move(m_addECUButton->x() + m_addECUButton->width(), m_addECUButton->y() - 10);
    update();
}

void TECUSetupWizard::OnNext()
{
    const bool kinlets = m_features && m_features->IsAvailable(EFeature(31));
    // The answers are stored while m_step still names the step being left, and before anything
    // below reads them. NextStep decides from these stored values.
    StoreStepAnswers();
    if (m_ecuType == 3 && m_zephonSystem == 1) {
        if (m_step == ECUStep) {
            GroupZephonSectionECUs();
        } else if (m_step == SectionControlStep) {
            // The boom count is two more than the granular and liquid booms together: one of each
            // gives 4. It is set before the booms are generated and their sections laid out.
            m_boomCount = m_granularBooms + m_liquidBooms + 2;
            m_relayMode = int(m_propertyWidget3->GetNumericalValue());
            GenerateZephonBooms();
            LayoutBoomSections();
        }
    }
    ++m_stepNumber;
    const int next = NextStep(kinlets);
    // Only entering the ISOBUS selection restarts the manager; staying on that step does not
    // restart it again. The flag set here also makes OnCancel announce a console restart, even if
    // no ECU was configured before.
    if (next == SelectISOBUSECUStep && m_step != SelectISOBUSECUStep && m_ecuType == 1) {
        TVerdaController *controller = VerdaControllerPtr;
        if (controller && controller->IsIsoControlInterfaceMissing(1)) {
            controller->RestartIsoManager(1);
            m_isoManagerRestarting = true;
        }
    }
    m_step = next;
    ShowStep();
}

// Rebuilds the list of section units from the functions of the ECUs. Functions 1 and 2 both
// advance the ordinal, but only 1 adds an entry, as ordinal + 5. Functions 1, 2, 0, 1 give entries
// 5 and 7: the monitoring unit uses up ordinal 1, and the unit with 0 uses none.
void TECUSetupWizard::GroupZephonSectionECUs()
{
    // Cleared first, so that going back and passing the ECU step again does not add the units
    // twice.
    m_sectionEcus.clear();
    int ordinal = 0;
    const int units = std::clamp(m_ecuCount, 0, int(m_ecuFunction.size()));
    for (int unit = 0; unit < units; ++unit) {
        const int function = m_ecuFunction[std::size_t(unit)];
        if (function == 1)
            AddSectionEcu(ordinal + 5);
        if (function == 1 || function == 2)
            ++ordinal;
    }
}

// Going back keeps what was entered: the rows are stored before m_step changes, because they
// belong to the step being left.
void TECUSetupWizard::OnPrevious()
{
    --m_stepNumber;
    StoreStepAnswers();
    m_step = PreviousStep();
    ShowStep();
}

// An edit only extends the active implement and refreshes the configuration. A new setup is
// applied in full, and then its profile is stored together with the screen to open.
void TECUSetupWizard::OnOk()
{
    HideWindow();
    if (m_editActiveImplement) {
        ApplyEditedImplement();
    } else {
        ApplyConfiguration();
        const int previous = ConfigManager ? ConfigManager->GetParam(ParamIds::PreviousECUType).toInt() : NoECU;
        // With no ECU before and none now, the run ends here: no profile is stored, no setup
        // screen is chosen and RefreshConfiguration is not called. Completion is signalled
        // directly instead.
        if (previous == NoECU && m_ecuType == NoECU) {
            if (ConfigManager)
                ConfigManager->SetParam(SectionSetupPendingParam, false, true);
            if (VerdaControllerPtr)
                VerdaControllerPtr->UpdateSectionConfiguration(false, false);
            emit ECUSetupWizardCompleted();
            return;
        }
        if (ConfigManager) {
            ConfigManager->StoreProfile(ImplementProfile);
            ConfigManager->SetParam(ParamIds::SetupScreenToOpen,
                                    m_ecuType == NoECU ? ImplementGeometryScreen : ECUSetupScreen, true);
        }
    }
    if (VerdaControllerPtr)
        VerdaControllerPtr->RefreshConfiguration(true);
}

void TECUSetupWizard::OnCancel()
{
    const int previous = ConfigManager ? ConfigManager->GetParam(ParamIds::PreviousECUType).toInt() : NoECU;
    // Aborting a new setup needs a restart if an ECU was configured before or the ISOBUS manager
    // was restarted during this run. Aborting an edit never announces one.
    const bool restart = !m_editActiveImplement && (previous != NoECU || m_isoManagerRestarting);
    QString message = tr("Are you sure you want to abort the implement setup?") + QStringLiteral("\n\n");
    if (restart)
        message += TRestartWarningMessage::ShutdownAndRestartWarning()
                   + tr("Press \"Okay\" to abort and restart the console, or \"Cancel\" to resume.");
    else
        message += tr("Press \"Okay\" to abort, or \"Cancel\" to resume.");
    m_cancelDialog->SetMessage(message);
    // Nothing is aborted yet; that is left to OnCancelMessageConfirmed, which Setup connects to
    // the dialog's Ok.
    m_cancelDialog->ShowWindow(true);
}
