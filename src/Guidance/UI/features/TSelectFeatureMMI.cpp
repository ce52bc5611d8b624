/*
 * Lets the user assign functions to the handle's buttons and set its backlight and CAN port.
 * Showing the page loads the stored settings, and a timer keeps the rows in step with the
 * functions currently registered. Buttons are edited through a separate picker that reports to
 * OnMMIFunctionSelected, while backlight and port go through the inline edit and
 * OnFinishedEditing. The timer is stopped during either kind of edit and started again when it
 * ends. A function or backlight change is stored at once, a port change only after the restart
 * warning is confirmed.
 */
#include "TSelectFeatureMMI.h"

#include "ConsoleAccess.h"
#include "ConsoleApplicationAccess.h"
#include "FeatureQueries.h"
#include "TAppFeatures.h"
#include "TBrandSpecifics.h"
#include "TConfigManager.h"
#include "TMMIManager.h"
#include "TRestartWarningMessage.h"
#include "TScreen.h"
#include "TSelectMMIFunction.h"
#include "TVerdaController.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

constexpr EFeature HandleFeature = EFeature(44);
constexpr EFeature FourButtonHandleFeature = EFeature(45);
// Button k keeps its module name at this id plus k and its function name at FirstFunctionParam
// plus k.
constexpr int FirstModuleParam = TMMIFunctionManager::FirstKeyModuleParam;
constexpr int FirstFunctionParam = TMMIFunctionManager::FirstKeyFunctionParam;
constexpr EParamID BacklightParam = EParamID(14480);
constexpr EParamID CANPortParam = EParamID(15604);
// Separates the levels in an assignment's text. The row shows only the last level, while the
// picker gets the whole text.
const QChar LevelSeparator(0x0007);

// Sets a row up from scratch with the options numbered from 0, so four options give a maximum of
// 3. An empty list still gives a maximum of 0, not -1.
void MakeChoiceRow(TEditProperty &row, const QString &label, const QStringList &options, bool keyPerOption)
{
    row.Title = row.Label = label;
    row.Kind = TEditItem::ChoiceKind;
    row.Numeric = false;
    row.IllustrationPerOption = keyPerOption;
    row.Options.clear();
    row.OptionKeys.clear();
    for (int i = 0; i < options.size(); ++i)
        row.Options.setAt(i, options[i]);
    row.Minimum = 0;
    row.Maximum = std::max(0, int(options.size()) - 1);
    row.Step = 1;
    row.Value = row.ReferenceValue = 0;
}

} // namespace

TSelectFeatureMMI::TSelectFeatureMMI(QWidget *parent)
    : TInlineEdit(parent, false)
    , m_RestartWarning(new TRestartWarningMessage(MainScreen, false))
    , m_RefreshTimer(new QTimer(this))
{
}

TSelectFeatureMMI::~TSelectFeatureMMI()
{
    // Without a main screen the windows have no other owner.
    if (m_RestartWarning && !m_RestartWarning->parent())
        delete m_RestartWarning.data();
    if (m_FunctionPicker && !m_FunctionPicker->parent())
        delete m_FunctionPicker.data();
}

void TSelectFeatureMMI::Setup()
{
    TInlineEdit::Setup();
    const TAppFeatures *features = GetAppFeatures();
    const TBrandSpecifics *brand = features ? features->GetBrandSpecifics() : nullptr;
    setWindowTitle(tr("%1 Feature").arg(brand ? brand->GetMMIName() : QStringLiteral("MMI")));
    connect(m_RestartWarning.data(), &TWindow::Ok, this, &TSelectFeatureMMI::OnRestartWarningMessageOK);
    connect(m_RestartWarning.data(), &TWindow::Cancel, this, &TSelectFeatureMMI::OnRestartWarningMessageCancel);
    m_FunctionPicker = new TSelectMMIFunction(MainScreen);
    connect(m_FunctionPicker.data(), &TSelectMMIFunction::Selection, this, &TSelectFeatureMMI::OnMMIFunctionSelected);
    // The picker's OK and Cancel both have to reach the edit handlers, since those restart the
    // timer that was stopped when the picker opened.
    connect(m_FunctionPicker.data(), &TWindow::Ok, this, &TSelectFeatureMMI::OnFinishedEditing);
    connect(m_FunctionPicker.data(), &TWindow::Cancel, this, &TSelectFeatureMMI::OnCancelEditing);
    connect(m_RefreshTimer, &QTimer::timeout, this, &TSelectFeatureMMI::OnTimer);
    m_RefreshTimer->setInterval(RefreshInterval);
    m_RefreshTimer->start();
    setProperties();
}

void TSelectFeatureMMI::MakeSystemConnections()
{
}

