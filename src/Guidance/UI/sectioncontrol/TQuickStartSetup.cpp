/*
 * Lists twenty quick-start steps in a table and shows, for the selected one, only the option rows
 * that apply to it. Clicks, flags, icons and hidden rows share one index, the step number. Task
 * data mode decides which set of steps is visible, and so which flags are read on show and written
 * on close. Edits end in OnFinishedEditing, which writes the console parameter and then rebuilds
 * the option rows from what is stored. Setup has to come before the flags are read, because it
 * settles the mode.
 */
#include "TQuickStartSetup.h"

#include "ConsoleAccess.h"
#include "ConsoleApplicationAccess.h"
#include "ConsoleNumbers.h"
#include "EGuidanceMode.h"
#include "TAppFeatures.h"
#include "TConfigManager.h"
#include "TFileSystemHelper.h"
#include "TMessageDialog.h"
#include "TTableWidget.h"
#include "TUnits.h"
#include "TVerdaController.h"

#include <QPixmap>

namespace {

// The on/off flag of step i is parameter FirstStepParam + i.
constexpr int FirstStepParam = 12794;
// Job and guideline naming: 0 select one, 1 create with the default name, 2 with the
// custom name, 3 create and prompt for the name.
constexpr int JobNamingParam = 12815;
constexpr int GuidelineNamingParam = 12816;
// The controlled traffic feature decides which of these two is read and written, so the mode
// chosen without it is kept while it is on.
constexpr int QuickStartSetupGuidanceModeParam = 12819;
constexpr int ControlledTrafficModeParam = 12820;

// Stored values, not the option indices of the "Set Name" row: default, custom and prompt are
// stored as 1, 2 and 3 but listed as 0, 1 and 2.
constexpr int SelectNaming = 0;
constexpr int DefaultNaming = 1;
constexpr int CustomNaming = 2;
constexpr int PromptNaming = 3;

constexpr int VariableRateFeature = 11;
constexpr int AdaptiveCurvesFeature = 81;
constexpr int GuidelockFeature = 86;

// Each value is a table row, an index into m_StepTexts and m_StepEnabled and an offset from
// FirstStepParam: step 3 keeps its flag in parameter 12797. Steps 0 to 4 form the job set, 5 to 15
// the task set, and 16 to 19 belong to both. Renumbering a step would give it another step's
// stored flag.
enum EQuickStartSetupStep
{
    LoadVRCMapStep = 4,
    FirstTaskStep = 5,
    RateControlStep = 10,
    LastTaskStep = 15,
    ChangeFieldStep = 1,
    ChangeJobStep = 3,
    ChangeTaskStep = 9,
    HeadlandStep = 16,
    GuidanceModeStep = 17,
    ChangeGuidelineStep = 18,
    AutoHideStep = 19,
};

// Indices into m_Rows; the count must match that array's size in the class.
enum EQuickStartSetupRow
{
    OptionStateRow = 0,
    ActionRow = 1,
    NamingRow = 2,
    CustomNameRow = 3,
    HeadlandRow = 4,
    GuidanceModeRow = 5,
    QuickStartSetupRowCount = 6,
};

void SetTexts(TEditProperty &row, const QStringList &texts)
{
    row.Texts.clear();
    for (const QString &text : texts)
        row.Texts.append(text);
    row.Options = row.Texts;
}

// An empty list, as the action row gets at first, leaves Maximum at -1 until SetActionOptions
// supplies the real options.
void SetChoiceRow(TEditProperty &row, const QString &label, const QStringList &texts, const QString &icon)
{
    row.Label = label;
    row.Kind = TEditItem::ChoiceKind;
    row.Numeric = false;
    SetTexts(row, texts);
    row.Minimum = 0;
    row.Maximum = texts.size() - 1;
    row.Step = 1;
    row.IllustrationKeys = QStringList {icon};
    row.Shown = true;
}

// The headland width in swaths as its option: 0 off, 0.5 and 1 to 5 swaths.
double HeadlandOption(double swaths)
{
    // Half a swath takes option 1 and moves the whole numbers up by one: 1 swath is option 2, 5
    // swaths are option 6.
    if (swaths == 0.5)
        return 1;
    return swaths > 0.5 ? swaths + 1 : swaths;
}

// The inverse of HeadlandOption: option 1 gives 0.5, option 2 gives 1, option 6 gives 5, and 0 or
// less gives 0.
double HeadlandSwaths(int option)
{
    if (option == 1)
        return 0.5;
    return option > 1 ? option - 1 : 0;
}

} // namespace

