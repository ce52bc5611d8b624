/*
 * Spreads the usable tank contents over the hectares still to be worked and writes the result as
 * the channel's prescribed rate, so that the tank is down to its reserve when the field is
 * finished. Activation records each channel's requested rate and reserve and starts a one-second
 * timer; every tick recalculates the ideal rate, decides whether regulation may begin, writes a
 * rate that differs enough and sets the status. The tick also ends the mode once the job or the
 * boundary is gone. The getters read the per-channel figures under the same mutex that the update
 * and the switching hold while they change them.
 */
#include "TWorkToZeroController.h"

#include "ConsoleAccess.h"
#include "ControllersNumbers.h"

#include "TBaseECURateLogic.h"
#include "TBoundaryController.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TGPSInfoProxy.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TUnits.h"
#include "TVerdaController.h"

#include <QMutexLocker>
#include <QReadLocker>
#include <QTimer>

#include <algorithm>

namespace {

// The tank capacity and capacity factor ids are those of channel 0; the channel number is added to
// reach another channel's parameter, so channel 2 reads 6890 and 7007.
constexpr EParamID TankCapacityParam = EParamID(6888);
constexpr EParamID CapacityFactorParam = EParamID(7005);
constexpr EParamID ModeParam = EParamID(14372);
constexpr EParamID ReservePercentParam = EParamID(14373);
constexpr EParamID MinimumDeviationParam = EParamID(14374);
constexpr EParamID UpperAutoActivationParam = EParamID(14375);
constexpr EParamID LowerAutoActivationParam = EParamID(14376);
constexpr EParamID UpperWarningParam = EParamID(14377);
constexpr EParamID LowerWarningParam = EParamID(14378);
constexpr int Sprayer = 0;
constexpr int AutoMode = 1;
constexpr int UpdateInterval = 1000;

bool IsTaskDataEnabled()
{
    return VerdaControllerPtr && VerdaControllerPtr->IsTaskDataEnabled();
}

// The deviation of value from reference in percent; 0 without a reference.
float Deviation(float value, float reference)
{
    // A value of 80 against a reference of 100 gives -20, and 120 gives 20. The sign matters to
    // callers, which compare it with separate lower and upper limits.
    return reference != 0.0f ? (value - reference) / reference * 100.0f : 0.0f;
}

// Hectares of the field still to be worked by the first area counter: the field's
// inclusion area less the area covered inside it. The covered pixels are calibrated
// against whole cells and can come out a little larger than the region, so a negative
// rest counts as nothing left; it must never turn into a negative rate.
float RemainingHectares()
{
    if (!JobInfoPtr)
        return 0.0f;
    float remaining = 0.0f;
    {
        // Both areas are read under one lock so that they belong to the same state of the job.
        // With 50000 square metres inside the boundary and 30000 covered, 2 hectares remain.
        QReadLocker locker(&JobInfoPtr->GetLock());
        remaining = JobInfoPtr->GetBoundaryArea() - JobInfoPtr->GetCoveredArea(0);
    }
    return std::max(float(TUnits::ConvertSqMetersToHectares(remaining)), 0.0f);
}

} // namespace

TWorkToZeroController::TWorkToZeroController() : m_timer(new QTimer(this))
{
    m_timer->setInterval(UpdateInterval);
    connect(m_timer, &QTimer::timeout, this, &TWorkToZeroController::OnUpdate);
}

TWorkToZeroController::~TWorkToZeroController() = default;

TWorkToZeroController *TWorkToZeroController::Instance()
{
    // The first call creates the controller and its timer in the calling thread, and the timer
    // needs that thread's event loop to fire.
    static TWorkToZeroController controller;
    return &controller;
}

bool TWorkToZeroController::IsAvailable()
{
    TFeatureManager *features = ConsoleFeatures();
    if (!features || !ConfigManager)
        return false;
    // Working to zero runs a single tank of a sprayer empty under rate control.
    const bool rateControl = features->IsRateControlAvailable();
    return ConfigManager->GetParam(ImplementTypeParam).toInt() == Sprayer
        && ConfigManager->GetParam(ChannelCountParam).toInt() == 1 && rateControl;
}

