#ifndef TTASKDATAHELPER_H
#define TTASKDATAHELPER_H

#include "STaskDataRootAttributes.h"
#include "STaskDataTotal.h"
#include "STaskNames.h"
#include "Task.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <map>
#include <utility>
#include <vector>

namespace TC::Task_data::Elements::Client {
class Element_man;
class String_filter;
class Task;
}

class QFileInfo;
class TABLinePatternProxy;
class TFieldBoundarySet;
struct TGeographicPoint;
class TISO_Manager;
class TWorldPoint;
class TFlagPointsData;
class TCurvePatternProxy;
class TGPSInfoProxy;
class TPivotPatternProxy;

// The console's operations on ISO 11783-10 task data: its files and their cache, the
// names of a task, a job's task with its customer, farm and partfield, and the devices of
// the active vehicle and implement. Every operation is static and runs on the caller's
// thread on the handles given; only LoadTaskData takes a lock.
class TTaskDataHelper : public QObject
{
    Q_OBJECT

public:
    explicit TTaskDataHelper(QObject *parent = nullptr) : QObject(parent) {}

    // --- Files and cache ---------------------------------------------------------------
    // The internal task-data file: the exact name in the internal task-data folder, else
    // the first file of that folder matching it regardless of case; a null text while
    // there is none. The folder is created on the way.
    static QString GetInternalTaskDataXmlPath();
    static void CreateInternalTaskDataFile();
    static STaskDataRootAttributes GetDefaultRootAttributes();
    // Marks the root of task data the console writes out: the standard's version of what
    // it writes, and the console as its task controller (and as its management software
    // where no other program is named).
    static void StampConsoleRootAttributes(TC::Task_data::Elements::Client::Task_data root);
    // A task-data file holding only its root element with these attributes. True when a
    // file was there already (it is left as it is) or a new one was written, read back,
    // stamped and saved; a new file that could not be stamped is removed again.
    static bool CreateTaskDataFile(const QString &path, const STaskDataRootAttributes &attributes);
    // The task data of the file at that path, read once per path text and shared by every
    // caller from then on. Invalid, and tried again by the next call, while the file
    // cannot be read. Any thread.
    static TC::Task_data::Elements::Client::Task_data LoadTaskData(const QString &path);
    // The task data of the bytes of a task-data file, of a manager of its own; invalid
    // when they are none.
    static TC::Task_data::Elements::Client::Task_data ReadTaskData(const QByteArray &bytes);
    // Deselects the task controller's task, makes client, farm and field active and
    // then creates (newJob) or loads the named job; an empty job name loads none.
    static void LoadJobForClientFarmField(const QString &client, const QString &farm, const QString &field,
                                          const QString &job, bool newJob);
    // The task's field folder below the task-data client tree, and the job's settings
    // file inside its own folder of the field's jobs. Nothing is created or tested; a
    // record with an empty file name or one that is no single folder name gives an
    // empty text, so that no caller works on a parent folder.
    static QString GetFieldFolderPath(const STaskNames &names);
    static QString GetJobFilePath(const STaskNames &names);

    // --- Names -------------------------------------------------------------------------
    // Fills the names of the task, its partfield, farm and customer; the task's own
    // references win over those of its partfield and farm. The members of an element that
    // cannot be reached keep what the caller put there; an invalid task changes nothing.
    static void GetTaskClientFarmFieldNames(const TC::Task_data::Elements::Client::Task &task, STaskNames &names);
    // The designator; without one, the identifier ("TSK3").
    static QString GetDisplayName(const TC::Task_data::Elements::Client::Task &task);
    static QString GetDisplayName(const TC::Task_data::Elements::Client::Partfield &partfield);
    static QString GetDisplayName(const TC::Task_data::Elements::Client::Farm &farm);
    static QString GetDisplayName(const TC::Task_data::Elements::Client::Customer &customer);

