/*
 * Builds four edit rows from stored parameters and feature switches, and writes each finished edit
 * back to where its value came from. The rows are filled on the first show; RefreshProperties
 * rereads them on each show and after each edit. A new number or master-switch choice is stored at
 * once, but a new version only waits in m_pendingVersion until the restart warning answers through
 * its Ok or Cancel signal.
 */
#include "TTaskControllerSetup.h"

#include "ConsoleAccess.h"
#include "FeatureQueries.h"
#include "Iso_manager.h"
#include "TAppUserLevels.h"
#include "TConfigManager.h"
#include "TISO_Manager.h"
#include "TRestartWarningMessage.h"
#include "TScreen.h"
#include "TVerdaController.h"

#include <QMetaObject>
#include <QtGlobal>

namespace {

constexpr EParamID VersionParam = EParamID(15614);
constexpr EParamID NumberParam = EParamID(15618);
constexpr EParamID IdentityParam = EParamID(15619);
constexpr EFeature StartWithMasterFeature = EFeature(104);
constexpr EFeature StopWithMasterFeature = EFeature(105);
constexpr int LowestVersion = 2;
constexpr int HighestVersion = 3;
// The bus knows the server's number as the function instance of its NAME, 0 to 31.
constexpr int HighestInstance = 31;

// A stored value outside the supported range reads as the nearest end, so 0 gives 2 and 7 gives 3,
// and the row gets no index without a text.
int StoredVersion()
{
    return qBound(LowestVersion, ConsoleParam(VersionParam).toInt(), HighestVersion);
}

void TaskControllerSetupSetChoice(TEditProperty &row, const QString &label, const QStringList &options, int minimum, int maximum,
               const char *key)
{
    row.Title = label;
    row.Label = label;
    row.Kind = TEditItem::ChoiceKind;
    row.Numeric = false;
    row.Options.clear();
    for (int i = 0; i < options.size(); ++i)
        row.Options.setAt(i, options[i]);
    // The minimum may lie above the first option: with 2 and 3, the two empty leading texts of the
    // version list stay out of reach.
    row.Minimum = minimum;
    row.Maximum = maximum;
    row.Step = 1;
    row.OptionKeys.clear();
    row.OptionKeys.setAt(0, QLatin1String(key));
}

} // namespace

TTaskControllerSetup::TTaskControllerSetup(QWidget *parent, TAppUserLevels *userLevels)
    : TInlineEdit(parent, false)
    , m_userLevels(userLevels)
{
    setWindowTitle(tr("Task Controller Setup"));
}

// The warning is created on MainScreen instead of on this page, so the page deletes it itself. If
// it is already gone, the QPointer is null and the delete does nothing.
TTaskControllerSetup::~TTaskControllerSetup()
{
    delete m_restartWarning.data();
}

void TTaskControllerSetup::setProperties()
{
    // The version's option list is indexed by the version itself.
    TaskControllerSetupSetChoice(m_rows[VersionRow], tr("TC Version"), {QString(), QString(), tr("2"), tr("3")}, LowestVersion,
              HighestVersion, "TaskControllerVersion");

    TEditProperty &number = m_rows[NumberRow];
    number.Title = number.Label = tr("TC Number");
    number.Kind = TEditItem::NumberKind;
    number.Numeric = true;
    number.Minimum = 1;
    number.Maximum = HighestInstance + 1;
    number.Step = 1;
    number.OptionKeys.clear();
    number.OptionKeys.setAt(0, QStringLiteral("TCNumber"));
    // The store counts from 0 and the row from 1: instance 0 shows as 1 and 31 as 32. StoreNumber
    // takes the 1 off again.
    number.Value = qBound(0, ConsoleParam(NumberParam).toInt(), HighestInstance) + 1;

    TaskControllerSetupSetChoice(m_rows[StopTaskRow], tr("Stop task"),
              {tr("Manually"), tr("Manually or when master switch turns off")}, 0, 1, "JobStop");
    TaskControllerSetupSetChoice(m_rows[StartTaskRow], tr("Start task"),
              {tr("Manually"), tr("Manually or when master switch turns on")}, 0, 1, "JobStart");
    TInlineEdit::setProperties(m_rows);
}

