#ifndef TREMOTEASSISTANCEMANAGER_H
#define TREMOTEASSISTANCEMANAGER_H

#include <QObject>

class QKeyEvent;

// Starts and stops the remote-support service through which a dealer reaches the
// console, and holds back the safety-critical requests made while it runs until the
// operator confirms them at the console.
class TRemoteAssistanceManager : public QObject
{
    Q_OBJECT

public:
    TRemoteAssistanceManager();

    // True when the key confirmed the pending requests and must go no further: the
    // "Auto Brightness" key (Qt::Key_VolumeMute), not auto-repeated, while a request is
    // pending.
    virtual bool HandleKeyEvent(QKeyEvent *event);

signals:
    void DoubleClickEngageConfirm(bool accepted);
    void VirtualEngageConfirm(bool accepted);
    void MasterSwitchConfirm(bool accepted);

private:
    bool IsRequestPending() const;
    void ResolvePendingRequests(bool accepted);

    bool m_DoubleClickEngagePending = false;
    bool m_VirtualEngagePending = false;
    bool m_MasterSwitchPending = false;
};

#endif
