#ifndef TINTERVAL_H
#define TINTERVAL_H

#include "TLinkedList.h"
#include "TRect.h"

// A run of connected points of a polyline inside one grid cell, newest point first.
template <typename T>
class TInterval
{
public:
    TInterval() = default;
    TInterval(const TInterval &) = default;
    TInterval &operator=(const TInterval &) = default;
    virtual ~TInterval() = default;

    TLinkedList<T> points;
    TRect bounds;
};

#endif
