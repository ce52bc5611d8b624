// The job exports of the logging coordinator: the job report PDF, the boundary,
// coverage and N-rate shapefiles, the task-data copy, the per-point data, and the
// archives of the two online services.
#include "TLoggingCoordinator.h"

#include "ConsoleAccess.h"
#include "ControllersNumbers.h"

#include "BoundaryHelpers.h"
#include "ECoverageDisplayType.h"
#include "ExportFileNames.h"
#include "FeatureQueries.h"
#include "TAppliedRateManager.h"
#include "TColorManager.h"
#include "TColorMapper.h"
#include "TControllerScreens.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TFieldBoundarySet.h"
#include "TFieldValueMap.h"
#include "TFileSystemHelper.h"
#include "TGPSInfoProxy.h"
#include "TInformation.h"
#include "TISO_Manager.h"
#include "TJobExportOptions.h"
#include "TJobExportRecord.h"
#include "TJobInfo.h"
#include "TJobLoadCheck.h"
#include "TJobReportContext.h"
#include "TLiveRateRangeLimits.h"
#include "TLocalTime.h"
#include "TParamPeeker.h"
#include "TPath.h"
#include "TPerPointDataIoJob.h"
#include "TPerPointDataProxyJob.h"
#include "ShapefileFiles.h"
#include "TPolygonShapefile.h"
#include "TQuadBuffer.h"
#include "TStoredJobLoader.h"
#include "TTaskDataHelper.h"
#include "TRect.h"
#include "TRegionSettingsProxy.h"
#include "TReportInfoLayer.h"
#include "TScene.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TUnitAbbreviations.h"
#include "TUnits.h"
#include "TVerdaController.h"
#include "TViewManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QReadLocker>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

constexpr EParamID ChannelNameParam = EParamID(6825);
constexpr EParamID ChannelScaleParam = EParamID(7005);
constexpr EParamID ProductKindParam = EParamID(6816);
constexpr EParamID DownForceEnableParam = EParamID(9580);
constexpr EParamID AreaCounterPageParam = EParamID(12622);
constexpr int ProductKindWithoutRatePage = 10;
constexpr float MaxTotalHours = 1000.0f;
// The largest field a report page shows, in metres across its printable width.
constexpr float ReportFieldSpan = 19700.0f;
constexpr float ReportMargin = 15.0f;

bool IsReportStatus(int status)
{
    return status == TJobExportResult::Success || status == TJobExportResult::PartialCoverage
        || status == TJobExportResult::PartialBoundary;
}

// The USB drive's own folder when path lies below it (every path there is walked from it,
// never through a link: a stick's folder may be a link to anywhere); empty for the
// console's own folders.
QString DriveRootOf(const QString &path)
{
    QString drive;
    if (!TSystemSettingsProxy().GetExternalDrivePath(drive) || drive.isEmpty())
        return QString();
    const QString root = QDir::cleanPath(drive);
    return QDir::cleanPath(path).startsWith(root + QLatin1Char('/')) ? root : QString();
}

// What an export puts on the USB drive is written into a private folder there and moved
// into place once the export has gone well: the drive holds what the export needs (the
// temporary folder may be a small RAM disk), and a failed export leaves nothing of itself
// on the drive. The staging of the export under way on this thread, if any.
thread_local TFileSystemHelper::TStaging *DriveStaging = nullptr;

// Where a step writes what belongs at path: for a path on the drive, the same place in the
// private folder of the export under way; empty when there is none (nothing is written on
// the drive by path).
QString Staged(const QString &path)
{
    const QString root = DriveRootOf(path);
    if (root.isEmpty())
        return path;
    return DriveStaging ? DriveStaging->FilePath(QDir(root).relativeFilePath(QDir::cleanPath(path))) : QString();
}

// The drive's part of one export call: the staging of the export under way on this thread,
// or, for a step called on its own, a staging of its own, moved into place by Finish when the
// step went well and taken away otherwise.
class TDriveExport
{
public:
    explicit TDriveExport(bool usesDrive)
    {
        QString drive;
        if (!usesDrive || DriveStaging || !TSystemSettingsProxy().GetExternalDrivePath(drive))
            return;
        const QString root = QDir::cleanPath(drive);
        m_Own = std::make_unique<TFileSystemHelper::TStaging>(root, root);
        if (m_Own->IsValid())
            DriveStaging = m_Own.get();
    }
    ~TDriveExport()
    {
        if (m_Own && DriveStaging == m_Own.get())
            DriveStaging = nullptr;
    }
    TDriveExport(const TDriveExport &) = delete;
    TDriveExport &operator=(const TDriveExport &) = delete;

    // succeeded, and the drive's part of it in place when the staging is this call's own;
    // refusal names what on the drive refused it.
    bool Finish(bool succeeded, QString *refusal = nullptr)
    {
        if (!m_Own || !succeeded)
            return succeeded;
        return m_Own->PublishAll(refusal);
    }

private:
    std::unique_ptr<TFileSystemHelper::TStaging> m_Own;
};