void TTaskControllerSetup::RefreshProperties()
{
    // Without a user-levels object no access level hides a row.
    const auto accessible = [this](int control) {
        return !m_userLevels || m_userLevels->IsControlAccessible(EControl(control));
    };
    m_rows[VersionRow].Shown = accessible(VersionControl);
    // A version waiting for its restart confirmation is what the row shows meanwhile.
    const bool pending = m_restartWarning && m_restartWarning->isVisible();
    m_rows[VersionRow].Value = pending ? m_pendingVersion : StoredVersion();
    const bool taskData = VerdaControllerPtr && VerdaControllerPtr->IsTaskDataEnabled();
    m_rows[StopTaskRow].Shown = taskData && IsFeatureVisible(StopWithMasterFeature);
    m_rows[StopTaskRow].Value = IsFeatureEnabled(StopWithMasterFeature) ? 1 : 0;
    m_rows[StartTaskRow].Shown = taskData && IsFeatureVisible(StartWithMasterFeature);
    m_rows[StartTaskRow].Value = IsFeatureEnabled(StartWithMasterFeature) ? 1 : 0;
    m_rows[NumberRow].Shown = accessible(NumberControl);
    m_rows[NumberRow].Value = ConsoleParam(NumberParam).toInt() + 1;
    TInlineEdit::RefreshProperties();
}

void TTaskControllerSetup::showEvent(QShowEvent *event)
{
    if (GetPropertyCount() == 0)
        setProperties();
    TInlineEdit::showEvent(event);
    RefreshProperties();
}

double TTaskControllerSetup::OnFinishedEditing()
{
    // Read before the base handles the end of the edit, so the switch does not depend on what the
    // base does to the edited row.
    const int row = GetEditedRow();
    const double value = TInlineEdit::OnFinishedEditing();
    switch (row) {
    case VersionRow: {
        const int chosen = qBound(LowestVersion, int(value), HighestVersion);
        if (chosen == StoredVersion())
            break;
        // Set before the warning shows, because the refresh below displays it while the warning is
        // visible.
        m_pendingVersion = chosen;
        // One warning serves all later changes. Connecting only on creation keeps a single Ok from
        // running its slot twice.
        if (!m_restartWarning) {
            m_restartWarning = new TRestartWarningMessage(MainScreen, false);
            connect(m_restartWarning.data(), &TWindow::Ok, this, &TTaskControllerSetup::OnRestartWarningOk);
            connect(m_restartWarning.data(), &TWindow::Cancel, this, &TTaskControllerSetup::OnRestartWarningCancel);
        }
        TRestartWarningMessage::PrepareRestartWarningDialog(m_restartWarning);
        m_restartWarning->ShowWindow(true);
        break;
    }
    case NumberRow:
        StoreNumber(int(value));
        break;
    case StopTaskRow:
        SetFeatureEnabled(StopWithMasterFeature, value != 0);
        break;
    case StartTaskRow:
        SetFeatureEnabled(StartWithMasterFeature, value != 0);
        break;
    default:
        break;
    }
    // The base redrew the rows before the change was stored.
    RefreshProperties();
    return 0;
}

// The value is the number as displayed, so 5 stores instance 4. Nothing is written or sent when
// the instance is unchanged or there is no ConfigManager.
void TTaskControllerSetup::StoreNumber(int value)
{
    const int instance = qBound(0, value - 1, HighestInstance);
    if (!ConfigManager || instance == ConsoleParam(NumberParam).toInt())
        return;
    ConfigManager->SetParam(NumberParam, instance, true);
    // The server lives in the ISO manager's thread and exists only while that runs: the
    // new number is handed to it there, and kept for its next start when it is not up.
    TISO_Manager *iso = VerdaControllerPtr ? VerdaControllerPtr->GetISOManager() : nullptr;
    Iso_manager *stack = iso ? iso->GetIsoManager() : nullptr;
    if (!stack)
        return;
    // Read here and copied into the lambda, so the queued call touches no member of the page from
    // the other thread. Qt drops the call if the stack is destroyed before it runs.
    const int identity = ConsoleParam(IdentityParam).toInt();
    QMetaObject::invokeMethod(
        stack, [stack, instance, identity] { stack->tcsrv().set_numbering(1, quint8(instance), identity); },
        Qt::QueuedConnection);
}

// The version is written only here, and before the controller refreshes its configuration, so the
// new value is in place by then.
void TTaskControllerSetup::OnRestartWarningOk()
{
    if (ConfigManager)
        ConfigManager->SetParam(VersionParam, m_pendingVersion, true);
    if (VerdaControllerPtr)
        VerdaControllerPtr->RefreshConfiguration(true);
}

// The stored version was not touched, so nothing has to be undone; the row returns to it once the
// warning is no longer visible.
void TTaskControllerSetup::OnRestartWarningCancel()
{
    RefreshProperties();
}