    // --- A job's task --------------------------------------------------------------------
    // The task of that job on that client's farm's field: the customer, farm and partfield
    // found or created, then the document's first task, else a new one with a data-log
    // trigger. Invalid, and nothing changed, for an invalid root or an empty name.
    static TC::Task_data::Elements::Client::Task CreateTask(TC::Task_data::Elements::Client::Task_data &root,
                                                            const QString &client, const QString &farm,
                                                            const QString &field, const QString &job);
    // The first element of that designator (and references) in document order, else a
    // new one with the next free identifier.
    static TC::Task_data::Elements::Client::Customer CreateCustomer(TC::Task_data::Elements::Client::Task_data &root,
                                                                    const QString &name);
    static TC::Task_data::Elements::Client::Farm CreateFarm(TC::Task_data::Elements::Client::Task_data &root,
                                                            qint32 customerId, const QString &name);
    static TC::Task_data::Elements::Client::Partfield CreatePartfield(TC::Task_data::Elements::Client::Task_data &root,
                                                                      qint32 customerId, qint32 farmId,
                                                                      const QString &name);
    // The document's first task, unchanged; without one a new planned task.
    static TC::Task_data::Elements::Client::Task CreateTaskElement(TC::Task_data::Elements::Client::Task_data &root,
                                                                   qint32 customerId, qint32 farmId,
                                                                   qint32 partfieldId, const QString &name);
    // Adds the default data-log trigger to the task: DDI 0xDFFF (the default set of
    // process data) by every method (bits 0 to 4). Nothing for an invalid task.
    static void CreateDataLogTriggers(TC::Task_data::Elements::Client::Task task);
    // Connects two connectors of two different devices in the task; anything else adds
    // nothing.
    static void CreateConnection(TC::Task_data::Elements::Client::Task task,
                                 const TC::Task_data::Elements::Client::Device_element &first,
                                 const TC::Task_data::Elements::Client::Device_element &second);
    // The first element of the device with that object id; invalid when none.
    static TC::Task_data::Elements::Client::Device_element
    FindDeviceElement(const TC::Task_data::Elements::Client::Device &device, quint32 objectId);
    // Allocates the device of that NAME to the task, stamped with the console's time and,
    // with a GPS fix, its position. A device the task allocates already (the same whole
    // NAME, whatever the mask) keeps its allocation and stamp.
    static void AddDeviceAllocation(TC::Task_data::Elements::Client::Task task, quint64 name, quint64 mask);

