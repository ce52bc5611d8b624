#ifndef TREMOTEVIEWCAMERAMANAGER_H
#define TREMOTEVIEWCAMERAMANAGER_H

#include <QObject>

// Lets an outside remote-view client show the console's cameras on its triggers.
class TRemoteViewCameraManager : public QObject
{
    Q_OBJECT

public:
    TRemoteViewCameraManager();

    // Once, after the screens exist: the client may start. Later calls do nothing.
    void SetReady();
    bool IsReady() const { return m_Ready; }
    // Whether the manager holds no camera entries; no client has added one yet.
    bool IsEmpty() const { return true; }

signals:
    void RemoteViewCameraReady();
    void ShowCameraFullView(uint camera);
    void ShowCameraRestore();
    void LastActiveWindowInvalid();

private:
    bool m_Ready = false;
};

#endif
