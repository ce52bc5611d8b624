/*
 * Lets the operator choose what to do with jobs and where the results go, and emits both choices
 * as bit masks once OK finds at least one of each. Reset builds the starting state from USB
 * presence and the data service feature, and showEvent decides when it runs. After that, clicks on
 * the export button keep the data service destination in step. The check buttons themselves hold
 * the selection, and OnOk reads it from them.
 */
#include "TJobExportActionsWindow.h"

#include "FeatureQueries.h"
#include "JobExportWidgets.h"
#include "TMessageDialog.h"
#include "TPushButton.h"

#include <QCoreApplication>
#include <QPixmap>

namespace {

// The online farm-data service.
constexpr EFeature DataServiceFeature = EFeature(12);

// Translated once, when the program starts, in the generic context.
const QString SingleDestinationCaption = QCoreApplication::translate("QObject", "Select Destination");
const QString DestinationsCaption = QCoreApplication::translate("QObject", "Select Destination(s)");

} // namespace

bool TJobExportActionsWindow::ms_USBAvailable = false;

// OnJobExportActionButtonClicked takes 0 to mean the export button, so the id given to m_ExportJob
// has to stay 0.
TJobExportActionsWindow::TJobExportActionsWindow(QWidget *parent)
    : TTaskWindow(parent)
    , m_ExportJob(JobExportWidgets::NewCheckButton(this, 0))
    , m_CreateJobReport(JobExportWidgets::NewCheckButton(this, 1))
    , m_USBDestination(JobExportWidgets::NewCheckButton(this, 0))
    , m_SecondDestination(JobExportWidgets::NewCheckButton(this, 1))
    , m_DataServiceDestination(JobExportWidgets::NewCheckButton(this, 2))
    , m_ErrorDialog(new TMessageDialog(this, tr("Job Export Error"), QString(), TMessageDialog::OkDialog, false,
                                       QPixmap()))
{
    m_ExportJob->SetText(tr("Export Job"), QStringLiteral("Export Job"), true, QString(), false);
    m_ExportJob->SetToolTip(tr("Export selected jobs", "ToolTip"));
    m_CreateJobReport->SetText(tr("Create Job Report"), QStringLiteral("Create Job Report"), true, QString(), false);
    m_CreateJobReport->SetToolTip(tr("Create job reports for selected jobs", "ToolTip"));
    // Only two destinations exist; the middle bit stays clear.
    m_SecondDestination->hide();
    m_USBDestination->SetIcon(QStringLiteral("USBExport"), QSize(-1, -1), true);
    m_USBDestination->SetToolTip(tr("Select USB as destination", "ToolTip"));
    m_DataServiceDestination->SetIcon(QStringLiteral("ThessorExport"), QSize(-1, -1), true);
    m_DataServiceDestination->SetToolTip(tr("Select THESSOR internal folder as destination", "ToolTip"));
}

TJobExportActionsWindow::~TJobExportActionsWindow()
{
    // A deleted widget leaves its parent's child list, so the base destructor does not delete
    // these again.
    delete m_ExportJob;
    delete m_CreateJobReport;
    delete m_USBDestination;
    delete m_SecondDestination;
    delete m_DataServiceDestination;
    delete m_ErrorDialog;
}

void TJobExportActionsWindow::Setup()
{
    SetTitle(tr("Job Export Options"));
    TTaskWindow::Setup();
    JobExportWidgets::StyleCaption(m_ActionCaption);
    JobExportWidgets::StyleCaption(m_DestinationCaption);
    m_ActionCaption.setText(tr("Select Action(s)"));
    AddWidgetToLayout(&m_ActionCaption);
    AddWidgetToLayout(m_ExportJob);
    AddWidgetToLayout(m_CreateJobReport);
    AddSpacerToLayout(10);
    AddWidgetToLayout(&m_DestinationCaption);
    m_DestinationRow.addWidget(m_USBDestination);
    m_DestinationRow.addWidget(m_DataServiceDestination);
    AddLayoutToLayout(&m_DestinationRow);
    // Only the action buttons need the slot, as the destinations are simply read in OnOk.
    for (TPushButton *action : {m_ExportJob, m_CreateJobReport})
        connect(action, &TPushButton::Clicked, this, &TJobExportActionsWindow::OnJobExportActionButtonClicked);
}

