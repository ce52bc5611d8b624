/*
 * Lists the configured modules and I/O units in one table, modules first, and lets the operator
 * add, replace, unassign, remove, enable or disable them. The configuration parameters hold the
 * real state: PopulateECUSummaryTable rebuilds the cells from them on showing, on each timer tick
 * and when the wizard reports new ECUs. Choices in the status column arrive in OnNewTableValue,
 * which writes the parameters or opens the wizard. Table rows and parameter slots are matched by
 * position, so filling and editing must use the same row order.
 */
#include "TECUAdd.h"

#include "ScreenGlobals.h"
#include "TBaseECULogic.h"
#include "TECUSetupShared.h"
#include "TFeatureManager.h"
#include "TKovrimECUWizard.h"
#include "TScreen.h"
#include "TSteeringEngageRestrictions.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"

#include <QPixmap>
#include <QShowEvent>
#include <QTimer>

namespace {

using W = TKovrimECUWizard;

// The configured counts, kept within the slots: a larger count would address the
// parameters that follow the slots.
int Modules()
{
    return qBound(0, ECUSetupParams::Value(W::ModuleCountParam).toInt(), W::ModuleSlots);
}

int IOECUs()
{
    return qBound(0, ECUSetupParams::Value(W::IOCountParam).toInt(), W::IOSlots);
}

// Closes the gap from the front, so each value is read before it is overwritten. Removing slot 1
// of 4 copies slots 2 and 3 to 1 and 2, empties slot 3 and sets the count to 3. Removing the last
// slot copies nothing. The slot must be below the count.
void RemoveSlot(int slot, int count, int nameId, int inUseId, int displayNameId, int countId)
{
    for (int i = slot; i <= count - 2; ++i) {
        ECUSetupParams::Write(nameId + i, ECUSetupParams::Value(nameId + i + 1));
        ECUSetupParams::Write(inUseId + i, ECUSetupParams::Value(inUseId + i + 1));
    }
    ECUSetupParams::Write(displayNameId + count - 1, -1);
    ECUSetupParams::Write(nameId + count - 1, -1);
    ECUSetupParams::Write(inUseId + count - 1, false);
    ECUSetupParams::Write(countId, count - 1);
}

// The third field of a unit's firmware text, "N/A" when it has fewer.
QString FirmwareVersion(const QString &info)
{
    // A text of "a|b|c" gives "c". The "N/A" passed for a unit that is switched off has one field
    // and so comes out as "N/A" again.
    const QStringList fields = info.split(QLatin1Char('|'));
    return fields.size() >= 3 ? fields.at(2) : QStringLiteral("N/A");
}

} // namespace

TECUAdd::TECUAdd(QWidget *parent)
    : TInlineTableEdit(parent, false, false, 27)
    , m_maxECUsDialog(this, tr("Operation Not Permitted"),
                      tr("Cannot add more ECUs, maximum number of ECUs supported by this implement has been reached!"),
                      TMessageDialog::OkDialog, false, QPixmap())
    , m_ecuWizard(new TKovrimECUWizard(MainScreen))
{
    // Setup connects to GetTimer(), so the timer is requested here, ahead of it.
    UseTimer(RefreshInterval);
}

TECUAdd::~TECUAdd()
{
    // The wizard is created on the main screen, not on this page, so the page deletes it itself.
    delete m_ecuWizard.data();
}

void TECUAdd::Setup()
{
    TInlineTableEdit::Setup();
    m_maxECUsDialog.Setup();
    m_ecuWizard->Setup();
    connect(m_ecuWizard, &TKovrimECUWizard::NewECUsDiscovered, this, &TECUAdd::PopulateECUSummaryTable);
    connect(GetTimer(), &QTimer::timeout, this, &TECUAdd::PopulateECUSummaryTable);
}

void TECUAdd::setProperties()
{
    TEditProperty &add = m_rows[0];
    add.Label = tr("Add New ECUs");
    ECUSetupParams::Options(add, {tr("Click to add new ECUs")}, 0, 0);
    add.OptionKeys.clear();
    add.OptionKeys.append(QStringLiteral("AddECU"));
    add.IllustrationKeys = QStringList{QStringLiteral("AddECU")};
    add.CustomAction = true;
    // Adding is open only while steering is disengaged; otherwise the refusal notice tells the
    // operator why.
    add.EditableCheck = &TSteeringEngageRestrictions::IsSteeringDisengaged;
    add.RefusalNotice = &TSteeringEngageRestrictions::ShowItemNotEditableWhileSteeringEngagedMessage;

    // The texts are only marked for translation here and translated by tr() in the loop. They are
    // indexed by column, so their order must match the column constants.
    const char *headers[ColumnCount] = {QT_TR_NOOP("ECU Name"), QT_TR_NOOP("ECU Type"), QT_TR_NOOP("ECU ISO Name"),
                                        QT_TR_NOOP("Firmware version"), QT_TR_NOOP("Status")};
    for (int column = 0; column < ColumnCount; ++column) {
        TEditProperty &record = m_columns[std::size_t(column)];
        record.Label = tr(headers[column]);
        if (column != StatusColumn) {
            ECUSetupParams::Options(record, {QString()}, 0, 0);
            record.ReadOnly = true;
        }
    }
    // Any row but 0 gives the general wording; OnItemClicked sets the wording for the row actually
    // clicked.
    DefineStatusColumn(1, false);
    SetTableColumns(m_columns.data(), ColumnCount);
    TInlineEdit::setProperties(m_rows.data(), int(m_rows.size()));
    TInlineTableEdit::setProperties();
}