// With the four-button handle the page shows Button 1 to 4, the fixed Button 5, backlight and CAN
// port; otherwise only F1 to F3. The "Unassigned" entry is a placeholder until RefreshProperties
// fills in the registered functions.
void TSelectFeatureMMI::setProperties()
{
    const bool fourButtons = IsFeatureAvailable(FourButtonHandleFeature);
    for (int k = 0; k < AssignableButtons; ++k) {
        TEditProperty &row = m_Rows[k];
        const QString label = fourButtons ? tr("Button %1").arg(k + 1) : QStringLiteral("F%1").arg(k + 1);
        MakeChoiceRow(row, label, {tr("Unassigned")}, true);
        row.OptionKeys.setAt(0, QStringLiteral("Unassigned"));
        row.CustomAction = true;
        row.Shown = k < 3 || fourButtons;
    }
    TEditProperty &back = m_Rows[BackButtonRow];
    MakeChoiceRow(back, tr("Button 5"), {tr("Back")}, false);
    back.OptionKeys.setAt(0, QStringLiteral("VDCBack"));
    back.Enabled = false;
    back.Shown = fourButtons;
    TEditProperty &backlight = m_Rows[BacklightRow];
    MakeChoiceRow(backlight, tr("Backlight"), {tr("Disable"), tr("Enable")}, true);
    backlight.OptionKeys.setAt(0, QStringLiteral("Backlight_disabled"));
    backlight.OptionKeys.setAt(1, QStringLiteral("Backlight_enabled"));
    backlight.Shown = fourButtons;
    TEditProperty &port = m_Rows[CANPortRow];
    MakeChoiceRow(port, tr("CAN Port"), {tr("CAN 1"), tr("CAN 2"), tr("CAN 3"), tr("CAN 4")}, false);
    port.OptionKeys.setAt(0, QStringLiteral("rvc_70_can_select"));
    port.Shown = fourButtons;
    TInlineEdit::setProperties(m_Rows, RowCount);
}

// Gives null without the handle feature or the controller, so callers must check the result.
TMMIFunctionManager *TSelectFeatureMMI::FunctionManager() const
{
    if (!IsFeatureAvailable(HandleFeature) || !VerdaControllerPtr)
        return nullptr;
    return VerdaControllerPtr->m_mmiFunctionManager;
}

void TSelectFeatureMMI::RefreshProperties()
{
    if (GetPropertyCount() != RowCount) {
        TInlineEdit::RefreshProperties();
        return;
    }
    m_Rows[BacklightRow].Value = m_Backlight;
    m_Rows[CANPortRow].Value = m_CANPort;
    if (TMMIFunctionManager *functions = FunctionManager()) {
        m_Assignments.clear();
        m_Assignments = functions->GetAssignments();
        const int n = m_Assignments.size();
        for (int k = 0; k < AssignableButtons; ++k) {
            TEditProperty &row = m_Rows[k];
            // Option n, one past the last assignment, is "N/A". With five assignments the
            // functions are options 0 to 4 and "N/A" is 5, which is also what FindAssignmentIndex
            // returns when nothing matches.
            row.Maximum = n;
            row.Value = FindAssignmentIndex(k);
            // The lists grow as needed and are never shortened; the maximum keeps the
            // options past the list out of reach.
            for (int j = 0; j < n; ++j) {
                const TMMIFunctionAssignment &entry = m_Assignments[j];
                row.Options.setAt(j, entry.m_Text.split(LevelSeparator).last());
                row.OptionKeys.setAt(j, entry.m_IconName);
                row.OptionsAvailable.setAt(j, entry.m_Selectable);
            }
            // A button whose function is not registered shows this.
            row.Options.setAt(n, tr("N/A"));
            row.OptionKeys.setAt(n, QStringLiteral("REQ_ICON"));
            row.OptionsAvailable.setAt(n, false);
        }
    }
    TInlineEdit::RefreshProperties();
}

// Module and function name must both match the stored pair, and the first match wins.
int TSelectFeatureMMI::FindAssignmentIndex(int k) const
{
    const QString module = ConsoleParam(FirstModuleParam + k).toString();
    const QString function = ConsoleParam(FirstFunctionParam + k).toString();
    for (int i = 0; i < m_Assignments.size(); ++i) {
        if (m_Assignments[i].m_ModuleName == module && m_Assignments[i].m_FunctionName == function)
            return i;
    }
    return m_Assignments.size();
}

// Button functions are read from the rows, backlight and port from the members. The functions are
// skipped until the rows are registered.
void TSelectFeatureMMI::StoreSettings()
{
    for (int k = 0; k < AssignableButtons && GetPropertyCount() == RowCount; ++k) {
        const int i = int(std::trunc(m_Rows[k].Value));
        // "N/A" leaves the kept function alone, so that it comes back once registered.
        if (i < 0 || i >= m_Assignments.size())
            continue;
        ConsoleSetParam(FirstModuleParam + k, m_Assignments[i].m_ModuleName);
        ConsoleSetParam(FirstFunctionParam + k, m_Assignments[i].m_FunctionName);
    }
    ConsoleSetParam(BacklightParam, m_Backlight);
    ConsoleSetParam(CANPortParam, m_CANPort);
}