void TJobExportActionsWindow::SetUSBAvailable(bool available)
{
    ms_USBAvailable = available;
}

bool TJobExportActionsWindow::IsAnyDestinationAvailable()
{
    return ms_USBAvailable || IsFeatureEnabled(DataServiceFeature);
}

void TJobExportActionsWindow::showEvent(QShowEvent *event)
{
    // The flag starts set and is set again by an accepted OK or a Cancel, so a window that is
    // merely hidden and shown again keeps its choices.
    if (m_ResetOnShow) {
        m_ResetOnShow = false;
        Reset();
    }
    TTaskWindow::showEvent(event);
}

void TJobExportActionsWindow::Reset()
{
    const bool usb = ms_USBAvailable;
    const bool dataService = IsFeatureEnabled(DataServiceFeature);
    // Job files go to a drive only; a report goes anywhere.
    for (TPushButton *button : {m_ExportJob, m_USBDestination}) {
        button->setVisible(usb);
        button->setEnabled(usb);
    }
    m_CreateJobReport->setVisible(true);
    m_CreateJobReport->setEnabled(true);
    m_DataServiceDestination->setVisible(dataService);
    m_DataServiceDestination->setEnabled(dataService);

    // The hidden second destination is cleared too, because OnOk reads its state like the others.
    for (TPushButton *button :
         {m_ExportJob, m_CreateJobReport, m_USBDestination, m_SecondDestination, m_DataServiceDestination})
        button->setChecked(false);

    // USB alone checks USB and leaves the action open; the data service alone checks itself and
    // the report. With both or neither, nothing is preselected. With neither, no destination
    // button is visible, so the operator's OK ends in the error dialog.
    if (usb != dataService) {
        // The one destination there is is chosen already, and with the data service
        // alone the report is the only thing that can go there.
        if (dataService)
            m_CreateJobReport->setChecked(true);
        m_USBDestination->setChecked(usb);
        m_DataServiceDestination->setChecked(dataService);
        m_DestinationCaption.setText(SingleDestinationCaption);
    } else {
        m_DestinationCaption.setText(DestinationsCaption);
    }
}

void TJobExportActionsWindow::OnJobExportActionButtonClicked(int buttonId)
{
    if (buttonId != 0)
        return;
    // Job files do not go to the online service.
    if (m_ExportJob->isChecked()) {
        // Unchecked as well as disabled, because OnOk looks at the check state and not at whether
        // the button is enabled.
        m_DataServiceDestination->setChecked(false);
        m_DataServiceDestination->setEnabled(false);
    } else {
        // The destination can be chosen again but stays unchecked until the operator does so.
        m_DataServiceDestination->setEnabled(true);
    }
}

void TJobExportActionsWindow::OnOk()
{
    // Each checked button adds its bit: a report for USB and the data service gives actions 2 and
    // destinations 1 | 4 = 5.
    int actions = 0;
    if (m_ExportJob->isChecked())
        actions |= ExportJobAction;
    if (m_CreateJobReport->isChecked())
        actions |= CreateJobReportAction;
    int destinations = 0;
    if (m_USBDestination->isChecked())
        destinations |= USBDestination;
    if (m_SecondDestination->isChecked())
        destinations |= SecondDestination;
    if (m_DataServiceDestination->isChecked())
        destinations |= DataServiceDestination;

    // The masks are local copies, so the receivers get the right values even if a new showing has
    // reset the buttons by then.
    if (actions != 0 && destinations != 0) {
        m_ResetOnShow = true;
        TTaskWindow::OnOk();
        emit JobExportActionsSelected(actions, destinations);
        return;
    }
    // Both lines can appear together. The base class's OnOk is not called on this path, and the
    // choices stay as they are for the operator to complete.
    QString message = QStringLiteral("\n");
    if (actions == 0)
        message += tr("No action selected.\n");
    if (destinations == 0)
        message += tr("No destination selected.\n");
    m_ErrorDialog->SetMessage(message);
    m_ErrorDialog->ShowWindow(true);
}

void TJobExportActionsWindow::OnCancel()
{
    m_ResetOnShow = true;
    TTaskWindow::OnCancel();
}
