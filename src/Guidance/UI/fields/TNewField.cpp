#include "TNewField.h"

#include "ConsoleAccess.h"
#include "ConsoleNumbers.h"
#include "FeatureQueries.h"
#include "JobFieldOrTaskDataOperationWindow.h"
#include "ScreenGlobals.h"
#include "TConfigManager.h"
#include "FieldStoreReport.h"
#include "TFileSystemHelper.h"
#include "TGuidanceInfoProxy.h"
#include "TMessageDialog.h"
#include "TPropertyWidget.h"
#include "TRenameJournal.h"
#include "TSteeringEngageRestrictions.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"

#include <QDir>
#include <QPixmap>
#include <QPushButton>

namespace {

// Client and farm management: with it the client and farm rows are offered.
const EFeature ClientFarmFeature = EFeature(87);
QString ClientsFolderPath()
{
    return TSystemSettings::GetInternalDrivePath() + TSystemSettings::ClientsFolder + QStringLiteral("/");
}

bool HasClientFarmManagement()
{
    return IsFeatureAvailable(ClientFarmFeature);
}

// Makes the folder path below root and every missing folder on the way, through the
// drive's walk: each folder made is found after a power cut only once its parent's
// entries are on the medium.
bool MakeFolderBelow(const QString &root, const QString &path)
{
    const QString base = QDir::cleanPath(root);
    const QStringList names = path.mid(base.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QStringList made;
    QString walked = base;
    for (const QString &name : names) {
        const QString parent = walked;
        walked += QLatin1Char('/') + name;
        if (!TFileSystemHelper::ExistsBelow(base, walked))
            made.append(parent);
    }
    if (!TFileSystemHelper::MakePathBelow(base, walked))
        return false;
    for (const QString &parent : qAsConst(made)) {
        if (!TRenameJournal::SyncFolderBelow(base, parent))
            return false;
    }
    return true;
}

// The user log's line of a field whose folder could not be made, with the storage alarm.
void TellFolderNotMade(const QString &folder)
{
    static bool failing = false;
    FieldStoreReport::Note(false, failing, QStringLiteral("The new field's folder"), folder,
                           QStringLiteral("TNewField::CreateField"));
    // The operator is refused the field, so no store of it is left failing: the next
    // refusal is told again.
    FieldStoreReport::Forget(failing);
}

} // namespace

TNewField::TNewField(QWidget *parent)
    : TTaskWindow(parent), m_ClientRow(new TPropertyWidget(GetContentWidget(), -1)),
      m_FarmRow(new TPropertyWidget(GetContentWidget(), -1)), m_FieldRow(new TPropertyWidget(GetContentWidget(), -1))
{
}

void TNewField::Setup()
{
    TTaskWindow::Setup();
    connect(m_ClientRow, &TPropertyWidget::NewValue, this, &TNewField::OnClientChanged);
    connect(m_FarmRow, &TPropertyWidget::NewValue, this, &TNewField::OnFarmChanged);
    connect(m_FieldRow, &TPropertyWidget::NewValue, this, &TNewField::OnFieldChanged);
    connect(m_ClientRow, &TPropertyWidget::TextEditCancel, this, &TNewField::OnNewClientCanceled);
    connect(m_FarmRow, &TPropertyWidget::TextEditCancel, this, &TNewField::OnNewFarmCanceled);
    SetGuideId(0, 2);

    const struct
    {
        TPropertyWidget *row;
        const char *name;
        const char *icon;
    } rows[] = {
        {m_ClientRow, QT_TR_NOOP("Client Name"), "client"},
        {m_FarmRow, QT_TR_NOOP("Farm Name"), "farm_name"},
        {m_FieldRow, QT_TR_NOOP("Field Name"), "Field"},
    };
    for (const auto &row : rows) {
        // A new client, farm or field is no change while the vehicle steers itself.
        row.row->SetIsEditGuardConditionSatisfiedPtr(&TSteeringEngageRestrictions::IsSteeringDisengaged);
        row.row->SetDoOnEditGuardConditionFailedPtr(
            &TSteeringEngageRestrictions::ShowItemNotEditableWhileSteeringEngagedMessage);
        row.row->setFixedHeight(TASK_WINDOW_BUTTON_HEIGHT);
        AddWidgetToLayout(row.row);
        row.row->SetPropertyName(tr(row.name));
        row.row->SetPropertyIcon(QLatin1String(row.icon));
        // The names become folder names.
        row.row->SetTextRestriction(TPropertyWidget::FileNameRestriction);
    }
    SetTitle(tr("New Field"));
}

void TNewField::MakeSystemConnections()
{
    TTaskWindow::MakeSystemConnections();
    if (VerdaControllerPtr)
        ConnectJobFieldOrTaskDataOperationWindow(this, VerdaControllerPtr);
}

void TNewField::ShowWindow(bool modal)
{
    ResetToActive();
    TTaskWindow::ShowWindow(modal);
}

void TNewField::ResetToActive()
{
    m_ClientName = ConsoleParam(ActiveClientParam).toString();
    m_FarmName = ConsoleParam(ActiveFarmParam).toString();
    m_FieldName = ConsoleParam(ActiveFieldParam).toString();
}

TPropertyWidget *TNewField::Row(int level) const
{
    switch (level) {
    case ClientLevel:
        return m_ClientRow;
    case FarmLevel:
        return m_FarmRow;
    default:
        return m_FieldRow;
    }
}

QString TNewField::StoredName(int level) const
{
    switch (level) {
    case ClientLevel:
        return m_ClientName;
    case FarmLevel:
        return m_FarmName;
    default:
        return m_FieldName;
    }
}

void TNewField::showEvent(QShowEvent *event)
{
    TGuidanceInfoProxy().SetEngageAllowed(false);
    for (int level = ClientLevel; level <= FieldLevel; ++level) {
        RefreshList(level);
        Row(level)->SetPropertyValue(StoredName(level));
        Row(level)->show();
    }
    UpdateEnabledStates();
    TTaskWindow::showEvent(event);
}

void TNewField::hideEvent(QHideEvent *event)
{
    TGuidanceInfoProxy().SetEngageAllowed(true);
    TTaskWindow::hideEvent(event);
}

void TNewField::RefreshList(int level)
{
    TEditItem item;
    item.Kind = TEditItem::ChoiceKind;
    item.ExtraEntries = QStringList {tr("New...")};
    switch (level) {
    case ClientLevel:
        item.FolderPath = ClientsFolderPath();
        m_ClientRow->SetPropertyType(TPropertyWidget::ListProperty, nullptr);
        m_ClientRow->SetProperties(item);
        m_ClientRow->SetDisplayValue(tr("<Select Client>"));
        m_ClientRow->SetPropertyValue(m_ClientName);
        return;
    case FarmLevel:
        m_FarmRow->SetPropertyValue(QString());
        // A typed name reaches the file system only once it is a valid folder name: a
        // client named ".." would list the farms of another folder.
        if (TFileSystemHelper::IsValidFileName(m_ClientName))
            item.FolderPath = ClientsFolderPath() + m_ClientName + QStringLiteral("/");
        m_FarmRow->SetPropertyType(TPropertyWidget::ListProperty, nullptr);
        m_FarmRow->SetProperties(item);
        m_FarmRow->SetDisplayValue(tr("<Select Farm>"));
        m_FarmRow->SetPropertyValue(m_FarmName);
        if (m_FarmRow->GetMaximumValue() <= 0) {
            m_FarmRow->SetPropertyType(TPropertyWidget::TextProperty, nullptr);
            m_FarmRow->SetProperties(TEditItem());
            m_FarmRow->SetDisplayValue(tr("<Create New>"));
        }
        return;
    default:
        m_FieldRow->SetPropertyValue(QString());
        m_FieldRow->SetPropertyType(TPropertyWidget::TextProperty, nullptr);
        m_FieldRow->SetProperties(TEditItem());
        m_FieldRow->SetDisplayValue(tr("<Create New>"));
        m_FieldRow->SetPropertyValue(m_FieldName);
        if (!HasClientFarmManagement())
            GetOkButton()->setEnabled(false);
        return;
    }
}

bool TNewField::BeginNewName(TPropertyWidget *row)
{
    if (row->GetPropertyValue() != tr("New..."))
        return false;
    row->SetPropertyType(TPropertyWidget::TextProperty, nullptr);
    row->SetProperties(TEditItem());
    row->SetPropertyValue(QString());
    row->OnEditProperty();
    return true;
}

void TNewField::OnClientChanged()
{
    if (!BeginNewName(m_ClientRow) && m_ClientRow->GetPropertyValue() != m_ClientName) {
        m_ClientName = m_ClientRow->GetPropertyValue();
        m_FarmName.clear();
        m_FieldName.clear();
        RefreshList(ClientLevel);
        RefreshList(FarmLevel);
        RefreshList(FieldLevel);
    }
    UpdateEnabledStates();
}

void TNewField::OnFarmChanged()
{
    if (!BeginNewName(m_FarmRow) && m_FarmRow->GetPropertyValue() != m_FarmName) {
        m_FarmName = m_FarmRow->GetPropertyValue();
        m_FieldName.clear();
        RefreshList(FarmLevel);
        RefreshList(FieldLevel);
    }
    UpdateEnabledStates();
}

void TNewField::OnFieldChanged()
{
    m_FieldName = m_FieldRow->GetPropertyValue();
    if (!HasClientFarmManagement())
        GetOkButton()->setEnabled(!m_FieldName.isEmpty());
}

void TNewField::OnNewClientCanceled()
{
    RefreshList(ClientLevel);
}

void TNewField::OnNewFarmCanceled()
{
    RefreshList(FarmLevel);
}

void TNewField::UpdateEnabledStates()
{
    m_FarmRow->setEnabled(!m_ClientName.isEmpty());
    m_FieldRow->setEnabled(!m_FarmName.isEmpty());
    const bool management = HasClientFarmManagement();
    m_ClientRow->setVisible(management);
    m_FarmRow->setVisible(management);
}

int TNewField::CreateField(const QString &client, const QString &farm, const QString &field)
{
    if (!TFileSystemHelper::IsValidFileName(client) || !TFileSystemHelper::IsValidFileName(farm)
        || !TFileSystemHelper::IsValidFileName(field))
        return IncompleteSelection;
    if (QDir(ClientsFolderPath() + client + QStringLiteral("/") + farm + QStringLiteral("/") + field).exists())
        return FieldExists;
    // Where the field's path will lead, below the tree the settings keep the fields in.
    const QString drive = TSystemSettings::GetInternalDrivePath();
    const TSystemSettingsProxy settings;
    const QString root = settings.GetCFFRoot();
    const QString folder = QDir::cleanPath(drive + (root.isEmpty() ? QString() : root + QStringLiteral("/"))
                                           + settings.GetCFFPath(client, farm, field));
    if (drive.isEmpty() || !MakeFolderBelow(drive, folder)) {
        TellFolderNotMade(folder);
        return FieldNotMade;
    }
    if (VerdaControllerPtr)
        VerdaControllerPtr->SetActiveTaskData(client, farm, field);
    return FieldCreated;
}

void TNewField::OnOk()
{
    const int result = CreateField(m_ClientName, m_FarmName, m_FieldName);
    if (result == FieldCreated) {
        TTaskWindow::OnOk();
        return;
    }
    ShowMessage(result);
}

void TNewField::OnCancel()
{
    TTaskWindow::OnCancel();
}

void TNewField::ShowMessage(int index)
{
    if (!m_MessageDialog)
        m_MessageDialog = new TMessageDialog(this, QString(), QString(), TMessageDialog::OkDialog, false, QPixmap());
    if (index == IncompleteSelection) {
        m_MessageDialog->SetTitle(tr("Incomplete Selection"));
        m_MessageDialog->SetMessage(tr("Please ensure you have correctly specified the client, farm and field "
                                       "you would like to select."));
    } else if (index == FieldExists) {
        m_MessageDialog->SetTitle(tr("Field Exists"));
        m_MessageDialog->SetMessage(tr("This field already exists."));
    } else if (index == FieldNotMade) {
        m_MessageDialog->SetTitle(tr("Field Not Created"));
        m_MessageDialog->SetMessage(tr("The field's folder cannot be made on the drive."));
    } else {
        return;
    }
    m_MessageDialog->ShowWindow(true);
}
