/*
 * Finds the prescriptions the operator may pick, on the internal or a USB drive, checks and loads
 * them, and copies them to the internal drive. The format list fills m_formats, which decides the
 * file list's filter, view and selection mode. CollectSources and CheckSource turn the selected
 * rows into sources and queue shapefile loads on the VRC thread, while ISO XML task data is read
 * on a worker and taken over by OnTaskDataRead. ShowMappingStep waits for the loads, then starts
 * the copies, and the mapping page appears after the last copy job. m_selectedRows,
 * m_selectedFiles and m_failedFiles carry the choice from one stage to the next.
 */
#include "TVRCWizard.h"

#include "FeatureQueries.h"
#include "RecordingStorage.h"
#include "TFileChooser.h"
#include "TFileCopyTask.h"
#include "TFileCopyTaskPopup.h"
#include "TFileListControl.h"
#include "TFileSystemHelper.h"
#include "TISO_Manager.h"
#include "TListControl.h"
#include "TPushButton.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TTableWidget.h"
#include "TTaskDataHelper.h"
#include "TVRCLoadFiles.h"
#include "TVRCThread.h"
#include "TVRCWizardShared.h"

#include <QDir>
#include <QtConcurrent>

#include <unistd.h>
#include <QFileInfo>

namespace {

bool Enabled(int feature)
{
    return IsFeatureEnabled(EFeature(feature));
}

// Serves both the format list and the source entry in CollectSources, so the two show the same
// text.
QString NitrovaName()
{
    return TVRCWizard::tr("Nitrova", "Nitrova is a product name");
}

QString YaraName()
{
    return TVRCWizard::tr("Yara N-Sensor",
                          "Yara is a company name, N is the atomic symbol for nitrogen, Sensor should be translated");
}

} // namespace

// Worked out anew at each call, since the path follows the client, farm and field that are current
// at that moment.
QString TVRCWizard::InternalShapefileRoot() const
{
    return QDir::cleanPath(TSystemSettings::GetInternalDrivePath() + TSystemSettingsProxy().GetCFFPath()
                           + TSystemSettings::VRCShapeFilesFolder);
}

QString TVRCWizard::InternalXmlRoot() const
{
    // The same form as the shapefile root, for the thread's keys compare as text.
    return QDir::cleanPath(TSystemSettings::GetInternalDrivePath() + TSystemSettingsProxy().GetCFFPath()
                           + QLatin1Char('/') + TSystemSettings::VRCXMLFilesFolder);
}

// A folder keeps its whole name and a file loses only its last suffix: the folder "North.2" and
// the file "North.2.shp" both give "North.2".
QString TVRCWizard::MapNameOf(const QFileInfo &entry) const
{
    return entry.isDir() ? entry.fileName() : entry.completeBaseName();
}

// Each row carries its format as item data, so the meaning of a row does not depend on its
// position, which shifts with the enabled features. A sensor is offered only while the other
// sensor's feature is off; with both on, neither appears. A sensor row switches the list to
// multiple selection so that it can be combined with a map format.
void TVRCWizard::FillFormatList()
{
    m_formatList->SetSelectionMode(TListControl::SingleSelection);
    m_formatList->Clear();
    const auto add = [this](const QString &text, int format) {
        m_formatList->SetItemData(m_formatList->AddString(text), VRCWizard::FormatRole, format);
    };
    add(tr("Shapefiles"), ShapefileVRCFormat);
    add(tr("ISO XML"), IsoXmlVRCFormat);
    bool sensor = false;
    if (Enabled(VRCWizard::NitrovaFeature) && !Enabled(VRCWizard::YaraFeature)) {
        add(NitrovaName(), NitrovaVRCFormat);
        sensor = true;
    }
    if (Enabled(VRCWizard::YaraFeature) && !Enabled(VRCWizard::NitrovaFeature)) {
        add(YaraName(), YaraVRCFormat);
        sensor = true;
    }
    if (sensor)
        m_formatList->SetSelectionMode(TListControl::MultipleSelection);
    // The handler is called directly so that m_formats, Next and m_nextStep match the first row,
    // whether or not SelectRow reports a change.
    m_formatList->SelectRow(0, true);
    OnVRCFormatSelectionChanged(0);
}

