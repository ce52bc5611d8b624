#ifndef EUNITSTYPE_H
#define EUNITSTYPE_H

// The unit a value is shown in, by its number in the unit abbreviations; 0 is a plain
// number without a unit.
enum EUnitsType : int
{
};

#endif