TQuickStartSetup::TQuickStartSetup(QWidget *parent, TAppFeatures *features)
    : TInlineTableEdit(parent, false, true, 27)
    , m_InvalidFileNameDialog(new TMessageDialog(this, tr("Invalid File Name"),
                                                 TFileSystemHelper::GetInvalidFileNameErrorMessage(),
                                                 TMessageDialog::OkDialog, false, QPixmap()))
    , m_EmptyNameDialog(new TMessageDialog(this, tr("Empty Custom Name"), tr("Custom name cannot be empty."),
                                           TMessageDialog::OkDialog, false, QPixmap()))
    , m_Features(features)
{
    // Children of the page, shown only when a name is refused.
    m_InvalidFileNameDialog->hide();
    m_EmptyNameDialog->hide();
    connect(m_InvalidFileNameDialog, &TWindow::Ok, this, &TQuickStartSetup::OnErrorAcknowledged);
    connect(m_EmptyNameDialog, &TWindow::Ok, this, &TQuickStartSetup::OnErrorAcknowledged);
    // The position is the step number, so the order must match EQuickStartSetupStep. Two texts
    // occur twice because the job set and the task set each have such a step.
    m_StepTexts = {tr("Export Job Report for previous job"),
                   tr("Change Field"),
                   tr("Record Boundary"),
                   tr("Change Job"),
                   tr("Load VRC Map"),
                   tr("Stop Active Task"),
                   tr("Clear Active Task"),
                   tr("Export Job Report for previous job"),
                   tr("Add New Field"),
                   tr("Change Task"),
                   tr("Rate Control Assignment"),
                   tr("Start Active Task"),
                   tr("Set Boundary Offset"),
                   tr("Record Boundary"),
                   tr("Set GPS Drift Compensation"),
                   tr("Create Flag Point"),
                   tr("Set Headland Mode"),
                   tr("Set Guidance Mode"),
                   tr("Change Guideline"),
                   tr("Auto-hide on Success")};
    // Filled to full length here because later code assigns by index, which does not make a QList
    // grow.
    for (int step = 0; step < StepCount; ++step)
        m_StepEnabled.append(false);
}

TQuickStartSetup::~TQuickStartSetup() = default;

void TQuickStartSetup::Setup()
{
    TInlineTableEdit::Setup();
    setWindowTitle(tr("Quick Start Settings"));
    m_InvalidFileNameDialog->Setup();
    m_EmptyNameDialog->Setup();
    SetUseEditWidget(0, false);
    GetTable()->SetShowVerticalHeaderItem(false);
    SetShowIconForItem(true);
    // Every step gets a row whatever the mode. Steps that do not apply are hidden, not removed,
    // which keeps row number and step number equal.
    SetTableSize(StepCount, 1);
    for (int step = 0; step < StepCount; ++step)
        SetTableStringValue(step, 0, m_StepTexts[step]);
    if (m_Features)
        connect(m_Features, &TAppFeatures::FeaturesEnabledChanged, this, &TQuickStartSetup::OnFeaturesEnabledChanged);
    // The signal reports later changes only, so the handler is called directly to settle the mode
    // and the visible rows the first time.
    OnFeaturesEnabledChanged({EFeature(TaskDataFeature)});
}

