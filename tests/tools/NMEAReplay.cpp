// Plays a recorded receiver stream into a pseudo-terminal at receiver pace, so that the
// console reads it as if a GNSS receiver were on its serial line.
//
// Usage:
//   nmea_replay STREAM LINK [EPOCHS_PER_SECOND [AHEAD_SECONDS]] [--healthy]
// The terminal's slave side is made reachable at LINK (a symbolic link, replaced when it
// exists), typically $AGTERM_SYSROOT/dev/ttyS0. Each epoch (the sentences from one GGA to
// the next) is written in one piece, EPOCHS_PER_SECOND epochs a second (default 10). At
// the end of the stream it drives back along it, from the last epoch to the first, and
// so on forth and back, as a vehicle would: its positions never jump, and its courses
// are turned round on the way back. A gap in the recording (the antenna silenced under
// trees) is bridged with epochs on the straight line between its two ends, so that the
// vehicle does not leap across it. SIGINT or SIGTERM end it; the link is removed on the
// way out.
//
// Like a receiver, it tells the present time: the times and dates of the recording are
// moved on so that its first epoch tells the moment the replay starts (in UTC, the
// system's clock AHEAD_SECONDS on, default 0), and each pass over the stream goes on in
// time from where the last ended. A console takes its UTC from the receiver, so a replay
// started again later must not tell the recording's hour again; AHEAD_SECONDS lets a test
// start the receiver as if that much time had passed since the last start.
//
// --healthy plays a recording that holds a receiver's faults as a receiver in good health on
// a sound line would have sent it: an epoch whose GGA tells no fix (with its RMC "V") is left
// out, and so is each line that is not a whole sentence with its right checksum, together
// with what follows it up to the next GGA (the rest of an epoch whose position never came).
// The holes are bridged as the recording's gaps are, so the times and the positions run on.
//
// A receiver that hangs can be played too: SIGUSR1 makes it repeat its last epoch byte
// for byte, SIGUSR2 makes its clock stand still at the last epoch's time while the
// positions go on; the same signal again lets it play on (its time where it would be
// without the hang). So can receivers of other clocks: SIGRTMIN makes it print its times
// to the second ("hhmmss"), SIGRTMIN+1 puts its clock three hours ahead; the same signal
// again tells the time as before. SIGRTMIN+2 stops the vehicle: the last epoch's position
// again while the time goes on; SIGRTMIN+3 makes it play its last 20 epochs again and
// again, byte for byte; the same signal again drives on. SIGRTMIN+4 makes its positions
// jump 220 m east and drive on from there; the same signal again brings them back.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

volatile sig_atomic_t Stop = 0;

void OnSignal(int)
{
    Stop = 1;
}

volatile sig_atomic_t Repeating = 0;
volatile sig_atomic_t ClockStopped = 0;
volatile sig_atomic_t WholeSeconds = 0;
volatile sig_atomic_t ClockAhead = 0;
volatile sig_atomic_t Standing = 0;
volatile sig_atomic_t Looping = 0;
volatile sig_atomic_t Jumped = 0;

void OnJump(int)
{
    Jumped = !Jumped;
}

constexpr double JumpMetres = 220.0;

void OnStanding(int)
{
    Standing = !Standing;
}

void OnLooping(int)
{
    Looping = !Looping;
}

constexpr size_t LoopEpochs = 20;

void OnWholeSeconds(int)
{
    WholeSeconds = !WholeSeconds;
}

void OnClockAhead(int)
{
    ClockAhead = !ClockAhead;
}

constexpr long long ClockAheadMs = 3 * 3600 * 1000LL;

void OnRepeat(int)
{
    Repeating = !Repeating;
}

void OnClockStop(int)
{
    ClockStopped = !ClockStopped;
}

constexpr long long DayMs = 86400000LL;