    // --- The active vehicle's and implement's devices -----------------------------------
    // Object ids of the vehicle device's rear and front connector elements.
    static constexpr qint32 PellmarRearConnectorObjectId = 2;
    static constexpr qint32 PellmarFrontConnectorObjectId = 3;
    // The first device of the root with that designator and client NAME, both present;
    // invalid when none.
    static TC::Task_data::Elements::Client::Device FindDevice(const TC::Task_data::Elements::Client::Task_data &root,
                                                              const QString &designator, quint64 name);
    // The device named after the active vehicle or implement profile, of NAME 0; invalid
    // without a profile.
    static TC::Task_data::Elements::Client::Device
    GetActiveVehicleDevice(const TC::Task_data::Elements::Client::Task_data &root);
    static TC::Task_data::Elements::Client::Device
    GetActiveImplementDevice(const TC::Task_data::Elements::Client::Task_data &root);
    static bool HasActiveVehicleDevice(const TC::Task_data::Elements::Client::Task_data &root);
    static bool HasActiveImplementDevice(const TC::Task_data::Elements::Client::Task_data &root);
    // A new device of that designator with the console's labels; false for an invalid root.
    static bool CreateDevice(TC::Task_data::Elements::Client::Task_data &root, const QString &designator,
                             TC::Task_data::Elements::Client::Device &device);
    // Adds the active vehicle as a device with its rear and front connectors and its GPS
    // reference (offsets in mm); nothing for an invalid root or without an active vehicle.
    static void AddVehicleDevice(TC::Task_data::Elements::Client::Task_data &root, qint32 rearX, qint32 frontX,
                                 qint32 gpsX, qint32 gpsY);
    // The same for the active implement with its connector and working width.
    static void AddImplementDevice(TC::Task_data::Elements::Client::Task_data &root, qint32 connectorX, qint32 width);
    // Sets the geometry properties the active device has; a missing one is not added.
    static void UpdateVehicleGeometry(TC::Task_data::Elements::Client::Task_data &root, qint32 rearX, qint32 frontX,
                                      qint32 gpsX, qint32 gpsY);
    static void UpdateImplementGeometry(TC::Task_data::Elements::Client::Task_data &root, qint32 connectorX,
                                        qint32 width);
    static TC::Task_data::Elements::Client::Device_element
    FindDeviceElementByDesignator(const TC::Task_data::Elements::Client::Device &device, const QString &designator);
    // The element of that designator on the first device of that NAME; later devices of
    // the NAME are not searched.
    static TC::Task_data::Elements::Client::Device_element
    FindDeviceElementByName(const TC::Task_data::Elements::Client::Task_data &root, quint64 name,
                            const QString &designator);
    // Allocates the task's geo-referenced product of that number to the element of that
    // designator of the device of that NAME, stamped with the region settings' time.
    static void AddProductAllocation(TC::Task_data::Elements::Client::Task task, qint32 product, quint64 name,
                                     const QString &designator);
    // A length in metres as whole millimetres, halves upwards.
    static qint32 ToMillimetres(double metres);

    // Record the pattern as a guidance pattern of the task's partfield, replacing the
    // geometry of the pattern of that type and name; nothing when the task or its
    // partfield is not valid.
    static void StoreABLinePattern(const TC::Task_data::Elements::Client::Task &task, const QString &name,
                                   const TABLinePatternProxy &line);
    static void StoreCurvePattern(const TC::Task_data::Elements::Client::Task &task, const QString &name,
                                  const TCurvePatternProxy &curve, const TGPSInfoProxy &gps);
    static void StorePivotPattern(const TC::Task_data::Elements::Client::Task &task, const QString &name,
                                  const TPivotPatternProxy &pivot, const TGPSInfoProxy &gps);


    // The field boundaries kept with partfields, as boundary polygons (type 1); other
    // polygons of a partfield are left alone.
    // Replaces the partfield's boundary polygons by one per worked boundary of the set, its
    // exterior ring followed by the excluded areas inside it as interior rings, and sets
    // the partfield's area (worked rings less their holes). An excluded area inside no
    // worked one keeps a polygon of its own. Always true.
    static bool StoreBoundaryInPartfield(const TC::Task_data::Elements::Client::Partfield &partfield,
                                         const TFieldBoundarySet &set);
    // Replaces set's content by the partfield's boundary rings in the plane of reference,
    // interior rings as excluded areas (named by their line string when it has a name).
    // Always true.
    static bool LoadBoundaryFromPartfield(const TC::Task_data::Elements::Client::Partfield &partfield,
                                          TFieldBoundarySet &set, const TGeographicPoint &reference);
    // The boundary rings of the partfields of the manager's task data, other than the
    // selected task's, whose points average within maxDistance metres of reference, in
    // its plane.
    static std::vector<std::vector<TWorldPoint>> GetRelatedFieldBoundaries(TISO_Manager *manager,
                                                                          const TGeographicPoint &reference,
                                                                          double maxDistance);
    // Replaces the flag points of the partfield by those of the data; nothing for an
    // invalid partfield.
    static void AddFlagPoints(const TFlagPointsData &points,
                              const TC::Task_data::Elements::Client::Partfield &partfield);