void TQuickStartSetup::setProperties()
{
    m_Column.Label = tr("Options");
    m_Column.Kind = TEditItem::ChoiceKind;
    m_Column.Numeric = false;
    SetTexts(m_Column, {tr("Disabled"), tr("Enabled")});
    m_Column.Minimum = 0;
    m_Column.Maximum = 1;
    m_Column.Step = 1;
    SetTableColumns(&m_Column, 1);

    TEditProperty &state = m_Rows[OptionStateRow];
    // The single option is the current state, so there is nothing to pick; OnEditOptionCustom
    // flips the flag instead.
    SetChoiceRow(state, tr("Option State"), {tr("Disabled")}, QStringLiteral("QuickStartOption"));
    state.CustomAction = true;
    state.Maximum = 0;
    SetChoiceRow(m_Rows[ActionRow], tr("Action"), {}, QStringLiteral("QuickStartAction"));
    SetChoiceRow(m_Rows[NamingRow], tr("Set Name"), {tr("Default"), tr("Custom"), tr("Prompt")},
                 QStringLiteral("QuickStartPrompt"));
    TEditProperty &name = m_Rows[CustomNameRow];
    name.Label = tr("Custom Name");
    name.Kind = TEditItem::TextKind;
    name.Numeric = false;
    name.IllustrationKeys = QStringList {QStringLiteral("EnterName")};
    name.Shown = true;

    // Must keep the order HeadlandOption counts in: disabled, half a swath, then 1 to 5 swaths,
    // options 0 to 6.
    QStringList widths {tr("Disabled"), tr("%1 swaths").arg(TUnits::EitherToDisplayableFloatStr(0.5))};
    for (int swaths = 1; swaths <= 5; ++swaths)
        widths.append(tr("%n swath(s)", "", swaths));
    SetChoiceRow(m_Rows[HeadlandRow], tr("Headland Width"), widths, QStringLiteral("HeadlandManagement"));
    m_Rows[HeadlandRow].Value = 2;

    // The option index is stored as the mode number unconverted, so the texts, the illustration
    // keys and the availability flags in RefreshStepProperties must share one order.
    TEditProperty &mode = m_Rows[GuidanceModeRow];
    SetChoiceRow(mode, tr("Guidance Mode"),
                 {tr("AB Lines"), tr("Adaptive Curves"), tr("Identical Curves"), tr("Pivots"), tr("Optimal Lines"),
                  tr("Project Lines"), tr("Guidelock")},
                 QString());
    mode.IllustrationPerOption = true;
    mode.IllustrationKeys = QStringList {QStringLiteral("ABLine"),
                             QStringLiteral("AdaptiveCurves"),
                             QStringLiteral("IdenticalCurves"),
                             QStringLiteral("Pivot"),
                             QStringLiteral("ControlledTraffic-OptimalLinesMode"),
                             QStringLiteral("ControlledTraffic-ProjectLinesMode"),
                             QStringLiteral("guidelock")};

    TInlineEdit::setProperties(m_Rows, QuickStartSetupRowCount);
    TInlineTableEdit::setProperties();
}

// Without a features object each feature counts as unavailable, and in IsEnabled as off.
bool TQuickStartSetup::IsAvailable(int feature) const
{
    return m_Features && m_Features->IsAvailable(EFeature(feature));
}

bool TQuickStartSetup::IsEnabled(int feature) const
{
    return m_Features && m_Features->IsEnabled(EFeature(feature));
}

// Together with LastListedStep this bounds the loops over the flags: 0 to 4 for jobs, 5 to 15 with
// task data. Steps from 16 on are handled separately.
int TQuickStartSetup::FirstListedStep() const
{
    return m_TaskDataMode ? FirstTaskStep : 0;
}

int TQuickStartSetup::LastListedStep() const
{
    return m_TaskDataMode ? LastTaskStep : LoadVRCMapStep;
}

void TQuickStartSetup::OnFeaturesEnabledChanged(std::set<EFeature> features)
{
    if (features.count(EFeature(TaskDataFeature)))
        OnTaskDataModeChanged();
}

void TQuickStartSetup::OnTaskDataModeChanged()
{
    m_TaskDataMode = VerdaControllerPtr && VerdaControllerPtr->IsTaskDataEnabled();
    // A row is hidden when its set is not in use. With task data on, step 2 gives true == true and
    // is hidden, while step 7 gives false == true and stays; with it off, both turn round.
    for (int step = 0; step <= LastTaskStep; ++step)
        GetTable()->setRowHidden(step, (step < FirstTaskStep) == m_TaskDataMode);
    // The steps of the new set that hang on further features are settled at once.
    RefreshRowVisibility();
}