void TECUAdd::showEvent(QShowEvent *event)
{
    SetupIfRequired();
    TFeatureManager *features = ECUSetupParams::Features();
    setWindowTitle(tr("Add/Replace ECU") + QStringLiteral(" (")
                   + (features ? features->GetControllerTypeName(ECUSetupParams::Int(ECUSetupParams::ControllerType)) : QString())
                   + QStringLiteral(") - ") + TSystemSettingsProxy().GetActiveImplement());
    PopulateECUSummaryTable();
    TInlineTableEdit::showEvent(event);
}

// Without a feature manager or logic object the cells keep their last contents and are only
// refreshed. Otherwise the table gets one row per unit: with 2 modules and 3 I/O units it has 5
// rows, and I/O slot 1 is in row 3.
void TECUAdd::PopulateECUSummaryTable()
{
    const int modules = Modules();
    const int ioECUs = IOECUs();
    TFeatureManager *features = ECUSetupParams::Features();
    // The logic object is picked under the feature manager's lock; it is asked without it.
    TBaseECULogic *logic = features ? features->GetECULogic(0) : nullptr;
    if (logic) {
        SetTableSize(modules + ioECUs, ColumnCount);
        for (int column : {NameColumn, ISONameColumn, TypeColumn, FirmwareColumn})
            SetTableColumnEnabled(column, false);
        SetCornerButtonLabel(tr("ECU"));
        // Counts the units asked for firmware, not the slots. The first module always takes index
        // 0; later units that are disabled take none. With three modules and slot 1 disabled, slot
        // 2 is asked as index 1 and the first enabled I/O unit as index 2.
        int module = 0;
        const auto fill = [this](int row, int nameId, int isoNameId, const QString &type, const QString &status,
                                 const QString &firmware) {
            SetTableStringValue(row, NameColumn, ECUSetupParams::Value(nameId).toString());
            SetTableStringValue(row, ISONameColumn, ECUSetupParams::Value(isoNameId).toString());
            SetTableStringValue(row, TypeColumn, type);
            SetTableStringValue(row, StatusColumn, status);
            SetTableStringValue(row, FirmwareColumn, FirmwareVersion(firmware));
        };
        for (int k = 0; k < modules; ++k) {
            const bool enabled = ECUSetupParams::Value(W::ModuleInUseParam + k).toBool();
            QString firmware = QStringLiteral("N/A");
            if (k == 0) {
                // Without its auxiliary CPU the master reports only the main CPU's part.
                firmware = logic->GetModuleFirmwareInfo(module++);
                if (!enabled)
                    firmware = firmware.section(QLatin1Char(','), 0, 0);
            } else if (enabled) {
                firmware = logic->GetModuleFirmwareInfo(module++);
            }
            const QString status = k == 0 ? (enabled ? tr("Aux CPU Enabled") : tr("Aux CPU Disabled"))
                                          : (enabled ? tr("Enabled") : tr("Disabled"));
            fill(k, W::ModuleDisplayNameParam + k, W::ModuleNameParam + k, tr("Zephon RK-62"), status, firmware);
        }
        for (int j = 0; j < ioECUs; ++j) {
            const bool enabled = ECUSetupParams::Value(W::IOInUseParam + j).toBool();
            // The index continues from the modules, so this loop must run after theirs.
            const QString firmware = enabled ? logic->GetModuleFirmwareInfo(module++) : QStringLiteral("N/A");
            fill(modules + j, W::IODisplayNameParam + j, W::IONameParam + j, tr("Zephon PX-47"),
                 enabled ? tr("Enabled") : tr("Disabled"), firmware);
        }
    }
    RefreshProperties();
}

void TECUAdd::OnEditOptionCustom(int id)
{
    if (id != 0)
        return;
    // Refused only when both kinds are full; with room left for either one, the wizard still
    // opens.
    if (ECUSetupParams::Value(W::ModuleCountParam).toInt() >= W::ModuleSlots
        && ECUSetupParams::Value(W::IOCountParam).toInt() >= W::IOSlots) {
        m_maxECUsDialog.ShowWindow(true);
        return;
    }
    m_ecuWizard->SetReplaceMode(0);
    m_ecuWizard->ShowWindow(true);
}