// The milliseconds of the day a time field "hhmmss.ss" tells; -1 when it tells none.
long long MillisecondsOfDay(const std::string &field)
{
    if (field.size() < 6 || field.find_first_not_of("0123456789.") != std::string::npos)
        return -1;
    const int hours = std::atoi(field.substr(0, 2).c_str());
    const int minutes = std::atoi(field.substr(2, 2).c_str());
    const double seconds = std::atof(field.substr(4).c_str());
    if (hours > 23 || minutes > 59 || seconds >= 61.0)
        return -1;
    return (hours * 3600LL + minutes * 60LL) * 1000LL + (long long)(seconds * 1000.0 + 0.5);
}

// The fields of a sentence between its '$' and its '*', and whether it had that form.
bool SplitSentence(const std::string &line, std::vector<std::string> &fields)
{
    const size_t star = line.rfind('*');
    if (line.size() < 7 || line[0] != '$' || star == std::string::npos)
        return false;
    fields.clear();
    size_t start = 1;
    for (size_t comma; (comma = line.find(',', start)) != std::string::npos && comma < star; start = comma + 1)
        fields.push_back(line.substr(start, comma - start));
    fields.push_back(line.substr(start, star - start));
    return true;
}

unsigned Checksum(const std::string &body)
{
    unsigned sum = 0;
    for (const char c : body)
        sum ^= (unsigned char)c;
    return sum;
}

// Whether a line is a whole sentence: '$', its body, '*' and the body's checksum in hex.
bool IsIntact(const std::string &line)
{
    const size_t star = line.rfind('*');
    if (line.size() < 7 || line[0] != '$' || star == std::string::npos || star + 3 != line.size()
        || line.find_first_not_of("0123456789ABCDEFabcdef", star + 1) != std::string::npos)
        return false;
    return std::strtoul(line.substr(star + 1).c_str(), nullptr, 16) == Checksum(line.substr(1, star - 1));
}

// The sentence of those fields, its checksum as far off the right one as the recorded
// sentence's was (a damaged sentence of the recording stays damaged).
std::string JoinSentence(const std::vector<std::string> &fields, const std::string &recorded)
{
    std::string body;
    for (size_t i = 0; i < fields.size(); ++i)
        body += (i ? "," : "") + fields[i];
    const size_t star = recorded.rfind('*');
    const unsigned given = unsigned(std::strtoul(recorded.substr(star + 1, 2).c_str(), nullptr, 16));
    const unsigned error = given ^ Checksum(recorded.substr(1, star - 1));
    char tail[4];
    std::snprintf(tail, sizeof tail, "*%02X", (Checksum(body) ^ error) & 0xFF);
    return "$" + body + tail;
}

// Where a sentence keeps its time of day; -1 for a sentence without one.
int TimeField(const std::string &type)
{
    if (type.size() < 5)
        return -1;
    const std::string kind = type.substr(type.size() - 3);
    if (kind == "GGA" || kind == "RMC" || kind == "ZDA" || kind == "GNS" || kind == "GST")
        return 1;
    if (kind == "GLL")
        return 5;
    return -1;
}

// The recording's moments moved to the replay's: each time-bearing sentence tells the
// moment (in milliseconds since 1970, UTC) that lies as far after the replay's start as
// its own time lies after the recording's first.
class TRestamper
{
public:
    TRestamper(long long firstTimeOfDay, long long startMs) : m_First(firstTimeOfDay), m_Start(startMs) {}

    TRestamper(long long firstTimeOfDay, long long lastTimeOfDay, long long startMs)
        : m_First(firstTimeOfDay), m_Last(lastTimeOfDay), m_Start(startMs)
    {
    }

    // The moment a time-bearing sentence tells on this pass, driven forth or back; -1 for
    // any other line.
    long long Moment(const std::string &line, long long passMs, bool back = false) const
    {
        std::vector<std::string> fields;
        if (!SplitSentence(line, fields))
            return -1;
        const int field = TimeField(fields[0]);
        if (field < 0 || int(fields.size()) <= field)
            return -1;
        const long long time = MillisecondsOfDay(fields[size_t(field)]);
        if (time < 0)
            return -1;
        return m_Start + passMs + (back ? (m_Last - time + DayMs) % DayMs : (time - m_First + DayMs) % DayMs);
    }

