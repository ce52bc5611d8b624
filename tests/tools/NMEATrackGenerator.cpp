// Writes the NMEA 0183 stream a GNSS receiver would send while driving a track, for
// tests and benchmarks that need a long, realistic receiver stream.
//
// The track is laid out in the local tangent frame (east, north, up) of an origin point
// and turned into WGS-84 latitude and longitude exactly, through earth-centred
// coordinates. Every epoch gives GGA, VTG and GSA; once a second GSV for GPS and for
// GLONASS and an RMC; every five seconds a ZDA. A gap can silence the receiver (or let it
// report no fix) for a while, as when the antenna loses the sky under trees.
//
// Usage:
//   nmea_track_generator [options] > stream.nmea
//     --origin LAT,LON,ALT   origin, degrees and metres above mean sea level
//                            (default 52.2,-0.95,80)
//     --geoid M              geoid separation, metres (default 47.3)
//     --start YYYY-MM-DDTHH:MM:SS.ss  UTC of the first epoch (default 2026-06-15T11:59:50.00)
//     --rate HZ              epochs per second (default 10)
//     --speed M/S            ground speed (default 3)
//     --heading DEG          course of the first leg, clockwise from north (default 0)
//     --track LIST           comma-separated pieces: S<metres> straight, R<radius> or
//                            L<radius> a U-turn to the right or left, W<seconds> standing
//                            still (default S150,R9,S150,L9,S150)
//     --fix Q                GGA fix quality (default 2)
//     --hdop H               mean HDOP (default 0.9)
//     --gps N, --glonass N   satellites in view (default 9 and 7)
//     --gap START,SECONDS[,nofix]  silence (or fix 0) from START seconds on
//                            (default 70,5; "none" for no gap)
//     --talker TT            talker of the position sentences (default GP)
//     --faults LIST          comma-separated seconds at which the epoch's GGA is spoilt, in
//                            turn: a wrong checksum, a sentence cut short, binary garbage in
//                            its place, a GGA without fix (default none)
//
// The time of day wraps at midnight; the date stays the one given.
//
// The streams under tests/data were made with
//   build/test/bin/nmea_track_generator > tests/data/field-drive-10hz.nmea
//   build/test/bin/nmea_track_generator --fix 4 --speed 3.3333333 --track S400,R10,S180
//     --gap none --faults 30,60,90,150 > tests/data/overlapping-passes-10hz.nmea
//   build/test/bin/nmea_track_generator --fix 4 --speed 3.3333333 --track S100,R10,S160,R10,S120
//     --gap none > tests/data/three-passes-10hz.nmea
// (one command line each)
// The second drives a 400 m pass north at 12 km/h, turns right through a 20 m wide U-turn
// and comes back 180 m south, one 20 m swath over, with an RTK fix. The third comes back
// past where its first pass began and turns right again onto the first pass's line.

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double WGS84A = 6378137.0;
constexpr double WGS84F = 1.0 / 298.257223563;
constexpr double WGS84E2 = WGS84F * (2.0 - WGS84F);
constexpr double MetresPerSecondPerKnot = 1852.0 / 3600.0;

double Radians(double degrees)
{
    return degrees * Pi / 180.0;
}

double Degrees(double radians)
{
    return radians * 180.0 / Pi;
}

struct TGeodetic
{
    double latitude;  // degrees
    double longitude; // degrees
};

// The tangent frame of the origin, for turning east/north offsets into positions.
class TTangentFrame
{
public:
    TTangentFrame(double latitude, double longitude, double height)
        : m_SinLat(std::sin(Radians(latitude))), m_CosLat(std::cos(Radians(latitude))),
          m_SinLon(std::sin(Radians(longitude))), m_CosLon(std::cos(Radians(longitude)))
    {
        const double n = WGS84A / std::sqrt(1.0 - WGS84E2 * m_SinLat * m_SinLat);
        m_X = (n + height) * m_CosLat * m_CosLon;
        m_Y = (n + height) * m_CosLat * m_SinLon;
        m_Z = (n * (1.0 - WGS84E2) + height) * m_SinLat;
    }

    TGeodetic ToGeodetic(double east, double north) const
    {
        const double x = m_X - m_SinLon * east - m_SinLat * m_CosLon * north;
        const double y = m_Y + m_CosLon * east - m_SinLat * m_SinLon * north;
        const double z = m_Z + m_CosLat * north;
        // Bowring's iteration converges to well below a millimetre in a few steps.
        const double p = std::hypot(x, y);
        double latitude = std::atan2(z, p * (1.0 - WGS84E2));
        for (int i = 0; i < 6; ++i) {
            const double s = std::sin(latitude);
            const double n = WGS84A / std::sqrt(1.0 - WGS84E2 * s * s);
            latitude = std::atan2(z + WGS84E2 * n * s, p);
        }
        return {Degrees(latitude), Degrees(std::atan2(y, x))};
    }

private:
    double m_SinLat, m_CosLat, m_SinLon, m_CosLon;
    double m_X, m_Y, m_Z;
};

