/*
 * Runs the detection of a seeder's ECUs on top of the base wizard's page sequence, supplying the
 * page texts, the summary table and the storing. Each showing starts with an empty list of
 * detected ECUs and with the configured counts. A detection signal adds to the list and moves the
 * wizard to the next page, while the configuration stays as it is until the window is confirmed.
 * Replace mode 1 runs through the same pages, but holds one ECU at most and writes it into the
 * slot of the ECU it replaces.
 */
#include "TKovrimECUWizard.h"

#include "TECUSetupShared.h"
#include "TFeatureManager.h"
#include "TPushButton.h"
#include "TTableWidget.h"
#include "TVerdaController.h"

#include <QProgressBar>

namespace {

constexpr int KovrimDetection = 3;

// The text the slots keep a NAME as: lower-case hexadecimal without leading zeros.
QString NameText(const TECUPtr &ecu)
{
    return QString::number(ecu->GetISOName(), 16);
}

} // namespace

TKovrimECUWizard::TKovrimECUWizard(QWidget *parent) : TManageECUWizard(parent)
{
    // The base class starts the detection with this mode; PrepareShowing loads the known ECUs for
    // the same one.
    m_detectionMode = KovrimDetection;
}

TKovrimECUWizard::~TKovrimECUWizard() = default;

// Called from the base class's Setup, when the object is fully constructed and the virtual call
// reaches this version.
std::array<TEditItem, 2> TKovrimECUWizard::SummaryColumns() const
{
    return ReadOnlyColumns(tr("Name"), tr("Type"));
}

void TKovrimECUWizard::Setup()
{
    // Comes first, because it creates the frame that the extra button is added to and the table
    // that ShowSummary fills.
    TManageECUWizard::Setup();
    const char *caption = QT_TR_NOOP("Add another ECU");
    m_addECUButton = AddControlButton(AddECUButton, QStringLiteral("AddECU"), tr(caption));
    m_addECUButton->SetText(tr(caption), QString::fromLatin1(caption), false, QString(), false);
    SetButtonVisibility(m_addECUButton, false);
    connect(m_addECUButton, &QPushButton::clicked, this, &TKovrimECUWizard::OnAddECUButtonClicked);
}

void TKovrimECUWizard::PrepareShowing()
{
    SetTitle(GetReplaceMode() == 1 ? tr("Replace ECU") : tr("Add New ECUs"));
    // The configured modules are no news to the detection.
    if (TFeatureManager *features = ECUSetupParams::Features()) {
        features->ResetDetectionResults();
        features->LoadKnownECUs(KovrimDetection);
    }
    // Running totals for the page texts and the Add button. OnECUDetected raises these copies
    // only; StoreDetectedECUs reads the parameters afresh.
    m_moduleCount = ECUSetupParams::Int(ModuleCountParam);
    m_ioECUCount = ECUSetupParams::Int(IOCountParam);
    m_detectedECUs.clear();
}

// The unique connection matters: with a second one, a single detected ECU would be listed and
// counted twice.
void TKovrimECUWizard::ConnectDetected(bool connectIt)
{
    TFeatureManager *features = ECUSetupParams::Features();
    if (!features)
        return;
    if (connectIt)
        connect(features, QOverload<TECUPtr>::of(&TFeatureManager::ECUDetected), this,
                &TKovrimECUWizard::OnECUDetected, Qt::UniqueConnection);
    else
        disconnect(features, QOverload<TECUPtr>::of(&TFeatureManager::ECUDetected), this,
                   &TKovrimECUWizard::OnECUDetected);
}

// ShowPageFrame calls this for each page, so the Add button disappears unless ShowSummary brings
// it back afterwards.
void TKovrimECUWizard::ResetButtons()
{
    ResetFrameButtons();
    SetButtonVisibility(m_addECUButton, false);
}