bool EnsureFolder(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QString drive = DriveRootOf(folder);
    return drive.isEmpty() ? QDir().mkpath(folder) : TFileSystemHelper::MakePathBelow(drive, folder);
}

// The folder of a client/farm/field folder on the USB drive, made when missing; empty
// when it cannot be.
QString DriveFieldFolder(const QString &drive, const TJobExportRecord &record, const QString &name)
{
    const QString cff = TSystemSettingsProxy().GetCFFPath(record.client, record.farm, record.field);
    if (cff.isEmpty())
        return QString();
    const QString folder = Staged(drive + cff + name);
    return EnsureFolder(folder) ? folder : QString();
}

// A file of the console's copied over the target, which takes the console clock's time:
// on the drive through folders of its own, what stands at the name replaced, never
// written through. With keepName the name keeps the case of its extension.
bool CopyOver(const QString &source, const QString &target, bool keepName = false)
{
    // A folder of the console's is made by the step that owns it: one missing fails the copy.
    const QString drive = DriveRootOf(target);
    const QFileInfo into(target);
    if (drive.isEmpty() && !into.absoluteDir().exists())
        return false;
    return TFileSystemHelper::FileCopyBelow(QFileInfo(source).absolutePath(), source,
                                            drive.isEmpty() ? into.absolutePath() : drive, target, -1, nullptr,
                                            nullptr, nullptr, true, !keepName);
}

void RemoveOld(const QString &target)
{
    const QString drive = DriveRootOf(target);
    TFileSystemHelper::RemoveFileBelow(drive.isEmpty() ? QFileInfo(target).absolutePath() : drive, target);
}

QStringList FilesOf(const QString &folder);

// write() of the files of a shapefile base, and once more when it failed and the earlier
// export's files at the names they take in folder gave their room up (a shapefile writer
// cannot say it found no room): the export again needs no more room than the export.
bool WriteInRoomOfEarlier(const QString &folder, const QString &base, const std::function<bool()> &write)
{
    if (write())
        return true;
    QStringList files;
    for (const QString &extension : ShapefileFiles::Extensions())
        files.append(folder + "/" + base + extension);
    return TFileSystemHelper::TStaging::GiveUpEarlierOf(files) && write();
}

// The writers of folders (shapefiles, per-point data) write into a private folder in the
// first of the folders they are for; its files are copied into another as CopyOver copies.
bool CopyStaged(const QString &staging, const QString &folder, bool keepNames = false)
{
    if (!EnsureFolder(folder))
        return false;
    bool copied = true;
    for (const QString &file : FilesOf(staging))
        copied = CopyOver(staging + "/" + file, folder + "/" + file, keepNames) && copied;
    return copied;
}

// What a writer wrote into staging, a private folder in the first of folders, goes to each
// of them: copied into the others, then moved into the first, where it so needs no room
// twice.
bool PlaceStaged(TFileSystemHelper::TStaging &staging, const QStringList &folders)
{
    bool placed = true;
    for (const QString &folder : folders.mid(1))
        placed = CopyStaged(staging.Path(), folder) && placed;
    return placed && staging.PublishAll();
}

QString UnitText(const TUnits::TUnitInfo &unit)
{
    if (unit.unitsType <= 0)
        return unit.customUnit;
    const EUnitsType actual = TUnits::DetermineActualUnitFromUnitsType(unit.unitsType, unit.unitsContext);
    return actual > 0 && actual < TUnitAbbreviations::UnitCount ? TUnitAbbreviations::UnitAbbreviations[actual]
                                                                : unit.customUnit;
}

// The online farm-data service's folder of what one export gathers for its archive, made
// when missing; empty when it cannot be.
QString GatheringFolder()
{
    const QString folder = TSystemSettingsProxy().GetThessorTempUploadFolderPath();
    return !folder.isEmpty() && EnsureFolder(folder) ? folder : QString();
}

// The reports' paper: a Letter page upright at 150 dots per inch, printed into a PDF.
void SetUpReportPrinter(QPrinter &printer, const QString &document)
{
    printer.setFullPage(false);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(document);
    printer.setResolution(150);
}

// Whether the PDF document at path ends as a PDF writer ends it: one the medium took only in
// part does not.
bool EndsWhole(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 6 || !file.seek(qMax<qint64>(0, file.size() - 8)))
        return false;
    return file.readAll().contains("%%EOF");
}

QStringList FilesOf(const QString &folder)
{
    return QDir(folder).entryList(QStringList {QStringLiteral("*")}, QDir::Files | QDir::NoSymLinks, QDir::Unsorted);
}

} // namespace

// --- The job report -------------------------------------------------------------------

