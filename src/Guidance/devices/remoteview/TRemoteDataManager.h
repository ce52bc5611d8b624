#ifndef TREMOTEDATAMANAGER_H
#define TREMOTEDATAMANAGER_H

#include <QObject>
#include <QTimer>

// Publishes the console's working data (job, GPS, implement, units) to the remote-view
// applications.
class TRemoteDataManager : public QObject
{
    Q_OBJECT

public:
    TRemoteDataManager();

    // Announces the data as ready and starts refreshing it every 500 ms.
    virtual void Initialise();
    bool IsInitialised() const { return m_Initialised; }
    const QTimer &GetRefreshTimer() const { return m_RefreshTimer; }
    // Whether the vehicle is in the headland, as the headland manager last reported.
    bool IsInHeadland() const { return m_InHeadland; }

signals:
    void RemoteDataReady();
    // A remote client set the application rate of the crop-sensor reader.
    void RemoteDataSetApplicationRate(double rate);

public slots:
    // The rate as a remote client sets it, handed on unchanged to whoever reads it.
    void SetApplicationRate(double rate) { emit RemoteDataSetApplicationRate(rate); }
    void OnEnterHeadland() { m_InHeadland = true; }
    void OnLeaveHeadland() { m_InHeadland = false; }

private:
    bool m_Initialised = false;
    bool m_InHeadland = false;
    QTimer m_RefreshTimer;
};

#endif
