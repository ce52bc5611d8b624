#ifndef SPERPOINTDATASETUP_H
#define SPERPOINTDATASETUP_H

// Base of every per-point set-up record handed to a per-point data store.
struct SPerPointDataSetup
{
    SPerPointDataSetup() = default;
    SPerPointDataSetup(const SPerPointDataSetup &) = default;
    SPerPointDataSetup &operator=(const SPerPointDataSetup &) = default;
    virtual ~SPerPointDataSetup() = default;
};

#endif
