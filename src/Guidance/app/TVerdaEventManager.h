#ifndef TVERDAEVENTMANAGER_H
#define TVERDAEVENTMANAGER_H

#include "TBrightnessController.h"

#include <QObject>

class TAppFeatures;

// The console's system event manager: it watches the system state and turns system
// signals into the operator's alarms and dialogs. It lives in the GUI thread.
class TVerdaEventManager : public QObject
{
    Q_OBJECT

public:
    explicit TVerdaEventManager(TAppFeatures *features);

signals:
    void USBPresent(bool enable);
    void LegalAcknowledged();

public slots:
    // The operator acknowledged the legal notice (or the brand has none): everything
    // that waits for it may go on.
    void OnLegalAcknowledged();
    void onBrightnessChanged(TBrightnessController::Mode mode, double value);
    void showBrightnessMessage();

private:
    TAppFeatures *m_Features;
};

#endif
