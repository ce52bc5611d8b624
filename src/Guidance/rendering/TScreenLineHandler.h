#ifndef TSCREENLINEHANDLER_H
#define TSCREENLINEHANDLER_H

class QPointF;

// Receives one segment of a line that a layer walks in screen space, already in
// screen coordinates. Handlers are short-lived objects on the caller's stack, never
// deleted through this interface.
class TScreenLineHandler
{
public:
    virtual void HandleLine(const QPointF &a, const QPointF &b) = 0;

protected:
    ~TScreenLineHandler() = default;
};

#endif
