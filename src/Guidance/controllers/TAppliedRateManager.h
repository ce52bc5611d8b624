#ifndef TAPPLIEDRATEMANAGER_H
#define TAPPLIEDRATEMANAGER_H

#include <QObject>

// Records the rates the implement applied, per channel.
class TAppliedRateManager : public QObject
{
    Q_OBJECT

public:
    // Becomes the one manager behind AppliedRateManagerPtr.
    TAppliedRateManager();
    ~TAppliedRateManager() override;
};

// The one applied-rate manager; null before it exists and after it is gone.
extern TAppliedRateManager *AppliedRateManagerPtr;

#endif