// Ignores its argument and reads the whole selection again. Shapefiles with Nitrova gives two
// formats and leads to the file step; Nitrova alone needs no file and leads straight to the
// mapping step. With nothing selected m_nextStep keeps its old value, but Next is off.
void TVRCWizard::OnVRCFormatSelectionChanged(int)
{
    ClearSelections();
    m_formats.clear();
    for (int row : m_formatList->GetSelectedRows()) {
        const int format = m_formatList->GetItemData(row, VRCWizard::FormatRole).toInt();
        if (!m_formats.contains(format))
            m_formats.append(format);
    }
    // Can itself change Next while the file list is visible, so the decision on Next for this page
    // has to come after it.
    ApplyFilterRules();
    // Shapefiles and ISO XML are never combined.
    SetNextEnabled(!m_formats.isEmpty() && !(HasFormat(ShapefileVRCFormat) && HasFormat(IsoXmlVRCFormat)));
    // A map format decides before a sensor, because its files must still be chosen even when a
    // sensor is selected as well.
    if (HasFormat(ShapefileVRCFormat) || HasFormat(IsoXmlVRCFormat))
        m_nextStep = FileStep;
    else if (HasSensorFormat())
        m_nextStep = MappingStep;
}

// Starts from the prescription folder of the chosen format; the shapefile folder also serves when
// no map format is chosen. With unlimited set, the list is not moved to the active field.
void TVRCWizard::SetClientFarmFieldView(bool unlimited)
{
    const QString folder =
        HasFormat(IsoXmlVRCFormat) ? TSystemSettings::VRCXMLFilesFolder : TSystemSettings::VRCShapeFilesFolder;
    m_fileList->SetFolderView(folder, true, 3, unlimited, false, false);
    if (unlimited)
        return;
    // The list opens at the active field's prescriptions, as far as the drive has its
    // client, farm and field.
    const QStringList parts = TSystemSettingsProxy().GetCFFPath().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Empty parts are skipped, so a leading or doubled slash does not alter the count.
    // ClientsFolder/A/B/C gives four parts and opens the list at A, B and C; a path of any other
    // shape leaves the list where SetFolderView put it.
    if (parts.size() == 4 && parts.first() == TSystemSettings::ClientsFolder)
        m_fileList->SelectEntry(parts[1], parts[2], parts[3], QString());
}

// Puts the list back to the internal drive with the three view flags off. The caption and
// selection mode set here are those for shapefiles; RunFileStep calls OnToggleVRCFileFormat
// afterwards, which adapts them to the chosen format.
void TVRCWizard::ResetFileListToInternal()
{
    m_mapFilterCaption = tr("VRC Prescription Maps") + QStringLiteral("(%1)").arg(TSystemSettings::ShpExtension);
    m_fileList->setToolTip(m_mapFilterCaption);
    m_fileList->SetDrive(TSystemSettings::GetInternalDrivePath());
    m_usbView = false;
    m_levelView = false;
    m_downloadsView = false;
    SetClientFarmFieldView(false);
    m_fileList->SetSelectionMode(TListControl::MultipleSelection);
    m_fileList->SetButtonsBackground(LocalFileListColor);
    RefreshViewButtons();
    m_fileList->show();
}

// Applies the chosen format's caption, folder view and selection mode to the drive already shown,
// without changing any view flag. With only sensors chosen, the folder view stays as it is.
void TVRCWizard::OnToggleVRCFileFormat()
{
    if (HasFormat(ShapefileVRCFormat)) {
        m_mapFilterCaption = tr("VRC Prescription Maps") + QStringLiteral("(%1)").arg(TSystemSettings::ShpExtension);
        if (!m_levelView) {
            SetClientFarmFieldView(false);
        } else if (!m_mappingTable->isVisible()) {
            SetClientFarmFieldView(true);
            // Row numbers count in the listing that has just been replaced, so the remembered ones
            // no longer point at the same entries.
            m_selectedRows.clear();
        }
        m_fileList->SetSelectionMode(TListControl::MultipleSelection);
    } else if (HasFormat(IsoXmlVRCFormat)) {
        m_mapFilterCaption = tr("VRC Prescription Maps") + QStringLiteral("(%1)").arg(TSystemSettings::XMLExtension);
        SetClientFarmFieldView(m_levelView);
        m_fileList->SetSelectionMode(TListControl::SingleSelection);
    }
    m_fileList->setToolTip(m_usbView ? m_mapFilterCaption + tr(" (USB)") : m_mapFilterCaption);
    // Runs after the selection mode is set above, because it may replace it, for instance with
    // single selection at the folder level.
    ApplyFilterRules();
    update();
}

// Brings the checked state of the buttons in line with the three view flags and changes none of
// the flags. A button that does not exist is passed over.
void TVRCWizard::RefreshViewButtons()
{
    const auto mark = [this](int index, bool active) {
        if (TPushButton *button = GetControlButton(index)) {
            button->setCheckable(true);
            button->setChecked(active);
        }
    };
    mark(USBButton, m_usbView);
    mark(LevelButton, m_levelView);
    mark(DownloadsButton, m_downloadsView);
    setProperty("usbView", m_usbView);
}