    // The line as the receiver tells it on this pass, at the moment fixed where that is not
    // negative, its time to the second only where whole, its course turned round when
    // driven back; a line of no known form as it was.
    std::string Line(const std::string &line, long long passMs, long long fixed = -1, bool whole = false,
                     bool back = false) const
    {
        long long moment = Moment(line, passMs, back);
        std::vector<std::string> fields;
        if (moment < 0) {
            if (!back || !SplitSentence(line, fields) || fields[0].size() < 5
                || fields[0].compare(fields[0].size() - 3, 3, "VTG") != 0)
                return line;
            TurnRound(fields, 1);
            TurnRound(fields, 3);
            return JoinSentence(fields, line);
        }
        if (fixed >= 0)
            moment = fixed;
        SplitSentence(line, fields);
        const int field = TimeField(fields[0]);
        const std::time_t seconds = std::time_t(moment / 1000);
        std::tm utc{};
        gmtime_r(&seconds, &utc);
        // The fraction as precise as the recording gives it.
        const std::string &old = fields[size_t(field)];
        const size_t dot = old.find('.');
        const int decimals = dot == std::string::npos || whole ? 0 : int(old.size() - dot - 1);
        char text[32];
        std::snprintf(text, sizeof text, "%02d%02d%02d", utc.tm_hour, utc.tm_min, utc.tm_sec);
        std::string stamped = text;
        if (decimals > 0) {
            std::snprintf(text, sizeof text, "%03lld", moment % 1000);
            stamped += "." + std::string(text).substr(0, size_t(std::min(decimals, 3)));
            stamped.append(size_t(std::max(0, decimals - 3)), '0');
        }
        fields[size_t(field)] = stamped;
        const std::string kind = fields[0].substr(fields[0].size() - 3);
        if (kind == "RMC" && back)
            TurnRound(fields, 8);
        if (kind == "RMC" && fields.size() > 9 && fields[9].size() == 6) {
            std::snprintf(text, sizeof text, "%02d%02d%02d", utc.tm_mday, utc.tm_mon + 1, utc.tm_year % 100);
            fields[9] = text;
        } else if (kind == "ZDA" && fields.size() > 4) {
            fields[2] = std::to_string(100 + utc.tm_mday).substr(1);
            fields[3] = std::to_string(101 + utc.tm_mon).substr(1);
            fields[4] = std::to_string(1900 + utc.tm_year);
        }
        return JoinSentence(fields, line);
    }

private:
    // The course in that field, in degrees, the other way round, as precise as it was.
    static void TurnRound(std::vector<std::string> &fields, size_t field)
    {
        if (fields.size() <= field || fields[field].empty()
            || fields[field].find_first_not_of("0123456789.") != std::string::npos)
            return;
        const std::string &old = fields[field];
        const size_t dot = old.find('.');
        const int decimals = dot == std::string::npos ? 0 : int(old.size() - dot - 1);
        char text[32];
        std::snprintf(text, sizeof text, "%.*f", decimals, std::fmod(std::atof(old.c_str()) + 180.0, 360.0));
        fields[field] = text;
    }

    long long m_First;
    long long m_Last;
    long long m_Start;
};

// The latitude or longitude field of a sentence, ddmm.mmmm as sent, moved a share of the
// way to the same field of another; as precise as it was.
std::string Between(const std::string &from, const std::string &to, double share)
{
    const size_t dot = from.find('.');
    const int decimals = dot == std::string::npos ? 0 : int(from.size() - dot - 1);
    const double value = std::atof(from.c_str()) + share * (std::atof(to.c_str()) - std::atof(from.c_str()));
    char text[48];
    std::snprintf(text, sizeof text, "%0*.*f", int(from.size()), decimals, value);
    return text;
}

