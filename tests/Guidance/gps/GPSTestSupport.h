/*
 * Scope guards that let a test change process-wide state and have it restored when the guard is
 * destroyed. One copies tuning values out and back; the other two point a global at an object they
 * own and later return the old pointer. Guards of one kind may nest, as long as the inner one dies
 * first, which plain local variables ensure.
 */
#ifndef GPSTESTSUPPORT_H
#define GPSTESTSUPPORT_H

#include "TConfigManager.h"
#include "TGPSInfo.h"
#include "TUserLogAccessor.h"

#include <QStringList>

// Puts the process-wide tuning statics of TGPSInfo back as it found them, so that a
// test that rescales them leaves no trace in the next one.
class GPSStaticsGuard
{
public:
    // The values are read here, so the guard must exist before the test rescales anything; later
    // changes are what the destructor undoes.
    GPSStaticsGuard()
        : m_Light(TGPSInfo::LightCoefficient), m_Heavy(TGPSInfo::HeavyCoefficient),
          m_Speed(TGPSInfo::SpeedCoefficient), m_Start(TGPSInfo::StartTurnChangeInTheta),
          m_End(TGPSInfo::EndTurnChangeInTheta), m_StartLow(TGPSInfo::StartTurnChangeInThetaLowSpeed),
          m_EndLow(TGPSInfo::EndTurnChangeInThetaLowSpeed), m_UTurn(TGPSInfo::StartTurnChangeInThetaUTurn),
          m_Lower(TGPSInfo::LowerSpeedBound), m_Upper(TGPSInfo::UpperSpeedBound),
          m_MaxDistance(TGPSInfo::MaxDistanceForPoint), m_LowSpeed(TGPSInfo::LowSpeedThreshold)
    {
    }

    ~GPSStaticsGuard()
    {
        TGPSInfo::LightCoefficient = m_Light;
        TGPSInfo::HeavyCoefficient = m_Heavy;
        TGPSInfo::SpeedCoefficient = m_Speed;
        TGPSInfo::StartTurnChangeInTheta = m_Start;
        TGPSInfo::EndTurnChangeInTheta = m_End;
        TGPSInfo::StartTurnChangeInThetaLowSpeed = m_StartLow;
        TGPSInfo::EndTurnChangeInThetaLowSpeed = m_EndLow;
        TGPSInfo::StartTurnChangeInThetaUTurn = m_UTurn;
        TGPSInfo::LowerSpeedBound = m_Lower;
        TGPSInfo::UpperSpeedBound = m_Upper;
        TGPSInfo::MaxDistanceForPoint = m_MaxDistance;
        TGPSInfo::LowSpeedThreshold = m_LowSpeed;
    }

    // A copy would write the saved values back a second time, at a moment of its own.
    GPSStaticsGuard(const GPSStaticsGuard &) = delete;
    GPSStaticsGuard &operator=(const GPSStaticsGuard &) = delete;

private:
    double m_Light, m_Heavy, m_Speed, m_Start, m_End, m_StartLow, m_EndLow, m_UTurn;
    float m_Lower, m_Upper, m_MaxDistance, m_LowSpeed;
};

// A configuration store of the test's own behind ConfigManager for the test's lifetime.
class ScopedConfigManager
{
public:
    // The old pointer is saved in the initialiser list, before the body overwrites the global.
    ScopedConfigManager() : m_Previous(ConfigManager) { ConfigManager = &m_Config; }
    ~ScopedConfigManager() { ConfigManager = m_Previous; }

    ScopedConfigManager(const ScopedConfigManager &) = delete;
    ScopedConfigManager &operator=(const ScopedConfigManager &) = delete;

private:
    TConfigManager m_Config;
    TConfigManager *m_Previous;
};

// A user log of the test's own behind UserLogAccessorPtr for the test's lifetime.
class ScopedUserLog
{
public:
    ScopedUserLog() : m_Previous(UserLogAccessorPtr) { UserLogAccessorPtr = &m_Log; }
    // The body runs before the members are destroyed, so the global never points at a dead log.
    ~ScopedUserLog() { UserLogAccessorPtr = m_Previous; }

    ScopedUserLog(const ScopedUserLog &) = delete;
    ScopedUserLog &operator=(const ScopedUserLog &) = delete;

    QVector<SUserLogEntry> Entries() const { return m_Log.GetEntries(); }

    // Texts only, in the order of the log's entries, for comparing with an expected list in one
    // step.
    QStringList Messages() const
    {
        QStringList messages;
        for (const SUserLogEntry &entry : m_Log.GetEntries())
            messages.append(entry.message);
        return messages;
    }

private:
    TUserLogAccessor m_Log;
    TUserLogAccessor *m_Previous;
};

#endif