// Toggles between the USB drive and the internal one. Turning USB on drops the level and downloads
// views; turning it off leaves the level view, whose button is shown only with the USB view. The
// format is applied again at the end because the new drive needs its own folder view.
void TVRCWizard::OnUSB()
{
    m_usbView = !m_usbView;
    ClearSelections();
    if (m_usbView) {
        QString usb;
        TSystemSettingsProxy().GetExternalDrivePath(usb);
        m_fileList->setToolTip(m_mapFilterCaption + tr(" (USB)"));
        m_fileList->SetDrive(usb);
        m_levelView = false;
        m_downloadsView = false;
        m_fileList->SetButtonsBackground(USBFileListButtonColor);
        SetButtonVisibility(LevelButton, true);
    } else {
        m_fileList->setToolTip(m_mapFilterCaption);
        m_fileList->SetDrive(TSystemSettings::GetInternalDrivePath());
        // The flag is on here, so the toggle turns it off and brings back the client, farm and
        // field view.
        if (m_levelView)
            OnToggleLevel();
        m_fileList->SetButtonsBackground(LocalFileListColor);
        SetButtonVisibility(LevelButton, false);
        SetButtonVisibility(DownloadsButton, VRCWizard::DownloadsOffered());
    }
    // Rows remembered from one drive would select unrelated entries on the other.
    m_selectedRows.clear();
    OnToggleVRCFileFormat();
    RefreshViewButtons();
    ApplyFilterRules();
    update();
}

// Also called by OnUSB to leave the level view. The remembered rows are dropped in both
// directions, since either view lists different entries.
void TVRCWizard::OnToggleLevel()
{
    m_levelView = !m_levelView;
    if (m_levelView)
        m_fileList->SetFolderView(QString(), false, 1, true, false, false);
    else
        SetClientFarmFieldView(false);
    RefreshViewButtons();
    m_selectedRows.clear();
    ApplyFilterRules();
    update();
}

// The flag can only become true while a downloads folder is offered; if none is, a call always
// ends in the client, farm and field view.
void TVRCWizard::OnToggleDownloadsFolder()
{
    m_downloadsView = VRCWizard::DownloadsOffered() && !m_downloadsView;
    m_fileList->setToolTip(m_mapFilterCaption);
    if (m_downloadsView) {
        // The USB view is on, so OnUSB switches to the internal drive, and on that path it does
        // not touch m_downloadsView. It has to run before the folder view is set below, because
        // with a map format it ends by restoring the client, farm and field view.
        if (m_usbView)
            OnUSB();
        // With both services enabled, the Cropvane folder is the one shown.
        m_fileList->SetFolderView(Enabled(VRCWizard::CropvaneFeature) ? TSystemSettings::CropvaneDownloadsFolder
                                                           : TSystemSettings::ThessorDownloadsFolder,
                                  false, 1, true, true, false);
    } else {
        SetClientFarmFieldView(false);
    }
    RefreshViewButtons();
    m_selectedRows.clear();
    ApplyFilterRules();
    update();
}

// Follows the USB drive coming and going. If it goes while its files are shown, OnUSB toggles the
// list back to the internal drive; otherwise the view stays as it is.
void TVRCWizard::OnUSBInsert(bool enable)
{
    if (TPushButton *usb = GetControlButton(USBButton))
        usb->setEnabled(enable);
    if (TPushButton *level = GetControlButton(LevelButton))
        level->setEnabled(enable);
    if (!enable && m_usbView)
        OnUSB();
}

// Drops only the USB marking. The list keeps its drive and selection, which CollectSources and
// CopySourcesToInternal still read after the file step has been left, so setting the internal
// drive here would make them look for the files in the wrong place.
void TVRCWizard::ResetToInternalView()
{
    m_usbView = false;
    m_fileList->SetButtonsBackground(LocalFileListColor);
    RefreshViewButtons();
}

// Called whenever the format, view or folder changes, to keep the filter, selection mode and Next
// in step with what is listed. At the folder level a row is a folder to open, not a map, so Next
// goes off; below it several maps may be selected.
void TVRCWizard::ApplyFilterRules()
{
    if (!m_fileList)
        return;
    if (HasFormat(ShapefileVRCFormat)) {
        m_fileList->SetFileFilter(true, TSystemSettings::ShpExtension);
        if (m_fileList->IsAtFolderLevel()) {
            if (!m_levelView)
                m_fileList->SetSelectionMode(TListControl::SingleSelection);
            // Next belongs to the page on screen, so it is left alone while the file list is
            // hidden.
            if (m_fileList->isVisible())
                SetNextEnabled(false);
        } else {
            m_fileList->SetSelectionMode(TListControl::MultipleSelection);
            if (m_fileList->isVisible())
                DisableEnableControls(0);
        }
    } else if (HasFormat(IsoXmlVRCFormat)) {
        // Filters by the full file name rather than the extension, so other XML files are not
        // offered.
        m_fileList->SetNameFilters({TSystemSettings::TaskDataXml});
        m_fileList->SetSelectionMode(TListControl::SingleSelection);
    }
    // Placed last so that it overrides the single selection set above, for ISO XML as well as at
    // the folder level.
    if (m_downloadsView)
        m_fileList->SetSelectionMode(TListControl::MultipleSelection);
}

