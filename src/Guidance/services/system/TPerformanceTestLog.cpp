// The test's temporary log, written and read apart from the test itself: the reading
// needs nothing but the log's text.

#include "TPerformanceTest.h"

#include "PerformanceTestValues.h"

#include <QIODevice>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace {

// A line of the log without its line end.
QString Chomped(const QByteArray &line)
{
    QByteArray text = line;
    // The loop takes off a "\r\n" pair one character at a time, and an empty line passes through
    // unchanged.
    while (text.endsWith('\n') || text.endsWith('\r'))
        text.chop(1);
    return QString::fromLatin1(text);
}

} // namespace

QByteArray TPerformanceTest::LogLine(const QString &time, double crossTrack, std::optional<double> relativeHeading,
                                     double along, double heading, double speed, int state)
{
    const QString relative = relativeHeading ? Number(*relativeHeading) : QStringLiteral("0");
    // The multi-argument arg fills %1 to %6 in one go, so %7 is the marker left for the state. The
    // two constant zeros stand in the roll and pitch fields and keep the state at index 8, where
    // both reading passes expect it.
    return QStringLiteral("%1,%2,%3,%4,%5,%6,0,0,%7\n")
        .arg(time, Number(crossTrack), relative, Number(along), Number(heading), Number(speed))
        .arg(state)
        .toLatin1();
}

// On false, numbers may be partly filled and state may be untouched, so a caller may use them only
// after true.
bool TPerformanceTest::ParseSampleLine(const QString &line, QVector<double> &numbers, int &state)
{
    const QStringList parts = line.split(QLatin1Char(','), Qt::KeepEmptyParts);
    if (parts.size() < 9)
        return false;
    numbers.clear();
    // Fields 1 to 7 land at numbers[0] to numbers[6]: cross-track, field 1, is numbers[0] and
    // speed, field 5, is numbers[4]. An empty field fails the conversion and rejects the line.
    for (int index = 1; index <= 7; ++index) {
        bool ok = false;
        numbers.append(double(parts[index].toFloat(&ok)));
        if (!ok)
            return false;
    }
    bool ok = false;
    state = parts[8].toInt(&ok, 10);
    return ok;
}

bool TPerformanceTest::ReadLogStatistics(QIODevice &log, SPerformanceTestResults &r)
{
    // Starting from opposite extremes lets the first counted sample set both limits. The
    // acquisition sums and the pass count are not touched here.
    r.minimumCrossTrack = Unset;
    r.maximumCrossTrack = -Unset;
    r.meanCrossTrack = 0.0;
    r.deviation = 0.0;
    r.meanSpeed = 0.0;
    r.sampleCount = 0;
    if (!log.seek(0))
        return false;

    // First pass: the samples on the line, and the candidate runs that led onto it.
    double sum = 0.0;
    double speedSum = 0.0;
    // Holds the current candidate run apart from the totals until an on-line sample directly after
    // it confirms it.
    struct
    {
        double minimum = Unset, maximum = -Unset, sum = 0.0, speedSum = 0.0;
        int count = 0;
    } run;
    int previous = Idle;
    QVector<double> numbers;
    while (!log.atEnd()) {
        int state = 0;
        if (!ParseSampleLine(Chomped(log.readLine()), numbers, state))
            continue;
        const double x = numbers[0];
        const double v = numbers[4];
        // With the states 3, 3, 2, 3, 1 the first two candidates and the on-line sample count,
        // which makes 3; the last candidate is dropped because approaching follows it.
        if (state == OnLineCandidate) {
            if (previous != OnLineCandidate)
                run = {Unset, -Unset, 0.0, 0.0, 1};
            else
                ++run.count;
            run.minimum = std::min(run.minimum, x);
            run.maximum = std::max(run.maximum, x);
            run.sum += x;
            run.speedSum += v;
        } else if (state == OnLine) {
            if (previous == OnLineCandidate) {
                r.minimumCrossTrack = std::min(r.minimumCrossTrack, run.minimum);
                r.maximumCrossTrack = std::max(r.maximumCrossTrack, run.maximum);
                sum += run.sum;
                speedSum += run.speedSum;
                r.sampleCount += run.count;
            }
            r.minimumCrossTrack = std::min(r.minimumCrossTrack, x);
            r.maximumCrossTrack = std::max(r.maximumCrossTrack, x);
            sum += x;
            speedSum += v;
            ++r.sampleCount;
        }
        previous = state;
    }
    // Also keeps the divisions below from dividing by zero.
    if (r.sampleCount < 1)
        return false;
    r.meanCrossTrack = sum / r.sampleCount;
    r.meanSpeed = speedSum / r.sampleCount;

    // Second pass: the squares of the same samples.
    if (!log.seek(0))
        return false;
    // The deviation needs the finished mean, hence a second reading. Candidate squares are added
    // at once and rolled back if the run fails. Cross-tracks 2, 4, 9, 5 with states 3, 2, 3, 1
    // give a mean of 3; squares grows to 1, 2 and 38, then returns to 2, so the deviation is 1.
    double squares = 0.0;
    double saved = 0.0;
    previous = Idle;
    while (!log.atEnd()) {
        const QStringList parts = Chomped(log.readLine()).split(QLatin1Char(','), Qt::KeepEmptyParts);
        if (parts.size() < 9)
            continue;
        bool crossTrackOk = false;
        bool stateOk = false;
        const double x = double(parts[1].toFloat(&crossTrackOk));
        const int state = parts[8].toInt(&stateOk, 10);
        if (crossTrackOk && stateOk) {
            const double square = (x - r.meanCrossTrack) * (x - r.meanCrossTrack);
            if (state == OnLineCandidate) {
                // Only the first candidate of a run may set the restore point; a later one would
                // keep part of a failed run.
                if (previous != OnLineCandidate)
                    saved = squares;
                squares += square;
            } else if (state == OnLine) {
                squares += square;
            } else if (previous == OnLineCandidate) {
                squares = saved;
            }
        }
        previous = stateOk ? state : 0;
    }
    // A candidate run that ends the log was never followed onto the line: the first pass
    // left it out, so must this one.
    if (previous == OnLineCandidate)
        squares = saved;
    r.deviation = std::sqrt(squares / r.sampleCount);
    return true;
}
