#include "TSectionAndRateControlEngine.h"

TSectionAndRateControlEngine *SectionAndRateControlEngine = nullptr;

TSectionAndRateControlEngine::TSectionAndRateControlEngine(QObject *parent)
    : TControllerEngine(parent)
{
}

TSectionAndRateControlEngine::~TSectionAndRateControlEngine() = default;

TTankRateState TSectionAndRateControlEngine::GetTankRateState(int, TInternalChannel)
{
    return TTankRateState();
}

TControllerRateState TSectionAndRateControlEngine::GetControllerRateState(int)
{
    return TControllerRateState();
}

QString TSectionAndRateControlEngine::GetChannelDisplayName(int channel, TInternalChannel)
{
    return tr("Channel %1").arg(channel + 1);
}

void TSectionAndRateControlEngine::OnChannelConfigurationChanged(int)
{
}

void TSectionAndRateControlEngine::OnIncrementApplicationRate(int)
{
}

void TSectionAndRateControlEngine::RefreshAllViews()
{
    emit RefreshView();
}