void TVRCWizard::OnPathChanged()
{
    ApplyFilterRules();
}

// Turns Next off when nothing is selected and on when the given row is selected below the folder
// level. In other cases Next stays as it was: with rows 2 and 4 selected, index 0 changes nothing,
// while index 4 turns it on.
void TVRCWizard::DisableEnableControls(int index)
{
    if (!m_fileList->IsAnythingSelected())
        SetNextEnabled(false);
    else if (m_fileList->IsItemSelected(index) && !m_fileList->IsAtFolderLevel())
        SetNextEnabled(true);
}

// Releasing on a selected row opens it at the folder level and otherwise updates Next. When the
// release leaves nothing selected, the remembered rows go too, so that RunFileStep does not select
// them again.
void TVRCWizard::OnMouseReleased(int index)
{
    if (!m_fileList->IsAnythingSelected()) {
        m_selectedRows.clear();
        return;
    }
    // With several rows selected, the shapefile folder itself is not opened and Next is left as it
    // was.
    if (m_fileList->GetSelectedRows().size() > 1
        && m_fileList->GetItemText(index) == TSystemSettings::VRCShapeFilesFolder)
        return;
    if (m_fileList->IsItemSelected(index) && m_fileList->IsAtFolderLevel()) {
        m_fileList->EnterFolder(m_fileList->GetItemText(index));
        ApplyFilterRules();
    }
    DisableEnableControls(index);
}

// Succeeds only when the map, attribute and index files are all present; otherwise the three
// output strings stay untouched. The paths returned have the spelling found on the drive.
bool TVRCWizard::FindShapefileSet(const QString &drive, const QString &folder, const QString &mapName, QString &shp,
                                  QString &dbf, QString &shx)
{
    // Listed only when reached from the drive's own folder down, no folder on the way a link.
    // Map names come from the drive: they are compared as text, never as patterns. Its
    // plain files only, listed on the folder reached from the drive's own root.
    QStringList folders;
    QStringList names;
    if (!TFileSystemHelper::ListBelow(drive, folder, folders, names))
        return false;
    // The map name must match in case, the extension need not. For the map "North" and ".shp" the
    // length must be 9: "North.SHP" fits, "North2.shp" is too long and "north.shp" differs in
    // case. The first fitting name in the listing is taken.
    const auto find = [&](const QString &extension, QString &found) {
        for (const QString &name : names) {
            if (name.size() == mapName.size() + extension.size() && name.startsWith(mapName, Qt::CaseSensitive)
                && name.endsWith(extension, Qt::CaseInsensitive)) {
                found = QDir(folder).absoluteFilePath(name);
                return true;
            }
        }
        return false;
    };
    QString foundShp;
    QString foundDbf;
    QString foundShx;
    // An empty map name would match a file that consists of the extension alone, so it is turned
    // away first.
    if (mapName.isEmpty() || !find(TSystemSettings::ShpExtension, foundShp)
        || !find(TSystemSettings::DbfExtension, foundDbf) || !find(TSystemSettings::ShxExtension, foundShx))
        return false;
    shp = foundShp;
    dbf = foundDbf;
    shx = foundShx;
    return true;
}

// A file is returned as it is. In a folder the name is looked up without regard to case and
// returned as it is spelled there, since on a case-sensitive file system the wanted spelling might
// not open.
QString TVRCWizard::TaskDataFileOf(const QString &drive, const QFileInfo &entry)
{
    if (!entry.isDir())
        return entry.absoluteFilePath();
    const QDir folder(entry.absoluteFilePath());
    const QString wanted = QStringLiteral("TASKDATA") + TSystemSettings::XMLExtension;
    // Listed on the folder reached from the drive's own root; a folder that is not is left
    // with the name as it is wanted, which the check of the file then refuses.
    QStringList folders;
    QStringList files;
    // Without a drive there is no root to walk down from, so the folder is listed directly.
    if (drive.isEmpty())
        files = folder.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    else
        TFileSystemHelper::ListBelow(drive, folder.absolutePath(), folders, files);
    for (const QString &name : qAsConst(files)) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return folder.absoluteFilePath(name);
    }
    return folder.absoluteFilePath(wanted);
}

