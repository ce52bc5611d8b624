// Plays a recorded receiver stream into a pseudo-terminal at receiver pace, so that the
// console reads it as if a GNSS receiver were on its serial line.
//
// Usage:
//   nmea_replay STREAM LINK [EPOCHS_PER_SECOND]
// The terminal's slave side is made reachable at LINK (a symbolic link, replaced when it
// exists), typically $AGTERM_SYSROOT/dev/ttyS0. Each epoch (the sentences from one GGA to
// the next) is written in one piece, EPOCHS_PER_SECOND epochs a second (default 10). At
// the end of the stream it starts again from the top. SIGINT or SIGTERM end it; the link
// is removed on the way out.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    std::printf("nmea_replay: %zu epochs of %s at %.1f a second on %s\n", epochs.size(), argv[1], rate, argv[2]);
    std::fflush(stdout);

    const auto interval = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / rate));
    auto next = std::chrono::steady_clock::now();
    // While nothing reads the terminal its buffer fills and the writes wait, as a
    // receiver's bytes would wait in a serial line's buffer.
    for (size_t epoch = 0; !Stop; epoch = (epoch + 1) % epochs.size()) {
        WriteAll(master, epochs[epoch]);
        next += interval;
        std::this_thread::sleep_until(next);
    }
    ::unlink(argv[2]);
    ::close(slave);
    ::close(master);
    return 0;
}
