#ifndef MAPLAYERENVIRONMENT_H
#define MAPLAYERENVIRONMENT_H

#include "TConfigManager.h"
#include "TGPSInfoProxy.h"
#include "TGPSReferenceData.h"
#include "TGlobalVehImplementState.h"
#include "TIdleSteeringLink.h"
#include "TRegionSettingsProxy.h"
#include "TVehImplementState.h"
#include "TVerdaController.h"

#include <QDate>
#include <QTime>

// A steering link that reports whether the driver's station faces backwards.
class TStationLink : public TIdleSteeringLink
{
public:
    bool IsReverseStationReady() const override { return reversed; }

    bool reversed = false;
};

// What the vehicle and implement layers read while drawing: a configuration store,
// the central controller with a steering link, the console's vehicle state and a GPS
// fix whose time is valid.
class TMapLayerEnvironment
{
public:
    TMapLayerEnvironment()
    {
        ConfigManager = &config;
        NavigationSettings = &state;
        controller.m_steeringAPI = &link;
        // The receiver's own position is the vehicle's reference point, and the
        // vehicle type adds no offset.
        SetParam(12570, 2);
        SetParam(12917, 2);
        SetGPSTimeValid(true);
    }

    ~TMapLayerEnvironment()
    {
        TGPSInfoProxy().ClearReferenceData();
        controller.m_steeringAPI = nullptr;
        NavigationSettings = m_PreviousState;
        ConfigManager = nullptr;
    }

    TMapLayerEnvironment(const TMapLayerEnvironment &) = delete;
    TMapLayerEnvironment &operator=(const TMapLayerEnvironment &) = delete;

    void SetParam(int id, const QVariant &value) { config.SetParam(EParamID(id), value, false); }

    // Without a GPS reference the console has no valid GPS time.
    void SetGPSTimeValid(bool valid)
    {
        if (!valid) {
            TGPSInfoProxy().ClearReferenceData();
            return;
        }
        TGPSReferenceData reference;
        reference.Latitude = 52.0;
        reference.Longitude = 5.0;
        TGPSInfoProxy().SetReferenceData(reference);
        TRegionSettingsProxy::SetUTCTimeAndDate(QTime(12, 0, 0), QDate(2024, 5, 1), true);
    }

    // The vehicle at the position, travelling along the unit heading, its implement
    // straight behind.
    void PlaceVehicle(const TWorldPoint &position, const TWorldPoint &heading)
    {
        TGlobalVehImplementState().UpdatePosition(position, heading);
        TGlobalVehImplementState().UpdateImplementPosition(heading, true, true);
    }

    TConfigManager config;
    TVehImplementState state;
    TVerdaController controller;
    TStationLink link;

private:
    TVehImplementState *const m_PreviousState = NavigationSettings;
};

#endif
