// Plays a recorded receiver stream into a pseudo-terminal at receiver pace, so that the
// console reads it as if a GNSS receiver were on its serial line.
//
// Usage:
//   nmea_replay STREAM LINK [EPOCHS_PER_SECOND]
// The terminal's slave side is made reachable at LINK (a symbolic link, replaced when it
// exists), typically $AGTERM_SYSROOT/dev/ttyS0. Each epoch (the sentences from one GGA to
// the next) is written in one piece, EPOCHS_PER_SECOND epochs a second (default 10). At
// the end of the stream it starts again from the top, its times going on from where the
// last round ended, as a receiver's clock does. SIGINT or SIGTERM end it; the link is
// removed on the way out.
//
// A receiver that hangs can be played too: SIGUSR1 makes it repeat its last epoch byte
// for byte, SIGUSR2 makes its clock stand still at the last epoch's time while the
// positions go on; the same signal again lets it play on (its time where it would be
// without the hang).

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

volatile sig_atomic_t Stop = 0;
volatile sig_atomic_t Repeating = 0;
volatile sig_atomic_t ClockStopped = 0;

void OnSignal(int)
{
    Stop = 1;
}

void OnRepeat(int)
{
    Repeating = !Repeating;
}

void OnClockStop(int)
{
    ClockStopped = !ClockStopped;
}

constexpr long long MillisecondsPerDay = 24LL * 3600 * 1000;

// The UTC time field of the sentences that carry one (its index among the fields), 0 for
// the others.
int TimeField(const std::string &line)
{
    if (line.size() < 7 || line[0] != '$')
        return 0;
    const std::string name = line.substr(3, 3);
    if (name == "GGA" || name == "RMC" || name == "ZDA" || name == "GNS")
        return 1;
    if (name == "GLL")
        return 5;
    return 0;
}

// hhmmss.ss as milliseconds of the day; -1 when the field is not a time.
long long Milliseconds(const std::string &field)
{
    if (field.size() < 6)
        return -1;
    const double value = std::atof(field.c_str());
    const long long whole = static_cast<long long>(value);
    const double seconds = value - double(whole / 100 * 100);
    return (whole / 10000 * 3600 + whole / 100 % 100 * 60) * 1000 + std::llround(seconds * 1000.0);
}

// Milliseconds of the day as hhmmss with the decimals of the field it replaces.
std::string TimeText(long long milliseconds, int decimals)
{
    milliseconds = (milliseconds % MillisecondsPerDay + MillisecondsPerDay) % MillisecondsPerDay;
    const long long seconds = milliseconds / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld%02lld%0*.*f", seconds / 3600, seconds / 60 % 60,
                  decimals > 0 ? decimals + 3 : 2, decimals, double(milliseconds % 60000) / 1000.0);
    return text;
}

// The epoch with its times moved on by shift milliseconds, or all set to fixed where that
// is not negative; each changed sentence gets its checksum anew.
std::string Retimed(const std::string &epoch, long long shift, long long fixed)
{
    if (shift == 0 && fixed < 0)
        return epoch;
    std::string out;
    size_t start = 0;
    while (start < epoch.size()) {
        size_t end = epoch.find("\r\n", start);
        end = end == std::string::npos ? epoch.size() : end;
        std::string line = epoch.substr(start, end - start);
        start = end + 2;
        const int field = TimeField(line);
        const size_t star = line.rfind('*');
        if (field > 0 && star != std::string::npos) {
            size_t from = 0;
            for (int i = 0; i < field && from != std::string::npos; ++i)
                from = line.find(',', from + 1);
            const size_t to = from == std::string::npos ? std::string::npos : line.find_first_of(",*", from + 1);
            const long long time = to == std::string::npos ? -1 : Milliseconds(line.substr(from + 1, to - from - 1));
            if (time >= 0) {
                const std::string old = line.substr(from + 1, to - from - 1);
                const size_t point = old.find('.');
                const int decimals = point == std::string::npos ? 0 : int(old.size() - point - 1);
                line.replace(from + 1, to - from - 1, TimeText(fixed >= 0 ? fixed : time + shift, decimals));
                unsigned checksum = 0;
                const size_t newStar = line.rfind('*');
                for (size_t i = 1; i < newStar; ++i)
                    checksum ^= static_cast<unsigned char>(line[i]);
                char digits[3];
                std::snprintf(digits, sizeof digits, "%02X", checksum);
                line = line.substr(0, newStar + 1) + digits;
            }
        }
        out += line + "\r\n";
    }
    return out;
}

// The GGA time of an epoch in milliseconds of the day, -1 without one.
long long EpochTime(const std::string &epoch)
{
    const std::string line = epoch.substr(0, epoch.find("\r\n"));
    if (line.compare(0, 6, "$GPGGA") != 0)
        return -1;
    const size_t from = line.find(',');
    const size_t to = line.find(',', from + 1);
    return to == std::string::npos ? -1 : Milliseconds(line.substr(from + 1, to - from - 1));
}

// How long one round of the stream lasts: from its first GGA to its last, and one more
// cycle (as long as the last).
long long RoundLength(const std::vector<std::string> &epochs)
{
    std::vector<long long> times;
    for (const std::string &epoch : epochs) {
        const long long time = EpochTime(epoch);
        if (time >= 0)
            times.push_back(time);
    }
    if (times.size() < 2)
        return 0;
    const auto span = [](long long from, long long to) { return ((to - from) % MillisecondsPerDay + MillisecondsPerDay) % MillisecondsPerDay; };
    return span(times.front(), times.back()) + span(times[times.size() - 2], times.back());
}

// The stream cut at each GGA, with the receiver's line ends.
std::vector<std::string> ReadEpochs(const char *path)
{
    std::ifstream file(path);
    std::vector<std::string> epochs;
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.compare(0, 6, "$GPGGA") == 0 || epochs.empty())
            epochs.emplace_back();
        epochs.back() += line + "\r\n";
    }
    return epochs;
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
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s STREAM LINK [EPOCHS_PER_SECOND]\n", argv[0]);
        return 2;
    }
    const std::vector<std::string> epochs = ReadEpochs(argv[1]);
    if (epochs.empty()) {
        std::fprintf(stderr, "nmea_replay: no sentences in %s\n", argv[1]);
        return 1;
    }
    const double rate = argc > 3 ? std::atof(argv[3]) : 10.0;
    if (!(rate > 0.0)) {
        std::fprintf(stderr, "nmea_replay: epochs per second must be positive\n");
        return 2;
    }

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
    std::printf("nmea_replay: %zu epochs of %s at %.1f a second on %s\n", epochs.size(), argv[1], rate, argv[2]);
    std::fflush(stdout);

    const auto interval = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / rate));
    auto next = std::chrono::steady_clock::now();
    // While nothing reads the terminal its buffer fills and the writes wait, as a
    // receiver's bytes would wait in a serial line's buffer.
    const long long round = RoundLength(epochs);
    long long shift = 0;
    std::string last;
    long long stoppedAt = -1;
    for (size_t epoch = 0; !Stop; epoch = (epoch + 1) % epochs.size()) {
        if (epoch == 0 && !last.empty())
            shift += round;
        if (!ClockStopped)
            stoppedAt = -1;
        else if (stoppedAt < 0)
            stoppedAt = EpochTime(last);
        if (!Repeating || last.empty())
            last = Retimed(epochs[epoch], shift, stoppedAt);
        WriteAll(master, last);
        next += interval;
        std::this_thread::sleep_until(next);
    }
    ::unlink(argv[2]);
    ::close(slave);
    ::close(master);
    return 0;
}