struct TPiece
{
    char kind;    // 'S' straight, 'R'/'L' U-turn, 'W' wait
    double value; // metres, radius or seconds
};

struct TOptions
{
    double latitude = 52.2;
    double longitude = -0.95;
    double altitude = 80.0;
    double geoid = 47.3;
    int year = 2026, month = 6, day = 15;
    double startSeconds = 11 * 3600 + 59 * 60 + 50.0; // of the UTC day
    int rate = 10;
    double speed = 3.0;
    double heading = 0.0;
    std::vector<TPiece> track = {{'S', 150}, {'R', 9}, {'S', 150}, {'L', 9}, {'S', 150}};
    int fix = 2;
    double hdop = 0.9;
    int gps = 9;
    int glonass = 7;
    double gapStart = 70.0;
    double gapLength = 5.0;
    bool gapNoFix = false;
    std::string talker = "GP";
    std::vector<double> faults;
};

[[noreturn]] void Fail(const char *message, const char *value)
{
    std::fprintf(stderr, "nmea_track_generator: %s: %s\n", message, value);
    std::exit(2);
}

std::vector<TPiece> ParseTrack(const char *text)
{
    std::vector<TPiece> pieces;
    std::string list(text);
    size_t start = 0;
    while (start <= list.size()) {
        const size_t comma = list.find(',', start);
        const std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        char *end = nullptr;
        const double value = item.size() > 1 ? std::strtod(item.c_str() + 1, &end) : 0.0;
        if (item.size() < 2 || std::strchr("SRLW", item[0]) == nullptr || *end != 0 || value <= 0.0)
            Fail("bad track piece", item.c_str());
        pieces.push_back({item[0], value});
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return pieces;
}

TOptions ParseOptions(int argc, char **argv)
{
    TOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (i + 1 >= argc)
            Fail("missing value for", argv[i]);
        const char *value = argv[++i];
        bool ok = true;
        if (name == "--origin") {
            ok = std::sscanf(value, "%lf,%lf,%lf", &options.latitude, &options.longitude, &options.altitude) == 3;
        } else if (name == "--geoid") {
            ok = std::sscanf(value, "%lf", &options.geoid) == 1;
        } else if (name == "--start") {
            int h = 0, m = 0;
            double s = 0.0;
            ok = std::sscanf(value, "%d-%d-%dT%d:%d:%lf", &options.year, &options.month, &options.day, &h, &m, &s) == 6;
            options.startSeconds = h * 3600 + m * 60 + s;
        } else if (name == "--rate") {
            ok = std::sscanf(value, "%d", &options.rate) == 1 && options.rate > 0;
        } else if (name == "--speed") {
            ok = std::sscanf(value, "%lf", &options.speed) == 1 && options.speed > 0.0;
        } else if (name == "--heading") {
            ok = std::sscanf(value, "%lf", &options.heading) == 1;
        } else if (name == "--track") {
            options.track = ParseTrack(value);
        } else if (name == "--fix") {
            ok = std::sscanf(value, "%d", &options.fix) == 1;
        } else if (name == "--hdop") {
            ok = std::sscanf(value, "%lf", &options.hdop) == 1;
        } else if (name == "--gps") {
            ok = std::sscanf(value, "%d", &options.gps) == 1 && options.gps >= 0 && options.gps <= 44;
        } else if (name == "--glonass") {
            ok = std::sscanf(value, "%d", &options.glonass) == 1 && options.glonass >= 0 && options.glonass <= 44;
        } else if (name == "--gap") {
            if (std::strcmp(value, "none") == 0) {
                options.gapLength = 0.0;
            } else {
                char mode[8] = {};
                const int n = std::sscanf(value, "%lf,%lf,%7s", &options.gapStart, &options.gapLength, mode);
                ok = n >= 2 && (n == 2 || std::strcmp(mode, "nofix") == 0);
                options.gapNoFix = n == 3;
            }
        } else if (name == "--faults") {
            for (const char *item = value; ok && *item;) {
                char *end = nullptr;
                options.faults.push_back(std::strtod(item, &end));
                ok = end != item && (*end == ',' || *end == 0);
                item = *end == ',' ? end + 1 : end;
            }
        } else if (name == "--talker") {
            ok = std::strlen(value) == 2;
            options.talker = value;
        } else {
            Fail("unknown option", argv[i - 1]);
        }
        if (!ok)
            Fail("bad value", value);
    }
    return options;
}

