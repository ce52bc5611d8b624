#ifndef TMMIMANAGER_H
#define TMMIMANAGER_H

#include <QObject>

class TAlarmManager;
class TAppFeatures;
class TISO_Manager;

// The hard-key device: detects the key box, decodes its keys and rotary knob and
// drives its backlight.
class TMMIManager : public QObject
{
    Q_OBJECT

public:
    TMMIManager(TISO_Manager *iso, TAlarmManager *alarms, TAppFeatures *features);

    void Start();
    void Stop();
    bool IsStarted() const { return m_started; }

public slots:
    void OnBrightnessChanged(double brightness);

private:
    bool m_started = false;
};

#endif