bool TWorkToZeroController::ShouldDeactivate()
{
    // Without an active boundary there is no field area to divide the tank contents by, so a lost
    // boundary ends the mode just as a finished job does.
    if (!VerdaControllerPtr || !VerdaControllerPtr->IsJobActive())
        return true;
    return !BoundaryControllerPtr || !BoundaryControllerPtr->HasActiveBoundary();
}

bool TWorkToZeroController::IsActive() const
{
    QMutexLocker locker(&m_mutex);
    return m_timer && m_timer->isActive();
}

int TWorkToZeroController::GetChannelValue(unsigned channel) const
{
    QMutexLocker locker(&m_mutex);
    return channel < ChannelCount ? m_status[channel] : 0;
}

float TWorkToZeroController::GetOriginalRate(unsigned channel) const
{
    QMutexLocker locker(&m_mutex);
    return channel < ChannelCount ? m_originalRate[channel] : 0.0f;
}

float TWorkToZeroController::GetIdealRate(unsigned channel) const
{
    QMutexLocker locker(&m_mutex);
    return channel < ChannelCount ? m_idealRate[channel] : 0.0f;
}

// Activating again while running starts over: regulation is locked again and the rate requested at
// that moment becomes the new original rate.
void TWorkToZeroController::OnSetActive(bool isActive)
{
    TFeatureManager *features = ConsoleFeatures();
    if (!features)
        return;
    QMutexLocker locker(&m_mutex);
    if (!m_timer)
        return;
    const bool taskData = IsTaskDataEnabled();
    if (isActive) {
        const float reservePercent = ConsoleParam(ReservePercentParam).toFloat();
        for (unsigned i = 0; i < ChannelCount; ++i) {
            m_regulating[i] = false;
            m_regulationAllowed[i] = false;
            m_originalRate[i] = 0.0f;
            m_reserve[i] = 0.0f;
            m_idealRate[i] = 0.0f;
            m_status[i] = Active;
            TBaseECURateLogic *rate = features->GetRateLogic(int(i));
            if (!rate)
                continue;
            // Task data would otherwise keep writing its own rates over ours.
            if (taskData) {
                rate->SetTaskDataRateControl(false);
                rate->SetPrescriptionMissing(true);
            }
            m_originalRate[i] = std::max(rate->GetChannelStatus(0).RequestedRate, 0.0f);
            const float full = float(ConsoleParam(EParamID(TankCapacityParam + int(i))).toDouble()
                                     * ConsoleParam(EParamID(CapacityFactorParam + int(i))).toDouble());
            // A capacity of 1000 with a factor of 1 and a reserve of 5 percent holds back 50,
            // which the update subtracts from the tank contents.
            m_reserve[i] = std::max(full, 0.0f) * reservePercent / 100.0f;
        }
        // The timer starts before the first update because that update may switch the mode off
        // again; in the reverse order the timer would be left running.
        m_timer->start(UpdateInterval);
        OnUpdate();
        return;
    }
    m_timer->stop();
    for (unsigned i = 0; i < ChannelCount; ++i) {
        TBaseECURateLogic *rate = features->GetRateLogic(int(i));
        if (!rate)
            continue;
        if (taskData) {
            rate->SetTaskDataRateControl(true);
            rate->SetPrescriptionMissing(false);
        }
        // The rate last written stays in force at the channel.
        m_idealRate[i] = 0.0f;
        m_originalRate[i] = 0.0f;
        m_status[i] = Inactive;
    }
}

