/*
 * Narrows the folder list to the templates on the internal drive and decides, for the highlighted
 * row, between going deeper and choosing. Each reading of a folder passes through ListRefreshed,
 * which may put the no-template row on top, so row 0 then has a meaning of its own.
 */
#include "TFileTemplateSelector.h"

#include "TSystemSettings.h"

#include <QDir>

const QString TFileTemplateSelector::NoneEntry = QStringLiteral("None");

TFileTemplateSelector::TFileTemplateSelector(QWidget *parent, const QString &root, const QString &templateFile)
    : TFileListControl(parent, root)
    , m_Root(root)
    , m_TemplateFile(templateFile)
{
}

void TFileTemplateSelector::Setup()
{
    LoadTemplates();
}

void TFileTemplateSelector::LoadTemplates()
{
    SetDrive(TSystemSettings::GetInternalDrivePath());
    // m_Root becomes the top level; an empty one would list the drive's root.
    SetFolderView(m_Root, false, 0, false, true, false);
    ReloadFromRoot();
}

bool TFileTemplateSelector::IsClickAllowed(int row) const
{
    return row >= 0 && row < GetItemCount();
}

void TFileTemplateSelector::OnClickAction(int row)
{
    if (IsClickAllowed(row) && !IsItemSelected(row))
        SelectItem(GetItemText(row), true);
}

void TFileTemplateSelector::OnUp()
{
    GoUp();
}

bool TFileTemplateSelector::IsFolderToOpen(int row) const
{
    // GetFileInfo goes by the row's text, so a real folder of that name would otherwise be opened.
    if (m_NoneEntry && row == 0)
        return false;
    QFileInfo entry;
    return GetFileInfo(row, entry) && !entry.isSymLink() && entry.isDir()
           && !QFileInfo::exists(QDir(entry.absoluteFilePath()).filePath(m_TemplateFile));
}

void TFileTemplateSelector::OpenSelectedFolder()
{
    if (IsFolderToOpen(GetSelectedRow()))
        EnterFolder(GetSelectedItem());
}

void TFileTemplateSelector::SetNoneEntry(bool none)
{
    m_NoneEntry = none;
    // The folder is read again, as ListRefreshed adds the row only after a reading.
    RefreshList();
}

bool TFileTemplateSelector::IsNoneSelected() const
{
    return m_NoneEntry && GetSelectedRow() == 0 && GetSelectedItem() == NoneEntry;
}

void TFileTemplateSelector::ListRefreshed()
{
    if (!m_NoneEntry)
        return;
    QStringList items {NoneEntry};
    for (int row = 0; row < GetItemCount(); ++row) {
        // A folder of that name would be chosen as no template anyway.
        if (GetItemText(row) != NoneEntry)
            items.append(GetItemText(row));
    }
    // SetItems does not read the folder; RefreshList here would call this method again without
    // end.
    SetItems(items);
}

void TFileTemplateSelector::OnOK()
{
    if (IsNoneSelected()) {
        // Nothing of that name has to exist on the drive.
        emit TemplateSelected(QFileInfo(QDir(GetAbsolutePath()).filePath(NoneEntry)));
        return;
    }
    QFileInfo entry;
    if (!GetFileInfo(GetSelectedRow(), entry) || entry.isSymLink())
        return;
    if (IsFolderToOpen(GetSelectedRow())) {
        EnterFolder(entry.fileName());
        return;
    }
    emit TemplateSelected(entry);
}