void TQuickStartSetup::RefreshRowVisibility()
{
    TTableWidget *list = GetTable();
    // The guideline step is dropped while Guidelock is the mode in force. With controlled traffic
    // on, the other mode parameter applies and this one is ignored.
    list->setRowHidden(ChangeGuidelineStep,
                       !IsEnabled(ControlledTrafficFeature) && ConsoleParam(QuickStartSetupGuidanceModeParam).toInt() == GUIDELOCK_PATTERN);
    const bool variableRate = IsEnabled(VariableRateFeature);
    // Both rows test the mode as well as the feature, since setRowHidden sets the state outright:
    // the feature alone would bring back a step of the set not in use.
    list->setRowHidden(LoadVRCMapStep, m_TaskDataMode || !variableRate);
    list->setRowHidden(RateControlStep, !m_TaskDataMode || !variableRate);
    for (int step = 0; step < StepCount; ++step)
        SetIconForItem(step, 0, m_StepEnabled[step]);
}

// The same row serves fields, tasks, jobs and guidelines, so its limits follow the option count: 0
// to 2 for the three field actions, 0 to 1 for the others.
void TQuickStartSetup::SetActionOptions(const QStringList &options, double value)
{
    TEditProperty &action = m_Rows[ActionRow];
    SetTexts(action, options);
    action.Minimum = 0;
    action.Maximum = options.size() - 1;
    action.Value = value;
    action.Shown = true;
}

// One stored number drives up to three rows. Select (0) shows the action alone; other values show
// Create with the naming choice, and custom naming adds the name. A stored 2 gives action 1,
// naming option 1 and the text from nameParam.
void TQuickStartSetup::ShowNamingRows(int namingParam, int nameParam, const QString &label, const QString &select,
                                      const QString &create)
{
    const int naming = ConsoleParam(namingParam).toInt();
    SetActionOptions({select, create}, naming == SelectNaming ? 0 : 1);
    if (naming == SelectNaming)
        return;
    TEditProperty &choice = m_Rows[NamingRow];
    choice.Label = label;
    choice.Value = naming == DefaultNaming ? 0 : naming == CustomNaming ? 1 : 2;
    choice.Shown = true;
    if (naming == CustomNaming) {
        TEditProperty &name = m_Rows[CustomNameRow];
        name.Texts.clear();
        name.Texts.append(ConsoleParam(nameParam).toString());
        name.Shown = true;
    }
}

// Hides the option rows first and then shows those the selected step needs, so nothing of the
// previous step is left over. RefreshProperties comes last because it has to see the finished
// rows.
void TQuickStartSetup::RefreshStepProperties()
{
    for (int row = ActionRow; row < QuickStartSetupRowCount; ++row)
        m_Rows[row].Shown = false;
    TEditProperty &state = m_Rows[OptionStateRow];
    const int step = m_SelectedStep;
    // Without a selection (-1) the state row is hidden as well.
    state.Shown = step >= 0 && step < StepCount;
    if (state.Shown) {
        SetTexts(state, {m_StepEnabled[step] ? tr("Enabled") : tr("Disabled")});
        switch (step) {
        case ChangeFieldStep:
            SetActionOptions({tr("Select Field"), tr("Auto-Locate Field"), tr("Create Field")},
                             ConsoleParam(FieldActionParam).toDouble());
            break;
        case ChangeJobStep:
            ShowNamingRows(JobNamingParam, CustomJobNameParam, tr("Set Job Name"), tr("Select Job"),
                           tr("Create Job"));
            break;
        case ChangeTaskStep:
            SetActionOptions({tr("Select Task"), tr("Create Task")}, ConsoleParam(TaskActionParam).toDouble());
            break;
        case HeadlandStep:
            if (IsAvailable(HeadlandFeature)) {
                m_Rows[HeadlandRow].Value = HeadlandOption(ConsoleParam(HeadlandWidthParam).toDouble());
                m_Rows[HeadlandRow].Shown = true;
            }
            break;
        case GuidanceModeStep: {
            TEditProperty &mode = m_Rows[GuidanceModeRow];
            mode.Shown = true;
            const bool controlledTraffic = IsEnabled(ControlledTrafficFeature);
            mode.Value = ConsoleParam(controlledTraffic ? ControlledTrafficModeParam : QuickStartSetupGuidanceModeParam).toDouble();
            // One flag per option, in list order. Optimal Lines and Project Lines need controlled
            // traffic, the rest need it off, and of those Adaptive Curves and Guidelock also need
            // their own feature.
            mode.OptionAvailable = {!controlledTraffic,
                                    !controlledTraffic && IsAvailable(AdaptiveCurvesFeature),
                                    !controlledTraffic,
                                    !controlledTraffic,
                                    controlledTraffic,
                                    controlledTraffic,
                                    !controlledTraffic && IsAvailable(GuidelockFeature)};
            break;
        }
        case ChangeGuidelineStep:
            ShowNamingRows(GuidelineNamingParam, CustomGuidelineNameParam, tr("Set Guideline Name"),
                           tr("Select Guideline"), tr("Create Guideline"));
            break;
        default:
            break;
        }
    }
    RefreshProperties();
}

