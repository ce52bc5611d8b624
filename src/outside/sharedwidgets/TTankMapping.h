#ifndef TTANKMAPPING_H
#define TTANKMAPPING_H

#include <QVector>

// Which tank number the operator sees for each tank of the implement, and where each
// tank sits. The mapping is read from the configuration when it is built and whenever
// the implement's tank set-up changed (UpdateMapping).
class TTankMapping
{
public:
    // The one mapping of the console, built on first use.
    static TTankMapping *GetInstance();

    // The number of mapped tanks, the mapping's first value.
    int GetMappedTankCount() const { return m_ids.size(); }
    // The number shown to the operator for the tank; 0 for a tank that is not mapped.
    int GetTankIDFromTankIndex(int index) const;
    // The tank's place on the implement, counted from the front; -1 when not mapped.
    int GetTankLocation(int index) const;
    // Reads the implement's tanks again (parameter 6571): every tank in index order.
    void UpdateMapping();

private:
    TTankMapping();

    QVector<int> m_ids;
    QVector<int> m_locations;
};

#endif