void TKovrimECUWizard::ShowPage(int position)
{
    const int replacedClass = GetReplacedECUClass();
    switch (position) {
    case TECUDiscoverState::ConnectPosition: {
        // The replaced index runs through the modules first and then through the IO ECUs. A
        // slave's number is the index itself, as the master has index 0. With 3 modules, index 4
        // is IO ECU 4 - 3 + 1 = 2.
        QString text;
        if (GetReplaceMode() != 1)
            text = tr("Ensure that additional Zephon Slave or IO ECU is connected to the CAN bus one at a time, and "
                      "then press \"Next\".");
        else if (replacedClass == MasterClass)
            text = tr("Disconnect the Zephon Master ECU and connect a new Zephon Master ECU to the CAN bus, then "
                      "press \"Next\".");
        else if (replacedClass == SlaveClass)
            text = tr("Disconnect the Zephon Slave ECU %1 and connect a new Zephon Slave ECU to the CAN bus, then "
                      "press \"Next\".")
                       .arg(GetReplacedECUIndex());
        else if (replacedClass == IOClass)
            text = tr("Disconnect the Zephon IO ECU %1 and connect a new Zephon IO ECU to the CAN bus, then press "
                      "\"Next\".")
                       .arg(GetReplacedECUIndex() - m_moduleCount + 1);
        // The summary hides the bar in add mode, and its Add button leads back to this page.
        GetProgressBar()->show();
        ShowPageFrame(position, tr("Connect ECU"), text);
        break;
    }
    case TECUDiscoverState::DetectingPosition:
        // Numbers the ECU being looked for: after two detections the text says 3.
        ShowPageFrame(position, tr("Detecting ECU"),
                      tr("Attempting to detect ECU number %1...").arg(m_detectedECUs.size() + 1));
        break;
    case TECUDiscoverState::DetectedPosition: {
        QString text;
        // OnECUDetected lists the ECU before it opens this page, so the last entry is the one just
        // found. An empty list gives 0, which matches no class and leaves the text empty.
        switch (m_detectedECUs.isEmpty() ? 0 : m_detectedECUs.last()->GetECUClass()) {
        case MasterClass:
            text = tr("Zephon Master detected. Press \"Next\" to continue.");
            break;
        case SlaveClass:
            text = tr("Zephon Slave detected. Press \"Next\" to continue.");
            break;
        case IOClass:
            text = tr("Zephon IO ECU detected. Press \"Next\" to continue.");
            break;
        default:
            break;
        }
        ShowPageFrame(position, tr("ECU Detected"), text);
        break;
    }
    case TECUDiscoverState::DetectFailedPosition:
        // The skip button is mentioned under the same condition that IsSkipOffered uses to show
        // it.
        ShowPageFrame(position, tr("ECU Detection Failed"),
                      m_detectedECUs.isEmpty()
                          ? tr("ECU detection failed. Press \"Retry ECU Detection\" to attempt to detect the ECU "
                               "again.")
                          : tr("ECU detection failed. Press \"Retry ECU Detection\" to attempt to detect the ECU "
                               "again, or press \"Skip ECU Detection\" to skip this ECU."));
        break;
    case TECUDiscoverState::WrongTypeDetectedPosition:
        ShowPageFrame(position, tr("Wrong ECU type detected! "),
                      tr("Wrong ECU type detected! Expected %1 type, Press \"Retry ECU Detection\" to try again.")
                          .arg(TECU::GetECUClassString(replacedClass)));
        break;
    case TECUDiscoverState::MultipleDetectedPosition:
        ShowPageFrame(position, tr("ECU Detection Error"),
                      tr("Multiple new ECUs were detected. Disconnect all implement ECUs that are used for sensors or "
                         "down force channels from the CAN bus and press \"Restart ECU Detection\" to restart the ECU "
                         "detection process, or press \"Cancel\" to abort the new ECU detection."));
        break;
    case TECUDiscoverState::SummaryPosition:
        // The frame has to come first: it hides the Add button and the table, which ShowSummary
        // then sets up.
        ShowPageFrame(position, tr("ECU"), tr("The Zephon ECU configuration summary:"));
        ShowSummary();
        break;
    default:
        break;
    }
}

void TKovrimECUWizard::ShowSummary()
{
    const bool replacing = GetReplaceMode() == 1;
    if (!replacing) {
        GetProgressBar()->hide();
        // The button works while either kind has room: 3 modules with 5 IO ECUs leave it enabled,
        // 3 modules with 6 disable it.
        SetButtonVisibility(m_addECUButton, true);
        // The summary offers one slave fewer than the slots hold.
        m_addECUButton->setEnabled(m_moduleCount <= ModuleSlots - 2 || m_ioECUCount <= IOSlots - 1);
        // Lays the buttons out again now that one more is visible; the table height below is
        // measured against the new position.
        PositionControlButtons();
    }
    const int rows = replacing ? qMin(1, m_detectedECUs.size()) : m_detectedECUs.size();
    m_ecuTable->SetTableSize(rows, 2, false, 1);
    m_ecuTable->RefreshProperties(m_columns.data());
    // Height from the top of the table down to the Add button, which serves as the lower limit
    // even where it is hidden. Both points are mapped to the wizard because the widgets may have
    // different parents.
    const int room = m_addECUButton->mapTo(this, QPoint()).y() - m_ecuTable->mapTo(this, QPoint()).y();
    if (room > 0)
        m_ecuTable->SetMaximumTableHeight(room, true);
    if (replacing) {
        if (rows == 1) {
            // The configured name is shown, not the new ECU's own, because a replacement leaves
            // the display name as it is.
            m_ecuTable->SetTableStringValue(0, 0, GetReplacedECUName());
            m_ecuTable->SetTableStringValue(0, 1, m_detectedECUs.first()->GetECUClassString());
        }
    } else {
        for (int i = 0; i < rows; ++i) {
            m_ecuTable->SetTableStringValue(i, 0, m_detectedECUs.at(i)->GetName());
            m_ecuTable->SetTableStringValue(i, 1, m_detectedECUs.at(i)->GetECUClassString());
        }
    }
    m_ecuTable->show();
}

