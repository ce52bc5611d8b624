#include "GPSTestSupport.h"
#include "NMEATestSupport.h"
#include "TGPSAPI.h"
#include "TNMEAParser.h"
#include "TVerdaController.h"
#include "TestPaths.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

// Everything the parser hands out over long streams, damaged in many ways, against what
// the parser handed out before it was made faster. The expected digests were made with
// that parser; a change of any record, any returned index or any reply line changes them.

namespace {

// FNV-1a over every value the parser hands out, in the order it hands them out.
class TDigest
{
public:
    void Add(std::uint64_t value, int bytes = 8)
    {
        for (int i = 0; i < bytes; ++i) {
            m_hash ^= (value >> (8 * i)) & 0xFFu;
            m_hash *= 0x100000001B3ull;
        }
    }
    void Add(double value)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof(bits));
        Add(bits);
    }
    void Add(qint32 value) { Add(std::uint64_t(quint32(value)), 4); }
    void Add(char value) { Add(std::uint64_t(static_cast<unsigned char>(value)), 1); }
    void Add(bool value) { Add(std::uint64_t(value ? 1 : 0), 1); }
    void Add(const QByteArray &text)
    {
        Add(qint32(text.size()));
        for (char c : text)
            Add(c);
    }

    std::uint64_t Value() const { return m_hash; }

private:
    std::uint64_t m_hash = 0xCBF29CE484222325ull;
};

// What came out of one stream: the digest and how many records of each kind.
struct TOutcome
{
    TDigest digest;
    int gga = 0;
    int vtg = 0;
    int gsa = 0;
    int zda = 0;
    int gpsSatellites = 0;
    int glonassSatellites = 0;
    int rmc = 0;
    int fixTimes = 0;
    int replies = 0;
    int completed = 0;
};

void AddRecord(TDigest &d, const TGGAData &r)
{
    d.Add(r.Time), d.Add(r.Latitude), d.Add(r.LatitudeHemisphere), d.Add(r.Longitude);
    d.Add(r.LongitudeHemisphere), d.Add(r.FixQuality), d.Add(r.SatellitesUsed), d.Add(r.HDOP);
    d.Add(r.Altitude), d.Add(r.AltitudeUnit), d.Add(r.GeoidSeparation), d.Add(r.SeparationUnit);
    d.Add(r.DifferentialAge), d.Add(r.DifferentialStation), d.Add(r.HasSatellitesUsed);
}

void AddRecord(TDigest &d, const TVTGData &r)
{
    d.Add(r.TrueTrack), d.Add(r.TrueIndicator), d.Add(r.MagneticTrack), d.Add(r.MagneticIndicator);
    d.Add(r.SpeedKnots), d.Add(r.KnotsIndicator), d.Add(r.SpeedKph), d.Add(r.KphIndicator);
    d.Add(r.Mode), d.Add(r.HasTrueTrack), d.Add(r.HasSpeedKnots), d.Add(r.HasSpeedKph);
}

void AddRecord(TDigest &d, const TGSAData &r)
{
    d.Add(r.Mode), d.Add(r.FixType);
    for (qint32 satellite : r.Satellites)
        d.Add(satellite);
    d.Add(r.PDOP), d.Add(r.HDOP), d.Add(r.VDOP);
}

void AddRecord(TDigest &d, const TZDAData &r)
{
    d.Add(r.Time), d.Add(r.Day), d.Add(r.Month), d.Add(r.Year), d.Add(r.ZoneHours), d.Add(r.ZoneMinutes);
}

void AddRecord(TDigest &d, const TGSVData &r)
{
    d.Add(r.MessageCount), d.Add(r.SatellitesInView);
    for (const TGSVSatellite &s : r.Satellites)
        d.Add(s.PRN), d.Add(s.Elevation), d.Add(s.Azimuth), d.Add(s.SNR);
}

