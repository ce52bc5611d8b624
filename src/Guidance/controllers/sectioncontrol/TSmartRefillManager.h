#ifndef TSMARTREFILLMANAGER_H
#define TSMARTREFILLMANAGER_H

#include <QObject>

// The smart-refill function as the screens and the central controller see it: whether
// it is active and the swath list it plans with.
class TSmartRefillManager : public QObject
{
    Q_OBJECT

public:
    explicit TSmartRefillManager(QObject *parent = nullptr);

    bool IsSmartRefillActive() const { return m_active; }

public slots:
    void SetSmartRefillActive(bool active);
    // Rebuilds the swath list from the active guidance pattern.
    void UpdateSwaths();

private:
    bool m_active = false;
};

#endif
