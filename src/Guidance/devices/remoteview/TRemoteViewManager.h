#ifndef TREMOTEVIEWMANAGER_H
#define TREMOTEVIEWMANAGER_H

#include "TMMIFunctionKey.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVector>

class TAppFeatures;
class TMMIFunctionManager;
class TMMIManager;

// The console's side of the remote-view protocol: outside applications draw into regions
// of the console's second display, and the console shows them in its own windows. The
// manager keeps one record per application (at most two, index 0 and 1) and drives the
// start-up handshake with each.
class TRemoteViewManager : public QObject, public TMMIFunctionKey
{
    Q_OBJECT

public:
    TRemoteViewManager(TMMIFunctionManager *functionManager, TMMIManager *mmiManager, TAppFeatures *features);

    // Starts following the console's device state for the applications.
    virtual void InitialiseDeviceState();
    // Sends every application its start and begins the handshake and validation timers.
    virtual void Start();
    // What remote view index offers; false for an index outside the list.
    virtual bool HasDashboardView(int index) const;
    virtual bool HasMiniView(int index) const;
    virtual bool HasFullView(int index) const;
    // Stores the size code the index's window shows it at and, once started, tells the
    // application.
    virtual void SetViewSize(int index, int size);
    virtual int GetViewSize(int index) const;
    virtual void RestartApplication(int index);

    bool IsStarted() const { return m_Started; }
    bool IsOnRoad() const { return m_OnRoad; }
    // What the remote-view service sets when a client switches the on-road mode; a change
    // is announced with OnRoadChanged.
    void SetOnRoad(bool onRoad);

    const QTimer &GetStartTimer() const { return m_StartTimer; }
    const QTimer &GetValidationTimer() const { return m_ValidationTimer; }
    const QTimer &GetDeepValidationTimer() const { return m_DeepValidationTimer; }
    const QTimer &GetSoundPoll() const { return m_SoundPoll; }

signals:
    void ClearAllToolTips(int number);
    void RemoteViewTitleChange(int number, QString title);
    void RemoteViewToolTipChange(int number, QString tooltip);
    void RemoteViewIconChange(int number, QImage icon);
    void RemoteViewShowPopup(int number, QString title, bool modal, int width, int height);
    void RemoteViewHidePopup(int number);
    void MaximizeFullView(int number);
    void NewTooltip(int number, int size, int x, int y, int width, int height, QString tooltip);
    void NewTooltip(int number, int size, int x, int y, int width, int height, QString tooltip, QImage icon);
    void RemoteViewStart(int uid, int position);
    void RemoteViewResize(int uid, int size);
    // A remote client switched the console's on-road mode.
    void OnRoadChanged(bool onRoad);

public slots:
    // False while an outside remote-view client has switched the console's touch screen off.
    bool IsTouchScreenEnabled() const { return m_TouchScreenEnabled; }

private slots:
    void OnStartTimeout();
    void OnValidationTimeout();
    void OnDeepValidationTimeout();
    void OnSoundMuteChanged();

private:
    struct SRemoteViewApplication
    {
        int uid = 0;
        // The application's region of the shared display.
        int width = 0;
        int position = 0;
        bool hasDashboard = false;
        bool hasMiniView = false;
        bool hasFullView = false;
        bool titleSet = false;
        bool tooltipSet = false;
        bool iconSet = false;
        bool resizeComplete = true;
        int size = 0;
    };

    bool IsIndex(int index) const { return index >= 0 && index < m_Applications.size(); }

    // Read from the remote-view profiles; none are read yet, so the list stays empty.
    QVector<SRemoteViewApplication> m_Applications;
    bool m_Started = false;
    bool m_OnRoad = false;
    bool m_TouchScreenEnabled = true;
    QTimer m_StartTimer;
    QTimer m_ValidationTimer;
    QTimer m_DeepValidationTimer;
    QTimer m_SoundPoll;
};

#endif