void AddRecord(TDigest &d, const TRMCData &r)
{
    d.Add(r.Time), d.Add(r.Status), d.Add(r.Latitude), d.Add(r.LatitudeHemisphere), d.Add(r.Longitude);
    d.Add(r.LongitudeHemisphere), d.Add(r.SpeedKnots), d.Add(r.TrueTrack), d.Add(r.Date);
    d.Add(r.Declination), d.Add(r.DeclinationDirection), d.Add(r.Mode);
}

// Takes what the parser holds after one return of Parse, as the coordinator does; the
// kind goes into the digest before the record, so that a record of another kind counts.
void TakeAll(TNMEAParser &parser, TOutcome &outcome)
{
    TDigest &d = outcome.digest;
    if (const TGGAData *r = parser.TakeGGA())
        d.Add('1'), AddRecord(d, *r), ++outcome.gga;
    if (const TVTGData *r = parser.TakeVTG())
        d.Add('2'), AddRecord(d, *r), ++outcome.vtg;
    if (const TGSAData *r = parser.TakeGSA())
        d.Add('3'), AddRecord(d, *r), ++outcome.gsa;
    if (const TZDAData *r = parser.TakeZDA())
        d.Add('4'), AddRecord(d, *r), ++outcome.zda;
    if (const TGSVData *r = parser.TakeGPSSatellites())
        d.Add('5'), AddRecord(d, *r), ++outcome.gpsSatellites;
    if (const TGSVData *r = parser.TakeGlonassSatellites())
        d.Add('6'), AddRecord(d, *r), ++outcome.glonassSatellites;
    if (const TRMCData *r = parser.TakeRMC())
        d.Add('7'), AddRecord(d, *r), ++outcome.rmc;
    if (const double *time = parser.TakeFixTime())
        d.Add('8'), d.Add(*time), ++outcome.fixTimes;
}

// The receiver interface as the parser sees it: each reply line goes into the digest
// where it came in the stream.
class TReplyDigest : public TGPSAPI
{
public:
    void SetupSBAS(const TCorrectionSettings &) override {}
    void HandleReply(const QByteArray &line) override
    {
        if (!outcome)
            return;
        outcome->digest.Add('R');
        outcome->digest.Add(line);
        ++outcome->replies;
    }

    TOutcome *outcome = nullptr;
};

// One read, parsed as the coordinator parses a block: from each returned index on.
// Without indices the digest holds only what the parser hands out.
void FeedRead(TNMEAParser &parser, const QByteArray &read, TOutcome &outcome, bool indices = true)
{
    int index = 0;
    while (index < read.size()) {
        index = parser.Parse(read.constData(), index, read.size());
        if (index < read.size())
            ++outcome.completed;
        if (indices)
            outcome.digest.Add(qint32(index));
        TakeAll(parser, outcome);
    }
}

