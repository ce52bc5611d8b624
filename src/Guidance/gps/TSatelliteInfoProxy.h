#ifndef TSATELLITEINFOPROXY_H
#define TSATELLITEINFOPROXY_H

#include "SSatelliteSummary.h"
#include "SSatelliteTable.h"

#include <QMutex>

class TSatelliteInfo;

// Short-lived stack object through which any thread reads and writes the satellite
// part of the information object. Every operation holds the class-wide mutex for one
// copy. The mutex is not recursive: between Lock and Unlock no other operation of
// this proxy may be called on the same thread.
class TSatelliteInfoProxy
{
public:
    TSatelliteInfoProxy();
    virtual ~TSatelliteInfoProxy() = default;

    static QMutex Mutex;

    SSatelliteSummary GetSatelliteSummary() const;
    void SetSatelliteSummary(const SSatelliteSummary &summary);
    SSatelliteTable GetSatelliteTable() const;
    void SetSatelliteTable(const SSatelliteTable &table);

    quint8 GetSatellitesUsed() const;
    void SetSatellitesUsed(quint8 count);
    quint8 GetSpareCount1() const;
    void SetSpareCount1(quint8 count);
    quint8 GetSpareCount2() const;
    void SetSpareCount2(quint8 count);
    int GetCorrectionAge() const;
    void SetCorrectionAge(int seconds);
    float GetHDOP() const;
    void SetHDOP(float value);
    float GetPDOP() const;
    void SetPDOP(float value);
    float GetVDOP() const;
    void SetVDOP(float value);

    void Lock();
    void Unlock();

private:
    TSatelliteInfo *m_Target;
};

#endif