// A position sentence's line with its longitude moved so many metres east; any other line
// as it was.
std::string MovedEast(const std::string &line, double metres)
{
    std::vector<std::string> fields;
    if (!SplitSentence(line, fields) || fields[0].size() < 5)
        return line;
    const std::string kind = fields[0].substr(fields[0].size() - 3);
    // The fields of the latitude and the longitude, each followed by its hemisphere.
    const size_t latitude = kind == "GGA" || kind == "GNS" ? 2 : kind == "RMC" ? 3 : kind == "GLL" ? 1 : 0;
    const size_t longitude = latitude + 2;
    if (latitude == 0 || fields.size() <= longitude + 1 || fields[latitude].size() < 4 || fields[longitude].size() < 5)
        return line;
    const double lat = std::atoi(fields[latitude].substr(0, 2).c_str()) + std::atof(fields[latitude].c_str() + 2) / 60.0;
    const std::string &old = fields[longitude];
    double lon = std::atoi(old.substr(0, 3).c_str()) + std::atof(old.c_str() + 3) / 60.0;
    const double east = metres / (6371008.8 * M_PI / 180.0 * std::cos(lat * M_PI / 180.0));
    lon += fields[longitude + 1] == "W" ? -east : east;
    const size_t dot = old.find('.');
    const int decimals = dot == std::string::npos ? 0 : int(old.size() - dot - 1);
    const int degrees = int(lon);
    char text[48];
    std::snprintf(text, sizeof text, "%03d%0*.*f", degrees, decimals > 0 ? decimals + 3 : 2, decimals, (lon - degrees) * 60.0);
    fields[longitude] = text;
    return JoinSentence(fields, line);
}

// The fields of the first sentence of that kind (the last three letters of its type) in an
// epoch; empty for none.
std::vector<std::string> FieldsOf(const std::vector<std::string> &epoch, const char *kind)
{
    std::vector<std::string> fields;
    for (const std::string &line : epoch)
        if (SplitSentence(line, fields) && fields[0].size() >= 5 && fields[0].compare(fields[0].size() - 3, 3, kind) == 0)
            return fields;
    return {};
}

// The epoch before a gap, told at the time of day ms and a share of the way to the epoch
// after it: its GGA's and RMC's positions and every time moved, the rest as it was.
std::vector<std::string> Bridge(const std::vector<std::string> &before, const std::vector<std::string> &after,
                                long long ms, double share)
{
    const std::vector<std::string> to = FieldsOf(after, "GGA");
    std::vector<std::string> epoch;
    std::vector<std::string> fields;
    char time[16];
    std::snprintf(time, sizeof time, "%02lld%02lld%02lld.%02lld", ms / 3600000 % 24, ms / 60000 % 60, ms / 1000 % 60,
                  ms % 1000 / 10);
    for (const std::string &line : before) {
        if (!SplitSentence(line, fields) || fields[0].size() < 5) {
            epoch.push_back(line);
            continue;
        }
        const std::string kind = fields[0].substr(fields[0].size() - 3);
        // A date told once in a while is not told again.
        if (kind == "ZDA")
            continue;
        const int field = TimeField(fields[0]);
        if (field >= 0 && int(fields.size()) > field && MillisecondsOfDay(fields[size_t(field)]) >= 0)
            fields[size_t(field)] = time;
        const size_t latitude = kind == "GGA" ? 2 : kind == "RMC" ? 3 : 0;
        if (latitude > 0 && to.size() > 4 && fields.size() > latitude + 2) {
            fields[latitude] = Between(fields[latitude], to[2], share);
            fields[latitude + 2] = Between(fields[latitude + 2], to[4], share);
        }
        epoch.push_back(JoinSentence(fields, line));
    }
    return epoch;
}

// The GGA time of an epoch (ms of the day); -1 for none.
long long EpochTime(const std::vector<std::string> &epoch)
{
    const std::vector<std::string> fields = FieldsOf(epoch, "GGA");
    return fields.size() > 1 ? MillisecondsOfDay(fields[1]) : -1;
}

