/*
 * Lets the operator pick a port number for each link and checks the picks against each other
 * before storing them. Each show rebuilds the rows and loads the stored ports into them; leaving
 * the page runs the check, which either stores the rows or refuses with a dialog. The row numbers
 * index both the row array and the parameter table, so the two must stay in step.
 */
#include "TSerialPortSetup.h"

#include "ConsoleNumbers.h"
#include "FeatureQueries.h"
#include "TConfigManager.h"
#include "TGuidanceInfoProxy.h"
#include "TMessageDialog.h"
#include "TScreen.h"
#include "TSteeringEngageRestrictions.h"

#include <QHideEvent>
#include <QPixmap>
#include <QSet>
#include <QShowEvent>

namespace {

// Indexed by ERow. Entry 0 only fills the place of the unused row 0; the loops start at
// ReceiverRow and so never read it.
constexpr int PortParams[TSerialPortSetup::RowCount] = {0, 12568, 12608, 12674};

} // namespace

TSerialPortSetup::TSerialPortSetup(QWidget *parent)
    : TInlineEdit(parent, false)
    , m_ConflictDialog(new TMessageDialog(MainScreen, tr("Warning"),
                                          tr("Cannot assign a port to more than one item. Please retry port "
                                             "assignments."),
                                          TMessageDialog::OkDialog, false, QPixmap()))
{
    // Without the main screen the dialog would be a window of its own, left behind.
    if (!MainScreen)
        m_ConflictDialog->setParent(this, m_ConflictDialog->windowFlags());
}

void TSerialPortSetup::Setup()
{
    TInlineEdit::Setup();
    setWindowTitle(tr("Serial Ports Setup"));
}

// Runs at each show, so the texts follow the current language and the rows are built afresh;
// values have to be loaded after it, as showEvent does.
void TSerialPortSetup::setProperties()
{
    const char *const labels[RowCount] = {nullptr, QT_TR_NOOP("GPS Receiver COM"), QT_TR_NOOP("GPS Output COM"),
                                          QT_TR_NOOP("Kinlets COM")};
    // Row 0 carries nothing of this page.
    m_rows[0] = TEditProperty();
    m_rows[0].Shown = false;
    for (int row = ReceiverRow; row < RowCount; ++row) {
        TEditProperty &property = m_rows[row];
        property = TEditProperty();
        property.Label = property.Title = tr(labels[row]);
        property.EnglishName = QLatin1String(labels[row]);
        property.Kind = TEditItem::ChoiceKind;
        property.Numeric = false;
        property.Minimum = 0;
        // The value is both the index into Options and the port number: 0 picks "Not Assigned" and
        // 3 picks "3". Range and options must therefore be changed together.
        property.Maximum = 4.0;
        property.Step = 1.0;
        property.Options.append(tr("Not Assigned"));
        for (int port = 1; port <= 4; ++port)
            property.Options.append(QString::number(port));
        property.IllustrationKeys = QStringList {QStringLiteral("COM")};
        property.EditableCheck = &TSteeringEngageRestrictions::IsSteeringDisengaged;
        property.RefusalNotice = &TSteeringEngageRestrictions::ShowItemNotEditableWhileSteeringEngagedMessage;
    }
    m_rows[KinletsRow].Shown = IsFeatureAvailable(KinletsFeature);
    TInlineEdit::setProperties(m_rows, RowCount);
}

void TSerialPortSetup::showEvent(QShowEvent *event)
{
    // Engaging is barred before the rows are built and allowed again in hideEvent; the two calls
    // form a pair.
    TGuidanceInfoProxy().SetEngageAllowed(false);
    setProperties();
    for (int row = ReceiverRow; row < RowCount; ++row) {
        if (row == KinletsRow && !m_rows[row].Shown)
            continue;
        const int port = ConfigManager ? ConfigManager->GetParam(EParamID(PortParams[row])).toInt() : 0;
        m_rows[row].Value = m_rows[row].ReferenceValue = port;
    }
    // The rows were handed to the base class before their values were read, so it has to be told
    // of them before it shows the page.
    RefreshProperties();
    TInlineEdit::showEvent(event);
}

void TSerialPortSetup::hideEvent(QHideEvent *event)
{
    TGuidanceInfoProxy().SetEngageAllowed(true);
    TInlineEdit::hideEvent(event);
}

bool TSerialPortSetup::SafeToCloseWindow()
{
    // Until setProperties has handed over the rows there is nothing to compare or store, and the
    // page may close.
    if (GetPropertyCount() != RowCount)
        return true;
    // Any port number the configuration holds counts, so that a damaged value is
    // compared like any other.
    QSet<int> used;
    for (int row = ReceiverRow; row < RowCount; ++row) {
        if (!m_rows[row].Shown)
            continue;
        const int port = int(m_rows[row].Value);
        // Not Assigned is no port, so several rows may hold it at once.
        if (port == 0)
            continue;
        // With receiver 2 and output 2, the second row finds 2 already taken: the dialog opens,
        // the page stays and nothing is stored.
        if (used.contains(port)) {
            m_ConflictDialog->ShowWindow(true);
            return false;
        }
        used.insert(port);
    }
    // Storing waits until all shown rows have passed, so a refused page leaves the configuration
    // as it was.
    if (ConfigManager) {
        ConfigManager->SetParam(EParamID(PortParams[ReceiverRow]), int(m_rows[ReceiverRow].Value), true);
        ConfigManager->SetParam(EParamID(PortParams[GPSOutputRow]), int(m_rows[GPSOutputRow].Value), true);
        if (IsFeatureAvailable(KinletsFeature))
            ConfigManager->SetParam(EParamID(PortParams[KinletsRow]), int(m_rows[KinletsRow].Value), true);
    }
    return true;
}
