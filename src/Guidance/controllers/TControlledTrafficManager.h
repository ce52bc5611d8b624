#ifndef TCONTROLLEDTRAFFICMANAGER_H
#define TCONTROLLEDTRAFFICMANAGER_H

#include "TThreadedObject.h"

// Keeps the controlled-traffic lines of the field, in its own thread; the main map
// hands it the lines the operator picks. All its work arrives as slot calls.
class TControlledTrafficManager : public TThreadedObject
{
    Q_OBJECT

public:
    TControlledTrafficManager();

signals:
    // The pick the map reported has been dealt with.
    void PickHandled();
    // The lines the map draws changed.
    void RenderableLinesChanged();

public slots:
    // Loads the active guidance shapefile's lines.
    void OnRestoreGuidanceShapefile();

protected:
    void Initialise() override;
    void Finalise() override;
};

#endif
