#ifndef TCOORDINATOR_H
#define TCOORDINATOR_H

#include "SSatelliteSummary.h"
#include "TGPSDataEx.h"
#include "TGPSReferenceData.h"
#include "TGPSUTMPosition.h"

#include <QString>
#include <QThread>

#include <atomic>

class TQueue;

// Base of the console's queue-driven worker threads. Each coordinator owns one named
// queue and spends its life blocked on it: any thread posts a small notification, the
// coordinator wakes, decodes domain and type and runs the matching handler in its own
// thread. Messages carry no data; handlers read the GPS record, position, satellites
// and settings through the information proxies when they run.
//
// The owner calls CreateQueue once before start(), so that senders find the queue by
// name from then on. The quit message (0, 0) ends the thread; Stop() alone does not
// wake it.
class TCoordinator : public QThread
{
    Q_OBJECT

public:
    static constexpr int MessageSize = 72;
    static constexpr int QueueDepth = 200;

    TCoordinator();
    ~TCoordinator() override;

    // Creates the queue under GetQueueName(); stays null when the name is taken already.
    virtual TQueue *CreateQueue();
    virtual void Stop();
    virtual QString GetQueueName() const = 0;
    virtual int GetMessageSize() const;
    virtual int GetQueueDepth() const;
    // One received message: its bytes as 16-bit words and the queue's length for it
    // (-1 when the queue dropped it).
    virtual void HandleMessage(const quint16 *message, int length);
    virtual void HandlePosition(const TGPSUTMPosition &position);
    virtual void HandleGPSData(const TGPSDataEx &data);
    virtual void HandleSettingsChanged();
    virtual void HandleSatelliteSummary(const TSatelliteSummary &summary);
    virtual void HandleReferenceData(const TGPSReferenceData &reference);

    TQueue *GetQueue() const { return m_queue; }
    bool IsRunning() const { return m_running; }

protected:
    void run() override;

    TQueue *m_queue = nullptr;
    // Written by the coordinator's thread and by the thread that stops it.
    std::atomic<bool> m_running {false};

private:
    void HandleEpoch();
};

#endif