int TLoggingCoordinator::WriteJobReportPdf(const QStringList &targets, const TJobExportRecord &record)
{
    if (targets.isEmpty())
        return TJobExportResult::Success;
    float totalHours = 0.0f;
    if (record.jobInfo) {
        QReadLocker locker(&record.jobInfo->GetLock());
        totalHours = record.jobInfo->GetTotalHours();
    }
    if (record.jobName.isEmpty())
        return TJobExportResult::NoActiveJob;
    if (IsFeatureEnabled(CropSensorFeature) && (!record.fieldValueMap || !record.fieldValueMap->IsValid()))
        return TJobExportResult::StillLoading;
    if (totalHours > MaxTotalHours)
        return TJobExportResult::CorruptHours;

    // Printed in a private folder beside the first target (on the drive, in the export's
    // own there), so that the document needs no room anywhere else and is never seen at a
    // target unfinished; copied from there to the others.
    bool onDrive = false;
    for (const QString &target : targets)
        onDrive = onDrive || !DriveRootOf(target).isEmpty();
    TDriveExport driveExport(onDrive);
    QStringList places;
    for (const QString &target : targets) {
        places.append(Staged(target));
        // On the drive the copy's folders are made where missing, as there they always were.
        if (!DriveRootOf(target).isEmpty() && !places.last().isEmpty())
            EnsureFolder(QFileInfo(places.last()).absolutePath());
    }
    const QFileInfo first(TFileSystemHelper::FileCopyLowerCaseDestFilename(places.first()));
    // A folder of the console's is made by the step that owns it: one missing fails the report.
    if (places.contains(QString()) || !first.absoluteDir().exists())
        return TJobExportResult::UnexpectedError;
    TFileSystemHelper::TStaging printing(first.absolutePath(), first.absolutePath());
    if (!printing.IsValid())
        return TJobExportResult::UnexpectedError;
    const QString document = printing.FilePath(first.fileName());

    const auto print = [&]() -> int {
        QPrinter printer(QPrinter::ScreenResolution);
        SetUpReportPrinter(printer, document);
        const int width = printer.width();
        const int height = printer.height();
        const int mapHeight = 2 * height / 3;
        if (width <= 0 || mapHeight <= 0)
            return TJobExportResult::UnexpectedError;

        const int maxWidth = int(ReportFieldSpan * (float(width) - ReportMargin) / float(width));
        const int maxHeight = int(ReportFieldSpan * (float(mapHeight) - ReportMargin) / float(mapHeight));
        int status = TJobExportResult::Success;
        const TRect shown = record.FitReportExtents(maxWidth, maxHeight, status);
        if (status == TJobExportResult::NoData)
            return status;

        QPainter painter;
        if (!painter.begin(&printer))
            return TJobExportResult::UnexpectedError;
        TReportInfoLayer reportLayer(record);
        TJobReportContext context;
        context.pageWidth = width;
        context.pageHeight = height;
        context.mapOrigin = TWorldPoint(shown.X(), shown.Y());
        context.imageWidth = width;
        context.imageHeight = mapHeight;
        context.mapCentre = shown.Center();
        // A job only one strip wide (or long) is scaled by its other side.
        const float across = shown.Width() > 0.0f ? (float(width) - ReportMargin) / shown.Width() : -1.0f;
        const float along = shown.Height() > 0.0f ? (float(mapHeight) - ReportMargin) / shown.Height() : -1.0f;
        context.zoom = across < 0.0f ? std::max(along, 0.0f) : along < 0.0f ? across : std::min(across, along);
        context.printer = &printer;
        context.painter = &painter;
        context.reportLayer = &reportLayer;
        context.record = record;
        if (VerdaControllerPtr)
            context.autoAdjustRanges = VerdaControllerPtr->GetExportFlags().autoAdjustRanges;

        reportLayer.PaintJobSummary(&printer, &painter, width, height);
        DrawCoveragePages(context);
        DrawRateMapPages(context);
        context.DrawValueMapPage();

        TFeatureManager *features = ConsoleFeatures();
        if (features && !record.implementFilePath.isEmpty()) {
            const TParamPeeker implement(record.implementFilePath);
            const int pages = ConfigManager ? ConfigManager->GetParam(AreaCounterPageParam).toInt() : 0;
            if (features->HasRateChannels(implement) && (pages & 1) && !features->IsControllerTypeInRange(implement)
                && reportLayer.HasAreaCounterData())
                reportLayer.PaintAreaCounterSummary(&printer, &painter, width, height);
        }
        painter.end();
        return status;
    };
    int status = print();
    // The PDF writer tells nothing of bytes the medium refused: a document without its end is
    // none, and when the earlier report of its name takes the room it lacks, it is printed
    // once more in that room.
    if (IsReportStatus(status) && !EndsWhole(document)) {
        if (TFileSystemHelper::TStaging::GiveUpEarlierOf({first.filePath()}))
            status = print();
        if (IsReportStatus(status) && !EndsWhole(document)) {
            qWarning("Job report: %s is not written whole", qPrintable(first.filePath()));
            status = onDrive ? TJobExportResult::UsbFailed : TJobExportResult::UnexpectedError;
        }
    }

    for (const QString &target : places.mid(1)) {
        if (IsReportStatus(status) && !CopyOver(document, target))
            status = TJobExportResult::UnexpectedError;
    }
    QString refusal;
    if (IsReportStatus(status)) {
        if (!printing.Publish(first.fileName()))
            status = TJobExportResult::UnexpectedError;
        else if (!driveExport.Finish(true, &refusal))
            status = TJobExportResult::UsbFailed;
    }
    return status;
}