// The recording with each gap of more than one and a half of its cycles (the shortest
// time between two of its epochs) bridged.
std::vector<std::vector<std::string>> Bridged(const std::vector<std::vector<std::string>> &recorded)
{
    long long intervalMs = 0;
    for (size_t i = 1; i < recorded.size(); ++i) {
        const long long from = EpochTime(recorded[i - 1]);
        const long long to = EpochTime(recorded[i]);
        if (from >= 0 && to > from && (intervalMs == 0 || to - from < intervalMs))
            intervalMs = to - from;
    }
    std::vector<std::vector<std::string>> epochs;
    for (size_t i = 0; i < recorded.size(); ++i) {
        if (i > 0 && intervalMs > 0) {
            const long long from = EpochTime(recorded[i - 1]);
            const long long to = EpochTime(recorded[i]);
            const long long gap = from >= 0 && to >= 0 ? (to - from + DayMs) % DayMs : 0;
            if (gap < DayMs / 2 && 2 * gap > 3 * intervalMs) {
                const long long missing = (gap + intervalMs / 2) / intervalMs - 1;
                for (long long k = 1; k <= missing; ++k)
                    epochs.push_back(Bridge(recorded[i - 1], recorded[i], (from + k * gap / (missing + 1)) % DayMs,
                                            double(k) / double(missing + 1)));
            }
        }
        epochs.push_back(recorded[i]);
    }
    return epochs;
}

// Whether an epoch begins with a whole GGA that tells a fix.
bool HasFix(const std::vector<std::string> &epoch)
{
    std::vector<std::string> fields;
    return !epoch.empty() && epoch.front().compare(0, 6, "$GPGGA") == 0 && IsIntact(epoch.front())
        && SplitSentence(epoch.front(), fields) && fields.size() > 6 && !fields[6].empty()
        && fields[6].find_first_not_of('0') != std::string::npos;
}

// The stream cut at each GGA, each epoch's lines without their line ends; healthy, only the
// epochs of a whole GGA with a fix, without the lines spoilt on the way and what follows them.
std::vector<std::vector<std::string>> ReadEpochs(const char *path, bool healthy)
{
    std::ifstream file(path);
    std::vector<std::vector<std::string>> epochs;
    std::string line;
    bool spoilt = false;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const bool gga = line.compare(0, 6, "$GPGGA") == 0;
        if (healthy) {
            if (gga)
                spoilt = false;
            if (line.empty())
                continue;
            if (spoilt || !IsIntact(line)) {
                spoilt = true;
                continue;
            }
        }
        if (gga || epochs.empty())
            epochs.emplace_back();
        epochs.back().push_back(line);
    }
    if (healthy) {
        std::vector<std::vector<std::string>> sound;
        for (std::vector<std::string> &epoch : epochs)
            if (HasFix(epoch))
                sound.push_back(std::move(epoch));
        return sound;
    }
    return epochs;
}

// The time of day of the first GGA that tells one, and of the last; -1 for none.
void StreamTimes(const std::vector<std::vector<std::string>> &epochs, long long &first, long long &last)
{
    first = last = -1;
    std::vector<std::string> fields;
    for (const std::vector<std::string> &epoch : epochs) {
        for (const std::string &line : epoch) {
            if (line.compare(0, 6, "$GPGGA") != 0 || !SplitSentence(line, fields) || fields.size() < 2)
                continue;
            const long long time = MillisecondsOfDay(fields[1]);
            if (time < 0)
                continue;
            if (first < 0)
                first = time;
            last = time;
        }
    }
}

// Writes all of bytes unless the console is gone or a signal came.
void WriteAll(int fd, const std::string &bytes)
{
    size_t written = 0;
    while (written < bytes.size() && !Stop) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n > 0)
            written += size_t(n);
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            return;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace

