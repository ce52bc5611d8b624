#ifndef TWORLDMODELSERVICES_H
#define TWORLDMODELSERVICES_H

#include "ESectionOperatingState.h"
#include "TUnits.h"

#include <QList>

#include <vector>

class QByteArray;
class TBaseParamGetter;
class TFeatureManager;
class TWorldPoint;

// What the guidance patterns and the coverage ask of the console's central controller:
// the links to the receiver and the steering controller, the working width it keeps and
// the implement's channels. The controller implements it and installs it in
// WorldModelServicesPtr while it exists; without it nothing is sent and there are no
// channels.
class TWorldModelServices
{
public:
    virtual ~TWorldModelServices() = default;

    // Hands the pattern's base position to the receiver.
    virtual int SendGuidelineToReceiver(QByteArray &basePosition) = 0;
    // True when the steering controller confirmed the pivot.
    virtual bool SendPivotToSteering(const TWorldPoint &centre, double radius) = 0;
    // The implement's working width, metres.
    virtual float GetWorkingWidth() const = 0;

    // The console's feature manager, null while it has none.
    virtual TFeatureManager *GetFeatureManager() const = 0;
    // The rate and further channels of the profile (null: the current one).
    virtual int CountRateChannels(const TBaseParamGetter *profile) const = 0;
    virtual QList<int> GetRateChannelList(const TBaseParamGetter *profile, bool includeDisabled) const = 0;
    virtual QList<int> GetAuxiliaryChannelList(const TBaseParamGetter *profile, bool includeDisabled) const = 0;
    // The unit a channel's rate is shown in, from the implement's configuration and the
    // job's; unit stays as it is without a feature manager.
    virtual void GetRateUnitInfo(const TBaseParamGetter &profile, int channel, const TBaseParamGetter &job,
                                 TUnits::TUnitInfo &unit) const = 0;
    // The operating states of a boom's sections; empty without the boom's logic.
    virtual std::vector<ESectionOperatingState> GetSectionOperatingStates(int boom) const = 0;
};

extern TWorldModelServices *WorldModelServicesPtr;

#endif
