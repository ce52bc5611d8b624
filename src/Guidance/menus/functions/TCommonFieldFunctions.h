#ifndef TCOMMONFIELDFUNCTIONS_H
#define TCOMMONFIELDFUNCTIONS_H

#include <QObject>
#include <QString>

class TBoundaryController;

// The field and boundary operations that several map menus share.
class TCommonFieldFunctions : public QObject
{
    Q_OBJECT

public:
    explicit TCommonFieldFunctions(TBoundaryController *boundaries);

    // Opens the boundary offset window; false with the reason while a boundary is
    // being recorded.
    bool SetBoundaryOffset(QString *reason);
    // Opens the flag-point window for a point at the vehicle; false with the reason
    // without GPS data.
    bool NewFlagPoint(QString *reason);
    // Whether a boundary is being recorded; false with the reason when it is.
    bool CheckBoundaryNotRecording(QString *reason) const;

private:
    TBoundaryController *m_Boundaries;
};

#endif
