#ifndef SPERPOINTDATAREAD_H
#define SPERPOINTDATAREAD_H

// Base of the record a per-point data reader hands to its callback for each point.
struct SPerPointDataRead
{
    virtual ~SPerPointDataRead() = default;
};

#endif