    // A prescription's task taken over into a running task: product groups and products
    // of the task-data roots, then the task's treatment zones. Identifiers and links keep
    // their numbers; the copies are always new elements. False only for invalid handles.
    static bool CopyProductGroups(const TC::Task_data::Elements::Client::Task_data &from,
                                  TC::Task_data::Elements::Client::Task_data to);
    static bool CopyProducts(const TC::Task_data::Elements::Client::Task_data &from,
                             TC::Task_data::Elements::Client::Task_data to);
    // Which parts CopyTaskTreatmentZones takes over; other bits are ignored.
    enum ETreatmentZoneCopy {
        CopyDefaultZoneCode = 0x0080,
        CopyPositionLostZoneCode = 0x0100,
        CopyOutOfFieldZoneCode = 0x0200,
        CopyTreatmentZonesPart = 0x0800,
        CopyFirstGrid = 0x1000,
        CopyWholePrescription = 0x1B80
    };
    // The first grid's copy failing does not fail the copy of the zones.
    static bool CopyTaskTreatmentZones(const TC::Task_data::Elements::Client::Task &from,
                                       TC::Task_data::Elements::Client::Task to, int &options);
    static bool CopyTreatmentZone(const TC::Task_data::Elements::Client::Treatment_zone &from,
                                  TC::Task_data::Elements::Client::Task to);
    static bool CopyPolygon(const TC::Task_data::Elements::Client::Polygon &from,
                            TC::Task_data::Elements::Client::Polygon to);
    static bool CopyLinestring(const TC::Task_data::Elements::Client::Linestring &from,
                               TC::Task_data::Elements::Client::Linestring to);
    static bool CopyPoint(const TC::Task_data::Elements::Client::Point &from,
                          TC::Task_data::Elements::Client::Point to);
    // True only when the grid's binary file was copied, never over an existing file, and
    // then the grid's attributes were written.
    static bool CopyGrid(const TC::Task_data::Elements::Client::Grid &from, TC::Task_data::Elements::Client::Task to);
    // Whether copy holds all that the copies above take of source: the task's zone codes,
    // its treatment zones, its first grid's attributes, and the product groups and
    // products of source's task data under the same identifiers. The two tasks may
    // belong to different task data.
    static bool HoldsPrescription(const TC::Task_data::Elements::Client::Task &copy,
                                  const TC::Task_data::Elements::Client::Task &source);

    // --- Logged totals of a task's devices ---------------------------------------------------
    // The logged totals of a task's devices, as the job report lays them out.
    using STaskDataTotal = ::STaskDataTotal;
    using SLocaleAwareLess = ::SLocaleAwareLess;
    using TDeviceTotals = ::TDeviceTotals;
    // A device of the totals: devices of one display name (the designator, else the
    // identifier text) are one, under the Id of the first met.
    struct SDeviceKey
    {
        qint32 Id = 0;
        QString Name;
        bool operator<(const SDeviceKey &other) const { return QString::localeAwareCompare(Name, other.Name) < 0; }
    };
    // An element of a device, told apart by its identifier's absolute value alone.
    struct SDeviceElementKey
    {
        qint32 Id = 0;
        QString Name;
        bool operator<(const SDeviceElementKey &other) const { return qAbs(qint64(Id)) < qAbs(qint64(other.Id)); }
    };
    // One logged value, in the DDI's ISO unit and resolution.
    struct SDeviceTotal
    {
        quint16 Ddi = 0;
        QString Title;
        qint32 Value = 0;
    };
    // Per device, per element its totals, the latest logged first.
    using TDeviceTotalsMap = QMap<SDeviceKey, QMultiMap<SDeviceElementKey, SDeviceTotal>>;
    // The data log values of the task's last time element, of the devices with a NAME in
    // deviceNames only unless that is empty, each titled by its device's process data, else
    // by the DDI list, else by its DDI's number. Each device is read once per call.
    static TDeviceTotalsMap GetDeviceTotals(const TC::Task_data::Elements::Client::Task &task,
                                            const std::vector<quint64> &deviceNames);
    // The totals of the first device (in key order) of that NAME, elements in key order.
    static QList<SDeviceTotal> GetDeviceTotalsForDevice(const TC::Task_data::Elements::Client::Task &task,
                                                        quint64 deviceName);
    // The order every view of device totals shows them in: by their titles in the
    // language's collation.
    static void SortDeviceTotals(QList<SDeviceTotal> &totals);
    // The documents loaded so far, by the path text they were loaded from, and the lock of
    // the hash; both live as long as the program.
    static QHash<QString, TC::Task_data::Elements::Client::Task_data> m_TaskDataCache;
    static QMutex m_TaskDataCacheMutex;