// The position of a text is the choice number that OnNewTableValue receives, so the lists must
// keep the order of the choice constants. Without allChoices the list ends after Replace, leaving
// out unassigning and removing.
void TECUAdd::DefineStatusColumn(int row, bool allChoices)
{
    QStringList choices = row == 0 ? QStringList{tr("Aux CPU Enabled"), tr("Aux CPU Disabled"), tr("Replace RK-62"),
                                                 tr("Unassign RK-62"), tr("Remove RK-62")}
                                   : QStringList{tr("Enabled"), tr("Disabled"), tr("Replace"), tr("Unassign"),
                                                 tr("Remove")};
    if (!allChoices)
        choices = choices.mid(0, Replace + 1);
    TEditProperty &status = m_columns[StatusColumn];
    status.Label = tr("Status");
    ECUSetupParams::Options(status, choices, 0, choices.size() - 1);
}

void TECUAdd::OnItemClicked(int row, int column)
{
    if (column != StatusColumn)
        return;
    // The choices are put in place before the base class handles the click, so that it works with
    // the full list in the wording of this row.
    DefineStatusColumn(row, true);
    RefreshProperties();
    TInlineTableEdit::OnItemClicked(row, column);
}

void TECUAdd::OnNewTableValue(int row, int column, double value)
{
    if (column != StatusColumn)
        return;
    m_editedRow = row;
    const int choice = int(value);
    const int modules = Modules();
    const int ioECUs = IOECUs();
    // The counts are read afresh, and a row that no longer belongs to a unit is ignored. With 2
    // modules and 1 I/O unit, rows 0 and 1 are modules, row 2 is I/O slot 0 and row 3 is dropped.
    const bool moduleRow = row >= 0 && row < modules;
    const bool ioRow = row >= modules && row < modules + ioECUs;
    if (!moduleRow && !ioRow)
        return;
    // Negative for a module row, so it may be used only in the I/O branches.
    const int io = row - modules;
    switch (choice) {
    case Replace:
        // Mode and replaced unit are set before the wizard is shown. For an I/O unit the wizard
        // gets the table row, not the slot: with 2 modules, slot 0 is passed as 2.
        m_ecuWizard->SetReplaceMode(1);
        if (moduleRow)
            m_ecuWizard->SetReplacedECU(ECUSetupParams::Value(W::ModuleDisplayNameParam + row).toString(), row,
                                        row == 0 ? W::MasterClass : W::SlaveClass);
        else
            m_ecuWizard->SetReplacedECU(ECUSetupParams::Value(W::IODisplayNameParam + io).toString(), row, W::IOClass);
        m_ecuWizard->ShowWindow(true);
        // Replacing is an action, not a status, so its text is not left in the cell; the next
        // filling of the table puts the stored status there.
        SetTableStringValue(m_editedRow, StatusColumn, m_columns[StatusColumn].Texts.value(Enabled));
        break;
    case Unassign: {
        const QString text = tr("Please replace ECU");
        if (moduleRow) {
            // Read before the write below, so unassigning a master that already holds this text
            // does not refresh the configuration again.
            const QString old = ECUSetupParams::Value(W::ModuleNameParam + row).toString();
            ECUSetupParams::Write(W::ModuleNameParam + row, text);
            // The master's NAME selects the seeder link's master: the console starts again.
            if (row == 0 && old != text && VerdaControllerPtr)
                VerdaControllerPtr->RefreshConfiguration(true);
        } else {
            ECUSetupParams::Write(W::IONameParam + io, text);
        }
        break;
    }
    case Remove:
        // Row 0 stays in place whatever is chosen, so module slot 0 is not emptied here.
        if (row == 0)
            return;
        // The later units' NAMEs and flags move up by one; the display names stay by
        // position, and the last slot is emptied.
        if (moduleRow)
            RemoveSlot(row, modules, W::ModuleNameParam, W::ModuleInUseParam, W::ModuleDisplayNameParam,
                       W::ModuleCountParam);
        else
            RemoveSlot(io, ioECUs, W::IONameParam, W::IOInUseParam, W::IODisplayNameParam, W::IOCountParam);
        // Comes after the slots have moved, so the refresh works from the new assignment.
        if (VerdaControllerPtr)
            VerdaControllerPtr->RefreshConfiguration(true);
        break;
    case Enabled:
    case Disabled:
        // Only the in-use flag changes; name and slot stay, so the unit can be enabled again
        // later. For row 0 of the modules the flag stands for the auxiliary CPU.
        ECUSetupParams::Write(moduleRow ? W::ModuleInUseParam + row : W::IOInUseParam + io, choice == Enabled);
        break;
    default:
        break;
    }
}
