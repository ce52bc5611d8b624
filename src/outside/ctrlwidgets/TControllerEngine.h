#ifndef TCONTROLLERENGINE_H
#define TCONTROLLERENGINE_H

#include <QObject>
#include <QTimer>

// Base of the logic engines that recompute their data on a fixed timer.
class TControllerEngine : public QObject
{
    Q_OBJECT

public:
    explicit TControllerEngine(QObject *parent = nullptr);

    virtual void Initialise();
    virtual void Finalise();

public slots:
    // Recomputes the engine's data; runs every interval once initialised.
    virtual void UpdateData();

protected:
    int m_UpdateInterval = 200;
    QTimer m_UpdateTimer;
};

#endif