    // --- External files of an exported or imported task-data set -------------------------
    // The canonical paths of the external XML files the file references, in reference
    // order: for each reference whose name begins with prefix (any name when it is
    // empty), the first file of the file's folder of that name and ".xml", in any case.
    static QStringList GetExternalFiles(const QString &path, const QString &prefix);
    // After every time log of every task in the set's task files (the external ones, or
    // the main file at path without any), a copy of the product allocation of each
    // product and device element that was in force when the log started. Every task
    // file that could be read is written again, indented by 4.
    static void InsertProductAllocationsAtTimeLogs(const QString &path);

    // --- Reading task-data folders -------------------------------------------------------
    // Whether the folder holds an entry named "TASKDATA", file or folder.
    static bool HasTaskDataFolder(const QString &folder);
    // Every file of the set of that main file: its absolute path first, then the paths of
    // its external files, and of the time-log pairs and grid files of the tasks of the
    // main and task files. Only plain files are listed, never one through a link, a pipe
    // or a device (the log says which were left out). Empty when the main file is not
    // there, or is no plain file in a folder of its own. With root (a drive's folder) each
    // document is read through the walk from it, never through a link, and no more than
    // DriveDocumentBound together: past it the list is empty and refusal names the file
    // and its size.
    static QStringList ReadTaskDataFolder(const QString &path, const QString &root = QString(),
                                          QString *refusal = nullptr);
    // The bytes the documents of a set on a drive (its main file with its external files
    // and attached files) may hold together: far more than a real set's.
    static const qint64 DriveDocumentBound;
    // Parses the main file path of a set on drive into manager, with the external files it
    // names, each read through the walk from the drive's own folder (no link followed, the
    // file read the file checked) and no more than DriveDocumentBound together; what the
    // document refers to besides is taken from copies in staging, a private folder the
    // caller keeps while it uses the document. False when a file is refused (refusal
    // names it and its size), cannot be read, or holds no task data.
    static bool LoadDriveTaskData(TC::Task_data::Elements::Client::Element_man &manager, const QString &drive,
                                  const QString &path,
                                  const TC::Task_data::Elements::Client::String_filter &filter, const QString &staging,
                                  QString *refusal = nullptr);
    // Writes the set's task data on drive without its tasks as the internal main
    // task-data file, read as LoadDriveTaskData reads it; false, and nothing written, when
    // the file holds no task data or is refused (refusal says why).
    static bool ImportCodingData(const QString &drive, const QString &path, QString *refusal = nullptr);
    // Checks the time logs and grids of the tasks of the set whose main file is at path
    // against what their headers and descriptions give: a time log keeps its whole
    // records and loses what follows them; a time log without both its files or whose
    // header does not read, and a grid without its file or short of its cells, lose
    // their files and their elements; so does an attached file (the link list) that is
    // missing or, being XML, does not read whole. One text for each, naming it. A time
    // log none of whose files came is told by what its set's folder (source, the one
    // the set was read from, when given) lacked.
    static QStringList TrimDamagedTaskDataFiles(const QString &path, const QString &source = QString());

