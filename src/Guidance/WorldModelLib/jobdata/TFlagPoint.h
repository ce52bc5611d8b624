#ifndef TFLAGPOINT_H
#define TFLAGPOINT_H

#include "TGeographicPoint.h"
#include "TWorldPoint.h"

#include <QString>

// A marker the operator dropped in the field. The type (0 to 8) selects its icon; the
// colour is the ISO 11783-10 point colour (0 to 255).
struct TFlagPoint
{
    int m_Id = -1;
    TGeographicPoint m_Position;
    TWorldPoint m_LocalPosition;
    int m_Type = 0;
    int m_Colour = 2;
    QString m_Name;
    // Just dropped at the vehicle, not yet confirmed.
    bool m_IsNew = false;
};

// The point colour of a flag type, and the flag type an ISO 11783-10 point colour stands
// for (0 for colours without a type of their own).
unsigned char FlagTypeToColour(unsigned char type);
unsigned char ColourToFlagType(unsigned char colour);

#endif
