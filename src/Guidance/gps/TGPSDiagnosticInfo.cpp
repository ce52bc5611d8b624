/*
 * Stamps a new record with the local time of day.
 */
#include "TGPSDiagnosticInfo.h"

#include "TLocalTime.h"

TGPSDiagnosticInfo::TGPSDiagnosticInfo()
    : m_Time(TLocalTime::currentTime())
{
}
