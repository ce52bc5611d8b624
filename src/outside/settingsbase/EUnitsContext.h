#ifndef EUNITSCONTEXT_H
#define EUNITSCONTEXT_H

// The kind of quantity a rate unit belongs to (liquid volume per area, dry amount per
// area, ...), known by number only; 0 is none.
enum EUnitsContext : int
{
};

#endif
