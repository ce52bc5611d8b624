#ifndef PATTERNTESTSUPPORT_H
#define PATTERNTESTSUPPORT_H

#include "TConfigManager.h"
#include "TGPSInfoProxy.h"
#include "TGeographicPoint.h"
#include "TUserLogAccessor.h"
#include "TestSupport.h"

#include <QString>
#include <QStringList>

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

// A user log of the test's own behind UserLogAccessorPtr, undone afterwards.
class TCapturedUserLog
{
public:
    TCapturedUserLog() : m_Previous(UserLogAccessorPtr) { UserLogAccessorPtr = &m_Log; }
    ~TCapturedUserLog() { UserLogAccessorPtr = m_Previous; }

    TCapturedUserLog(const TCapturedUserLog &) = delete;
    TCapturedUserLog &operator=(const TCapturedUserLog &) = delete;

    // The messages logged about one file, oldest first.
    QStringList Messages(const QString &file) const { return TestSupport::LogMessages(m_Log, file); }

private:
    TUserLogAccessor m_Log;
    TUserLogAccessor *m_Previous;
};

#endif
