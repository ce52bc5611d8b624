#ifndef TDBFFILEPROXY_H
#define TDBFFILEPROXY_H

#include <QObject>

// One DBF attribute table shared by the prescription-map thread, the map layers and
// the legends. Until a table is opened it reads as not loaded, with every field
// extreme 0.
class TDbfFileProxy : public QObject
{
    Q_OBJECT

public:
    bool IsLoaded() const;
    // The smallest positive and the largest value of a numeric field; 0 for a field the
    // table does not have.
    double GetFieldMinimumNonZero(int field) const;
    double GetFieldMaximum(int field) const;
};

#endif