void TQuickStartSetup::RefreshPage()
{
    RefreshRowVisibility();
    RefreshStepProperties();
}

// Checks the stored parameters, not the text in the row, so only a finished edit counts. Steps
// without naming pass, and so does -1 for no selection.
bool TQuickStartSetup::ValidateCustomName(int step)
{
    int namingParam = 0;
    int nameParam = 0;
    if (step == ChangeJobStep) {
        namingParam = JobNamingParam;
        nameParam = CustomJobNameParam;
    } else if (step == ChangeGuidelineStep) {
        namingParam = GuidelineNamingParam;
        nameParam = CustomGuidelineNameParam;
    } else {
        return true;
    }
    // A custom name left over from earlier is not checked while another naming choice is in force.
    if (ConsoleParam(namingParam).toInt() != CustomNaming)
        return true;
    const QString name = ConsoleParam(nameParam).toString();
    if (name.isEmpty()) {
        m_EmptyNameDialog->ShowWindow(true);
        return false;
    }
    if (!TFileSystemHelper::IsValidFileName(name)) {
        m_InvalidFileNameDialog->ShowWindow(true);
        return false;
    }
    return true;
}

void TQuickStartSetup::OnItemClicked(int row, int)
{
    if (row == m_SelectedStep || row < 0 || row >= StepCount)
        return;
    // Set before the check, because a refusal opens a dialog whose confirmation goes back to this
    // step.
    m_ReturnStep = m_SelectedStep;
    if (!ValidateCustomName(m_SelectedStep))
        return;
    m_SelectedStep = row;
    GetTable()->SelectTableItem(row, 0);
    RefreshStepProperties();
}

void TQuickStartSetup::OnErrorAcknowledged()
{
    m_SelectedStep = m_ReturnStep;
    GetTable()->SelectTableItem(m_ReturnStep, 0);
    RefreshStepProperties();
}

void TQuickStartSetup::OnEditOptionCustom(int row)
{
    if (row != OptionStateRow || m_SelectedStep < 0 || m_SelectedStep >= StepCount)
        return;
    // Only the page's copy changes here. The whole page is refreshed because both the list icon
    // and the state text show the flag.
    m_StepEnabled[m_SelectedStep] = !m_StepEnabled[m_SelectedStep];
    RefreshPage();
}

