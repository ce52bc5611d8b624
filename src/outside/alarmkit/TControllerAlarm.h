#ifndef TCONTROLLERALARM_H
#define TCONTROLLERALARM_H

#include "TAlarm.h"

// An alarm of one implement channel. Its display and long texts name the channel
// where they hold "%1"; the channel's name comes from the implement in use.
class TControllerAlarm : public TAlarm
{
    Q_OBJECT

public:
    TControllerAlarm(int channel, int paramId, const QString &name, int priority, int audioType, int displayTime,
                     EDiagnosticComponent component, int troubleCodeNumber, EDTCSeverity severity,
                     const QString &displayString, const QString &longString);

    int GetChannel() const { return m_Channel; }
    void SetChannelName(const QString &channelName);

private:
    const int m_Channel;
    const QString m_DisplayTemplate;
    const QString m_LongTemplate;
};

#endif