// Gives up the previous task data, then starts reading the selected file on a worker thread, so
// the window stays responsive and the task list fills later in OnTaskDataRead. If the file or a
// needed object is not available, no read starts and the task list stays empty and hidden. Without
// exactly one usable row, m_isoXmlPath keeps its earlier value.
void TVRCWizard::FillTaskList()
{
    const QList<int> rows = m_fileList->GetSelectedRows();
    QFileInfo entry;
    if (rows.size() == 1 && m_fileList->GetFileInfo(rows.first(), entry)) {
        m_selectedRows = {rows.first()};
        m_isoXmlPath = TaskDataFileOf(m_fileList->GetDrive(), entry);
    }
    m_taskList->Clear();
    m_taskList->hide();
    // Comes before the old data is released, so that a read still running is discarded when it
    // arrives rather than taken for the new one.
    AbandonTaskDataRead();
    if (m_isoManager.valid())
        TC::Task_data::Elements::Client::Element_man::destroy(m_isoManager);
    m_isoManagerPath.clear();
    // Let go after the manager, whose document may refer to the files copied there.
    m_isoStaging.reset();
    TISO_Manager *iso = VerdaControllerPtr ? VerdaControllerPtr->GetISOManager() : nullptr;
    const QString drive = m_fileList->GetDrive();
    const QString path = m_isoXmlPath;
    if (!TFileSystemHelper::PlainFileBelow(drive, path) || !VRCWizard::Features() || !iso)
        return;
    // Set before the worker starts, because OnTaskDataRead accepts a result only if its path
    // equals this one.
    m_isoReadingPath = path;
    // Stays off until OnTaskDataRead takes the result or GoBack abandons the read.
    SetNextEnabled(false);
    // The worker gets its own copies of the drive and path and uses no member of the window, so a
    // later selection cannot change what it reads.
    m_isoReading.setFuture(QtConcurrent::run([drive, path] {
        using TC::Task_data::Elements::Client::Element_man;
        // What the document refers to is copied to the console's own drive: the temporary
        // folder may be a small RAM disk.
        const QString internal = TSystemSettings::GetInternalDrivePath();
        SIsoRead read {Element_man::create(), std::make_shared<TFileSystemHelper::TStaging>(internal, internal), path};
        if (!TTaskDataHelper::LoadDriveTaskData(read.manager, drive, path,
                                                TC::Task_data::Elements::Client::String_filter(),
                                                read.staging->Path())) {
            // Nothing of a failed read is kept; OnTaskDataRead treats a manager that is not valid
            // as a failure.
            Element_man::destroy(read.manager);
            read.staging.reset();
        }
        return read;
    }));
}

// Does not stop the worker. With the path empty, OnTaskDataRead finds no match and destroys the
// result when it arrives.
void TVRCWizard::AbandonTaskDataRead()
{
    m_isoReadingPath.clear();
}

// Takes over the manager and staging folder of an awaited read. A result that is no longer awaited
// must be destroyed here, since nothing else holds its manager.
void TVRCWizard::OnTaskDataRead()
{
    SIsoRead read = m_isoReading.result();
    // A read the window no longer waits for (cancelled, or another set chosen since).
    if (read.path != m_isoReadingPath || m_isoReadingPath.isEmpty()) {
        if (read.manager.valid())
            TC::Task_data::Elements::Client::Element_man::destroy(read.manager);
        return;
    }
    m_isoReadingPath.clear();
    // Turned on after a failed read as well; the task list is then empty, and RunMappingStep asks
    // for a task and goes back.
    SetNextEnabled(true);
    if (!read.manager.valid())
        return;
    m_isoManager = read.manager;
    // Kept with the manager so that SelectedTaskData can tell whether the data belongs to the file
    // now chosen.
    m_isoManagerPath = read.path;
    m_isoStaging = read.staging;
    const TC::Task_data::Elements::Client::Task_data root = SelectedTaskData();
    // Tasks are added in document order, because CollectSources uses the selected row as the task
    // index. A task TSK1 with the designator North reads "TSK1 :North"; without one it reads "TSK1
    // :".
    for (int index = 0; root.valid() && index < root.num_tasks(); ++index) {
        const TC::Task_data::Elements::Client::Task task = root.get_tasks(index);
        QString designator;
        if (!task.designator().get(designator))
            designator.clear();
        m_taskList->AddString(task.get_id_as_string() + QStringLiteral(" :") + designator);
    }
    m_taskList->setVisible(root.valid());
}

