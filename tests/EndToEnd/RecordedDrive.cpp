/*
 * Cuts a recorded NMEA stream into epochs in one pass and answers lookups over them. The
 * constructor fills m_Epochs, using the checksum test and the two field converters for each GGA
 * line, and the lookups only read that list afterwards. A file that does not open leaves the list
 * empty, and the lookups then return -1 or a zero offset.
 */
#include "RecordedDrive.h"

#include <QFile>

#include <cmath>
#include <limits>

namespace {

// ddmm.mmmm (or dddmm.mmmm) and a hemisphere letter as signed degrees.
double Degrees(const QByteArray &value, const QByteArray &hemisphere)
{
    // 4807.038 with N gives 48 whole degrees and 7.038 / 60, so 48.1173; S or W turns the sign.
    const double number = value.toDouble();
    const double whole = std::floor(number / 100.0);
    const double degrees = whole + (number - 100.0 * whole) / 60.0;
    return hemisphere == "S" || hemisphere == "W" ? -degrees : degrees;
}

double DaySeconds(const QByteArray &hhmmss)
{
    // 123519.5 gives 43200 + 2100 + 19.5 = 45319.5.
    return hhmmss.left(2).toInt() * 3600.0 + hhmmss.mid(2, 2).toInt() * 60.0 + hhmmss.mid(4).toDouble();
}

} // namespace

bool RecordedDrive::HasValidChecksum(const QByteArray &sentence)
{
    const int star = sentence.lastIndexOf('*');
    // Exactly two characters must follow the star, so a line end left on the sentence fails here.
    if (!sentence.startsWith('$') || star < 0 || star + 3 != sentence.size())
        return false;
    unsigned char sum = 0;
    for (int i = 1; i < star; ++i)
        sum ^= static_cast<unsigned char>(sentence[i]);
    bool ok = false;
    // Text that is not hexadecimal converts to 0, which could equal the sum; ok rules that out.
    return sentence.mid(star + 1).toUInt(&ok, 16) == sum && ok;
}

RecordedDrive::RecordedDrive(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QList<QByteArray> lines = file.readAll().split('\n');
    SEpoch epoch;
    bool intactGGA = false;
    bool intactVTG = false;
    const auto finish = [&] {
        // Nothing is gathered yet when the stream opens with a GGA.
        if (epoch.bytes.isEmpty())
            return;
        epoch.complete = intactGGA && intactVTG;
        m_Epochs.append(epoch);
    };
    for (const QByteArray &line : lines) {
        const QByteArray sentence = line.trimmed();
        if (sentence.startsWith("$GPGGA")) {
            finish();
            epoch = SEpoch();
            intactVTG = false;
            const QList<QByteArray> fields = sentence.split(',');
            intactGGA = HasValidChecksum(sentence) && fields.size() > 6 && fields[6].toInt() > 0;
            // The position is kept even when the checksum is wrong; only complete tells the two
            // apart.
            if (fields.size() > 6) {
                epoch.seconds = DaySeconds(fields[1]);
                epoch.latitude = Degrees(fields[2], fields[3]);
                epoch.longitude = Degrees(fields[4], fields[5]);
            }
        } else if (sentence.startsWith("$GPVTG")) {
            intactVTG = intactVTG || HasValidChecksum(sentence);
        }
        if (!line.isEmpty())
            epoch.bytes += line + '\n';
    }
    // No GGA follows the last epoch to close it.
    finish();
}

int RecordedDrive::CompleteEpochIndex(int n) const
{
    for (int i = 0; i < m_Epochs.size(); ++i) {
        // n counts down on complete epochs alone, so an n below 1 finds none.
        if (m_Epochs[i].complete && --n == 0)
            return i;
    }
    return -1;
}

int RecordedDrive::NearestEpoch(double latitude, double longitude) const
{
    int nearest = -1;
    double best = std::numeric_limits<double>::max();
    // A degree of longitude shrinks with latitude: at 60 degrees it counts half.
    const double east = std::cos(latitude * M_PI / 180.0);
    for (int i = 0; i < m_Epochs.size(); ++i) {
        const double dLat = m_Epochs[i].latitude - latitude;
        const double dLon = (m_Epochs[i].longitude - longitude) * east;
        const double distance = dLat * dLat + dLon * dLon;
        if (distance < best) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

RecordedDrive::SLocal RecordedDrive::Local(double latitude, double longitude) const
{
    if (m_Epochs.isEmpty())
        return {};
    constexpr double EarthRadius = 6371000.0;
    const SEpoch &origin = m_Epochs.first();
    SLocal local;
    local.north = (latitude - origin.latitude) * M_PI / 180.0 * EarthRadius;
    local.east = (longitude - origin.longitude) * M_PI / 180.0 * EarthRadius * std::cos(origin.latitude * M_PI / 180.0);
    return local;
}
