#ifndef TGUIDANCEQUICKSTART_H
#define TGUIDANCEQUICKSTART_H

#include <functional>

class QObject;

// The quick start the guidance menu offers: a run of the steps that ready a job.
class TGuidanceQuickStart
{
public:
    // The object that carries the run: it may go away, and it sends what the menu hears.
    virtual QObject *GetQuickStartObject() = 0;
    virtual bool IsIdle() const = 0;
    // Begins a run.
    virtual void Start() = 0;
    // Calls finished, in the receiver's thread and while it lives, whenever a run ends.
    virtual void NotifyFinished(QObject *receiver, const std::function<void()> &finished) = 0;

protected:
    ~TGuidanceQuickStart() = default;
};

#endif
