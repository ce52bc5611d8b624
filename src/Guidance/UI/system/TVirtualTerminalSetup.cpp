/*
 * Edits the virtual terminal's online state, its number and the layout of its keys. The first two
 * take effect as soon as an edit ends, in OnFinishedEditing; the three layout rows merely hold
 * their choice until SafeToCloseWindow checks, stores and applies them together. The rows in
 * m_rows hold option indexes or shown numbers, which are converted to codes, counts and bus
 * instances on the way out. The terminal itself is looked up at each use and may be absent.
 */
#include "TVirtualTerminalSetup.h"

#include "ConsoleAccess.h"
#include "FeatureQueries.h"
#include "ScreenGlobals.h"
#include "TBrandSpecifics.h"
#include "TConfigManager.h"
#include "TMessageDialog.h"
#include "TScreen.h"
#include "TScreenNavigator.h"
#include "TVirtualTerminal.h"

#include <QtGlobal>

namespace {

constexpr EParamID VirtualTerminalSetupNumberParam = EParamID(15620);
constexpr EParamID VirtualTerminalSetupIdentityParam = EParamID(15621);
// Stored as the number of keys, while the two locations below are stored as codes. None of the
// three is a row index, so the option lists can be reordered without changing what is stored.
constexpr EParamID SoftKeysPerColumnParam = EParamID(15622);
constexpr EParamID SoftKeyLocationParam = EParamID(15623);
constexpr EParamID WorkingSetKeyLocationParam = EParamID(15624);
// The bus knows the terminal's number as the function instance of its NAME, 0 to 31.
constexpr int VirtualTerminalSetupHighestInstance = 31;

// Brings a stored number outside the bus range back into it: 40 becomes 31 and -1 becomes 0.
int ConfiguredInstance()
{
    return qBound(0, ConsoleParam(VirtualTerminalSetupNumberParam).toInt(), VirtualTerminalSetupHighestInstance);
}

// Gives null when there is no such screen or it is of another type, so callers must check the
// result.
TVirtualTerminal *Terminal()
{
    return qobject_cast<TVirtualTerminal *>(TScreenNavigator::GetScreen(TVirtualTerminalSetup::TerminalScreenId));
}

// Turns a stored code into the position of its option: code 10 is at index 3 of the soft key list.
// An unknown code falls back to the first option, so the row still shows a valid choice.
int IndexOfCode(const QList<TVirtualTerminalSetup::SKeyLocation> &options, int code)
{
    for (int i = 0; i < options.size(); ++i) {
        if (options[i].code == code)
            return i;
    }
    return 0;
}

// The value is an index into the options, not a location code.
void SetLocationRow(TEditProperty &row, const QString &label, const QList<TVirtualTerminalSetup::SKeyLocation> &options,
                    int value)
{
    row.Title = row.Label = label;
    row.Kind = TEditItem::ChoiceKind;
    row.Numeric = false;
    // The rows can be filled more than once, so the old options go first; a shorter list would
    // otherwise keep leftovers at its end.
    row.Options.clear();
    row.OptionKeys.clear();
    for (int i = 0; i < options.size(); ++i) {
        row.Options.setAt(i, options[i].text);
        row.OptionKeys.setAt(i, options[i].key);
    }
    row.Minimum = 0;
    row.Maximum = options.size() - 1;
    row.Step = 1;
    row.Value = value;
}

} // namespace

