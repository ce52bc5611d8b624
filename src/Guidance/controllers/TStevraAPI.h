#ifndef TSTEVRAAPI_H
#define TSTEVRAAPI_H

#include "TGPSAPI.h"
#include "TSteeringAPI.h"
#include "TStevraLink.h"

#include <QObject>
#include <QReadWriteLock>
#include <QString>

// The console's link to the auto-steering controller and the receiver built into it:
// one object that is both the steering interface and a receiver interface. The
// controller's own logic lives in the outside library "libstevracore.so.1", bound by
// its file name; the object asks that library for its link object.
class TStevraAPI : public QObject, public TSteeringAPI, public TGPSAPI
{
    Q_OBJECT

public:
    // The file the library is bound from: found by the system's library search unless
    // it names a folder.
    static QString LibraryFileName;

    explicit TStevraAPI(int receiverType);
    ~TStevraAPI() override;

    // The library bound with all five entry points: the object can steer.
    bool IsSteeringAvailable() const { return m_Available; }
    int GetReceiverType() const { return m_ReceiverType; }
    // Before the threads stop: lets the library finish its work with the controller;
    // answers the library's last word, 0 without one.
    virtual int Shutdown();

    bool IsSteeringLinkAvailable() const override;
    void SetControllerValue(int item, float value, bool send) override;
    void LoadControllerSettings(void *unused, int which) override;
    void ApplyConfiguration() override;
    double GetControllerReading(int index) const override;
    void Engage() override;
    void Disengage() override;
    bool IsEngaged() const override;
    bool ReportsOwnEngageState() const override;
    int GetReasonCodeA() const override;
    int GetReasonCodeB() const override;
    QString GetEngageStatusText(int code) const override;
    double GetLinkValueZero() const override;
    bool IsReceiverReady() const override;

    void SetupSBAS(const TCorrectionSettings &settings) override;

private:
    bool LoadSteeringLibrary();

    TStevraInitialise m_Initialise = nullptr;
    TStevraGetLink m_GetStevraLink = nullptr;
    TStevraFinalise m_Finalise = nullptr;
    TStevraWaitUntilEmpty m_WaitUntilEmpty = nullptr;
    TStevraDestroy m_Destroy = nullptr;
    TStevraLink *m_Link = nullptr;
    bool m_Available = false;
    mutable QReadWriteLock m_LinkLock;
    const int m_ReceiverType;
};

#endif
