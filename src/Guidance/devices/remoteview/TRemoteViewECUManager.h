#ifndef TREMOTEVIEWECUMANAGER_H
#define TREMOTEVIEWECUMANAGER_H

#include <QObject>
#include <QString>

// What an outside remote-view ECU client announces about its ECU, and the triggers
// through which it follows the console.
class TRemoteViewECUManager : public QObject
{
    Q_OBJECT

public:
    TRemoteViewECUManager();

    // Once, after the screens exist: the client may start. Later calls do nothing.
    void SetReady();
    bool IsReady() const { return m_Ready; }

    // The ECU type the client last announced; empty until then.
    virtual QString GetECUType() const { return m_ECUType; }

signals:
    void RemoteViewECUReady();

public slots:
    void SetECUType(const QString &type) { m_ECUType = type; }

private:
    bool m_Ready = false;
    QString m_ECUType;
};

#endif
