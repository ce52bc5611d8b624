#ifndef TENDOFROW_H
#define TENDOFROW_H

class TWorldPoint;

// Warns the operator when the vehicle nears the end of the row.
class TEndOfRow
{
public:
    TEndOfRow() = default;
    virtual ~TEndOfRow() = default;

    // heading in radians, speed in km/h.
    void Update(const TWorldPoint &position, float heading, float speed, bool reverse);
};

#endif
