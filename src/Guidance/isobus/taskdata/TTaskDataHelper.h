#ifndef TTASKDATAHELPER_H
#define TTASKDATAHELPER_H

#include "STaskDataRootAttributes.h"
#include "Task.h"

#include "Task.h"

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace TC::Task_data::Elements::Client {
class Task;
}

class TABLinePatternProxy;
class TFieldBoundarySet;
class TGeographicPoint;
class TISO_Manager;
class TWorldPoint;
class TFlagPointsData;
class TCurvePatternProxy;
class TGPSInfoProxy;
class TPivotPatternProxy;

// Where the console keeps its ISO 11783-10 task data, and how a new task-data file is
// made.
class TTaskDataHelper
{
public:
    // The internal task-data file: the exact name in the internal task-data folder, else
    // the first file of that folder matching it regardless of case; a null text while
    // there is none. The folder is created on the way.
    static QString GetInternalTaskDataXmlPath();
    static void CreateInternalTaskDataFile();
    static STaskDataRootAttributes GetDefaultRootAttributes();
    // A task-data file holding only its root element with these attributes. True when a
    // file was there already (it is left as it is) or a new one was written.
    static bool CreateTaskDataFile(const QString &path, const STaskDataRootAttributes &attributes);
    // Deselects the task controller's task, makes client, farm and field active and
    // then creates (newJob) or loads the named job; empty names leave no job selected.
    static void LoadJobForClientFarmField(const QString &client, const QString &farm, const QString &field,
                                          const QString &job, bool newJob);

    // The names of a task's client, farm, field and job, each as a file name and a
    // display name, in this order (eight texts). The texts a task does not name stay as
    // the record held them; the task's own name always gives the job.
    static void GetTaskClientFarmFieldNames(const TC::Task_data::Elements::Client::Task &task, QStringList &names);
    // The task's field folder below the task-data client tree, and the job's settings
    // file inside its own folder of the field's jobs; empty for an incomplete record.
    static QString GetFieldFolderPath(const QStringList &names);
    static QString GetJobFilePath(const QStringList &names);
    // Allocates the device of that NAME to the task, stamped with the console's time and,
    // with a GPS fix, its position. A device the task allocates already (the same whole
    // NAME, whatever the mask) keeps its allocation and stamp.
    static void AddDeviceAllocation(TC::Task_data::Elements::Client::Task task, quint64 name, quint64 mask);
    // Record the pattern as a guidance pattern of the task's partfield; nothing when the
    // task or its partfield is not valid.
    static void StoreABLinePattern(const TC::Task_data::Elements::Client::Task &task, const QString &name,
                                   const TABLinePatternProxy &line);
    static void StoreCurvePattern(const TC::Task_data::Elements::Client::Task &task, const QString &name,
                                  const TCurvePatternProxy &curve, const TGPSInfoProxy &gps);
    static void StorePivotPattern(const TC::Task_data::Elements::Client::Task &task, const QString &name,
                                  const TPivotPatternProxy &pivot, const TGPSInfoProxy &gps);

    // The task data of the file: its root with the tasks and their customers, farms and
    // partfields. Read once per path while the file stays as it was; an invalid task data
    // for a missing or damaged file. Any thread.
    static TC::Task_data::Elements::Client::Task_data LoadTaskData(const QString &path);
    // The task data of the bytes of a task-data file; invalid when they are none.
    static TC::Task_data::Elements::Client::Task_data ReadTaskData(const QByteArray &bytes);
    // The task of that job on that client's farm's field in the task data: found, or
    // created. An invalid task for an invalid task data.
    static TC::Task_data::Elements::Client::Task CreateTask(TC::Task_data::Elements::Client::Task_data &taskData,
                                                            const QString &client, const QString &farm,
                                                            const QString &field, const QString &job);
    // Adds the default data-log trigger to the task: DDI 0xDFFF (the default set of
    // process data) by every method (bits 0 to 4). Nothing for an invalid task.
    static void CreateDataLogTriggers(TC::Task_data::Elements::Client::Task task);

