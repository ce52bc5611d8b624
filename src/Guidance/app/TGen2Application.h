#ifndef TGEN2APPLICATION_H
#define TGEN2APPLICATION_H

#include "TGen2Component.h"

#include <QApplication>
#include <QString>

class QSocketNotifier;

// The component that is also the Qt application: busy-screen background, the SIGTERM
// channel into the event loop, the configuration store and the global settings.
class TGen2Application : public QApplication, public TGen2Component
{
    Q_OBJECT

public:
    TGen2Application(int &argc, char **argv);
    ~TGen2Application() override;

    virtual void PreInitialise() override;
    virtual void Initialise() override;
    virtual void InitialiseSettings() override;
    // Console- and brand-specific parameter defaults, applied once the settings exist.
    virtual void ApplyConfigurationDefaults();
    virtual void Finalise() override;
    virtual void RecreateScreens() override;
    virtual void SetupLanguages() override;
    // The screen shown once start-up is complete.
    virtual int GetStartScreenId() = 0;

    // Turns SIGTERM and SIGINT into TermSignal() from the program's first instruction: the
    // channel and the handlers are set up here, before any Qt object exists, and the two
    // signals unblocked; what the signal handler sends waits in the channel until the
    // application reads it. False when any of it cannot be set up.
    static bool CatchStopSignals();

signals:
    void RequestPowerDown();
    void showBrightnessMessage();
    void decreaseBrightness(double value);
    void decreaseBrightness();
    void increaseBrightness(double value);
    void increaseBrightness();
    void cycleBrightnessMode();
    void TermSignal();

public slots:
    void handleSigTerm();

protected:
    // The byte the signal handler sends; anything else on the channel is ignored.
    static constexpr unsigned char SigTermByte = 0xA5;

    // Written by the signal handler, read by the notifier.
    static int SigTermFd[2];

    QString m_ApplicationName;
    QString m_SoftwareVersion;

private:
    static int InstallSignalHandlers();
    static void SigTermHandler(int signal);

    QSocketNotifier *m_SigTermNotifier = nullptr;
};

#endif