QByteArray RecordedDrive()
{
    QFile file(TestSupport::TestDataFile(QStringLiteral("field-drive-10hz.nmea")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A small pseudo-random sequence, the same on every machine.
class TSequence
{
public:
    int Next(int bound)
    {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return int((m_state >> 33) % std::uint64_t(bound));
    }

private:
    std::uint64_t m_state = 93;
};

// Sentences and lines the recorded drive does not have: other layouts, other talkers,
// odd numbers and the receiver's replies.
QByteArray OddSentences()
{
    QByteArray text;
    for (const char *body : {
             "GNGGA,001043.00,4404.14036,N,12118.85961,W,1,12,0.98,1113.0,M,-21.3,M,,AB12",
             "GPGGA,001043.00,,,,,0,00,99.99,,,,,,",
             "GPGGA,001043.00,4404.14036,S,12118.85961,E,4,08",
             "GPGGA,-12.5,1.2.3,N,-,W,1,-3,.,5.,M,-.5,M,1e3,0001,EXTRA",
             "GPGGA,123519.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,1.5,0120,9",
             "GPGLL,4916.45,N,12311.12,W,225444.00,A,A",
             "GNGNS,014035.00,4332.69262,S,17235.48549,E,RR,13,0.9,25.63,11.24,,",
             "GNRMC,001031.00,A,4404.13993,N,12118.86023,W,0.146,,100117,,,A,V",
             "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,E,,,A",
             "GPRMC,123519,V,,,,,,,230394,,",
             "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W",
             "GPVTG,054.7,T,034.4,M,005.5,N,010.2,K",
             "GPVTG,,T,,M,,N,,K,N,7",
             "GPVTG,361.0,T,034.4,M,005.5,N,010.2,K,A",
             "GPGSA,M,2,04,05,,09,12,,,24,,,,,2.5,1.3,2.1,1",
             "GNGSA,A,3,80,71,73,79,69,,,,,,,,1.83,1.09,1.47",
             "GPGSV,3,3,11,22,42,067,42,24,14,311,43,27,05,244,00,1",
             "GPGSV,1,1,03,10,,,32,12,45,,,14,,,*",
             "GLGSV,3,2,10,70,45,120,40,71,,,,72,12,300,35,73,,,",
             "GPGSV,12,12,45,01,02,003,04",
             "GPGSV,1,1,00",
             "GPZDA,201530.00,04,07,2002,+01,30",
             "GPZDA,201530.00,04,07,2002,-05,00",
             "GPGGA,1234567890123456,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",
             "GAGGA,001043.00,4404.14036,N,12118.85961,W,1,12,0.98,1113.0,M,-21.3,M,,",
             "BDGSV,1,1,01,01,02,003,04",
             "GPGBS,015509.00,-0.031,-0.186,0.219,19,0.000,-0.354,6.972",
             "GPGGA,999999.99,9100.000,N,18100.000,W,1,08,0.9,545.4,M,46.9,M,1.5,0120",
         })
        text += Sentence(body);
    // A lower-case checksum, a wrong one, a sentence cut by another, one cut by a line
    // end, replies and text between sentences.
    text += "$GPZDA,201530.00,04,07,2002,00,00*6b\r\n";
    text += "$GPZDA,201530.00,04,07,2002,00,00*6C\r\n";
    text += "$GPGGA,123519.00,4807.0$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,A*25\r\n";
    text += "$GPVTG,054.7,T,034.4\r\nM,005.5,N,010.2,K,A*25\r\n";
    text += "  OK  \r\n#VERSION 1.2.3\r\n$PASHR,POS,0*00\r\n\r\n";
    text += Sentence("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,A").chopped(2) + "trailing text\n";
    text += "$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*3\r\n";
    return text;
}

// The opening of the recorded drive (every sentence kind it has) and the odd sentences.
QByteArray DamageSample(const QByteArray &drive)
{
    int end = 0;
    for (int line = 0; line < 12; ++line)
        end = drive.indexOf('\n', end) + 1;
    return drive.left(end) + OddSentences();
}

// The two digits after sentence[star]: the checksum of the characters between "$" and there.
void WriteChecksum(QByteArray &sentence, int star)
{
    unsigned sum = 0;
    for (int i = 1; i < star; ++i)
        sum ^= static_cast<unsigned char>(sentence[i]);
    const QByteArray digits = QByteArray::number(sum, 16).rightJustified(2, '0').toUpper();
    sentence[star + 1] = digits[0];
    sentence[star + 2] = digits[1];
}

// Bytes that change what a sentence means: its structure, signs, letters, nothing.
const char Replacements[] = {',', '*', '$', '\r', '\n', '-', '.', '0', '9', 'A', 'S', 'W',
                             'G', 'x', '+', '\0', 'F', 'a'};
constexpr int ReplacementCount = int(sizeof(Replacements));

// Each sentence of sample with each character between "$" and "*" replaced, by two
// bytes each, and its checksum made right, so that the fields are read.
QList<QByteArray> DamagedSentences(const QByteArray &sample)
{
    QList<QByteArray> sentences;
    for (const QByteArray &line : sample.split('\n')) {
        const int star = line.indexOf('*');
        if (!line.startsWith('$') || star < 0 || line.size() < star + 3)
            continue;
        for (int at = 1; at < star; ++at) {
            for (int pick : {at % ReplacementCount, (at * 5 + 1) % ReplacementCount}) {
                QByteArray damaged = line + '\n';
                damaged[at] = Replacements[pick];
                WriteChecksum(damaged, star);
                sentences << damaged;
            }
        }
    }
    return sentences;
}

struct TStreamCase
{
    const char *name;
    // Feeds the stream to the parser, read by read.
    std::function<void(const QByteArray &drive, TNMEAParser &parser, TOutcome &outcome)> feed;
    std::uint64_t digest;
    int gga, vtg, gsa, zda, gpsSatellites, glonassSatellites, rmc, fixTimes, replies, completed;
};

const TStreamCase StreamCases[] = {
    {"recorded drive in one read",
     [](const QByteArray &drive, TNMEAParser &parser, TOutcome &outcome) { FeedRead(parser, drive, outcome); },
     0x2ab552e8b1ecb6f8ull, 1640, 1640, 1640, 33, 492, 328, 164, 0, 0, 5937},
    {"recorded drive and odd sentences in reads of 1 to 300 bytes",
     [](const QByteArray &drive, TNMEAParser &parser, TOutcome &outcome) {
         const QByteArray stream = drive + OddSentences();
         TSequence sequence;
         for (int at = 0; at < stream.size();) {
             const int size = 1 + sequence.Next(300);
             FeedRead(parser, stream.mid(at, size), outcome);
             at += size;
         }
     },
     0x22aaa4231dc9142cull, 1644, 1644, 1642, 35, 493, 329, 168, 2, 14, 5907},
    {"recorded drive with about one byte in 600 replaced",
     [](const QByteArray &drive, TNMEAParser &parser, TOutcome &outcome) {
         QByteArray stream = drive;
         TSequence sequence;
         for (int at = sequence.Next(600); at < stream.size(); at += 1 + sequence.Next(1200))
             stream[at] = Replacements[sequence.Next(ReplacementCount)];
         FeedRead(parser, stream, outcome);
     },
     0xbceb58d6c9faf515ull, 1458, 1514, 1494, 32, 445, 286, 145, 0, 471, 5374},
    {"recorded drive with about one byte in 600 left out",
     [](const QByteArray &drive, TNMEAParser &parser, TOutcome &outcome) {
         QByteArray stream = drive;
         TSequence sequence;
         for (int at = sequence.Next(600); at < stream.size(); at += sequence.Next(1200))
             stream.remove(at, 1);
         FeedRead(parser, stream, outcome);
     },
     0xc51b9d1556ba01e8ull, 1418, 1513, 1501, 30, 452, 293, 145, 0, 160, 5352},
    {"sample cut into two reads at every byte",
     [](const QByteArray &drive, TNMEAParser &parser, TOutcome &outcome) {
         const QByteArray sample = DamageSample(drive);
         for (int cut = 1; cut < sample.size(); ++cut) {
             FeedRead(parser, sample.left(cut), outcome);
             FeedRead(parser, sample.mid(cut), outcome);
         }
     },
     0xbe65670df1d5aa8eull, 15486, 15486, 7743, 7743, 10324, 7743, 12905, 5162, 36134, 82560},
    {"sample with each byte replaced, by two bytes each",
     [](const QByteArray &drive, TNMEAParser &parser, TOutcome &outcome) {
         const QByteArray sample = DamageSample(drive);
         for (int at = 0; at < sample.size(); ++at) {
             for (int pick : {at % ReplacementCount, (at * 7 + 3) % ReplacementCount}) {
                 QByteArray damaged = sample;
                 damaged[at] = Replacements[pick];
                 FeedRead(parser, damaged, outcome);
             }
         }
     },
     0x2a9283fc2128d9fbull, 30185, 30523, 15194, 15283, 20221, 15154, 25200, 10106, 75305, 161866},
    {"each byte of the sample's sentences replaced, by two bytes each, with the checksum made right",
     [](const QByteArray &drive, TNMEAParser &parser, TOutcome &outcome) {
         for (const QByteArray &sentence : DamagedSentences(DamageSample(drive)))
             FeedRead(parser, sentence, outcome);
     },
     0x29158597e9dab4dcull, 141, 48, 57, 50, 62, 40, 93, 113, 3763, 604},
    {"sample with each byte left out",
     [](const QByteArray &drive, TNMEAParser &parser, TOutcome &outcome) {
         const QByteArray sample = DamageSample(drive);
         for (int at = 0; at < sample.size(); ++at)
             FeedRead(parser, QByteArray(sample).remove(at, 1), outcome);
     },
     0xccff42d04ee2e904ull, 15079, 15253, 7594, 7636, 10106, 7569, 12591, 5050, 36606, 80878},
};

class TNMEAParserStreamTest : public ::testing::Test
{
protected:
    void SetUp() override { m_Controller.m_gpsAPI = &m_Receiver; }

    ScopedConfigManager m_Config;
    TVerdaController m_Controller;
    TReplyDigest m_Receiver;
};

TEST_F(TNMEAParserStreamTest, DamagedStreamsGiveTheRecordsTheyGaveBefore)
{
    const QByteArray drive = RecordedDrive();
    ASSERT_GT(drive.size(), 300000);
    for (const TStreamCase &c : StreamCases) {
        SCOPED_TRACE(c.name);
        // One parser for the whole case: what a damaged sentence leaves in the parser
        // shows in what comes after it.
        TNMEAParser parser;
        TOutcome outcome;
        m_Receiver.outcome = &outcome;
        c.feed(drive, parser, outcome);
        m_Receiver.outcome = nullptr;
        const std::vector<int> counts = {outcome.gga, outcome.vtg, outcome.gsa, outcome.zda,
                                         outcome.gpsSatellites, outcome.glonassSatellites, outcome.rmc,
                                         outcome.fixTimes, outcome.replies, outcome.completed};
        EXPECT_EQ(counts, (std::vector<int> {c.gga, c.vtg, c.gsa, c.zda, c.gpsSatellites, c.glonassSatellites,
                                             c.rmc, c.fixTimes, c.replies, c.completed}));
        EXPECT_EQ(outcome.digest.Value(), c.digest) << std::hex << "0x" << outcome.digest.Value() << "ull";
    }
}

// Whole sentences take the parser's short way; read a byte at a time they take the steps
// character by character: both must hand out the same records and reply lines.
TEST_F(TNMEAParserStreamTest, WholeSentencesGiveWhatTheyGiveReadByteByByte)
{
    const QByteArray sample = DamageSample(RecordedDrive());
    const QList<QByteArray> streams = QList<QByteArray> {sample} + DamagedSentences(sample);
    TNMEAParser whole;
    TNMEAParser bytes;
    TOutcome wholeOutcome;
    TOutcome bytesOutcome;
    for (const QByteArray &stream : streams) {
        m_Receiver.outcome = &wholeOutcome;
        FeedRead(whole, stream, wholeOutcome, false);
        m_Receiver.outcome = &bytesOutcome;
        for (int at = 0; at < stream.size(); ++at)
            FeedRead(bytes, stream.mid(at, 1), bytesOutcome, false);
    }
    m_Receiver.outcome = nullptr;
    EXPECT_GT(wholeOutcome.gga + wholeOutcome.rmc + wholeOutcome.gpsSatellites, 100);
    const auto counts = [](const TOutcome &o) {
        return std::vector<int> {o.gga, o.vtg, o.gsa, o.zda, o.gpsSatellites, o.glonassSatellites, o.rmc,
                                 o.fixTimes, o.replies};
    };
    EXPECT_EQ(counts(wholeOutcome), counts(bytesOutcome));
    EXPECT_EQ(wholeOutcome.digest.Value(), bytesOutcome.digest.Value());
}

} // namespace
