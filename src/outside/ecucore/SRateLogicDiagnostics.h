#ifndef SRATELOGICDIAGNOSTICS_H
#define SRATELOGICDIAGNOSTICS_H

#include <QtGlobal>

#include <array>
#include <cstddef>

// The measurements a rate channel's ECU reports for diagnostics, laid out as the ECU
// sends them (little-endian). The reserved fields are the ECU's own.
struct SRateLogicDiagnosticRecord
{
    float Reserved0 = 0.0f;
    float PackForce = 0.0f;
    float Reserved8[2] = {};
    float DraftForce = 0.0f;
    float Reserved20[2] = {};
    float HydraulicPressure = 0.0f;
    float Reserved32[5] = {};
    float SetPeriod = 0.0f;
    float ActualPeriod = 0.0f;
    quint32 PulseCount = 0;
    qint32 FluctuationRpmCount = 0;
    quint16 SetADC = 0;
    quint16 ActualADC = 0;
    quint16 PressureADC = 0;
    quint16 Reserved74 = 0;
    float RequestedRate = 0.0f;
    float ActualRate = 0.0f;
    float MinimumRate = 0.0f;
    float MaximumRate = 0.0f;
    float MinimumRateRelativeError = 0.0f;
    float MaximumRateRelativeError = 0.0f;
    float FlowRate = 0.0f;
    float PWM = 0.0f;
    float Reserved108 = 0.0f;
    float ShaftRPM = 0.0f;
};

static_assert(offsetof(SRateLogicDiagnosticRecord, PackForce) == 4, "pack force");
static_assert(offsetof(SRateLogicDiagnosticRecord, DraftForce) == 16, "draft force");
static_assert(offsetof(SRateLogicDiagnosticRecord, HydraulicPressure) == 28, "hydraulic pressure");
static_assert(offsetof(SRateLogicDiagnosticRecord, SetPeriod) == 52, "set period");
static_assert(offsetof(SRateLogicDiagnosticRecord, ActualPeriod) == 56, "actual period");
static_assert(offsetof(SRateLogicDiagnosticRecord, PulseCount) == 60, "pulse count");
static_assert(offsetof(SRateLogicDiagnosticRecord, FluctuationRpmCount) == 64, "fluctuation count");
static_assert(offsetof(SRateLogicDiagnosticRecord, SetADC) == 68, "set ADC");
static_assert(offsetof(SRateLogicDiagnosticRecord, ActualADC) == 70, "actual ADC");
static_assert(offsetof(SRateLogicDiagnosticRecord, PressureADC) == 72, "pressure ADC");
static_assert(offsetof(SRateLogicDiagnosticRecord, RequestedRate) == 76, "requested rate");
static_assert(offsetof(SRateLogicDiagnosticRecord, ActualRate) == 80, "actual rate");
static_assert(offsetof(SRateLogicDiagnosticRecord, MinimumRate) == 84, "minimum rate");
static_assert(offsetof(SRateLogicDiagnosticRecord, MaximumRate) == 88, "maximum rate");
static_assert(offsetof(SRateLogicDiagnosticRecord, MinimumRateRelativeError) == 92, "minimum rate error");
static_assert(offsetof(SRateLogicDiagnosticRecord, MaximumRateRelativeError) == 96, "maximum rate error");
static_assert(offsetof(SRateLogicDiagnosticRecord, FlowRate) == 100, "flow rate");
static_assert(offsetof(SRateLogicDiagnosticRecord, PWM) == 104, "PWM");
static_assert(offsetof(SRateLogicDiagnosticRecord, ShaftRPM) == 112, "shaft RPM");

// How the channel's ECU wants its rates shown; byte 2 says whether its minimum and
// maximum rates carry their relative errors.
struct SRateDisplayRecord
{
    std::array<quint8, 8> Bytes {};

    bool ShowsRelativeError() const { return Bytes[2] != 0; }
};

// The seeder's section monitor: the speed of the monitored section and the counts it
// keeps for it.
struct SSectionMonitorRecord
{
    float Speed = 0.0f;
    float R = 0.0f;
    qint32 B = 0;
    qint32 S = 0;
    qint32 T = 0;
};

static_assert(offsetof(SSectionMonitorRecord, R) == 4, "r");
static_assert(offsetof(SSectionMonitorRecord, B) == 8, "b");
static_assert(offsetof(SSectionMonitorRecord, S) == 12, "s");
static_assert(offsetof(SSectionMonitorRecord, T) == 16, "t");

// The implement's message counts: word 0 received, word 1 missed in all, then the missed
// counts of the ECUs (1 to 15) and of the polls (from 0).
constexpr int CommsStatisticsWords = 51;
using TCommsStatistics = std::array<qint32, CommsStatisticsWords>;

#endif