void TLoggingCoordinator::DrawCoveragePages(TJobReportContext &context)
{
    const TParamPeeker implement(context.record.implementFilePath);
    const int booms = std::clamp(implement.GetParam(BoomCountParam).toInt(), 0, TJobExportRecord::PathCount);
    TFeatureManager *features = ConsoleFeatures();
    const bool rateChannels = features && features->HasRateChannels(implement);
    for (int boom = 0; boom < booms; ++boom) {
        if (rateChannels && features->GetBoomRateChannels(implement, boom, false).isEmpty())
            continue;
        delete context.DrawMapPage(boom, -1, CoverageDisplay, 0, 1);
    }
}

void TLoggingCoordinator::DrawRateMapPages(TJobReportContext &context)
{
    TFeatureManager *features = ConsoleFeatures();
    const TParamPeeker implement(context.record.implementFilePath);
    if (!features || !features->HasRateChannels(implement))
        return;
    const TParamPeeker job(context.record.jobFilePath);
    const int view = ReportMapViewIndex();
    if (!context.record.colorRanges)
        context.record.colorRanges = std::make_shared<TColorManager>();
    for (int channel : features->GetRateChannels(implement, false)) {
        TLiveRateRangeLimits limits(channel);
        limits.SetJobInfo(context.record.jobInfo);
        const TColorMapper mapper = context.autoAdjustRanges
            ? context.record.colorRanges->GetFittedColorMapping(view, channel, AppliedRateDisplay, &limits)
            : context.record.colorRanges->GetColorMapping(view, channel, AppliedRateDisplay);
        const QImage legend =
            ControllerScreens::MapLegendPicture(ControllerScreens::EMapLegend::Rate, mapper).value_or(QImage());

        const bool drawn = implement.GetParam(DownForceEnableParam).toBool()
            || implement.GetParamIndexed(ProductKindParam, channel).toInt() != ProductKindWithoutRatePage;
        if (!drawn)
            continue;
        const int boom = implement.GetParamIndexed(ChannelBoomParam, channel).toInt();
        std::unique_ptr<TScene> scene(context.DrawMapPage(boom, channel, AppliedRateDisplay, 1, 1));

        TUnits::TUnitInfo unit;
        features->GetRateUnitInfo(implement, channel, job, unit);
        const float scale = implement.GetParamIndexed(ChannelScaleParam, channel).toFloat();
        const auto text = [&](double value) {
            return unit.unitsType > 0 ? TUnits::GetValueStringInContext(value, unit.unitsType, unit.unitsContext,
                                                                         unit.precision, TUnits::NoThreshold, scale)
                                      : TUnits::GetValueString(value, unit.customUnit, unit.precision,
                                                               TUnits::NoThreshold, 1.0f);
        };
        context.DrawLegend(legend, text(mapper.GetLowestValue()), text(mapper.GetHighestValue()));
    }
}

// --- Shapefiles -----------------------------------------------------------------------

bool TLoggingCoordinator::ExportBoundaryShapefiles(int targets, const TJobExportRecord &record)
{
    // The boundaries are named after their field, whose name must stay inside the folder.
    if (!record.boundaries || !ExportFileNames::IsPlainFileName(record.field))
        return false;
    const TSystemSettingsProxy settings;
    TDriveExport driveExport(targets & UsbTarget);
    QStringList folders;
    if (targets & UsbTarget) {
        QString drive;
        if (!settings.GetExternalDrivePath(drive))
            return false;
        folders.append(DriveFieldFolder(drive, record, TSystemSettings::BoundaryShapefilesFolder));
    }
    // The online service's copy counts like the drive's: a failure there loses it too.
    if (targets & OnlineTarget)
        folders.append(settings.GetThessorDownloadFolderPath());
    if (folders.isEmpty())
        return true;
    if (folders.contains(QString()) || !EnsureFolder(folders.first()))
        return false;
    bool exported = true;
    {
        TFileSystemHelper::TStaging staging(folders.first(), folders.first());
        const bool written = staging.IsValid() && WriteInRoomOfEarlier(folders.first(), record.field, [&] {
            return BoundaryHelpers::SaveBoundaryToShapeFile(*record.boundaries,
                                                            staging.FilePath(record.field + TSystemSettings::ShpExtension));
        });
        exported = written && PlaceStaged(staging, folders);
    }
    return driveExport.Finish(exported);
}