// Gives an invalid element when nothing is loaded or the loaded file is not the chosen one, so
// callers have to test valid() before using it.
TC::Task_data::Elements::Client::Task_data TVRCWizard::SelectedTaskData() const
{
    return m_isoManager.valid() && m_isoManagerPath == m_isoXmlPath ? m_isoManager.get_client_root()
                                                                    : TC::Task_data::Elements::Client::Task_data();
}

// Builds m_sources in a fixed order: No VRC, then a sensor, then the selected maps. Nitrova with
// two good shapefiles gives No VRC at 0, Nitrova at 1 and the maps at 2 and 3. Rows that fail
// their check go to m_failedFiles, which ShowMappingStep reports.
void TVRCWizard::CollectSources()
{
    m_filesRemaining = 0;
    m_collectLoadResults = true;
    if (m_loadFilesWindow) {
        // Passing the window flags keeps it a window of its own; the setParent without them would
        // reset the flags and embed it in the wizard.
        m_loadFilesWindow->setParent(this, m_loadFilesWindow->windowFlags());
        m_loadFilesWindow->UpdateProgressBar(0);
    }
    ClearSelections();
    m_sources.clear();
    m_sources.push_back({NoVRCFormat, tr("No VRC"), QString()});
    if (HasFormat(NitrovaVRCFormat))
        m_sources.push_back({NitrovaVRCFormat, NitrovaName(), QString()});
    if (HasFormat(YaraVRCFormat))
        m_sources.push_back({YaraVRCFormat, YaraName(), QString()});
    if (!HasFormat(ShapefileVRCFormat) && !HasFormat(IsoXmlVRCFormat))
        return;
    for (int row : m_fileList->GetSelectedRows()) {
        m_selectedRows.push_back(row);
        const QString text = m_fileList->GetItemText(row);
        QFileInfo entry;
        TVRCSource source;
        if (m_fileList->GetFileInfo(row, entry))
            source.path = entry.absoluteFilePath();
        if (HasFormat(ShapefileVRCFormat)) {
            source.kind = ShapefileVRCFormat;
            source.name = text;
        } else {
            // No selected row is reported as a negative number, which becomes task 0 here.
            m_isoXmlTaskIndex = qMax(m_taskList->GetSelectedRow(), 0);
            m_isoXmlTaskName = m_taskList->GetSelectedItem();
            source.kind = IsoXmlVRCFormat;
            source.name = m_isoXmlTaskName;
        }
        if (!source.path.isEmpty() && CheckSource(source, entry)) {
            m_sources.push_back(source);
            m_selectedFiles.push_back(text);
        } else {
            m_failedFiles.push_back(text);
        }
    }
}

// True means that the files are in place, not that they are loaded: a shapefile's load is only
// queued here and its result comes later. For ISO XML the task data file must be a plain file
// below the list's drive.
bool TVRCWizard::CheckSource(TVRCSource &source, const QFileInfo &entry)
{
    if (source.kind == IsoXmlVRCFormat)
        return m_fileList
            && TFileSystemHelper::PlainFileBelow(m_fileList->GetDrive(),
                                                 entry.isDir() ? TaskDataFileOf(m_fileList->GetDrive(), entry)
                                                                : entry.absoluteFilePath());
    if (source.kind != ShapefileVRCFormat)
        return false;
    // A folder is expected to hold a map of its own name, while a file names the map in the folder
    // around it.
    const QString folder = entry.isDir() ? entry.absoluteFilePath() : entry.absolutePath();
    const QString mapName = entry.isDir() ? source.name : entry.completeBaseName();
    // The name becomes a folder of the internal drive and an entry of the job folder.
    if (!TFileSystemHelper::IsValidFileName(mapName))
        return false;
    QString shp;
    QString dbf;
    QString shx;
    if (!FindShapefileSet(m_fileList->GetDrive(), folder, mapName, shp, dbf, shx))
        return false;
    // The folder and map name without extension identify a loaded map. The folder /m/North gives
    // "/m/North/North", the file /m/North.shp gives "/m/North". CopySourcesToInternal builds
    // loadedKey the same way, so both must change together.
    const QString key = folder + QLatin1Char('/') + mapName;
    TVRCThread *thread = VRCWizard::Thread();
    if (thread && !thread->FindLoadedFile(key)) {
        // Queued, so the call returns before the load is done. The slot is found by name at run
        // time, so its name and four QString parameters must match this call.
        QMetaObject::invokeMethod(thread, "OnLoadFileListElement", Qt::QueuedConnection, Q_ARG(QString, key),
                                  Q_ARG(QString, m_fileList->GetDrive()), Q_ARG(QString, shp), Q_ARG(QString, dbf));
        // Two are counted for each queued map, so three new maps make 6. ShowMappingStep goes no
        // further until the count is back at 0; a map already loaded adds nothing.
        m_filesRemaining += 2;
        if (m_loadFilesWindow) {
            m_loadFilesWindow->setParent(this, m_loadFilesWindow->windowFlags());
            ShowRemainingFiles();
            m_loadFilesWindow->ShowWindow(true);
        }
    }
    return true;
}

