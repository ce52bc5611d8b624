#ifndef TTCIMPLEMENT_H
#define TTCIMPLEMENT_H

#include "TBaseECULogic.h"
#include "TBaseECURateLogic.h"
#include "TTaskControllerPools.h"

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QVector>

#include <atomic>

namespace Implement_control {
class ECU;
}

// The ISOBUS implement the console's task controller serves, as this plug-in's logics
// see it: the booms and rate channels of its device description, the setpoints sent to
// it and the actual states and rates it reports back (ISO 11783-10 process data,
// ISO 11783-11 DDIs). One implement at a time: the first activated pool with sections or
// a rate. Any thread; the object serialises itself.
class TTCImplement : public QObject
{
    Q_OBJECT

public:
    // A boom: the device element that holds its sections, and each section's width.
    struct SBoom
    {
        int element = 0;
        QString designator;
        QVector<double> widths;   // metres, in section order
        // Metres: behind the hitch, to the right of the hitch, from the foremost to the
        // rearmost section.
        double inlineOffset = 0;
        double lateralOffset = 0;
        double depth = 0;
    };
    // A rate channel: the element with the setpoint rate, which DDIs it uses, its boom.
    struct SChannel
    {
        int element = 0;
        QString designator;
        quint16 setpointDdi = 0;
        quint16 actualDdi = 0;
        int boom = 0;
    };

    // The ISO manager serves its pools through TTaskControllerPools; another object, none.
    TTCImplement(QObject *featureManager, QObject *isoManager);
    ~TTCImplement() override;

    // What a pool describes; empty without a pool.
    static QVector<SBoom> BoomsOf(const Implement_control::ECU &ecu);
    static QVector<SChannel> ChannelsOf(const Implement_control::ECU &ecu, const QVector<SBoom> &booms);

    // Lets go of the console's ISO manager and of the pool: the configuration is torn down.
    void Detach();

    bool HasPool() const;
    int SectionCount(int boom) const;
    double SectionWidth(int boom, int section) const;
    // Sends the boom's section states as Setpoint Condensed Work State where they differ
    // from what was sent last.
    void SendSections(int boom, const TBoomSectionState &states);
    // The sections' actual states as the implement reported them; all off until it did.
    TBoomSectionState ActualSections(int boom) const;
    // The channel's rate in the console's unit (litres or kilograms per hectare).
    void SendRate(int channel, float rate);
    float ActualRate(int channel) const;

public slots:
    void OnTCPoolActivated(Implement_control::ECU *ecu);
    void OnTCPoolDeleted(Implement_control::ECU *ecu);
    void OnValue(uint element, uint ddi, int value, uint objectId);

private:
    void ForgetPoolLocked();
    // The pools while the ISO manager lives; null after it went or the plug-in detached.
    TTaskControllerPools *PoolsLocked() const { return m_isoManager ? m_pools : nullptr; }

    QObject *const m_featureManager;
    mutable QMutex m_mutex;
    // The console may delete its ISO manager without tearing this plug-in down first.
    QPointer<QObject> m_isoManager;
    TTaskControllerPools *const m_pools;
    Implement_control::ECU *m_ecu = nullptr;
    QVector<SBoom> m_booms;
    QVector<SChannel> m_channels;
    // Per boom, per group of sixteen sections: sent and reported condensed work states.
    QVector<QVector<qint64>> m_sent;
    QVector<QVector<quint32>> m_actual;
    // Per boom, the sections the implement reports not installed: a pool kept under its
    // structure label may describe more sections than the implement now has.
    QVector<QVector<bool>> m_notInstalled;
    QVector<qint32> m_actualRates;
    QVector<qint64> m_sentRates;
};

// A boom's section control on the ISOBUS implement.
class TTCBoomLogic : public TBaseECULogic
{
public:
    TTCBoomLogic(int boom, TTCImplement *implement) : TBaseECULogic(boom), m_implement(implement) {}

    int GetSectionCount() const override { return m_implement->SectionCount(GetBoom()); }
    double GetSectionWidth(int section) const override { return m_implement->SectionWidth(GetBoom(), section); }
    // The implement has no switches of its own here: every section may work.
    TBoomSectionState GetRequestedSectionStates() const override
    {
        return TBoomSectionState(unsigned(GetSectionCount()), true);
    }
    void SetScheduledSectionStates(const TBoomSectionState &states) override;
    // What the map paints is what the implement reports it does.
    TBoomSectionState GetSectionStates() const override { return m_implement->ActualSections(GetBoom()); }
    bool IsReady() const override { return m_implement->HasPool(); }

private:
    TTCImplement *const m_implement;
};

// A product channel's rate on the ISOBUS implement.
class TTCRateLogic : public TBaseECURateLogic
{
public:
    TTCRateLogic(int channel, TTCImplement *implement) : TBaseECURateLogic(channel), m_implement(implement) {}

    void SetPrescribedRate(float rate, int mode) override;
    // Each epoch: without a prescription the implement is set the operator's target rate.
    void SetChannelSectionStates(const TBoomSectionState &states, int index) override;
    SChannelStatus GetChannelStatus(int index) const override;
    bool IsReady() const override { return m_implement->HasPool(); }

private:
    TTCImplement *const m_implement;
    std::atomic<bool> m_prescribed {false};
};

#endif
