#ifndef TLIVERATERANGELIMITS_H
#define TLIVERATERANGELIMITS_H

#include "TLiveRangeLimits.h"

#include <QObject>
#include <QPointer>

class TChannelPrescriptions;
class TJobInfo;

// The rates of one product channel: those applied in the job so far, and those that
// the channel's prescription asks for.
class TLiveRateRangeLimits : public TLiveRangeLimits
{
public:
    explicit TLiveRateRangeLimits(int channel);

    void SetChannel(int channel) { m_channel = channel; }
    void SetJobInfo(TJobInfo *jobInfo) { m_jobInfo = jobInfo; }
    // A thread that is also a QObject is followed: once it is gone its prescriptions are
    // none, whoever still holds these limits.
    void SetVRCThread(TChannelPrescriptions *vrcThread);

    // The applied range is valid only once something above its minimum was applied.
    TRangeLimitPair GetRangeLimits() const override;
    // The central percentage of the rates recorded on the channel's coverage path,
    // weighted by area.
    TRangeLimitPair GetFocusedRangeLimits(double percentage) const override;
    bool IsAvailable() const override;
    // From the loaded DBF table or the ISO XML task of the channel; not valid without.
    TRangeLimit GetPrescriptionRange() const;

private:
    QString AppliedRangeName() const;

    int m_channel;
    TJobInfo *m_jobInfo = nullptr;
    TChannelPrescriptions *m_vrcThread = nullptr;
    // The prescriptions as a QObject, null once they are destroyed; unset for prescriptions
    // that are no QObject.
    QPointer<QObject> m_vrcObject;
    bool m_vrcFollowed = false;
};

#endif
