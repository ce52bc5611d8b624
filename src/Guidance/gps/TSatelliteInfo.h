/*
 * Keeps the latest satellite summary and table as two values that are copied in and out. The
 * single-value accessors work on fields of the same summary, so storing a whole summary replaces
 * whatever they set before.
 */
#ifndef TSATELLITEINFO_H
#define TSATELLITEINFO_H

#include "SSatelliteSummary.h"
#include "SSatelliteTable.h"

// The satellite part of the information object: the latest summary and table. It
// takes no lock; every access goes through TSatelliteInfoProxy.
class TSatelliteInfo
{
public:
    TSatelliteInfo() = default;
    virtual ~TSatelliteInfo() = default;

    // Returned by value, so the caller's copy stays unchanged when a later set replaces the member
    // after the proxy has released its lock.
    SSatelliteSummary GetSatelliteSummary() const { return m_Summary; }
    void SetSatelliteSummary(const SSatelliteSummary &summary) { m_Summary = summary; }
    SSatelliteTable GetSatelliteTable() const { return m_Table; }
    void SetSatelliteTable(const SSatelliteTable &table) { m_Table = table; }

    quint8 GetSatellitesUsed() const { return m_Summary.SatellitesUsed; }
    void SetSatellitesUsed(quint8 count) { m_Summary.SatellitesUsed = count; }
    quint8 GetSpareCount1() const { return m_Summary.SpareCount1; }
    void SetSpareCount1(quint8 count) { m_Summary.SpareCount1 = count; }
    quint8 GetSpareCount2() const { return m_Summary.SpareCount2; }
    void SetSpareCount2(quint8 count) { m_Summary.SpareCount2 = count; }
    int GetCorrectionAge() const { return m_Summary.CorrectionAge; }
    // Changes this one field and leaves the rest of the summary as it was, as the other
    // single-value setters do.
    void SetCorrectionAge(int seconds) { m_Summary.CorrectionAge = seconds; }
    float GetHDOP() const { return m_Summary.HDOP; }
    void SetHDOP(float value) { m_Summary.HDOP = value; }
    float GetPDOP() const { return m_Summary.PDOP; }
    void SetPDOP(float value) { m_Summary.PDOP = value; }
    float GetVDOP() const { return m_Summary.VDOP; }
    void SetVDOP(float value) { m_Summary.VDOP = value; }

private:
    SSatelliteSummary m_Summary;
    SSatelliteTable m_Table;
};

#endif
