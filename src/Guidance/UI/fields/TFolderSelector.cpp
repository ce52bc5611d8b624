#include "TFolderSelector.h"

#include "ConsoleAccess.h"
#include "ConsoleNumbers.h"
#include "ScreenGlobals.h"
#include "TConfigManager.h"
#include "TEditItem.h"
#include "TFileSystemHelper.h"
#include "TPropertyWidget.h"
#include "TPushButton.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"

#include <QDir>
#include <QPixmap>

#include <unistd.h>

namespace {

constexpr int USBButton = 0;
constexpr int SmallScreenHeight = 272;
constexpr int SmallScreenRowHeight = 50;

} // namespace

TFolderSelector::TFolderSelector(QWidget *parent)
    : TTaskWindow(parent)
    , m_ClientRow(new TPropertyWidget(GetContentWidget(), -1))
    , m_FarmRow(new TPropertyWidget(GetContentWidget(), -1))
    , m_FieldRow(new TPropertyWidget(GetContentWidget(), -1))
    , m_IncompleteSelection(this, tr("Incomplete Selection"), tr("Please ensure you have correctly specified all items."),
                            TMessageDialog::OkDialog, false, QPixmap())
{
    // A dialog inside the window waits hidden and is fitted to its text when shown.
    m_IncompleteSelection.hide();
    m_IncompleteSelection.SetAdjustOnShow(true);
}

void TFolderSelector::Setup()
{
    TTaskWindow::Setup();
    TPushButton *usb = AddControlButton(USBButton, QStringLiteral("USBSelect"),
                                        tr("Switch view between internal file system and USB file system", "ToolTip"));
    // The caption stands in for the makers' icon.
    usb->setText(tr("USB"));
    SetButtonVisibility(USBButton, true);
    connect(usb, &QPushButton::clicked, this, &TFolderSelector::OnUSB);

    connect(m_ClientRow, &TPropertyWidget::NewValue, this, &TFolderSelector::OnClientChanged);
    connect(m_FarmRow, &TPropertyWidget::NewValue, this, &TFolderSelector::OnFarmChanged);
    connect(m_FieldRow, &TPropertyWidget::NewValue, this, &TFolderSelector::OnFieldChanged);
    const struct
    {
        TPropertyWidget *row;
        QString name;
        const char *icon;
    } rows[] = {
        {m_ClientRow, tr("Client Name"), "client"},
        {m_FarmRow, tr("Farm Name"), "farm_name"},
        {m_FieldRow, tr("Field Name"), "Field"},
    };
    for (const auto &row : rows) {
        row.row->setFixedHeight(TASK_WINDOW_BUTTON_HEIGHT);
        AddWidgetToLayout(row.row);
        row.row->SetPropertyName(row.name);
        row.row->SetPropertyIcon(QString::fromLatin1(row.icon));
    }
}

void TFolderSelector::MakeSystemConnections()
{
}

QString TFolderSelector::GetChoice(int level) const
{
    switch (level) {
    case ClientLevel: return m_Client[m_Drive];
    case FarmLevel: return m_Farm[m_Drive];
    case FieldLevel: return m_Field[m_Drive];
    default: return QString();
    }
}

TPropertyWidget *TFolderSelector::GetRow(int level) const
{
    switch (level) {
    case ClientLevel: return m_ClientRow;
    case FarmLevel: return m_FarmRow;
    case FieldLevel: return m_FieldRow;
    default: return nullptr;
    }
}

void TFolderSelector::ResetToActive()
{
    m_Drive = InternalDrive;
    m_Client[InternalDrive] = ConsoleParam(ActiveClientParam).toString();
    m_Farm[InternalDrive] = ConsoleParam(ActiveFarmParam).toString();
    m_Field[InternalDrive] = ConsoleParam(ActiveFieldParam).toString();
    m_Client[USBDrive].clear();
    m_Farm[USBDrive].clear();
    m_Field[USBDrive].clear();
}

namespace {

// Whether folder is a folder reached from the drive's own folder root down, none on the
// way a link: a stick's folders may be swapped for links to anywhere.
bool FolderOfItsOwn(const QString &root, const QString &folder)
{
    const int walked = TFileSystemHelper::OpenFolderBelow(root, folder, false);
    if (walked < 0)
        return false;
    ::close(walked);
    return true;
}

} // namespace

// Without a USB drive the rows list the internal drive's folders.
QString TFolderSelector::DriveRoot() const
{
    QString root;
    if (m_Drive == USBDrive && TSystemSettingsProxy().GetExternalDrivePath(root))
        return root;
    return TSystemSettings::GetInternalDrivePath();
}

