#ifndef SPERPOINTDATA_H
#define SPERPOINTDATA_H

// Base of every per-point sample handed to a per-point data store.
struct SPerPointData
{
    SPerPointData() = default;
    SPerPointData(const SPerPointData &) = default;
    SPerPointData &operator=(const SPerPointData &) = default;
    virtual ~SPerPointData() = default;
};

#endif
