#ifndef THEADLANDMANAGER_H
#define THEADLANDMANAGER_H

#include <QList>
#include <QObject>
#include <QString>

#include <atomic>

class TAction;

// Knows whether headland handling is on, how wide the headland is, and which actions
// run when the vehicle enters and leaves it; the section-control coordinator reports the
// crossings. Lives in the GUI thread; the coordinator and the map read the two values
// from their own threads.
class THeadlandManager : public QObject
{
    Q_OBJECT

public:
    explicit THeadlandManager(QObject *parent);
    ~THeadlandManager() override;

    // Appends the action unless it is listed already; the manager owns it.
    void AddAction(TAction *action);
    QList<TAction *> GetActions() const { return m_Actions; }

    bool IsHeadlandEnabled() const { return m_HeadlandEnabled; }
    // Metres inward from the boundary.
    float GetHeadlandWidth() const { return m_HeadlandWidth; }
    void SetHeadlandEnabled(bool enabled);
    // False with the message to show while no job is loaded.
    bool CanEnableHeadland(QString *message) const;
    // Recomputes the width from the job's swaths, the active boom and the offset; with
    // store the actions' settings are written first.
    void UpdateHeadland(bool store);
    void StoreActions();
    void RestoreActions();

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
    QList<TAction *> m_Actions;
};

#endif