void TSelectFeatureMMI::RestoreSettings()
{
    // A stored port of -1 is taken as 0, the first option, CAN 1.
    m_CANPort = ConsoleParam(CANPortParam).toInt();
    if (m_CANPort == -1)
        m_CANPort = 0;
    m_Backlight = ConsoleParam(BacklightParam).toInt();
    RefreshProperties();
}

bool TSelectFeatureMMI::validate()
{
    return true;
}

// The new state is taken over and sent only when the handle is there. Otherwise m_Backlight keeps
// its old value, and that is what gets stored.
void TSelectFeatureMMI::SetBacklight(int on)
{
    TMMIManager *handle = VerdaControllerPtr ? VerdaControllerPtr->m_mmiManager : nullptr;
    if (IsFeatureAvailable(HandleFeature) && handle) {
        m_Backlight = on;
        handle->SetBacklightOn(on != 0);
    }
    StoreSettings();
}

void TSelectFeatureMMI::SetCANPort(int port)
{
    if (port == m_CANPort)
        return;
    // The port is held only in the member while the warning is open. OK stores it and refreshes
    // the controller's configuration; Cancel reads the stored port back over it.
    m_CANPort = port;
    TRestartWarningMessage::PrepareRestartWarningDialog(m_RestartWarning);
    m_RestartWarning->ShowWindow(true);
}

void TSelectFeatureMMI::OnRestartWarningMessageOK()
{
    StoreSettings();
    if (VerdaControllerPtr)
        VerdaControllerPtr->RefreshConfiguration(true);
}

void TSelectFeatureMMI::OnRestartWarningMessageCancel()
{
    RestoreSettings();
}

void TSelectFeatureMMI::OnMMIFunctionButtonClicked(int function)
{
    if (!m_FunctionPicker || function < 0 || function >= AssignableButtons)
        return;
    // The three lists run parallel to m_Assignments, so the position chosen in the picker is also
    // the index used in StoreSettings.
    QVector<QString> paths;
    QVector<bool> listed;
    QVector<QString> icons;
    for (const TMMIFunctionAssignment &entry : m_Assignments) {
        paths.append(entry.m_Text);
        listed.append(entry.m_Selectable);
        icons.append(entry.m_IconName);
    }
    // The list must not change under the open picker.
    m_RefreshTimer->stop();
    m_FunctionPicker->Open(function, paths, listed, icons, int(std::trunc(m_Rows[function].Value)));
    m_FunctionPicker->ShowWindow(true);
}

void TSelectFeatureMMI::OnMMIFunctionSelected(int function, int value)
{
    if (function < 0 || function >= AssignableButtons)
        return;
    // StoreSettings reads the function from the row, so the value must be set first. The refresh
    // then finds the row's position again from the stored names.
    m_Rows[function].Value = value;
    StoreSettings();
    RefreshProperties();
}

void TSelectFeatureMMI::OnTimer()
{
    if (isVisible())
        RefreshProperties();
}

double TSelectFeatureMMI::OnFinishedEditing()
{
    // The picker's OK ends no edit of the base: only a row the base was editing counts.
    const bool editing = IsEditing();
    const int row = GetEditedRow();
    // The base call ends the edit, so whether one was in hand has to be known before it. The
    // result is cut to a whole option number.
    const int value = int(std::trunc(TInlineEdit::OnFinishedEditing()));
    if (editing && row == BacklightRow)
        SetBacklight(value);
    else if (editing && row == CANPortRow)
        SetCANPort(value);
    m_RefreshTimer->start();
    return 0.0;
}

void TSelectFeatureMMI::OnEditOption(int id)
{
    // A refresh during the edit would write the stored values over the row being edited.
    m_RefreshTimer->stop();
    TInlineEdit::OnEditOption(id);
}

double TSelectFeatureMMI::OnCancelEditing()
{
    m_RefreshTimer->start();
    return TInlineEdit::OnCancelEditing();
}

void TSelectFeatureMMI::OnEditOptionCustom(int id)
{
    // The unsigned cast rejects negative ids along with those above 3, as -1 becomes a very large
    // number.
    if (unsigned(id) <= 3)
        OnMMIFunctionButtonClicked(id);
}

void TSelectFeatureMMI::showEvent(QShowEvent *event)
{
    TInlineEdit::showEvent(event);
    // The rows must be set up before RestoreSettings, whose refresh fills them only once they are
    // registered.
    SetupIfRequired();
    RestoreSettings();
}

void TSelectFeatureMMI::hideEvent(QHideEvent *event)
{
    TInlineEdit::hideEvent(event);
}