bool TLoggingCoordinator::ExportCoverageShapefiles(int targets, const TJobExportRecord &record)
{
    const TSystemSettingsProxy settings;
    TDriveExport driveExport(targets & UsbTarget);
    QStringList folders;
    bool driveFound = false;
    if (targets & UsbTarget) {
        QString drive;
        driveFound = settings.GetExternalDrivePath(drive);
        if (driveFound) {
            const QString folder = DriveFieldFolder(drive, record, TSystemSettings::CoverageShapefilesFolder);
            if (folder.isEmpty())
                return false;
            folders.append(folder);
        }
    }
    if (targets & OnlineTarget) {
        const QString folder = GatheringFolder();
        if (folder.isEmpty())
            return false;
        folders.append(folder);
    }
    if (!(targets & OnlineTarget) && !driveFound)
        return false;
    return driveExport.Finish(WriteCoverageShapefiles(record, folders, record.jobName));
}

bool TLoggingCoordinator::WriteCoverageShapefiles(const TJobExportRecord &record, const QStringList &folders,
                                                  const QString &baseName)
{
    TFeatureManager *features = ConsoleFeatures();
    if (!features || record.implementFilePath.isEmpty())
        return false;
    if (folders.isEmpty())
        return true;
    if (!EnsureFolder(folders.first()))
        return false;
    TFileSystemHelper::TStaging temporary(folders.first(), folders.first());
    if (!temporary.IsValid())
        return false;
    const TParamPeeker implement(record.implementFilePath);
    const TParamPeeker job(record.jobFilePath);

    QList<int> channels = TAppliedRateManager::GetRateChannelList(&implement, false);
    const bool rateChannels = !channels.isEmpty();
    if (!rateChannels)
        channels = {0};
    const QStringList extensions = ShapefileFiles::Extensions();

    for (int channel : channels) {
        TUnits::TUnitInfo unit;
        features->GetRateUnitInfo(implement, channel, job, unit);
        const float scale = float(implement.GetParamIndexed(ChannelScaleParam, channel).toDouble());
        QString name = baseName;
        QString attribute = QStringLiteral("Coverage");
        if (rateChannels) {
            const QString unitText = UnitText(unit);
            name += "_" + implement.GetParamIndexed(ChannelNameParam, channel).toString();
            name += "_" + QString(unitText).replace(QLatin1Char('/'), QLatin1Char('_'));
            attribute = unitText;
        }
        // The names come from the job and the implement's settings: they must not lead
        // the files out of the folders they are meant for.
        if (!ExportFileNames::IsPlainFileName(name))
            return false;
        QStringList sources;
        for (const QString &extension : extensions)
            sources.append(temporary.FilePath(name + extension));

        TPolygonShapefile file(attribute);
        const int boom = implement.GetParamIndexed(ChannelBoomParam, channel).toInt();
        TPath *path = boom >= 0 && boom < TJobExportRecord::PathCount ? record.paths[size_t(boom)] : nullptr;
        if (path) {
            QReadLocker locker(&path->lock);
            const int slot = path->GetSectionState(channel);
            for (const TQuadBuffer *buffer : path->GetCoverageQuadBuffers()) {
                if (!buffer)
                    continue;
                const int valuesPerQuad = buffer->m_ValuesPerQuad;
                for (int q = 0; q < buffer->m_QuadCount; ++q) {
                    std::vector<TWorldPoint> corners;
                    for (size_t at = size_t(4 * q); at < size_t(4 * q + 4); ++at)
                        corners.emplace_back(buffer->m_X[at], buffer->m_Y[at]);
                    const double value = slot >= 1 && slot < valuesPerQuad
                        ? TUnits::GetValueInCurrentUnit(buffer->m_Values[size_t(q * valuesPerQuad + slot)], unit, scale)
                        : 0.0;
                    file.AddPolygon(corners, record.reference, value);
                }
            }
        }
        const bool written = WriteInRoomOfEarlier(folders.first(), name, [&] { return file.Write(sources[0]); });
        if (!written)
            return false;
        // Copied into the other folders, moved into the first: no room for a second copy there.
        for (const QString &folder : folders.mid(1)) {
            for (int e = 0; e < extensions.size(); ++e) {
                if (!CopyOver(sources[e], folder + "/" + name + extensions[e]))
                    return false;
            }
        }
        for (const QString &extension : extensions) {
            if (!temporary.Publish(name + extension))
                return false;
        }
    }
    return true;
}

// --- Task data and per-point data -----------------------------------------------------

