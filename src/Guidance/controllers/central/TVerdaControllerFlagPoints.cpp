/*
 * Adds a flag point at the vehicle, saves the set of points and reloads it. The three methods
 * share the one TFlagPointsData held by the TFlagPointManager singleton, so a point added by one
 * is part of what the next stores. Geographic positions are tied to the local plane through the
 * GPS reference position. The flag layer of the views is switched on after a new point or after a
 * reload that brought points, and is not switched off here.
 */
#include "TVerdaController.h"
#include "TVerdaControllerShared.h"

#include "LocalPlaneConversion.h"
#include "TFlagPointManager.h"
#include "TGPSInfoProxy.h"
#include "TGlobalVehImplementState.h"
#include "TISO_Manager.h"
#include "TMapViewSettings.h"
#include "TSystemSettingsProxy.h"
#include "TTaskDataHelper.h"
#include "TViewManager.h"
#include "Task.h"

using namespace VerdaControllerShared;

namespace {

void LogFlagPoints(int id, const char *source)
{
    LogFiltered(16, 0, 1, id, QString(), QLatin1String(source));
}

void ShowFlagPointLayer(TViewManager *views)
{
    if (views)
        views->AddLayerFlagsToAllViews(TMapViewSettings::FlagPointsBit);
}

} // namespace

int TVerdaController::NewFlagPoint()
{
    LogFlagPoints(13, "New flag point");
    // At the vehicle's reference point, not at the antenna.
    const TWorldPoint local = TGlobalVehImplementState().GetVehicleReferencePoint();
    const TGeographicPoint position = LocalToGeo(local, TGPSInfoProxy().GetReferencePosition());
    TFlagPointsData &points = TFlagPointManager::Instance()->m_FlagPoints;
    const int id = points.AddFlagPoint(position, 0, QString());
    points.SetFlagPointNew(id, true);
    ShowFlagPointLayer(m_viewManager);
    return id;
}

void TVerdaController::StoreFlagPoints()
{
    LogFlagPoints(8, "Store flag points");
    TFlagPointsData &points = TFlagPointManager::Instance()->m_FlagPoints;
    // Nothing is written while no field is active; the task still gets the points.
    points.SaveToFile(QString());
    if (VerdaControllerPtr && VerdaControllerPtr->m_isoManager) {
        const TC::Task_data::Elements::Client::Task task = VerdaControllerPtr->m_isoManager->GetSelectedTask();
        TTaskDataHelper::AddFlagPoints(points, task.get_partfield());
    }
}

void TVerdaController::RestoreFlagPoints()
{
    LogFlagPoints(8, "Restore flag points");
    TFlagPointsData &points = TFlagPointManager::Instance()->m_FlagPoints;
    // Emptied first, so that after the load the list holds nothing from before, even if the file
    // yields no point.
    points.Clear();
    points.LoadFromFile(TSystemSettingsProxy().GetActiveFlagPointsFilePath(), TGPSInfoProxy().GetReferencePosition());
    if (!points.GetFlagPoints().isEmpty())
        ShowFlagPointLayer(m_viewManager);
}