int main(int argc, char **argv)
{
    // The option may stand anywhere; the other arguments keep their order (a caller that
    // finds the replay by its link, the third word of its command line, puts it last).
    bool healthy = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--healthy") == 0)
            healthy = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s STREAM LINK [EPOCHS_PER_SECOND [AHEAD_SECONDS]] [--healthy]\n", argv[0]);
        return 2;
    }
    const std::vector<std::vector<std::string>> recorded = ReadEpochs(argv[1], healthy);
    if (recorded.empty()) {
        std::fprintf(stderr, "nmea_replay: no %s in %s\n", healthy ? "epoch with a fix" : "sentences", argv[1]);
        return 1;
    }
    const double rate = argc > 3 ? std::atof(argv[3]) : 10.0;
    if (!(rate > 0.0)) {
        std::fprintf(stderr, "nmea_replay: epochs per second must be positive\n");
        return 2;
    }
    char *end = nullptr;
    const long long ahead = argc > 4 ? std::strtoll(argv[4], &end, 10) : 0;
    if (argc > 4 && (end == argv[4] || *end != '\0')) {
        std::fprintf(stderr, "nmea_replay: AHEAD_SECONDS must be a whole number\n");
        return 2;
    }
    const std::vector<std::vector<std::string>> epochs = Bridged(recorded);
    long long first = 0;
    long long last = 0;
    StreamTimes(epochs, first, last);
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // The replay's start to the whole second, with the recording's fraction, so that
    // each time keeps the fraction it was recorded with.
    const long long firstTime = first < 0 ? 0 : first;
    const TRestamper restamper(firstTime, last < 0 ? 0 : last, ((long long)now.tv_sec + ahead) * 1000 + firstTime % 1000);
    // A pass lasts from the first epoch's time to one epoch after the last.
    const long long passLength = first < 0 ? 0 : (last - first + DayMs) % DayMs + (long long)(1000.0 / rate + 0.5);

    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        std::perror("nmea_replay: pseudo-terminal");
        return 1;
    }
    // Held open, so the terminal keeps its bytes while the console is not reading yet.
    const int slave = ::open(ptsname(master), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ::unlink(argv[2]);
    if (slave < 0 || ::symlink(ptsname(master), argv[2]) != 0) {
        std::perror("nmea_replay: receiver link");
        return 1;
    }
    signal(SIGINT, OnSignal);
    signal(SIGTERM, OnSignal);
    signal(SIGUSR1, OnRepeat);
    signal(SIGUSR2, OnClockStop);
    signal(SIGRTMIN, OnWholeSeconds);
    signal(SIGRTMIN + 1, OnClockAhead);
    signal(SIGRTMIN + 2, OnStanding);
    signal(SIGRTMIN + 3, OnLooping);
    signal(SIGRTMIN + 4, OnJump);
    std::printf("nmea_replay: %zu epochs of %s at %.1f a second on %s\n", epochs.size(), argv[1], rate, argv[2]);
    std::fflush(stdout);

    const auto interval = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / rate));
    auto next = std::chrono::steady_clock::now();
    // While nothing reads the terminal its buffer fills and the writes wait, as a
    // receiver's bytes would wait in a serial line's buffer.
    long long passes = 0;
    std::string bytes;
    long long lastMoment = -1;
    long long stoppedAt = -1;
    // The time the vehicle stood still so far, and the epochs last written, for a loop.
    long long stoodMs = 0;
    const long long intervalMs = (long long)(1000.0 / rate + 0.5);
    std::vector<std::string> written;
    size_t looped = 0;
    for (size_t epoch = 0; !Stop;) {
        if (!ClockStopped)
            stoppedAt = -1;
        else if (stoppedAt < 0)
            stoppedAt = lastMoment;
        if (Looping && written.size() == LoopEpochs) {
            bytes = written[looped++ % LoopEpochs];
        } else if (!Repeating || bytes.empty()) {
            bytes.clear();
            const long long at = passes * passLength + stoodMs + (ClockAhead ? ClockAheadMs : 0);
            // Every other pass drives the stream back, from its last epoch to its first.
            const bool back = passes % 2 == 1;
            const std::vector<std::string> &played = epochs[back ? epochs.size() - 1 - epoch : epoch];
            for (const std::string &line : played) {
                const std::string told = restamper.Line(line, at, stoppedAt, WholeSeconds, back);
                bytes += (Jumped ? MovedEast(told, JumpMetres) : told) + "\r\n";
            }
            if (!played.empty() && stoppedAt < 0)
                lastMoment = restamper.Moment(played.front(), at, back);
            written.push_back(bytes);
            if (written.size() > LoopEpochs)
                written.erase(written.begin());
            looped = 0;
        }
        WriteAll(master, bytes);
        if (Standing) {
            stoodMs += intervalMs;
        } else {
            if (epoch + 1 == epochs.size())
                ++passes;
            epoch = (epoch + 1) % epochs.size();
        }
        next += interval;
        std::this_thread::sleep_until(next);
    }
    ::unlink(argv[2]);
    ::close(slave);
    ::close(master);
    return 0;
}
