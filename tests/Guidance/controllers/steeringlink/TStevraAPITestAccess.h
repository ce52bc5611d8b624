/*
 * Gives tests static access to members that TStevraAPI keeps to itself. Accessors returning a
 * reference let a test force a state as well as read it, while those returning a value only show
 * what the link has reached. UpdateLinkState runs the link's own method for one step, and the two
 * block accessors copy out raw bytes from which BlockValue picks single values.
 */
#ifndef TSTEVRAAPITESTACCESS_H
#define TSTEVRAAPITESTACCESS_H

#include "TStevraAPI.h"

// The steering link's link state and blocks, which nothing outside it reads.
class TStevraAPITestAccess
{
public:
    static std::atomic<int> &State(TStevraAPI &link) { return link.m_ConnectionState; }
    static void SetMatches(TStevraAPI &link, bool profile, bool geometry)
    {
        link.m_ProfileMatches = profile;
        link.m_GeometryMatches = geometry;
    }
    static bool LinkFlag(const TStevraAPI &link) { return link.m_LinkFlag; }
    static bool HydraulicPending(const TStevraAPI &link) { return link.m_HydraulicCalibrationPending; }
    static int Countdown(const TStevraAPI &link) { return link.m_Countdown; }
    static bool &GeometrySent(TStevraAPI &link) { return link.m_GeometrySent; }
    static bool ProfileMatches(const TStevraAPI &link) { return link.m_ProfileMatches; }
    static bool GeometryMatches(const TStevraAPI &link) { return link.m_GeometryMatches; }
    static bool &HydraulicCalibrationPending(TStevraAPI &link) { return link.m_HydraulicCalibrationPending; }
    static bool &CalibrationResultsPending(TStevraAPI &link) { return link.m_CalibrationResultsPending; }
    static bool CorrectionPending(const TStevraAPI &link) { return link.m_CorrectionPending; }
    static QByteArray Profile(const TStevraAPI &link)
    {
        return QByteArray(link.m_VehicleProfile, sizeof link.m_VehicleProfile);
    }
    static QByteArray Geometry(const TStevraAPI &link)
    {
        return QByteArray(link.m_VehicleGeometry, sizeof link.m_VehicleGeometry);
    }
    // The counter is static in TStevraAPI, so it is shared by all links, and a value left by one
    // test is still there for the next.
    static int &TickCount() { return TStevraAPI::s_TickCount; }
    static int UpdateLinkState(TStevraAPI &link) { return link.UpdateLinkState(); }
    static float RecordingSpacing(const TStevraAPI &link) { return link.m_RecordingSpacing; }
    static float RecordingAngle(const TStevraAPI &link) { return link.m_RecordingAngle; }
};

template <typename T>
T BlockValue(const QByteArray &block, int offset)
{
    // Copying the bytes avoids a misaligned read, since offset may be any byte position. T must be
    // trivially copyable and offset + sizeof(T) must not go past the end of the block.
    T value {};
    std::memcpy(&value, block.constData() + offset, sizeof value);
    return value;
}

#endif