void TWorkToZeroController::OnUpdate()
{
    if (ShouldDeactivate()) {
        OnSetActive(false);
        return;
    }
    TFeatureManager *features = ConsoleFeatures();
    if (!features)
        return;
    // The count is raised to at least 0 before the conversion, since a negative number would turn
    // into a huge unsigned one.
    const unsigned channels = unsigned(std::max(features->GetRateChannelCount(), 0));
    if (channels == 0)
        return;
    // Without a fix the last figures stand until one returns.
    if (TGPSInfoProxy().GetFixQuality() == 0)
        return;
    const bool autoMode = ConsoleParam(ModeParam).toInt() == AutoMode;
    const float minimumDeviation = ConsoleParam(MinimumDeviationParam).toFloat();
    const float upperAutoActivation = ConsoleParam(UpperAutoActivationParam).toFloat();
    const float lowerAutoActivation = ConsoleParam(LowerAutoActivationParam).toFloat();
    const float upperWarning = ConsoleParam(UpperWarningParam).toFloat();
    const float lowerWarning = ConsoleParam(LowerWarningParam).toFloat();
    const float hectares = RemainingHectares();

    for (unsigned i = 0; i < std::min(channels, ChannelCount); ++i) {
        QMutexLocker locker(&m_mutex);
        TBaseECURateLogic *rate = features->GetRateLogic(int(i));
        if (!rate)
            continue;
        const SChannelStatus status = rate->GetChannelStatus(0);
        // Contents of 450 less a reserve of 50 leave 400, which over 8 hectares gives an ideal
        // rate of 50. Contents below the reserve count as nothing usable, and with no hectares
        // left the ideal rate is 0 instead of a division by zero.
        const float usable = std::max(std::max(status.TankContents, 0.0f) - m_reserve[i], 0.0f);
        const float ideal = hectares != 0.0f ? usable / hectares : 0.0f;
        m_idealRate[i] = ideal;
        const float original = m_originalRate[i];

        // Every comparison below is false for an undefined number, so a NaN neither
        // unlocks regulation, nor writes a rate, nor warns.
        if (!m_regulationAllowed[i]) {
            const float fromOriginal = Deviation(ideal, original);
            // In automatic mode regulation waits until the ideal rate has left the band around the
            // original one: with limits of -10 and 10 and an original rate of 100, an ideal rate
            // of 112 unlocks it. The permission then stays until the next activation, even if the
            // ideal rate returns to the band.
            if (!autoMode || fromOriginal <= lowerAutoActivation || fromOriginal >= upperAutoActivation)
                m_regulationAllowed[i] = true;
        }
        if (!m_regulationAllowed[i]) {
            m_status[i] = Active;
            continue;
        }
        float requested = status.RequestedRate > 0.0f ? status.RequestedRate : 0.0f;
        const float fromRequested = requested > 0.0f ? Deviation(ideal, requested) : 0.0f;
        // Small differences are left alone so that the rate is not rewritten every second. With a
        // minimum of 5 percent and 100 requested, 103 changes nothing while 106 is written. A
        // requested rate of zero counts as no deviation.
        if (fromRequested <= -minimumDeviation || fromRequested >= minimumDeviation) {
            rate->SetPrescribedRate(ideal, 0);
            m_regulating[i] = true;
            // The rate is read back after the write so that the warning is judged by what the
            // channel now requests, not by the ideal figure.
            requested = std::max(rate->GetChannelStatus(0).RequestedRate, 0.0f);
        }
        const float drift = Deviation(requested, original);
        // A warning needs a rate written since activation; a drift from the original rate that
        // arose otherwise leaves the status at Active.
        m_status[i] = m_regulating[i] && (drift <= lowerWarning || drift >= upperWarning) ? Warning : Active;
    }
}

void TWorkToZeroController::OnToggleActive()
{
    // Holding the mutex over both steps keeps another thread from switching between the query and
    // the change. IsActive and OnSetActive lock it again in the same thread, as OnUpdate does when
    // called during activation, so the mutex has to be recursive.
    QMutexLocker locker(&m_mutex);
    OnSetActive(!IsActive());
}