bool TLoggingCoordinator::CopyTaskDataToUsb(const QString &jobFolder)
{
    const QDir job(jobFolder);
    const QString jobName = job.dirName();
    const QString source = job.filePath(QStringLiteral("TASKDATA"));
    if (!QFileInfo(source).isDir())
        return true;
    const TSystemSettingsProxy settings;
    QString drive;
    if (!settings.GetExternalDrivePath(drive))
        return false;

    const QString driveFolder = QDir::cleanPath(drive + QStringLiteral("/TASKDATA"));
    const QString stamp = QDateTime(TRegionSettingsProxy::GetDate(), TRegionSettingsProxy::GetTime(), Qt::LocalTime)
                              .toString(QStringLiteral("yyyyMMdd_hhmm"));
    const QString name = QStringLiteral("%1/%2").arg(jobName, stamp);
    const QString root = QDir::cleanPath(drive);
    QString target = driveFolder + "/" + name;
    for (int counter = 1; TFileSystemHelper::ExistsBelow(root, target); ++counter)
        target = driveFolder + "/" + QStringLiteral("%1_%2").arg(name).arg(counter);
    // The set is put together at its place in the export's private folder on the drive and
    // moved into place with the rest of the export: nothing is written there by path.
    TDriveExport driveExport(true);
    const QString staged = Staged(target);
    if (!EnsureFolder(staged))
        return false;
    const QString xml = staged + "/" + TSystemSettings::TaskDataXml;

    bool copied = true;
    TISO_Manager *iso = VerdaControllerPtr ? VerdaControllerPtr->m_isoManager : nullptr;
    if (jobName == QFileInfo(settings.GetActiveJobPath()).completeBaseName() && iso) {
        copied = iso->SaveTaskDataTo(xml);
        iso->SaveTaskData(true);
    } else {
        // Every file is tried; one that does not arrive makes the copy incomplete. The names
        // stay as they are (the platform's copy would lower "TASKDATA.XML"'s extension,
        // which task controllers look for in capitals).
        for (const QString &file : FilesOf(source))
            copied = TFileSystemHelper::FileCopyBelow(source, source + "/" + file, staged, staged + "/" + file, -1,
                                                      nullptr, nullptr, nullptr, true, false)
                && copied;
    }
    // A task controller reading the copy finds each time log's products beside it.
    if (copied)
        TTaskDataHelper::InsertProductAllocationsAtTimeLogs(xml);
    return driveExport.Finish(copied);
}

bool TLoggingCoordinator::ExportPerPointDataAndNRate(int targets, const TJobExportOptions &options,
                                                     const TJobExportRecord &record)
{
    const QString jobFolder = QFileInfo(record.jobFilePath).absolutePath();
    const TSystemSettingsProxy settings;
    TDriveExport driveExport(targets & UsbTarget);
    QStringList dataFolders;
    QStringList nRateFolders;
    if (targets & UsbTarget) {
        QString drive;
        if (!settings.GetExternalDrivePath(drive))
            return false;
        // Only the leading internal drive is swapped for the USB drive: the data lands
        // in the same client/farm/field/job folders there.
        const QString internal = TSystemSettings::GetInternalDrivePath();
        if (!internal.isEmpty() && jobFolder.startsWith(internal))
            dataFolders.append(Staged(drive + jobFolder.mid(internal.size())));
        if (options.createShapeFiles) {
            const QString folder = DriveFieldFolder(drive, record, TSystemSettings::NSensorShapefilesFolder);
            if (folder.isEmpty())
                return false;
            nRateFolders.append(folder);
        }
    }
    if (targets & OnlineTarget) {
        const QString folder = GatheringFolder();
        if (folder.isEmpty())
            return false;
        dataFolders.append(folder);
        nRateFolders.append(folder);
    }

    // Each set is written once into a private folder in its first target, then copied to
    // the others and moved into the first: below the drive into the export's own folder only.
    bool exported = true;
    if (!dataFolders.isEmpty() && options.perPointDataFiles && HasPerPointDataFile(jobFolder)) {
        const bool made = EnsureFolder(dataFolders.first());
        TFileSystemHelper::TStaging staging(dataFolders.first(), dataFolders.first());
        const bool valid = made && staging.IsValid();
        if (TVerdaController::IsActiveDataPath(jobFolder, true)) {
            TPerPointDataProxyJob proxy;
            exported = valid && proxy.ExportCsv() && proxy.CopyCsvExport(staging.Path());
            exported = proxy.RemoveCsvExport() && exported;
        } else {
            exported = valid && TPerPointDataIoJob::ExportCsvFile(jobFolder)
                && TPerPointDataIoJob::CopyCsvExportFiles(jobFolder, staging.Path());
            exported = TPerPointDataIoJob::RemoveCsvExportFiles(jobFolder) && exported;
        }
        exported = exported && PlaceStaged(staging, dataFolders);
    }
    if (options.createShapeFiles && record.fieldValueMap && record.fieldValueMap->HasData() && !nRateFolders.isEmpty()) {
        const bool made = EnsureFolder(nRateFolders.first());
        TFileSystemHelper::TStaging staging(nRateFolders.first(), nRateFolders.first());
        const QString base = record.jobName + QStringLiteral("_N-Rate");
        const bool written = made && staging.IsValid() && WriteInRoomOfEarlier(nRateFolders.first(), base, [&] {
            return record.fieldValueMap->ExportShapeFile(QStringLiteral("N-Rate"), {staging.Path()}, base);
        });
        exported = written && PlaceStaged(staging, nRateFolders) && exported;
    }
    return driveExport.Finish(exported);
}