TVirtualTerminalSetup::TVirtualTerminalSetup(QWidget *parent)
    : TInlineEdit(parent, false)
{
    // Static because the reference below may refer to it. It supplies the names when there are no
    // features or brand specifics.
    static const TBrandSpecifics generic(0, TBrandSpecifics::BrandGeneric, 0);
    TAppFeatures *features = GetAppFeatures();
    const TBrandSpecifics &brand =
            features && features->GetBrandSpecifics() ? *features->GetBrandSpecifics() : generic;
    m_longName = brand.GetVTName();
    m_shortName = brand.GetVTInitialisedName();
    setWindowTitle(tr("%1 Setup").arg(m_longName));

    const struct
    {
        int code;
        QString text;
        const char *key;
    } locations[] = {
            {1, tr("Top"), "KeyLocation-Top"},
            {7, tr("Left"), "KeyLocation-Left"},
            {8, tr("Right"), "KeyLocation-Right"},
            {9, tr("Left + Right"), "KeyLocation-LeftAndRight"},
            // No key of its own: it shares the one of left + right.
            {10, tr("Right + Left"), "KeyLocation-LeftAndRight"},
            {11, tr("Left (Two Columns)"), "KeyLocation-LeftDouble"},
            {12, tr("Right (Two Columns)"), "KeyLocation-RightDouble"},
            {13, tr("Hidden"), "KeyLocation-Hidden"},
    };
    // Keyed by code, so the two lists below pick their entries from one set of texts and keys.
    for (const auto &location : locations)
        m_keyLocations.insert(location.code, {location.text, location.code, QLatin1String(location.key)});
    // The order here is the order of the options, and so fixes the index that a row's Value stands
    // for.
    for (const int code : {7, 8, 9, 10, 11, 12})
        m_softKeyLocations.append(m_keyLocations.value(code));
    for (const int code : {1, 7, 8, 13})
        m_workingSetKeyLocations.append(m_keyLocations.value(code));
    m_softKeysPerColumn = {5, 6, 8};
    // The extra choice shifts the indexes: index 0 means 4 keys on a small screen and 5 otherwise.
    if (USE_SMALL_SCREEN_LAYOUT)
        m_softKeysPerColumn.prepend(4);
}

TVirtualTerminalSetup::~TVirtualTerminalSetup()
{
    // The main screen takes the dialog down with it; without one it is the page's.
    if (m_errorDialog && !m_errorDialog->parent())
        delete m_errorDialog.data();
}

void TVirtualTerminalSetup::Setup()
{
    TInlineEdit::Setup();
    // A repeated Setup keeps the dialog it has. The text is left empty because ShowError sets it
    // before each showing.
    if (!m_errorDialog) {
        m_errorDialog = new TMessageDialog(MainScreen, tr("%1 Setup Error").arg(m_shortName), QString(),
                                           TMessageDialog::OkDialog, false, QPixmap());
        m_errorDialog->Setup();
    }
}

void TVirtualTerminalSetup::MakeSystemConnections()
{
    if (TVirtualTerminal *terminal = Terminal())
        connect(terminal, &TVirtualTerminal::CommsEnabledChanged, this, &TVirtualTerminalSetup::OnCommsEnabledChanged,
                Qt::UniqueConnection);
    TInlineEdit::MakeSystemConnections();
}