// Leads to the mapping page in stages and may be called repeatedly: it waits for loads, reports
// failed files, then starts the copies. When a copy has started it returns, and OnCopyState enters
// the page afterwards. With m_rebuildMapping off, no new copies are started.
void TVRCWizard::ShowMappingStep()
{
    // Results that arrive once the operator has left the mapping step change nothing.
    if (m_filesRemaining != 0 || m_step != MappingStep || !isVisible())
        return;
    if (!m_failedFiles.empty()) {
        QString text;
        // A stated reason for refusal takes precedence over the general texts, and a selected
        // shapefile folder over the list of names.
        if (!m_loadRefusal.isEmpty()) {
            text = m_loadRefusal;
        } else if (VRCWizard::Contains(m_failedFiles, TSystemSettings::VRCShapeFilesFolder)) {
            text = tr("VRC cannot be selected. Please make a selection again.");
        } else {
            QString list;
            for (const QString &failed : m_failedFiles)
                list += QStringLiteral(" \"") + failed + QStringLiteral("\" ");
            text = (m_failedFiles.size() == 1 ? tr("Selected file %1 does not exist or is possibly corrupted.")
                                              : tr("Selected files %1 do not exist or are possibly corrupted."))
                       .arg(list)
                + QLatin1Char(' ') + tr("Please make a new selection.");
        }
        ShowError(tr("Invalid Selection"), text);
        GoBack();
        update();
        return;
    }
    // The mapping step comes once the copies are done.
    if (IsCopying() || (m_rebuildMapping && CopySourcesToInternal()))
        return;
    EnterMappingStep();
}

// Shows the table that RunMappingStep prepared and turns Next back on, which that method had
// turned off for the time of loading and copying. Reached from ShowMappingStep when there is
// nothing to copy, otherwise from OnCopyState.
void TVRCWizard::EnterMappingStep()
{
    SetStep(5, 6);
    SetStepTitle(tr("Map Rates to Channels"));
    SetInstructionText(HasFormat(IsoXmlVRCFormat)
                           ? tr("For each channel select the Product which will control the rate on that channel. "
                                "Note that only those products which have matching units for the control channel "
                                "can be selected.")
                           : tr("For each channel select the file and attribute which will be used to control the "
                                "rate on that channel and specify the type of units used in the selected file."));
    SizeMappingTable();
    m_mappingTable->show();
    m_fileList->hide();
    m_taskList->hide();
    SetNextEnabled(true);
    update();
}

