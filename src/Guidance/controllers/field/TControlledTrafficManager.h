#ifndef TCONTROLLEDTRAFFICMANAGER_H
#define TCONTROLLEDTRAFFICMANAGER_H

#include "TCurvePattern.h"
#include "TSegment.h"
#include "TThreadedObject.h"

#include <QReadWriteLock>

// Keeps the controlled-traffic lines of the field, in its own thread; the main map
// hands it the lines the operator picks. All its work arrives as slot calls, except
// what guidance asks of it from its own thread. Guidance follows the locked line; a
// selected line waits to be locked.
class TControlledTrafficManager : public TThreadedObject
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
    // Nothing is selected any more; the locked line stays. No signal. Any thread.
    void ClearSelection();

    // Closes the loaded guidance shapefiles and drops the lines made from them, under
    // the lines' lock; the map is told.
    void ResetShapefiles();
    // A recorded curve or straight line for the active guidance shapefile. The manager
    // does not write guidance shapefiles yet, so the line is not kept.
    void AddCurveToShapefile(const std::vector<TWorldPoint> &points);
    void AddABLineToShapefile(const TSegment &segment);
    // Whether controlled-traffic lines are in use: a loaded line set. Any thread.
    bool IsEnabled() const;

signals:
    // The pick the map reported has been dealt with.
    void PickHandled();
    // The lines the map draws changed.
    void RenderableLinesChanged();
    void LineSelectionChanged();

public slots:
    // Loads the active guidance shapefile's lines.
    void OnRestoreGuidanceShapefile();

protected:
    void Initialise() override;
    void Finalise() override;

private:
    mutable QReadWriteLock m_LinesLock;
    TCurvePattern m_LineCurves;
    mutable QReadWriteLock m_SelectionLock;
    int m_SelectedLine = -1;
    int m_LockedLine = -1;

public:
    // Stores the current lines as a new optimal-lines or project-lines set of that name in
    // the active field and makes it the active one; nothing unless lines are loaded.
    void SaveLinesAs(const QString &newName);
};

#endif