    // --- Element types and access by type -------------------------------------------------
    // The catalogue of task-data element types, in the order of their display names.
    enum ETaskDataElementType : unsigned {
        TypeAllocationStamp, TypeCodedComment, TypeCodedCommentGroup, TypeCodedCommentListValue, TypeColourLegend,
        TypeColourRange, TypeCommentAllocation, TypeConnection, TypeCropType, TypeCropVariety, TypeCulturalPractice,
        TypeCustomer, TypeDataLogTrigger, TypeDataLogValue, TypeDevice, TypeDeviceAllocation, TypeDeviceElement,
        TypeDeviceObjectReference, TypeDeviceProcessData, TypeDeviceProperty, TypeDeviceValuePresentation, TypeFarm,
        TypeGrid, TypeIso11783TaskData, TypeLinestring, TypeOperationTechnique, TypeOperationTechniqueReference,
        TypePartfield, TypePoint, TypePolygon, TypePosition, TypeProcessDataVariable, TypeProduct,
        TypeProductAllocation, TypeProductGroup, TypeTask, TypeTime, TypeTimeLog, TypeTreatmentZone,
        TypeValuePresentation, TypeWorker, TypeWorkerAllocation, TypeExternalFileContents,
        TypeExternalFileReference
    };
    static QString GetElementTypeName(unsigned type);
    // The types of the root's lists other than tasks and external file references.
    static QList<int> GetRootElementTypes();
    // The element at that index of the root's list of the type, and the list's length;
    // an invalid element and 0, with a warning, for a type the root has no list of.
    static TC::Task_data::Elements::Client::Element
    GetElement(const TC::Task_data::Elements::Client::Task_data &taskData, unsigned type, int index);
    static int GetElementCount(const TC::Task_data::Elements::Client::Task_data &taskData, unsigned type);

    // One prescription product of a task, with the treatment helper's record words.
    struct SGeoProduct
    {
        QString Id;
        QString Designator;
        qint32 Index = 0;
        quint32 ProductWord1 = 0;
        quint16 Ddi = 0;
        quint32 ProductWord0 = 0;
    };
    static QList<SGeoProduct> GetGeoProducts(const TC::Task_data::Elements::Client::Task &task);
    // Rate kinds: 0 volume, 1 mass, 3 count per area; any other kind has no products.
    static QList<SGeoProduct> GetGeoProductsOfKind(const TC::Task_data::Elements::Client::Task &task, int kind);
    // The partfield's first guidance group of exactly that designator, else a new one.
    static TC::Task_data::Elements::Client::Guidance_group
    FindOrCreateGuidanceGroup(TC::Task_data::Elements::Client::Partfield partfield, const QString &designator);

    // --- Guidance patterns of a partfield ------------------------------------------------
    // ISO 11783-10 guidance pattern types the console writes and reads.
    static constexpr quint8 ABLinePatternType = 1;
    static constexpr quint8 CurvePatternType = 3;
    static constexpr quint8 PivotPatternType = 4;
    // The partfield's first pattern of that type (0 when it has none) and designator, else
    // a new one in a new group of its own.
    static TC::Task_data::Elements::Client::Guidance_pattern
    CreateGuidancePattern(TC::Task_data::Elements::Client::Partfield partfield, const QString &name, quint8 type);
    // The partfield's AB lines, pivots and curves as the console's pattern files, each in a
    // sub-folder of its own of the folder of its kind, named after the pattern made safe
    // for a file name. Patterns of other types are left out.
    static void WriteGuidancePatternFiles(const TC::Task_data::Elements::Client::Partfield &partfield,
                                          const QString &abLinesFolder, const QString &pivotsFolder,
                                          const QString &curvesFolder);

