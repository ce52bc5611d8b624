#ifndef PATTERNTESTSUPPORT_H
#define PATTERNTESTSUPPORT_H

#include "TConfigManager.h"
#include "TGPSInfoProxy.h"
#include "TGeographicPoint.h"

// A configuration store of the test's own behind ConfigManager and the shared GPS
// information's reference point at the given place, both undone afterwards.
class TPatternEnvironment
{
public:
    TPatternEnvironment() : m_Previous(ConfigManager) { ConfigManager = &m_Config; }
    ~TPatternEnvironment()
    {
        TGPSInfoProxy().ClearReferenceData();
        ConfigManager = m_Previous;
    }

    TPatternEnvironment(const TPatternEnvironment &) = delete;
    TPatternEnvironment &operator=(const TPatternEnvironment &) = delete;

    void SetReference(double latitude, double longitude, double height)
    {
        TGPSReferenceData reference;
        reference.Latitude = latitude;
        reference.Longitude = longitude;
        reference.Height = height;
        TGeographicPoint(latitude, longitude, height).ToUTM(reference.Easting, reference.Northing, reference.Zone);
        TGPSInfoProxy().SetReferenceData(reference);
    }

    void SetParam(int id, const QVariant &value) { m_Config.SetParam(EParamID(id), value, false); }

    // Slot 2 active with the given lateral offset.
    void SetImplementOffset(double offset)
    {
        SetParam(72, 2);
        SetParam(44, offset);
    }

private:
    TConfigManager m_Config;
    TConfigManager *m_Previous;
};

#endif