void TVirtualTerminalSetup::setProperties()
{
    TEditProperty &online = m_rows[OnlineRow];
    online.Title = online.Label = m_longName;
    online.Kind = TEditItem::ChoiceKind;
    online.Numeric = false;
    online.Options.clear();
    online.Options.setAt(0, tr("Offline"));
    online.Options.setAt(1, tr("Online"));
    online.OptionKeys.clear();
    online.OptionKeys.setAt(0, QStringLiteral("VTOffline"));
    online.OptionKeys.setAt(1, QStringLiteral("VTOnline"));
    online.Minimum = 0;
    online.Maximum = 1;
    online.Step = 1;
    // A starting value; OnCommsEnabledChanged replaces it with the state the terminal reports.
    online.Value = 1;

    TEditProperty &number = m_rows[NumberRow];
    number.Title = number.Label = tr("%1 Number").arg(m_shortName);
    number.Kind = TEditItem::NumberKind;
    number.Numeric = true;
    number.Minimum = 1;
    // Operators see numbers from 1 to 32 where the bus counts from 0 to 31, so 1 is added for
    // showing and taken off again in OnFinishedEditing.
    number.Maximum = VirtualTerminalSetupHighestInstance + 1;
    number.Step = 1;
    number.OptionKeys.clear();
    number.OptionKeys.setAt(0, QStringLiteral("VTNumber"));
    number.Value = ConfiguredInstance() + 1;

    TVirtualTerminal *terminal = Terminal();
    const SVTScreenLayout layout = terminal ? terminal->LoadScreenLayout() : SVTScreenLayout();

    TEditProperty &perColumn = m_rows[SoftKeysPerColumnRow];
    perColumn.Title = perColumn.Label = tr("Soft Keys Per Column");
    perColumn.Kind = TEditItem::ChoiceKind;
    perColumn.Numeric = false;
    perColumn.Options.clear();
    for (int i = 0; i < m_softKeysPerColumn.size(); ++i)
        perColumn.Options.setAt(i, QString::number(m_softKeysPerColumn[i]));
    perColumn.OptionKeys.clear();
    perColumn.OptionKeys.setAt(0, QStringLiteral("SoftKeysPerColumn"));
    perColumn.Minimum = 0;
    perColumn.Maximum = m_softKeysPerColumn.size() - 1;
    perColumn.Step = 1;
    // The layout holds a key height and not a count, so the count is worked out: a mask of 480
    // with keys of 80 gives 6. A height of 0, as a layout may have without a terminal, must not be
    // divided by.
    const int keys = layout.keyHeight > 0 ? layout.dataMaskSize / layout.keyHeight : 0;
    // A count that is not offered gives -1 from indexOf and is raised to 0: 7 keys would show as
    // the first option. With 5, 6 and 8 on offer, 6 gives index 1.
    perColumn.Value = qMax(0, m_softKeysPerColumn.indexOf(keys));

    SetLocationRow(m_rows[SoftKeyLocationRow], tr("Soft Key Location"), m_softKeyLocations,
                   IndexOfCode(m_softKeyLocations, layout.softKeyLocation));
    SetLocationRow(m_rows[WorkingSetKeyLocationRow], tr("Working Set Key Location"), m_workingSetKeyLocations,
                   IndexOfCode(m_workingSetKeyLocations, layout.workingSetKeyLocation));

    // Hidden rows are still filled, because SafeToCloseWindow reads their values on small screens
    // too.
    for (const int row : {SoftKeysPerColumnRow, SoftKeyLocationRow, WorkingSetKeyLocationRow})
        m_rows[row].Shown = !USE_SMALL_SCREEN_LAYOUT;
    TInlineEdit::setProperties(m_rows);
}

void TVirtualTerminalSetup::OnEditOption(int row)
{
    // Keeps the number from before the edit, so that OnFinishedEditing can put it back if the new
    // one is taken.
    if (row == NumberRow && GetPropertyCount() > NumberRow)
        m_previousNumber = int(m_rows[NumberRow].Value);
    TInlineEdit::OnEditOption(row);
}

double TVirtualTerminalSetup::OnFinishedEditing()
{
    // Read before the base class ends the edit, so the switch below does not depend on what that
    // call leaves behind.
    const int row = GetEditedRow();
    const double value = TInlineEdit::OnFinishedEditing();
    TVirtualTerminal *terminal = Terminal();
    if (!terminal)
        return 0;
    // The table holds the numbers the other terminals on the bus use.
    const QSet<int> used = terminal->GetNumberTable();
    switch (row) {
    case OnlineRow: {
        const int instance = ConfiguredInstance();
        const bool available = !used.contains(instance);
        // Going online needs a free number. If instance 3 is in use, the terminal is set offline
        // and the notice speaks of number 4, as the operator knows it.
        terminal->SetCommsOptions(value != 0 && available, uint8_t(instance), ConsoleParam(VirtualTerminalSetupIdentityParam).toInt());
        if (!available)
            ShowNumberUnavailable(instance + 1);
        break;
    }
    case NumberRow: {
        const int entered = int(value);
        // An entry of 5 becomes instance 4.
        const int instance = qBound(0, entered - 1, VirtualTerminalSetupHighestInstance);
        if (!used.contains(instance)) {
            if (ConfigManager)
                ConfigManager->SetParam(VirtualTerminalSetupNumberParam, instance, true);
            // Accepting a number also puts the terminal online, whatever its state was before.
            terminal->SetCommsOptions(true, uint8_t(instance), ConsoleParam(VirtualTerminalSetupIdentityParam).toInt());
            break;
        }
        // The old number goes back before the edit is reopened, since OnEditOption remembers the
        // row's present value. The other way round, the refused number would become the one to
        // return to. The error comes last, over the reopened edit.
        SetCurrentValue(NumberRow, m_previousNumber);
        OnEditOption(NumberRow);
        ShowNumberUnavailable(entered);
        break;
    }
    default:
        // The layout rows come into force when the page is left.
        break;
    }
    return 0;
}