void TFolderSelector::RefreshList(int level)
{
    const QString clients = DriveRoot() + QLatin1Char('/') + TSystemSettings::ClientsFolder + QLatin1Char('/');
    TEditItem item;
    item.FolderRoot = DriveRoot();
    TPropertyWidget *row = GetRow(level);
    if (!row)
        return;
    row->SetPropertyValue(QString());
    QString display;
    switch (level) {
    case ClientLevel:
        item.FolderPath = clients;
        display = tr("<Select Client>");
        break;
    case FarmLevel:
        if (!m_Client[m_Drive].isEmpty())
            item.FolderPath = clients + m_Client[m_Drive] + QLatin1Char('/');
        display = tr("<Select Farm>");
        break;
    default:
        if (!m_Farm[m_Drive].isEmpty())
            item.FolderPath = clients + m_Client[m_Drive] + QLatin1Char('/') + m_Farm[m_Drive] + QLatin1Char('/');
        display = tr("<Select Field>");
        break;
    }
    // A folder on the way that is a link lists nothing.
    if (!item.FolderPath.isEmpty() && !FolderOfItsOwn(DriveRoot(), item.FolderPath)) {
        item.FolderPath.clear();
        row->SetProperties(item);
    }
    if (!item.FolderPath.isEmpty()) {
        row->SetPropertyType(TPropertyWidget::ListProperty, nullptr);
        row->SetProperties(item);
    }
    row->SetDisplayValue(display);
    row->SetPropertyValue(GetChoice(level));
}

void TFolderSelector::showEvent(QShowEvent *event)
{
    for (const int level : {ClientLevel, FarmLevel, FieldLevel}) {
        RefreshList(level);
        GetRow(level)->show();
    }
    UpdateAppearance();
    UpdateEnabledStates();
    TTaskWindow::showEvent(event);
}

void TFolderSelector::hideEvent(QHideEvent *event)
{
    TTaskWindow::hideEvent(event);
}

void TFolderSelector::OnUSB()
{
    m_Drive = m_Drive == InternalDrive ? USBDrive : InternalDrive;
    OnDriveChanged();
    UpdateAppearance();
}

void TFolderSelector::OnDriveChanged()
{
    for (const int level : {ClientLevel, FarmLevel, FieldLevel})
        RefreshList(level);
}

void TFolderSelector::OnClientChanged()
{
    const QString client = m_ClientRow->GetPropertyValue();
    if (client != m_Client[m_Drive]) {
        m_Client[m_Drive] = client;
        m_Farm[m_Drive].clear();
        m_Field[m_Drive].clear();
        for (const int level : {ClientLevel, FarmLevel, FieldLevel})
            RefreshList(level);
    }
    UpdateEnabledStates();
}

void TFolderSelector::OnFarmChanged()
{
    const QString farm = m_FarmRow->GetPropertyValue();
    if (farm != m_Farm[m_Drive]) {
        m_Farm[m_Drive] = farm;
        m_Field[m_Drive].clear();
        RefreshList(FarmLevel);
        RefreshList(FieldLevel);
    }
    UpdateEnabledStates();
}

void TFolderSelector::OnFieldChanged()
{
    m_Field[m_Drive] = m_FieldRow->GetPropertyValue();
}

void TFolderSelector::UpdateEnabledStates()
{
    m_FarmRow->setEnabled(!m_Client[m_Drive].isEmpty());
    m_FieldRow->setEnabled(!m_Farm[m_Drive].isEmpty());
}

void TFolderSelector::UpdateAppearance()
{
    for (TPropertyWidget *row : {m_ClientRow, m_FarmRow, m_FieldRow}) {
        row->SetBackground(SharedPixmapId(0));
        row->SetBackgroundSelected(SharedPixmapId(1));
    }
    TPushButton *usb = GetControlButton(USBButton);
    if (m_Drive == USBDrive) {
        if (usb)
            usb->SetSharedBackgrounds(SharedPixmapId(9), SharedPixmapId(10));
        SetTitle(tr("Select Folder") + QStringLiteral(" (USB)"));
    } else {
        if (usb)
            usb->SetSharedBackgrounds(SharedPixmapId(0), SharedPixmapId(1));
        SetTitle(tr("Select Folder"));
    }
    if (SCREEN_HEIGHT == SmallScreenHeight) {
        for (TPropertyWidget *row : {m_ClientRow, m_FarmRow, m_FieldRow})
            row->setFixedHeight(SmallScreenRowHeight);
    }
    update();
}

void TFolderSelector::OnOk()
{
    // A USB choice while no USB drive is mounted would otherwise be checked against the
    // internal drive and reported as a folder on the USB drive.
    QString root = TSystemSettings::GetInternalDrivePath();
    if (m_Drive == USBDrive && !TSystemSettingsProxy().GetExternalDrivePath(root)) {
        m_IncompleteSelection.ShowWindow(true);
        return;
    }
    const QString path = root + QLatin1Char('/') + TSystemSettings::ClientsFolder + QLatin1Char('/')
        + m_Client[m_Drive] + QLatin1Char('/') + m_Farm[m_Drive] + QLatin1Char('/') + m_Field[m_Drive];
    const bool valid = TFileSystemHelper::IsValidFileName(m_Client[m_Drive])
        && TFileSystemHelper::IsValidFileName(m_Farm[m_Drive]) && TFileSystemHelper::IsValidFileName(m_Field[m_Drive]);
    if (valid && FolderOfItsOwn(root, path)) {
        emit CFFChanged(m_Drive == USBDrive, m_Client[m_Drive], m_Farm[m_Drive], m_Field[m_Drive]);
        TTaskWindow::OnOk();
        return;
    }
    m_IncompleteSelection.ShowWindow(true);
}

void TFolderSelector::OnCancel()
{
    TTaskWindow::OnCancel();
}
