#ifndef TCONTROLLEDTRAFFICMANAGER_H
#define TCONTROLLEDTRAFFICMANAGER_H

#include "TCurvePattern.h"

#include <QObject>
#include <QReadWriteLock>

// Keeps the controlled-traffic lines of the field; the main map hands it the lines the
// operator picks. Guidance follows the locked line; a selected line waits to be locked.
class TControlledTrafficManager : public QObject
{
    Q_OBJECT

public:
    TControlledTrafficManager();

    // The swath width of the line curves, from the guidance coordinator's thread.
    void SetLineCurveSwathWidth(float width);

    // Lines by their index over all loaded sets; -1 is none. Picking the locked line
    // again clears the selection.
    void SelectLine(int index);
    int GetSelectedLineIndex() const;
    int GetLockedLineIndex() const;
    // The selected line becomes the locked one and the selection empties; nothing
    // without a selection or while the steering is engaged. Any thread.
    void LockToSelectedLine();

signals:
    // The pick the map reported has been dealt with.
    void PickHandled();
    void LineSelectionChanged();

private:
    mutable QReadWriteLock m_LinesLock;
    TCurvePattern m_LineCurves;
    mutable QReadWriteLock m_SelectionLock;
    int m_SelectedLine = -1;
    int m_LockedLine = -1;
};

#endif