// Makes one job for each accepted shapefile, or one for the whole ISO XML folder, and starts the
// first. Returns true only if copying has begun, so the caller knows whether to enter the mapping
// page itself.
bool TVRCWizard::CopySourcesToInternal()
{
    // Walked from the list's drive and into the console's, never through a link, and no
    // larger than the room recording leaves on the console's drive, all files together.
    const QString internal = TSystemSettings::GetInternalDrivePath();
    // One allowance for all jobs. OnCopyState takes off the size of each copy, so 100 bytes less a
    // copy of 30 leave 70 for the next, and never less than 0. A negative value is passed on
    // unchanged.
    m_copyRoom = RecordingStorage::RoomForCopies(internal);
    m_copyRefusal.clear();
    m_copyJobs.clear();
    if (HasFormat(ShapefileVRCFormat)) {
        const QString root = InternalShapefileRoot();
        for (int row : m_selectedRows) {
            QFileInfo entry;
            if (!m_fileList->GetFileInfo(row, entry) || !VRCWizard::Contains(m_selectedFiles, m_fileList->GetItemText(row)))
                continue;
            const QString mapName = MapNameOf(entry);
            SCopyJob job;
            job.copy = root + QLatin1Char('/') + mapName;
            // Must be read before the folder is made in the next line. Afterwards it would always
            // be true, and OnCopyState would leave a refused copy in place.
            job.existed = QFileInfo::exists(job.copy);
            TFileSystemHelper::MakePathBelow(internal, job.copy);
            job.sourceFolder = entry.isDir() ? entry.absoluteFilePath() : entry.absolutePath();
            job.destination = job.copy;
            // For /usb/Maps/North.shp the loaded key is "/usb/Maps/North" and the copied key is
            // the new folder followed by "/North". OnCopyState renames one to the other.
            job.loadedKey = job.sourceFolder + QLatin1Char('/') + mapName;
            job.copiedKey = job.copy + QLatin1Char('/') + mapName;
            // Canonical paths see through links and different spellings, so a map already in its
            // place is not copied onto itself.
            if (QFileInfo(job.sourceFolder).canonicalFilePath() == QFileInfo(job.copy).canonicalFilePath())
                continue;
            QString files[3];
            // Each file under the map's name, its extension in lower case as every copy's.
            if (FindShapefileSet(m_fileList->GetDrive(), job.sourceFolder, mapName, files[0], files[1], files[2])) {
                for (const QString &file : files)
                    job.files.prepend(QFileInfo(file)); // worked from the last: the map first
            }
            m_copyJobs.append(job);
        }
    } else if (HasFormat(IsoXmlVRCFormat) && !m_selectedRows.empty()) {
        const QString root = InternalXmlRoot();
        TFileSystemHelper::MakePathBelow(internal, root);
        QFileInfo entry;
        if (m_fileList->GetFileInfo(m_selectedRows.front(), entry)
            && VRCWizard::Contains(m_selectedFiles, m_fileList->GetItemText(m_selectedRows.front()))) {
            // The folder around the task data is copied as a whole, because the document may refer
            // to other files in it. A file /usb/TASKDATA/TASKDATA.XML gives the source
            // /usb/TASKDATA and a copy named TASKDATA below the root. The keys stay empty, so
            // nothing is renamed afterwards.
            const QString source = entry.isDir() ? entry.absoluteFilePath() : entry.absolutePath();
            SCopyJob job;
            job.copy = root + QLatin1Char('/') + QFileInfo(source).fileName();
            job.existed = QFileInfo::exists(job.copy);
            if (QFileInfo(source).canonicalFilePath() != QFileInfo(job.copy).canonicalFilePath()) {
                job.files = {QFileInfo(source)};
                job.sourceFolder = QFileInfo(source).absolutePath();
                job.destination = root;
                m_copyJobs.append(job);
            }
        }
    }
    if (m_copyJobs.isEmpty() || !m_copyTask)
        return false;
    m_copyPopup->ShowWindow(false);
    StartCopyJob();
    return true;
}

// Needs at least one job in the list. The first job stays there while it runs and is removed by
// OnCopyState.
void TVRCWizard::StartCopyJob()
{
    const SCopyJob &job = m_copyJobs.first();
    m_copyTask->SetFileExistAction(TFileCopyTask::OverwriteAll);
    m_copyTask->CopyFilesBelow(job.files, m_fileList->GetDrive(), job.sourceFolder,
                               TSystemSettings::GetInternalDrivePath(), job.destination, 0, m_copyRoom);
}

// Ends one job and starts the next, or enters the mapping page after the last. Other states, and
// any that come with no job left, are ignored. Whether the job counts as refused depends on
// m_copyRefusal, not on the state.
void TVRCWizard::OnCopyState(int state)
{
    if (m_copyJobs.isEmpty() || (state != TFileCopyTask::CopyFinished && state != TFileCopyTask::CopyFailed))
        return;
    const SCopyJob job = m_copyJobs.takeFirst();
    if (!m_copyRefusal.isEmpty()) {
        // A refused prescription is not left in part, unless it was there before.
        if (!job.existed)
            TFileSystemHelper::DeleteDirGeneric(job.copy, true, true);
        // One refusal ends the whole run, so the jobs still waiting are dropped.
        m_copyJobs.clear();
        m_copyPopup->HideWindow();
        // An operator who has left the mapping step meanwhile is not sent back.
        if (m_step == MappingStep && isVisible()) {
            ShowError(tr("Invalid Selection"), m_copyRefusal);
            GoBack();
            update();
        }
        return;
    }
    // The data stays loaded and is only filed under the path of its copy, so the map need not be
    // loaded again. ISO XML jobs have no key.
    if (!job.loadedKey.isEmpty()) {
        if (TVRCThread *thread = VRCWizard::Thread())
            thread->RenameLoadedFile(job.loadedKey, job.copiedKey);
    }
    // What the copy took of the room is the room's no longer.
    if (m_copyRoom >= 0)
        m_copyRoom = qMax<qint64>(m_copyRoom - TFileSystemHelper::FolderBytes(job.copy), 0);
    if (!m_copyJobs.isEmpty()) {
        StartCopyJob();
        return;
    }
    m_copyPopup->HideWindow();
    // Results that arrive once the operator has left the mapping step change nothing.
    if (m_step == MappingStep && isVisible())
        EnterMappingStep();
}