// Where the vehicle is and which way it drives.
struct TPose
{
    double east = 0.0;
    double north = 0.0;
    double heading = 0.0; // degrees clockwise from north
    double speed = 0.0;   // metres per second
};

// Follows the track piece by piece, one time step at a time.
class TTrack
{
public:
    explicit TTrack(const TOptions &options) : m_Options(options) { m_Pose.heading = options.heading; }

    bool Finished() const { return m_Piece >= m_Options.track.size(); }
    const TPose &Pose() const { return m_Pose; }

    void Advance(double seconds)
    {
        while (seconds > 1e-12 && !Finished()) {
            const TPiece &piece = m_Options.track[m_Piece];
            const double length = PieceLength(piece);
            const double rate = piece.kind == 'W' ? 1.0 : m_Options.speed;
            const double step = std::fmin(seconds, (length - m_Done) / rate);
            Move(piece, step * rate);
            m_Done += step * rate;
            seconds -= step;
            if (m_Done >= length - 1e-9) {
                ++m_Piece;
                m_Done = 0.0;
            }
        }
        m_Pose.speed = Finished() || m_Options.track[m_Piece].kind == 'W' ? 0.0 : m_Options.speed;
    }

private:
    static double PieceLength(const TPiece &piece)
    {
        return piece.kind == 'R' || piece.kind == 'L' ? Pi * piece.value : piece.value;
    }

    void Move(const TPiece &piece, double distance)
    {
        if (piece.kind == 'W')
            return;
        if (piece.kind == 'S') {
            m_Pose.east += distance * std::sin(Radians(m_Pose.heading));
            m_Pose.north += distance * std::cos(Radians(m_Pose.heading));
            return;
        }
        // Along the circle: the chord at half the turn, then the new course.
        const double sense = piece.kind == 'R' ? 1.0 : -1.0;
        const double turn = Degrees(distance / piece.value) * sense;
        const double chord = 2.0 * piece.value * std::sin(distance / piece.value / 2.0);
        const double middle = Radians(m_Pose.heading + turn / 2.0);
        m_Pose.east += chord * std::sin(middle);
        m_Pose.north += chord * std::cos(middle);
        m_Pose.heading = std::fmod(m_Pose.heading + turn + 360.0, 360.0);
    }

    const TOptions &m_Options;
    TPose m_Pose;
    size_t m_Piece = 0;
    double m_Done = 0.0;
};

unsigned Checksum(const std::string &body)
{
    unsigned checksum = 0;
    for (unsigned char c : body)
        checksum ^= c;
    return checksum;
}

void Emit(const std::string &body)
{
    std::printf("$%s*%02X\r\n", body.c_str(), Checksum(body));
}

// The ways a receiver line goes wrong, taken in turn at each fault time.
enum class EFault { None, Checksum, Truncated, Garbage, NoFix };

// The fault of the epoch at elapsed seconds: the n-th listed time gives the n-th kind.
EFault FaultAt(const TOptions &options, double elapsed, double step)
{
    for (size_t i = 0; i < options.faults.size(); ++i) {
        if (std::fabs(options.faults[i] - elapsed) < step / 2.0)
            return EFault(1 + int(i % 4));
    }
    return EFault::None;
}

void EmitSpoilt(const std::string &body, EFault fault)
{
    switch (fault) {
    case EFault::Checksum:
        std::printf("$%s*%02X\r\n", body.c_str(), Checksum(body) ^ 0x5A);
        break;
    case EFault::Truncated:
        std::printf("$%s\r\n", body.substr(0, body.size() / 2).c_str());
        break;
    case EFault::Garbage:
        for (int i = 0; i < 64; ++i)
            std::putchar((i * 73 + 11) % 256);
        std::printf("\r\n");
        break;
    default:
        Emit(body);
    }
}

std::string Format(const char *pattern, ...) __attribute__((format(printf, 1, 2)));

std::string Format(const char *pattern, ...)
{
    char text[512];
    va_list arguments;
    va_start(arguments, pattern);
    std::vsnprintf(text, sizeof text, pattern, arguments);
    va_end(arguments);
    return text;
}

