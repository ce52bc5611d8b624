#ifndef TSECTIONANDRATECONTROLENGINE_H
#define TSECTIONANDRATECONTROLENGINE_H

#include "TControllerEngine.h"
#include "TControllerRateState.h"
#include "TTankRateState.h"

class TFeatureManager;
class TSectionAndRateControlPixmapManager;

// The internal channel of a rate channel; 0 is the channel itself.
using TInternalChannel = int;

// Base of the engines behind the section and rate controller views: it knows the feature
// manager and the number of rate channels, runs the framework's 200 ms cycle and tells the
// views that listen to RefreshView() to refresh after each update.
class TSectionAndRateControlEngine : public TControllerEngine
{
    Q_OBJECT

public:
    explicit TSectionAndRateControlEngine(QObject *parent = nullptr);
    ~TSectionAndRateControlEngine() override;

    void SetFeatureManager(TFeatureManager *featureManager) { m_FeatureManager = featureManager; }
    TFeatureManager *GetFeatureManager() const { return m_FeatureManager; }
    int GetChannelCount() const { return m_ChannelCount; }
    // The pictures the views draw their channels with (the bins); the engine owns them.
    const TSectionAndRateControlPixmapManager *GetControlPixmapManager() const { return m_ControlPixmaps; }

    // The base records are the default ones: the engines that read a logic override them.
    virtual TTankRateState GetTankRateState(int channel, TInternalChannel internalChannel);
    virtual TControllerRateState GetControllerRateState(int channel);
    virtual QString GetChannelDisplayName(int channel, TInternalChannel internalChannel);
    // Between the display name and the rate steps; the engines without a use for it
    // leave it empty.
    virtual void OnChannelConfigurationChanged(int channel);
    virtual void OnIncrementApplicationRate(int channel);

    // Emits RefreshView() for every view that shows the engine's figures.
    void RefreshAllViews();

signals:
    void RefreshView();

protected:
    TFeatureManager *m_FeatureManager = nullptr;
    int m_ChannelCount = 0;

private:
    TSectionAndRateControlPixmapManager *m_ControlPixmaps = nullptr;
};

// The one engine of the controller views that are loaded; null when none is.
extern TSectionAndRateControlEngine *SectionAndRateControlEngine;

#endif
