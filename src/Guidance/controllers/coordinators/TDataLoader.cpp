#include "TDataLoader.h"

#include "CoordinatorMessage.h"
#include "LocalPlaneConversion.h"
#include "SJobPerPointDataRead.h"
#include "TFieldValueMap.h"
#include "TGPSInfoProxy.h"
#include "TGeographicPoint.h"
#include "TPerPointDataJob.h"
#include "TPerPointDataProxyJob.h"
#include "TVerdaController.h"
#include "TWorldModel.h"

#include <QFileInfo>
#include <QMetaObject>

#include <cmath>

const QString TDataLoader::QueueName = QStringLiteral("DataLoader");

namespace {

// Invalid readings repeat the last value this many times in a row, then give 0.
constexpr int HeldReadings = 5;

// The hold-last state of one reading pass. A pass fills one map and runs in one thread,
// so the state is the thread's own and starts again with every pass and every other
// map: the data loader and an export reading in another thread never share it.
struct SHoldLast
{
    const TFieldValueMap *map = nullptr;
    int heldCount = 0;
    float heldValue = 0.0f;
};

thread_local SHoldLast HoldLast;

void StartPass(const TFieldValueMap *map)
{
    HoldLast = SHoldLast {map, 0, 0.0f};
}

float NextValue(const TFieldValueMap *map, float reading)
{
    if (HoldLast.map != map)
        StartPass(map);
    float value = reading;
    if (reading < 0.0f)
        value = ++HoldLast.heldCount <= HeldReadings ? HoldLast.heldValue : 0.0f;
    else
        HoldLast.heldCount = 0;
    HoldLast.heldValue = value;
    return value;
}

bool IsShutDownInProgress()
{
    return TVerdaController::m_shutDownInProgress;
}

void InvokeController(const char *slot)
{
    if (VerdaControllerPtr)
        QMetaObject::invokeMethod(VerdaControllerPtr, slot, Qt::QueuedConnection);
}

} // namespace

TDataLoader::TDataLoader() = default;

QString TDataLoader::GetQueueName() const
{
    return QueueName;
}

void TDataLoader::HandleMessage(const quint16 *message, int length)
{
    if (length <= 0)
        return;
    if (CoordinatorMessage::GetMessageDomain(message) == CoordinatorMessage::JobDomain
        && CoordinatorMessage::GetMessageType(message) == CoordinatorMessage::LoadJobBasedMapsType) {
        LoadJobBasedMaps();
        return;
    }
    TCoordinator::HandleMessage(message, length);
}

void TDataLoader::LoadJobBasedMaps()
{
    // Queued, so the screens hear "unavailable" before "available".
    InvokeController("OnPPDDataUnavailable");
    TPerPointDataProxyJob perPointData;
    perPointData.Open();
    WorldModel.ResetPPDLoad();
    const TGeographicPoint origin = TGPSInfoProxy().GetReferencePosition();
    StartPass(&WorldModel.m_FieldValueMap);
    perPointData.Read(AddPerPointDataToJobBasedMaps, &WorldModel.m_FieldValueMap, origin,
                      TWorldModel::IsPPDLoadCancelled);
    // Also after a cancelled read: what was read stays usable.
    WorldModel.GetFlagPoints();
    InvokeController("OnPPDDataAvailable");
}

void TDataLoader::AddPerPointDataToJobBasedMaps(const SPerPointDataRead *record, TFieldValueMap *map,
                                                const TGeographicPoint &origin)
{
    const auto *point = dynamic_cast<const SJobPerPointDataRead *>(record);
    if (!point || !map || !point->m_IsSensorOnline)
        return;
    const TWorldPoint position =
        GeoToLocal(TGeographicPoint(point->m_ImplementLatitude, point->m_ImplementLongitude, origin.height), origin);
    const double heading = point->m_ImplementHeading * M_PI / 180.0;
    const TWorldPoint across(float(-std::cos(heading)), float(-std::sin(heading)));
    map->AddValue(origin, position, across, NextValue(map, point->m_SensorValue));
}

void TDataLoader::LoadPerPointDataIntoMap(const QString &path, TFieldValueMap *map, const TGeographicPoint &reference)
{
    if (!map)
        return;
    if (QFileInfo::exists(path)) {
        TPerPointDataJob perPointData;
        perPointData.SetPath(path);
        perPointData.Open();
        StartPass(map);
        perPointData.Read(AddPerPointDataToJobBasedMaps, map, reference, IsShutDownInProgress);
    }
    map->SetValid();
}