    // --- Boundaries of a partfield --------------------------------------------------------
    // ISO 11783-10 codes of a partfield's boundary polygon and of its outer and inner rings.
    static constexpr quint8 PartfieldBoundaryPolygonType = 1;
    static constexpr quint8 ExteriorLinestringType = 1;
    static constexpr quint8 InteriorLinestringType = 2;
    // A ring of the points, marked "start", closed by a point "end" on the first one; a
    // ring without points gets neither.
    static void AddBoundaryLinestring(TC::Task_data::Elements::Client::Polygon polygon,
                                      const std::vector<TGeographicPoint> &points, quint8 type);
    // Empty without task data or selected task.
    static QList<TC::Task_data::Elements::Client::Partfield>
    GetNeighbourPartfields(TISO_Manager *manager, const TGeographicPoint &reference, double maxDistance);
    // The root's partfields, of that customer and farm when they are valid, whose
    // boundary points average within maxDistance metres of reference; a partfield
    // without such points counts as at the reference.
    static QList<TC::Task_data::Elements::Client::Partfield>
    GetPartfieldsNear(const TC::Task_data::Elements::Client::Task_data &root,
                      const TC::Task_data::Elements::Client::Customer &customer,
                      const TC::Task_data::Elements::Client::Farm &farm, const TGeographicPoint &reference,
                      double maxDistance);
    // One ring per line string of each boundary polygon, in the plane of reference; a
    // polygon without a usable line string gives one empty ring. types, when given, gets
    // each ring's line-string type (1 exterior, 2 interior; 0 for an empty ring).
    static std::vector<std::vector<TWorldPoint>>
    GetPartfieldBoundaryRings(const TC::Task_data::Elements::Client::Partfield &partfield,
                              const TGeographicPoint &reference, std::vector<quint8> *types = nullptr);
    static void RemoveLinestringsOfType(TC::Task_data::Elements::Client::Polygon polygon, int type);

    // --- Flag points, crop and patterns of a loaded task-data job ----------------------------
    // Replaces the data's points by the partfield's flag points; nothing for an invalid
    // partfield.
    static void LoadFlagPoints(const TC::Task_data::Elements::Client::Partfield &partfield,
                               TFlagPointsData &points);
    // The flag-point manager's points from the partfield, and the job's crop name from
    // the partfield's crop type (empty when it names none).
    static void LoadPartfieldFlagPointsAndCrop(const TC::Task_data::Elements::Client::Partfield &partfield);
    // The task's partfield's pattern files into the field folder, its flag points and
    // crop into the job; nothing when the task has no partfield.
    static void StoreTaskGuidance(const TC::Task_data::Elements::Client::Task &task, const QString &fieldFolder);
    // Whether the implement profile at that path is controlled through the task
    // controller with a NAME that one of the task's device allocations takes (any NAME
    // while the task allocates no device).
    static bool HasMatchingDeviceAllocation(const QString &profile, const TC::Task_data::Elements::Client::Task &task);

    // --- Shapefiles of an export ------------------------------------------------------------
    // Geographic points as (north, east): latitude and longitude in degrees.
    using TGeoRing = std::vector<std::pair<double, double>>;
    // The partfield's boundary polygons' exterior rings into base + boundarySuffix, their
    // interior rings into base + exclusionSuffix; a kind without rings gets no files.
    static void WritePartfieldShapefiles(const TC::Task_data::Elements::Client::Partfield &partfield,
                                         const QString &base, const QString &boundarySuffix,
                                         const QString &exclusionSuffix);
    // The AB line of the file as one polyline into base + suffix.
    static void WriteABLineShapefile(const QFileInfo &file, const QString &base, const QString &suffix);
    // One record per ring, each closed, in a polygon file at path (the shapefile's
    // extensions added) with the default attribute table, as ShapefileFiles::Save writes
    // it. Nothing for no rings; failures to write are not reported.
    static void WritePolygonShapefile(const std::vector<TGeoRing> &rings, const QString &path);
};

class QDomElement;

// Product allocations in the order of their first allocation stamp's start; those
// without a readable start come first.
bool PanLessThanByAsp(const QDomElement &first, const QDomElement &second);

#endif
