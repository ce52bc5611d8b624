#include "Isoman_tc_timelog.h"

#include <QDir>
#include <QSaveFile>
#include <QtEndian>

#include <cmath>

namespace Isoman::TC {

namespace {

// A record names its values by one byte.
constexpr int MaxValues = 255;
// Positions in units of 10^-7 degree and millimetres.
constexpr double DegreeUnits = 1e7;
constexpr double MillimetreUnits = 1e3;
// ISO 11783-10 position status: no fix, and the last value with a meaning of its own.
constexpr quint8 NoFix = 0;
constexpr quint8 LastStatus = 8;

QString Stem(quint32 number)
{
    return QString::asprintf("TLG%05u", number);
}

template <typename T>
void Append(QByteArray &bytes, T value)
{
    char raw[sizeof(T)];
    qToLittleEndian(value, raw);
    bytes.append(raw, int(sizeof(T)));
}

qint32 Scaled(double value, double units)
{
    const double scaled = std::round(value * units);
    return std::isfinite(scaled) ? qint32(qBound(-2147483647.0, scaled, 2147483647.0)) : 0;
}

} // namespace

bool Time_log_writer::open(const QString &folder, quint32 number, int timeType)
{
    close();
    m_folder = folder;
    m_number = number;
    m_timeType = timeType;
    m_dlvs.clear();
    m_binary.setFileName(QDir(folder).filePath(Stem(number) + QStringLiteral(".bin")));
    if (!QDir().mkpath(folder) || !m_binary.open(QIODevice::WriteOnly | QIODevice::Truncate) || !write_header()) {
        m_binary.close();
        return false;
    }
    return true;
}

void Time_log_writer::close()
{
    if (m_binary.isOpen())
        m_binary.close();
}

int Time_log_writer::dlv(quint16 ddi, const QString &elementId)
{
    const QPair<quint16, QString> key(ddi, elementId);
    const int index = m_dlvs.indexOf(key);
    if (index >= 0)
        return index;
    if (m_dlvs.size() >= MaxValues)
        return -1;
    m_dlvs.append(key);
    write_header();
    return m_dlvs.size() - 1;
}

QByteArray Time_log_writer::header(int timeType, const QVector<QPair<quint16, QString>> &dlvs)
{
    // Empty attributes are the ones each binary record carries.
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TIM A=\"\" D=\"" + QByteArray::number(timeType)
        + "\">\n<PTN A=\"\" B=\"\" C=\"\" D=\"\"/>\n";
    for (const auto &dlv : dlvs)
        text += QStringLiteral("<DLV A=\"%1\" B=\"\" C=\"%2\"/>\n")
                    .arg(QString::number(dlv.first, 16).rightJustified(4, QLatin1Char('0')).toUpper(),
                         dlv.second.toHtmlEscaped())
                    .toUtf8();
    return text + "</TIM>\n";
}

bool Time_log_writer::write_header()
{
    QSaveFile file(QDir(m_folder).filePath(Stem(m_number) + QStringLiteral(".xml")));
    return file.open(QIODevice::WriteOnly) && file.write(header(m_timeType, m_dlvs)) >= 0 && file.commit();
}

quint32 Time_log_writer::ms_of_day(const QDateTime &time)
{
    return quint32(time.time().msecsSinceStartOfDay());
}

quint16 Time_log_writer::days_since_1980(const QDateTime &time)
{
    return quint16(qBound<qint64>(0, QDate(1980, 1, 1).daysTo(time.date()), 0xFFFF));
}

bool Time_log_writer::write(const QDateTime &time, const Iso::Position *position, const QVector<Logged_value> &values)
{
    if (!m_binary.isOpen())
        return false;
    QByteArray record;
    Append<quint32>(record, ms_of_day(time));
    Append<quint16>(record, days_since_1980(time));
    Append<qint32>(record, position ? Scaled(position->latitude, DegreeUnits) : 0);
    Append<qint32>(record, position ? Scaled(position->longitude, DegreeUnits) : 0);
    Append<qint32>(record, position ? Scaled(position->altitude, MillimetreUnits) : 0);
    record.append(char(position && position->fix_quality <= LastStatus ? position->fix_quality : NoFix));
    int count = 0;
    QByteArray logged;
    for (const Logged_value &value : values) {
        if (value.dlv < 0 || value.dlv >= m_dlvs.size() || count == MaxValues)
            continue;
        logged.append(char(value.dlv));
        Append<qint32>(logged, value.value);
        ++count;
    }
    record.append(char(count));
    record.append(logged);
    return m_binary.write(record) == record.size() && m_binary.flush();
}

} // namespace Isoman::TC