double TQuickStartSetup::OnFinishedEditing()
{
    // Read before the base class finishes the edit, so they describe that edit whatever the base
    // call does to them. Without an edit under way nothing is written.
    const int row = GetEditedRow();
    const bool editing = IsEditing();
    const double value = TInlineTableEdit::OnFinishedEditing();
    if (!editing)
        return 0.0;
    const int step = m_SelectedStep;
    const bool job = step == ChangeJobStep;
    const bool guideline = step == ChangeGuidelineStep;
    const int namingParam = job ? JobNamingParam : GuidelineNamingParam;
    switch (row) {
    case ActionRow:
        // Fields and tasks store the option index itself. Jobs and guidelines fold the action into
        // the naming value: Select stores 0, and Create turns a 0 into 1 but leaves 2 or 3 alone.
        if (step == ChangeFieldStep) {
            ConsoleSetParam(FieldActionParam, value);
        } else if (step == ChangeTaskStep) {
            ConsoleSetParam(TaskActionParam, value);
        } else if (job || guideline) {
            // Creating keeps a naming choice already made.
            if (value == 0)
                ConsoleSetParam(namingParam, SelectNaming);
            else if (ConsoleParam(namingParam).toInt() == SelectNaming)
                ConsoleSetParam(namingParam, DefaultNaming);
        }
        break;
    case NamingRow:
        // The reverse of ShowNamingRows: option 0 is stored as 1, 1 as 2 and 2 as 3.
        if (job || guideline)
            ConsoleSetParam(namingParam, value == 0 ? DefaultNaming : value == 1 ? CustomNaming : PromptNaming);
        break;
    case CustomNameRow:
        if (job || guideline) {
            // A name the operator gave is kept only when it can name a file.
            const QString name = m_Rows[CustomNameRow].Texts.value(0);
            // An empty name is accepted here; ValidateCustomName refuses it when the operator
            // tries to leave the step.
            if (name.isEmpty() || TFileSystemHelper::IsValidFileName(name)) {
                ConsoleSetParam(job ? CustomJobNameParam : CustomGuidelineNameParam, name);
            } else {
                // Confirming the dialog stays on this step, and the refresh below puts the stored
                // name back over the refused text.
                m_ReturnStep = m_SelectedStep;
                m_InvalidFileNameDialog->ShowWindow(true);
            }
        }
        break;
    case HeadlandRow:
        if (IsAvailable(HeadlandFeature))
            ConsoleSetParam(HeadlandWidthParam, HeadlandSwaths(int(value)));
        break;
    case GuidanceModeRow:
        ConsoleSetParam(IsEnabled(ControlledTrafficFeature) ? ControlledTrafficModeParam : QuickStartSetupGuidanceModeParam, value);
        RefreshRowVisibility();
        break;
    default:
        break;
    }
    // An edit can change which rows apply: choosing custom naming, for example, brings up the name
    // row.
    RefreshStepProperties();
    return 0.0;
}

void TQuickStartSetup::showEvent(QShowEvent *event)
{
    // The list and the listed set are made before the flags are read.
    SetupIfRequired();
    for (int step = FirstListedStep(); step <= LastListedStep(); ++step)
        m_StepEnabled[step] = ConsoleParam(FirstStepParam + step).toBool();
    // SafeToCloseWindow makes the same test before writing, so the stored flag is left alone while
    // the feature is unavailable.
    if (IsAvailable(HeadlandFeature))
        m_StepEnabled[HeadlandStep] = ConsoleParam(FirstStepParam + HeadlandStep).toBool();
    for (int step = GuidanceModeStep; step <= AutoHideStep; ++step)
        m_StepEnabled[step] = ConsoleParam(FirstStepParam + step).toBool();
    // Can be -1 when the table has no current row, which the refresh treats as no selection.
    m_SelectedStep = GetTable()->currentRow();
    m_ReturnStep = m_SelectedStep;
    RefreshPage();
    TInlineTableEdit::showEvent(event);
}

bool TQuickStartSetup::SafeToCloseWindow()
{
    // Comes before the writes, so a refused close leaves the stored flags untouched.
    if (!ValidateCustomName(m_SelectedStep))
        return false;
    for (int step = FirstListedStep(); step <= LastListedStep(); ++step)
        ConsoleSetParam(FirstStepParam + step, m_StepEnabled[step]);
    if (IsAvailable(HeadlandFeature))
        ConsoleSetParam(FirstStepParam + HeadlandStep, m_StepEnabled[HeadlandStep]);
    for (int step = GuidanceModeStep; step <= AutoHideStep; ++step)
        ConsoleSetParam(FirstStepParam + step, m_StepEnabled[step]);
    return true;
}
