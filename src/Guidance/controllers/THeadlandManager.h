#ifndef THEADLANDMANAGER_H
#define THEADLANDMANAGER_H

#include <QObject>

#include <atomic>

// Knows whether headland handling is on and how wide the headland is, and reacts when
// the section-control coordinator reports that the vehicle enters or leaves it. Lives in
// the GUI thread; the coordinator and the map read its two values from their own
// threads.
class THeadlandManager : public QObject
{
    Q_OBJECT

public:
    explicit THeadlandManager(QObject *parent);
    ~THeadlandManager() override;

    bool IsHeadlandEnabled() const { return m_HeadlandEnabled; }
    // Metres inward from the boundary.
    float GetHeadlandWidth() const { return m_HeadlandWidth; }
    void SetHeadlandEnabled(bool enabled);

signals:
    void EnterHeadland();
    void LeaveHeadland();
    void HeadlandChanged();

public slots:
    void OnEnterHeadland();
    void OnLeaveHeadland();
    void OnRoad(bool isOnRoad);

private:
    std::atomic<bool> m_HeadlandEnabled {false};
    std::atomic<float> m_HeadlandWidth {0.0f};
};

#endif
