#ifndef TPRESCRIPTIONTHREADVIEW_H
#define TPRESCRIPTIONTHREADVIEW_H

class TVRCThread;

// The screen that follows the prescription-map thread: the controller hands it each
// thread it starts. The screen registers under ScreenId.
class TPrescriptionThreadView
{
public:
    static constexpr int ScreenId = 134;

    virtual void ConnectVRCThreadSignals(TVRCThread *thread) = 0;

protected:
    ~TPrescriptionThreadView() = default;
};

#endif