bool TLoggingCoordinator::HasPerPointDataFile(const QString &jobFolder)
{
    const QDir folder(jobFolder);
    return QFileInfo(folder.filePath(folder.dirName() + QStringLiteral("_PPD") + TSystemSettings::PbzExtension))
        .isFile();
}

// --- The exports ----------------------------------------------------------------------

TJobExportResult TLoggingCoordinator::ExportJob(const QString &jobFolder, int targets,
                                                const TJobExportOptions &options)
{
    TJobExportResult result;
    TJobExportRecord record;
    int code = record.Load(jobFolder);
    result.jobName = record.jobName;
    const TSystemSettingsProxy settings;
    // Every step stages its part of the drive in one private folder there.
    TDriveExport driveExport(targets & UsbTarget);

    if (code == TJobExportResult::Success) {
        TParamPeeker implement(record.implementFilePath);
        const TJobLoadCheckResult check =
            CheckJobImplementCompatibility(record.jobFilePath, record.implementName, implement);
        if (check.status == TJobLoadCheckResult::ConfigurationChanged) {
            code = TJobExportResult::ImplementChanged;
            result.message = QCoreApplication::translate(
                                 "TLoggingCoordinator",
                                 "Implement (%0) found, but its configuration has changed since the job was created.")
                                 .replace(QStringLiteral("%0"), record.implementName)
                + "\n" + check.details;
        }
    }

    if (code == TJobExportResult::Success) {
        const QString reportName = record.jobName + "_" + record.field;
        // A drive or folder that cannot be had refuses the report for every target; the
        // steps after it still run.
        QStringList reports;
        if (targets & UsbTarget) {
            QString drive;
            if (!settings.GetExternalDrivePath(drive)) {
                code = TJobExportResult::UsbFailed;
            } else {
                const QString fieldReports = DriveFieldFolder(drive, record, TSystemSettings::ReportsFolder);
                const QString driveReports = drive + TSystemSettings::ReportsFolder;
                if (fieldReports.isEmpty() || !EnsureFolder(Staged(driveReports))) {
                    code = TJobExportResult::UsbFailed;
                } else {
                    // The field's report takes the last one's place when the export moves
                    // into place; the drive's gets a name free on the drive.
                    reports.append(fieldReports + "/" + reportName + TSystemSettings::PdfExtension);
                    reports.append(Staged(
                        TVerdaController::MakeUniqueFilePath(driveReports, reportName, TSystemSettings::PdfExtension)));
                }
            }
        }
        if (targets & OnlineTarget) {
            const QString folder = GatheringFolder();
            if (!folder.isEmpty()) {
                const QString file = folder + reportName + TSystemSettings::PdfExtension;
                RemoveOld(file);
                reports.append(file);
            } else if (code == TJobExportResult::Success) {
                // Without its folder the service would get an archive without report.
                code = TJobExportResult::UnexpectedError;
            }
        }
        if (code == TJobExportResult::Success)
            code = WriteJobReportPdf(reports, record);

        if (options.createShapeFiles && IsReportStatus(code)) {
            if (!ExportBoundaryShapefiles(targets, record) || !ExportCoverageShapefiles(targets, record))
                code = TJobExportResult::UsbFailed;
        }
        if (options.taskDataFiles && (targets & UsbTarget) && !CopyTaskDataToUsb(jobFolder))
            code = TJobExportResult::UsbFailed;
        if (IsFeatureAvailable(PerPointDataFeature) && !ExportPerPointDataAndNRate(targets, options, record))
            code = TJobExportResult::UsbFailed;
    }
    // What the steps staged goes onto the drive unless the drive or a write failed; a
    // refusal there (a link where the export's folders go) names what refused it, and
    // leaves nothing of the export behind.
    QString refusal;
    if (!driveExport.Finish(code != TJobExportResult::UsbFailed && code != TJobExportResult::UnexpectedError,
                            &refusal)
        && code != TJobExportResult::UnexpectedError)
        code = TJobExportResult::UsbFailed;
    if (!refusal.isEmpty())
        result.message = result.message.isEmpty() ? refusal : result.message + "\n" + refusal;

    if (targets & OnlineTarget) {
        const QString gathered = settings.GetThessorTempUploadFolderPath();
        if (!gathered.isEmpty()) {
            const QStringList files = FilesOf(gathered);
            if (code == TJobExportResult::Success && !files.isEmpty()) {
                const QString uploads = settings.GetThessorUploadFolderPath();
                const QString archive = uploads + record.jobName + TSystemSettings::ZIPExtension;
                // The gathered files go below; an archive that was not written loses them.
                if (EnsureFolder(uploads) && TFileSystemHelper::Zip(archive, QDir(gathered).absolutePath(), files))
                    TLocalTime::setFileTime(archive);
                else
                    code = TJobExportResult::UnexpectedError;
            }
            TFileSystemHelper::DeleteDirGeneric(gathered, true, false);
        }
    }

    result.errorResult = code;
    record.DeleteObjects();
    record.Clear();
    return result;
}