void TKovrimECUWizard::OnECUDetected(TECUPtr ecu)
{
    // Anything but an ECU for a seeder is ignored and the page stays as it is.
    if (!ecu || ECUSetupParams::Int(ECUSetupParams::ImplementFunction) != ECUSetupParams::Seeder)
        return;
    if (GetReplaceMode() == 1) {
        // With the slaves still connected, a new master reports itself as a slave.
        if (GetReplacedECUClass() == MasterClass && ecu->GetECUClass() == SlaveClass)
            ecu->SetECUClass(MasterClass);
        // Compared after the master correction above. A wrong type leaves the list untouched, so
        // the summary cannot show it.
        if (ecu->GetECUClass() != GetReplacedECUClass()) {
            GoTo(TECUDiscoverState::WrongTypeDetectedPosition);
            return;
        }
        // One ECU replaces one: a later detection takes the earlier one's place.
        m_detectedECUs = {ecu};
    } else {
        // Listed before the page changes, as the page reads the last entry. An ECU that is neither
        // slave nor IO ECU is listed but raises no count.
        m_detectedECUs.append(ecu);
        if (ecu->GetECUClass() == SlaveClass)
            ++m_moduleCount;
        else if (ecu->GetECUClass() == IOClass)
            ++m_ioECUCount;
    }
    GoTo(TECUDiscoverState::DetectedPosition);
}

void TKovrimECUWizard::OnAddECUButtonClicked()
{
    GoTo(TECUDiscoverState::ConnectPosition);
}

bool TKovrimECUWizard::StoreDetectedECUs()
{
    if (m_detectedECUs.isEmpty())
        return false;
    // Counts beyond the slots would address the parameters after them.
    int modules = qBound(0, ECUSetupParams::Int(ModuleCountParam), ModuleSlots);
    // A replacement writes the NAME and the in-use flag only; the counts and display names stay.
    if (GetReplaceMode() == 1) {
        const TECUPtr &ecu = m_detectedECUs.first();
        const int index = GetReplacedECUIndex();
        const int ecuClass = GetReplacedECUClass();
        if ((ecuClass == MasterClass || ecuClass == SlaveClass) && index >= 0 && index < ModuleSlots) {
            ECUSetupParams::Write(ModuleNameParam + index, NameText(ecu));
            ECUSetupParams::Write(ModuleInUseParam + index, true);
        } else if (ecuClass == IOClass && index - modules >= 0 && index - modules < IOSlots) {
            // With 3 modules, index 4 is IO slot 1: the NAME goes to 6646 and the flag to 6640.
            ECUSetupParams::Write(IONameParam + index - modules, NameText(ecu));
            ECUSetupParams::Write(IOInUseParam + index - modules, true);
        }
        return true;
    }
    // A stored 9 is taken as 6, which leaves no free slot. The in-use flag of a slot 6 would be
    // parameter 6645, the NAME of IO slot 0.
    int ioECUs = qBound(0, ECUSetupParams::Int(IOCountParam), IOSlots);
    // The constant view keeps the loop from detaching the shared list and copying it.
    for (const TECUPtr &ecu : qAsConst(m_detectedECUs)) {
        // The count is also the index of the next free slot. With 2 modules configured, the first
        // new slave gets slot 2, parameters 6589, 6593 and 6597, and the next one slot 3.
        if (ecu->GetECUClass() == SlaveClass && modules < ModuleSlots) {
            ECUSetupParams::Write(ModuleInUseParam + modules, true);
            ECUSetupParams::Write(ModuleNameParam + modules, NameText(ecu));
            ECUSetupParams::Write(ModuleDisplayNameParam + modules, ecu->GetName());
            ++modules;
        } else if (ecu->GetECUClass() == IOClass && ioECUs < IOSlots) {
            ECUSetupParams::Write(IOInUseParam + ioECUs, true);
            ECUSetupParams::Write(IONameParam + ioECUs, NameText(ecu));
            ECUSetupParams::Write(IODisplayNameParam + ioECUs, ecu->GetName());
            ++ioECUs;
        }
    }
    // The counts name the filled slots only: an ECU without a free slot is not counted.
    ECUSetupParams::Write(ModuleCountParam, modules);
    ECUSetupParams::Write(IOCountParam, ioECUs);
    return true;
}

void TKovrimECUWizard::OnOk()
{
    // The slots are written before the controller refreshes and the signal goes out, so both find
    // the new values. With nothing detected, neither happens and the window just goes on to the
    // base class.
    if (StoreDetectedECUs()) {
        if (GetReplaceMode() == 1 && GetReplacedECUClass() == MasterClass && VerdaControllerPtr)
            VerdaControllerPtr->RefreshConfiguration(true);
        emit NewECUsDiscovered();
    }
    TManageECUWizard::OnOk();
}
