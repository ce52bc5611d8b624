#ifndef TCOMMONFIELDFUNCTIONS_H
#define TCOMMONFIELDFUNCTIONS_H

#include <QObject>
#include <QString>

class TBoundaryController;

// The field actions that the field menu, the task functions and the quick-start
// screens share. Every operation reads the live GPS and boundary state when called and
// always writes the reason it is given (empty on success).
class TCommonFieldFunctions : public QObject
{
    Q_OBJECT

public:
    explicit TCommonFieldFunctions(TBoundaryController *boundaries);

    // Adds a flag point at the vehicle and opens its window; refused without GPS data.
    bool NewFlagPoint(QString *reason);
    // Whether no boundary is being recorded; a paused recording is still one.
    bool IsBoundaryRecordingIdle(QString *reason);
    // Opens the boundary offset window unless a boundary is being recorded.
    bool ShowBoundaryOffsetWindow(QString *reason);

private:
    TBoundaryController *m_Boundaries;
};

#endif
