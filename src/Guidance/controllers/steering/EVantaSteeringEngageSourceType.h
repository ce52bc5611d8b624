#ifndef EVANTASTEERINGENGAGESOURCETYPE_H
#define EVANTASTEERINGENGAGESOURCETYPE_H

#include <QMetaType>

// Where an engage request came from, as the permanent toolbar names it; the steering
// manager treats every source alike.
enum EVantaSteeringEngageSourceType : int
{
};

Q_DECLARE_METATYPE(EVantaSteeringEngageSourceType)

#endif