    // The field boundaries kept with partfields. The console's task data holds no
    // partfield polygons yet, so a partfield stores none and gives none.
    // Writes the set as the partfield's polygons; false when nothing was stored.
    static bool StoreBoundaryInPartfield(const TC::Task_data::Elements::Client::Partfield &partfield,
                                         const TFieldBoundarySet &set);
    // Replaces set's content by the partfield's polygons in the plane of reference; false
    // when the partfield gave none.
    static bool LoadBoundaryFromPartfield(const TC::Task_data::Elements::Client::Partfield &partfield,
                                          TFieldBoundarySet &set, const TGeographicPoint &reference);
    // The polygons of the partfields of the manager's task data that lie within
    // maxDistance metres of reference, in its plane.
    static std::vector<std::vector<TWorldPoint>> GetRelatedFieldBoundaries(TISO_Manager *manager,
                                                                          const TGeographicPoint &reference,
                                                                          float maxDistance);
    // Replaces the flag points of the partfield by those of the data; nothing for an
    // invalid partfield.
    static void AddFlagPoints(const TFlagPointsData &points,
                              const TC::Task_data::Elements::Client::Partfield &partfield);

    // --- The vehicle's device and its connection to the implement --------------------------
    // Object ids of the vehicle device's rear and front connector elements.
    static constexpr quint32 PellmarRearConnectorObjectId = 2;
    static constexpr quint32 PellmarFrontConnectorObjectId = 3;
    // The first device of the root with that designator and client NAME; invalid when none.
    static TC::Task_data::Elements::Client::Device FindDevice(const TC::Task_data::Elements::Client::Task_data &root,
                                                              const QString &designator, quint64 name);
    // The device named after the active vehicle profile; invalid without one.
    static TC::Task_data::Elements::Client::Device
    GetActiveVehicleDevice(const TC::Task_data::Elements::Client::Task_data &root);
    // Adds the active vehicle as a device with its rear and front connectors and its GPS
    // reference (offsets in mm); nothing for an invalid root or without an active vehicle.
    static void AddVehicleDevice(TC::Task_data::Elements::Client::Task_data &root, qint32 rearX, qint32 frontX,
                                 qint32 gpsX, qint32 gpsY);
    // The first element of the device with that object id; invalid when none.
    static TC::Task_data::Elements::Client::Device_element
    FindDeviceElement(const TC::Task_data::Elements::Client::Device &device, quint32 objectId);
    // Connects two connectors of two different devices in the task; anything else adds
    // nothing.
    static void CreateConnection(TC::Task_data::Elements::Client::Task task,
                                 const TC::Task_data::Elements::Client::Device_element &first,
                                 const TC::Task_data::Elements::Client::Device_element &second);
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

    // --- Logged totals of a task's devices ---------------------------------------------------
    // One logged total: its data dictionary identifier, its label and its value in ISO
    // units.
    struct STaskDataTotal
    {
        quint16 ddi = 0;
        QString label;
        qint32 value = 0;
    };
    struct SLocaleAwareLess
    {
        bool operator()(const QString &first, const QString &second) const
        {
            return QString::localeAwareCompare(first, second) < 0;
        }
    };
    // Per device designator (in the language's order), per DDI (ascending) the totals.
    using TDeviceTotals = std::map<QString, std::map<quint16, std::vector<STaskDataTotal>>, SLocaleAwareLess>;
    // The devices of the task that have logged totals, those with a NAME in deviceNames
    // only unless that is empty, each with its totals. The caller passes a valid task.
    static TDeviceTotals GetDeviceTotals(const TC::Task_data::Elements::Client::Task &task,
                                         const std::vector<quint64> &deviceNames);
};

class QDomElement;

// Product allocations in the order of their first allocation stamp's start; those
// without a readable start come first.
bool PanLessThanByAsp(const QDomElement &first, const QDomElement &second);

#endif
