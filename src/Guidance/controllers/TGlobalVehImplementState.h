#ifndef TGLOBALVEHIMPLEMENTSTATE_H
#define TGLOBALVEHIMPLEMENTSTATE_H

#include "TWorldPoint.h"

#include <QMutex>

class TVehImplementState;

// Short-lived stack object through which any thread reaches the console's vehicle and
// implement state; each call holds the class-wide mutex for its whole duration.
class TGlobalVehImplementState
{
public:
    TGlobalVehImplementState();
    virtual ~TGlobalVehImplementState() = default;

    static QMutex Mutex;

    void UpdatePosition(const TWorldPoint &position, const TWorldPoint &heading);
    void UpdateImplementPosition(const TWorldPoint &heading, bool rigid, bool updateHeadings);
    void SetReuseTowVectors(bool reuse);
    TWorldPoint GetGPSPosition() const;
    TWorldPoint GetHeadingVector() const;
    float GetWorkingWidth() const;

private:
    TVehImplementState *m_State;
};

#endif
