#ifndef ISOMAN_TC_TIMELOG_H
#define ISOMAN_TC_TIMELOG_H

#include "Iso_position.h"

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QVector>

namespace Isoman::TC {

// One time log of a task as ISO 11783-10 lays it out: the binary records "TLGnnnnn.bin"
// and the XML header "TLGnnnnn.xml" that says what each record holds. Every record
// carries its time, the position (north, east, up, status) and the logged values that
// came with it. Records go to the file as they are written, so what was logged before
// a crash or a lost implement stays. Not thread-safe; its owner serialises.
class Time_log_writer
{
public:
    struct Logged_value
    {
        int dlv;
        qint32 value;
    };

    // Opens the log of that number in folder; false (and nothing logged) when its files
    // cannot be written.
    bool open(const QString &folder, quint32 number, int timeType);
    void close();
    bool is_open() const { return m_binary.isOpen(); }
    quint32 number() const { return m_number; }

    // The index of the logged value of that DDI of that device element ("DET-3"), added
    // to the header when new; -1 past the 255 a record can name.
    int dlv(quint16 ddi, const QString &elementId);
    int dlv_count() const { return m_dlvs.size(); }
    bool write(const QDateTime &time, const Iso::Position *position, const QVector<Logged_value> &values);

    // The header's text for these values.
    static QByteArray header(int timeType, const QVector<QPair<quint16, QString>> &dlvs);
    // ISO 11783-10 times: milliseconds since midnight and days since 1980-01-01.
    static quint32 ms_of_day(const QDateTime &time);
    static quint16 days_since_1980(const QDateTime &time);

private:
    bool write_header();

    QString m_folder;
    quint32 m_number = 0;
    int m_timeType = 4;
    QFile m_binary;
    QVector<QPair<quint16, QString>> m_dlvs;
};

} // namespace Isoman::TC

#endif