std::string TimeField(double secondsOfDay)
{
    // Whole hundredths first, so that 59.999 s never reads as 60.00.
    const long hundredths = std::lround(secondsOfDay * 100.0) % (86400L * 100);
    const long seconds = hundredths / 100;
    return Format("%02ld%02ld%02ld.%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60, hundredths % 100);
}

std::string Coordinate(double degrees, int degreeDigits, char positive, char negative)
{
    const double magnitude = std::fabs(degrees);
    int whole = int(magnitude);
    double minutes = (magnitude - whole) * 60.0;
    if (minutes >= 59.99999995) {
        ++whole;
        minutes = 0.0;
    }
    return Format("%0*d%010.7f,%c", degreeDigits, whole, minutes, degrees < 0 ? negative : positive);
}

// Satellites move slowly over the sky; enough for the lists to change now and then.
struct TSatellite
{
    int prn, elevation, azimuth, snr;
};

std::vector<TSatellite> Sky(int count, int firstPRN, double seconds)
{
    std::vector<TSatellite> sky;
    for (int i = 0; i < count; ++i) {
        const int elevation = 10 + (i * 37 + int(seconds / 30.0)) % 75;
        const int azimuth = (i * 83 + int(seconds / 10.0)) % 360;
        sky.push_back({firstPRN + i * 2, elevation, azimuth, 30 + elevation / 4});
    }
    return sky;
}

void EmitGSV(const char *talker, const std::vector<TSatellite> &sky)
{
    const int count = int(sky.size());
    const int messages = count == 0 ? 1 : (count + 3) / 4;
    for (int m = 1; m <= messages; ++m) {
        std::string body = Format("%sGSV,%d,%d,%02d", talker, messages, m, count);
        for (int i = (m - 1) * 4; i < count && i < m * 4; ++i)
            body += Format(",%02d,%02d,%03d,%02d", sky[size_t(i)].prn, sky[size_t(i)].elevation,
                           sky[size_t(i)].azimuth, sky[size_t(i)].snr);
        Emit(body);
    }
}

} // namespace

int main(int argc, char **argv)
{
    const TOptions options = ParseOptions(argc, argv);
    const TTangentFrame frame(options.latitude, options.longitude, options.altitude + options.geoid);
    const char *talker = options.talker.c_str();
    TTrack track(options);

    const double step = 1.0 / options.rate;
    for (long epoch = 0; !track.Finished() || epoch == 0; ++epoch) {
        const double elapsed = epoch * step;
        if (epoch > 0)
            track.Advance(step);
        const bool inGap = options.gapLength > 0.0 && elapsed >= options.gapStart - 1e-9
            && elapsed < options.gapStart + options.gapLength - 1e-9;
        if (inGap && !options.gapNoFix)
            continue;

        const TPose &pose = track.Pose();
        const TGeodetic position = frame.ToGeodetic(pose.east, pose.north);
        const std::string time = TimeField(options.startSeconds + elapsed);
        const double hdop = options.hdop + 0.15 * std::sin(elapsed / 17.0);
        const EFault fault = FaultAt(options, elapsed, step);
        const int fix = inGap || fault == EFault::NoFix ? 0 : options.fix;
        const int used = inGap ? 0 : std::max(4, options.gps - 1);
        const double knots = pose.speed / MetresPerSecondPerKnot;
        const bool wholeSecond = epoch % options.rate == 0;

        const bool corrected = fix == 2 || fix == 4 || fix == 5;
        EmitSpoilt(Format("%sGGA,%s,%s,%s,%d,%02d,%.1f,%.2f,M,%.1f,M,%s,%s", talker, time.c_str(),
                          Coordinate(position.latitude, 2, 'N', 'S').c_str(),
                          Coordinate(position.longitude, 3, 'E', 'W').c_str(), fix, used, hdop, options.altitude,
                          options.geoid, corrected ? "1.0" : "", corrected ? "0131" : ""),
                   fault);
        Emit(Format("%sVTG,%.2f,T,%.2f,M,%.3f,N,%.3f,K,%c", talker, pose.heading,
                    std::fmod(pose.heading + 358.4, 360.0), knots, pose.speed * 3.6, fix == 2 ? 'D' : 'A'));
        std::string gsa = Format("%sGSA,A,%d", talker, fix == 0 ? 1 : 3);
        for (int i = 0; i < 12; ++i)
            gsa += i < used ? Format(",%02d", 1 + i * 2) : std::string(",");
        Emit(gsa + Format(",%.1f,%.1f,%.1f", hdop * 1.7, hdop, hdop * 1.4));

        if (wholeSecond) {
            EmitGSV("GP", Sky(options.gps, 1, elapsed));
            EmitGSV("GL", Sky(options.glonass, 65, elapsed));
            const int yy = options.year % 100;
            Emit(Format("%sRMC,%s,%c,%s,%s,%.3f,%.2f,%02d%02d%02d,1.6,W,%c", talker, time.c_str(),
                        fix == 0 ? 'V' : 'A', Coordinate(position.latitude, 2, 'N', 'S').c_str(),
                        Coordinate(position.longitude, 3, 'E', 'W').c_str(), knots, pose.heading, options.day,
                        options.month, yy, fix == 0 ? 'N' : (fix == 2 ? 'D' : 'A')));
        }
        if (epoch % (5 * options.rate) == 0)
            Emit(Format("%sZDA,%s,%02d,%02d,%04d,00,00", talker, time.c_str(), options.day, options.month,
                        options.year));
    }
    return 0;
}
