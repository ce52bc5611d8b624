#ifndef TREMOTEVIEWECUMANAGER_H
#define TREMOTEVIEWECUMANAGER_H

#include <QObject>
#include <QString>
#include <QVector>

// One map-coverage trigger a remote-view ECU announced: whether the operator enabled it
// and whether the ECU has started it.
struct RemoteViewECUTrigger
{
    QString name;
    bool enabled = false;
    bool started = false;
};

// What an outside remote-view ECU client announces about its ECU, and the triggers
// through which it follows the console.
class TRemoteViewECUManager : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxTriggers = 32;
    // The enabled state of trigger i is this parameter plus i.
    static constexpr int FirstTriggerEnabledParam = 8247;

    TRemoteViewECUManager();

    // Once, after the screens exist: the client may start. Later calls do nothing.
    void SetReady();
    bool IsReady() const { return m_Ready; }

    // The ECU type the client last announced; "N/A" until then.
    virtual QString GetECUType() const { return m_ECUType; }
    QString GetECUName() const { return m_ECUName; }
    QString GetECUFirmware() const { return m_ECUFirmware; }
    // Whether the client has told anything about its ECU yet.
    bool HasECUDetails() const { return m_HasDetails; }
    const QVector<RemoteViewECUTrigger> &GetTriggers() const { return m_Triggers; }

signals:
    void RemoteViewECUReady();
    void ECUTriggerChanged(const QString &name, bool enabled, bool started);
    void TriggerAdded();

public slots:
    void SetECUType(const QString &type);
    void SetECUName(const QString &name);
    void SetECUFirmware(const QString &firmware);
    // False when the trigger is known already or the ECU has all the triggers it may.
    bool AddECUTrigger(const QString &name);

private slots:
    // An enabled state changed: each trigger whose state is new is announced.
    void OnTriggerEnabledChanged();

private:
    bool m_Ready = false;
    bool m_HasDetails = false;
    QString m_ECUType = QStringLiteral("N/A");
    QString m_ECUName;
    QString m_ECUFirmware;
    QVector<RemoteViewECUTrigger> m_Triggers;
};

#endif