int TLoggingCoordinator::ExportCropvaneJob()
{
    const TSystemSettingsProxy settings;
    const QString temporary = TSystemSettings::GetInternalDrivePath() + TSystemSettings::CropvaneTempUploadsFolder;
    EnsureFolder(temporary);
    TJobExportRecord record;
    int code = record.Load(QFileInfo(settings.GetActiveJobPath()).absolutePath());
    if (code == TJobExportResult::Success) {
        const QString job = settings.GetActiveJob();
        bool ok = WriteCoverageShapefiles(record, {temporary}, job);
        if (IsFeatureAvailable(PerPointDataFeature)) {
            TPerPointDataProxyJob proxy;
            if (proxy.ExportCsv()) {
                ok = proxy.CopyCsvExport(temporary) && ok;
                proxy.RemoveCsvExport();
            }
        }
        const QString uploads = TSystemSettings::GetInternalDrivePath() + TSystemSettings::CropvaneUploadsFolder + "/";
        EnsureFolder(uploads);
        const QString archive = uploads + job + TSystemSettings::ZIPExtension;
        QStringList files;
        for (const QString &file : FilesOf(temporary))
            files.append(QDir(temporary).absoluteFilePath(file));
        if (!files.isEmpty())
            ok = TFileSystemHelper::Zip(archive, files) && ok;
        if (!ok)
            code = TJobExportResult::UnexpectedError;
    }
    TFileSystemHelper::DeleteDirGeneric(temporary, true, true);
    record.DeleteObjects();
    record.Clear();
    return code;
}

int TLoggingCoordinator::ExportZenfaReport()
{
    QString jobName;
    if (JobInfoPtr) {
        QReadLocker locker(&JobInfoPtr->GetLock());
        jobName = JobInfoPtr->GetJobName();
    }
    if (jobName.isEmpty())
        return TJobExportResult::NoActiveJob;
    const TSystemSettingsProxy settings;
    QString drive;
    if (!settings.GetExternalDrivePath(drive))
        return TJobExportResult::UsbFailed;
    TDriveExport driveExport(true);
    const QString reports = Staged(drive + settings.GetCFFPath() + TSystemSettings::ReportsFolder);
    if (settings.GetCFFPath().isEmpty() || !EnsureFolder(reports))
        return TJobExportResult::UsbFailed;

    // The record is loaded before anything is painted: a job that does not load leaves
    // no document behind.
    TJobExportRecord record;
    int code = record.Load(QFileInfo(settings.GetActiveJobPath()).absolutePath());
    if (code == TJobExportResult::Success) {
        const QString fileName = settings.GetActiveJob() + QStringLiteral("_Zenfa") + TSystemSettings::PdfExtension;
        // Printed at its place in the export's private folder on the drive, which takes the
        // last one's place when the export moves into place.
        const QString document = reports + "/" + fileName;
        const auto print = [&]() -> int {
            QPrinter printer(QPrinter::ScreenResolution);
            SetUpReportPrinter(printer, document);
            const int width = printer.width();
            const int height = printer.height();
            QPainter painter;
            if (!painter.begin(&printer))
                return TJobExportResult::UnexpectedError;
            {
                TReportInfoLayer layer(record);
                layer.PaintZenfaBasicSummary(&printer, &painter, width, height);
                layer.PaintZenfaFieldSummary(&printer, &painter, width, height);
                printer.newPage();
                layer.PaintZenfaAgentSummary(&printer, &painter, width, height);
                layer.PaintZenfaFertilizerSummary(&printer, &painter, width, height);
                printer.newPage();
                layer.PaintPurchaseSummary(&printer, &painter, width, height);
                layer.PaintLastFillSummary(&printer, &painter, width, height);
                printer.newPage();
                layer.PaintPlanningSummary(&printer, &painter, width, height);
                layer.PaintRefillSummary(&printer, &painter, width, height);
            }
            return painter.end() ? TJobExportResult::Success : TJobExportResult::UnexpectedError;
        };
        code = print();
        // As the job report: the PDF writer tells nothing of bytes the stick refused, so a
        // document without its end is none, and the earlier report of its name (replaced by
        // the publish anyway) gives its room up for one more printing.
        if (code == TJobExportResult::Success && !EndsWhole(document)) {
            if (TFileSystemHelper::TStaging::GiveUpEarlierOf({document}))
                code = print();
            if (code == TJobExportResult::Success && !EndsWhole(document)) {
                qWarning("Planning report: %s is not written whole", qPrintable(fileName));
                code = TJobExportResult::UsbFailed;
            }
        }
    }
    if (!driveExport.Finish(code == TJobExportResult::Success) && code == TJobExportResult::Success)
        code = TJobExportResult::UsbFailed;
    record.DeleteObjects();
    record.Clear();
    return code;
}