void TVirtualTerminalSetup::OnCommsEnabledChanged(bool enabled)
{
    // The signal can arrive before the page was first shown, so the page is set up and its rows
    // are filled before one of them is changed.
    SetupIfRequired();
    if (GetPropertyCount() == 0)
        setProperties();
    m_rows[OnlineRow].Value = enabled ? 1 : 0;
    RefreshProperties();
}

bool TVirtualTerminalSetup::SafeToCloseWindow()
{
    TVirtualTerminal *terminal = Terminal();
    // Without a terminal, or with rows that were never filled, there is nothing to save and the
    // page may close.
    if (!terminal || GetPropertyCount() == 0)
        return true;
    // The count is read back from the option's text: index 1 on a large screen is "6" and so 6. A
    // missing option gives 0, which the check below skips.
    const int perColumn = m_rows[SoftKeysPerColumnRow].Options.value(int(m_rows[SoftKeysPerColumnRow].Value)).toInt();
    const int softKeys = m_softKeyLocations.value(int(m_rows[SoftKeyLocationRow].Value)).code;
    const int workingSetKeys = m_workingSetKeyLocations.value(int(m_rows[WorkingSetKeyLocationRow].Value)).code;

    const SVTScreenLayout inForce = terminal->GetScreenLayout();
    // Starts as a copy of the layout in force, so that the parts this page does not edit stay as
    // they are.
    SVTScreenLayout layout = inForce;
    layout.softKeyLocation = softKeys;
    layout.workingSetKeyLocation = workingSetKeys;
    // The reverse of the sum in setProperties: a mask of 480 with 6 keys gives a height of 80.
    if (perColumn > 0)
        layout.keyHeight = layout.dataMaskSize / perColumn;
    QString message;
    // Checked before anything is stored or applied, so a refused layout leaves both the
    // configuration and the terminal untouched. Returning false keeps the page open for another
    // choice.
    if (!terminal->VTLayoutIsValid(layout, &message)) {
        // A terminal area in which no layout fits at all would keep the operator on the
        // page for good: nothing the rows offer could pass.
        if (!terminal->VTLayoutIsValid(inForce))
            return true;
        ShowError(message);
        return false;
    }
    // On a small screen the rows are hidden and hold no choice of the operator's, so nothing is
    // stored, though the layout is still applied below.
    if (!USE_SMALL_SCREEN_LAYOUT && ConfigManager) {
        ConfigManager->SetParam(SoftKeysPerColumnParam, perColumn, true);
        ConfigManager->SetParam(SoftKeyLocationParam, softKeys, true);
        ConfigManager->SetParam(WorkingSetKeyLocationParam, workingSetKeys, true);
    }
    terminal->ApplyScreenLayout(layout, true);
    return true;
}

// Expects the number as the operator sees it, 1 to 32, not the bus instance.
void TVirtualTerminalSetup::ShowNumberUnavailable(int number)
{
    ShowError(tr("%1 Number %2 is not available.").arg(m_shortName).arg(number));
}

void TVirtualTerminalSetup::ShowError(const QString &message)
{
    // An error can come up before the page was set up, and Setup is what makes the dialog. If
    // there is still none afterwards, the message is dropped.
    SetupIfRequired();
    if (!m_errorDialog)
        return;
    m_errorDialog->SetMessage(message);
    m_errorDialog->ShowWindow(true);
}
