#ifndef TDBFFILE_H
#define TDBFFILE_H

#include "EsriDbfFile.h"

#include <QObject>
#include <QString>
#include <QVector>

// One DBF attribute table for the rest of the console. Opening scans the whole table
// once for every field's smallest, largest and smallest positive value, telling its
// progress; afterwards any cell reads as a number. No lock of its own.
class TDbfFile : public QObject
{
    Q_OBJECT

public:
    TDbfFile() = default;

    // Reads the table at path and scans it; the path is kept also when it fails.
    bool Open(const QString &path);
    // The name of field i; empty when not loaded or the table has no such field.
    QString GetFieldName(int i) const;
    // The extremes of field i found by the last Open; 0 for an index out of range.
    double GetFieldMaximum(int i) const;
    double GetFieldMinimumNonZero(int i) const;
    double GetFieldMinimum(int i) const;
    // 0 when not loaded.
    int GetNumberOfFields() const;
    // The cell as a number: number fields by their value, any other by the number its
    // text begins with. 0 when not loaded, out of range, or not of its announced kind.
    double GetValue(unsigned record, unsigned field) const;
    bool IsLoaded() const { return m_Loaded; }
    QString GetFileName() const { return m_Path; }
    // Empties the library's table; the extremes and the path stay.
    void Clear();

signals:
    void DbfFilePercentProgress(int percent);

private:
    EsriDbfFile m_Table;
    bool m_Loaded = false;
    QVector<double> m_FieldMinimum;
    QVector<double> m_FieldMaximum;
    QVector<double> m_FieldMinimumNonZero;
    QString m_Path;
};

#endif
