#ifndef EMAPPANELFLAGS_H
#define EMAPPANELFLAGS_H

// Where a panel docks on the map: at its left or its right edge.
enum EMapPanelFlags : int
{
    MapPanelDockLeft = 0x1,
    MapPanelDockRight = 0x2,
};

#endif
