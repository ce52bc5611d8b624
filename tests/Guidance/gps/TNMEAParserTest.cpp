/*
 * Feeds TNMEAParser sentences built from the bodies below and checks which records come out. Parse
 * returns just after a completed sentence or at the end of its input, so the helpers call it again
 * from the returned index. The Take functions hand a record out once and then give null, so a test
 * either drains them after each return, as ParseAll does, or leaves them pending with Feed and
 * reads the fields itself. Drained records become text through Describe, so one string comparison
 * covers many fields. The parser keeps its state between calls, and several tests use that on
 * purpose by reusing one parser.
 */
#include "NMEATestSupport.h"
#include "TNMEAParser.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// South and west, so that the sign of both coordinates is tested. Each field is filled, which also
// makes it the sentence to feed first when checking that a shorter one inherits nothing. The
// checksum test needs its checksum to contain a letter, so changing this text can break that test.
const QByteArray GGABody = "GPGGA,123519.00,4807.038,S,01131.000,W,1,08,0.9,545.4,M,46.9,M,1.5,0120";
const QByteArray VTGBody = "GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,A";
// Some of the twelve satellite slots are blank in between, to show that a blank keeps its place in
// the list.
const QByteArray GSABody = "GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1";
// Also serves as the known good sentence after a broken one, to show that the parser has
// recovered.
const QByteArray ZDABody = "GPZDA,201530.00,04,07,2002,-05,00";
const QByteArray RMCBody = "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W,A";
// The three GPS messages form one group of 11 satellites: 4, 4 and 3.
const QByteArray GSV1Body = "GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00";
const QByteArray GSV2Body = "GPGSV,3,2,11,14,25,170,00,16,57,208,39,18,67,296,40,19,40,246,00";
const QByteArray GSV3Body = "GPGSV,3,3,11,22,42,067,42,24,14,311,43,27,05,244,00";
// A complete group in one message, for the separate GLONASS list.
const QByteArray GLGSVBody = "GLGSV,1,1,02,65,30,120,40,72,12,300,35";

// The coordinates and the time are printed in fixed notation, because the default of six
// significant digits would turn 4807.038 into 4807.04 and hide a wrong digit. The presence flag of
// the satellite count is not part of the text, so it needs a check of its own.
QString Describe(const TGGAData &r)
{
    return QStringLiteral("GGA %1 %2%3 %4%5 %6 %7 %8 %9 %10 %11 %12 %13 %14")
        .arg(r.Time, 0, 'f', 2).arg(r.Latitude, 0, 'f', 4).arg(r.LatitudeHemisphere)
        .arg(r.Longitude, 0, 'f', 4).arg(r.LongitudeHemisphere).arg(r.FixQuality).arg(r.SatellitesUsed)
        .arg(r.HDOP).arg(r.Altitude).arg(r.AltitudeUnit).arg(r.GeoidSeparation).arg(r.SeparationUnit)
        .arg(r.DifferentialAge).arg(r.DifferentialStation);
}

// The mode is printed as its character code, so a missing mode reads 0 and A reads 65. The flags
// for empty fields are left out here and are tested separately.
QString Describe(const TVTGData &r)
{
    return QStringLiteral("VTG %1%2 %3%4 %5%6 %7%8 %9")
        .arg(r.TrueTrack).arg(r.TrueIndicator).arg(r.MagneticTrack).arg(r.MagneticIndicator)
        .arg(r.SpeedKnots).arg(r.KnotsIndicator).arg(r.SpeedKph).arg(r.KphIndicator).arg(int(r.Mode));
}

// Blank satellite slots are printed as 0, so a satellite stored in the wrong slot changes the
// text. The fix type prints as a number, 51 for the character 3.
QString Describe(const TGSAData &r)
{
    QStringList satellites;
    for (qint32 satellite : r.Satellites)
        satellites << QString::number(satellite);
    return QStringLiteral("GSA %1 %2 [%3] %4 %5 %6")
        .arg(r.Mode).arg(r.FixType).arg(satellites.join(',')).arg(r.PDOP).arg(r.HDOP).arg(r.VDOP);
}

QString Describe(const TZDAData &r)
{
    return QStringLiteral("ZDA %1 %2.%3.%4 %5:%6")
        .arg(r.Time, 0, 'f', 2).arg(r.Day).arg(r.Month).arg(r.Year).arg(r.ZoneHours).arg(r.ZoneMinutes);
}

// The whole satellite list is printed, including slots not yet written. Tests that know just the
// first satellites therefore compare the start of the text and leave out the closing bracket.
QString Describe(const TGSVData &r)
{
    QStringList satellites;
    for (const TGSVSatellite &s : r.Satellites)
        satellites << QStringLiteral("%1/%2/%3/%4").arg(s.PRN).arg(s.Elevation).arg(s.Azimuth).arg(s.SNR);
    return QStringLiteral("GSV %1 %2 [%3]").arg(r.MessageCount).arg(r.SatellitesInView).arg(satellites.join(' '));
}

// The declination direction and the mode are cast to numbers because both may be 0, which as a
// character would be invisible in the text.
QString Describe(const TRMCData &r)
{
    return QStringLiteral("RMC %1 %2 %3%4 %5%6 %7 %8 %9 %10 %11 %12")
        .arg(r.Time, 0, 'f', 2).arg(r.Status).arg(r.Latitude, 0, 'f', 4).arg(r.LatitudeHemisphere)
        .arg(r.Longitude, 0, 'f', 4).arg(r.LongitudeHemisphere).arg(r.SpeedKnots).arg(r.TrueTrack).arg(r.Date)
        .arg(r.Declination).arg(int(r.DeclinationDirection)).arg(int(r.Mode));
}

// Everything the parser hands out after one return of Parse, as the coordinator takes it.
QStringList TakeAll(TNMEAParser &parser)
{
    // The order is fixed here and does not follow the arrival of the sentences. Since ParseAll
    // calls this after each return of Parse, at most one new record is normally waiting. A size of
    // 1 in the tests thus also proves that no second kind of record was flagged.
    QStringList taken;
    if (const TGGAData *r = parser.TakeGGA())
        taken << Describe(*r);
    if (const TVTGData *r = parser.TakeVTG())
        taken << Describe(*r);
    if (const TGSAData *r = parser.TakeGSA())
        taken << Describe(*r);
    if (const TZDAData *r = parser.TakeZDA())
        taken << Describe(*r);
    if (const TGSVData *r = parser.TakeGPSSatellites())
        taken << QStringLiteral("GPS ") + Describe(*r);
    if (const TGSVData *r = parser.TakeGlonassSatellites())
        taken << QStringLiteral("GLONASS ") + Describe(*r);
    if (const TRMCData *r = parser.TakeRMC())
        taken << Describe(*r);
    // GLL and GNS sentences surface here as a bare time.
    if (const double *time = parser.TakeFixTime())
        taken << QStringLiteral("TIME %1").arg(*time, 0, 'f', 2);
    return taken;
}

// Feeds data as one read, taking the records after every completed sentence.
QStringList ParseAll(TNMEAParser &parser, const QByteArray &data)
{
    QStringList taken;
    int index = 0;
    // Ends because Parse moves the index forward, past a completed sentence or to the end of the
    // data. Empty data never reaches Parse.
    while (index < data.size()) {
        index = parser.Parse(data.constData(), index, data.size());
        taken << TakeAll(parser);
    }
    return taken;
}

// Feeds data as one read, leaving the records to the test.
void Feed(TNMEAParser &parser, const QByteArray &data)
{
    // Two sentences of the same kind in one call leave just the later record to be taken, because
    // nothing is drained between them.
    int index = 0;
    while (index < data.size())
        index = parser.Parse(data.constData(), index, data.size());
}

// Parses one sentence by itself; null when it did not complete.
struct TParsed
{
    // Held by pointer, so the struct can be returned and assigned again whether or not the parser
    // itself can be moved. The strings in taken own their text and do not point into the parser.
    std::unique_ptr<TNMEAParser> parser = std::make_unique<TNMEAParser>();
    QStringList taken;
};

// Each call starts with a new parser, so no case can pass or fail because of what an earlier one
// left behind. The data may hold more than one sentence.
TParsed ParseOne(const QByteArray &data)
{
    TParsed parsed;
    parsed.taken = ParseAll(*parsed.parser, data);
    return parsed;
}

} // namespace

TEST(TNMEAParserTest, GGAFieldsAsSentAndIndexAfterTheChecksum)
{
    TNMEAParser parser;
    const QByteArray first = Sentence(GGABody);
    const QByteArray data = first + Sentence(ZDABody);

    const int index = parser.Parse(data.constData(), 0, data.size());
    // The carriage return and line feed are the two bytes not yet consumed: the record is complete
    // at the checksum and does not wait for the line end.
    EXPECT_EQ(index, first.size() - 2) << "just past the second checksum digit";

    const TGGAData *gga = parser.TakeGGA();
    ASSERT_NE(gga, nullptr);
    EXPECT_DOUBLE_EQ(gga->Time, 123519.0);
    // The hemisphere S negates the value, which otherwise stays as sent, in degrees and minutes
    // run together: 4807.038 becomes -4807.038 and is not converted to degrees.
    EXPECT_DOUBLE_EQ(gga->Latitude, -4807.038);
    EXPECT_EQ(gga->LatitudeHemisphere, 'S');
    EXPECT_DOUBLE_EQ(gga->Longitude, -1131.0);
    EXPECT_EQ(gga->LongitudeHemisphere, 'W');
    EXPECT_EQ(gga->FixQuality, 1);
    EXPECT_EQ(gga->SatellitesUsed, 8);
    EXPECT_DOUBLE_EQ(gga->HDOP, 0.9);
    EXPECT_DOUBLE_EQ(gga->Altitude, 545.4);
    EXPECT_EQ(gga->AltitudeUnit, 'M');
    EXPECT_DOUBLE_EQ(gga->GeoidSeparation, 46.9);
    EXPECT_EQ(gga->SeparationUnit, 'M');
    EXPECT_DOUBLE_EQ(gga->DifferentialAge, 1.5);
    // The leading zero of 0120 does not make it octal.
    EXPECT_EQ(gga->DifferentialStation, 120);
    EXPECT_EQ(parser.TakeGGA(), nullptr) << "taken once";

    // Resumes at the line end left over from the first sentence, passes over it and stops after
    // the checksum of the second.
    EXPECT_EQ(parser.Parse(data.constData(), index, data.size()), data.size() - 2);
    EXPECT_NE(parser.TakeZDA(), nullptr);
    // With just the line end left nothing completes, and the returned index equals the length.
    EXPECT_EQ(parser.Parse(data.constData(), data.size() - 2, data.size()), data.size());
    // A null buffer is not read: the length comes back, so a calling loop ends.
    EXPECT_EQ(parser.Parse(nullptr, 0, 5), 5);
    // An index already at the length is returned unchanged.
    EXPECT_EQ(parser.Parse(data.constData(), 7, 7), 7);
}

TEST(TNMEAParserTest, EmptyPositionIsTheLargestDoubleAndEmptyTimeZero)
{
    TNMEAParser parser;
    // An empty position cannot be reported as 0, which is a real place on the equator and the
    // prime meridian, so the largest double marks it. Time has no such marker and reads 0.
    Feed(parser, Sentence("GNGGA,,,,,,0,00,,,M,,M,,"));
    const TGGAData *gga = parser.TakeGGA();
    ASSERT_NE(gga, nullptr);
    EXPECT_EQ(gga->Time, 0.0);
    EXPECT_EQ(gga->Latitude, DBL_MAX);
    EXPECT_EQ(gga->Longitude, DBL_MAX);
    EXPECT_EQ(gga->FixQuality, 0);
    EXPECT_EQ(gga->DifferentialStation, 0);

    // The letters of an empty position do not turn the marker into a position.
    Feed(parser, "$GPGGA,120012.00,,S,,W,1,08,0.9,545.4,M,46.9,M,,*59\r\n");
    gga = parser.TakeGGA();
    ASSERT_NE(gga, nullptr);
    EXPECT_EQ(gga->Latitude, DBL_MAX);
    EXPECT_EQ(gga->Longitude, DBL_MAX);
    EXPECT_EQ(gga->FixQuality, 1);

    // The RMC has its own position fields and must keep the marker positive as well, although S
    // and W would negate a number.
    Feed(parser, Sentence("GPRMC,,V,,S,,W,,,,,,N"));
    const TRMCData *rmc = parser.TakeRMC();
    ASSERT_NE(rmc, nullptr);
    EXPECT_EQ(rmc->Latitude, DBL_MAX);
    EXPECT_EQ(rmc->Longitude, DBL_MAX);
    EXPECT_EQ(rmc->Status, 'V');
    EXPECT_EQ(rmc->Mode, 'N');
}

TEST(TNMEAParserTest, TalkersGPSGNSSAndGlonassOnly)
{
    struct TCase
    {
        QByteArray body;
        bool recognised;
    };
    // Accepted are the talkers GP, GN and GL. The rejected ones fail either in the two talker
    // letters, as GA and BD do, or in the letters of the sentence name.
    const TCase cases[] = {
        {"GPGGA,1,,,,,1,5,,,,,,,", true},  {"GNGGA,1,,,,,1,5,,,,,,,", true},
        {"GLGGA,1,,,,,1,5,,,,,,,", true},  {"GAGGA,1,,,,,1,5,,,,,,,", false},
        {"BDGGA,1,,,,,1,5,,,,,,,", false}, {"GPXGA,1,,,,,1,5,,,,,,,", false},
        {"PGGGA,1,,,,,1,5,,,,,,,", false},
    };
    for (const TCase &c : cases) {
        const TParsed parsed = ParseOne(Sentence(c.body));
        EXPECT_EQ(parsed.taken.size(), c.recognised ? 1 : 0) << c.body.constData();
    }
}

TEST(TNMEAParserTest, ChecksumMustMatchInUpperCaseHex)
{
    const QByteArray good = Sentence(GGABody);
    // Without this guard a changed body would make the replacements below find nothing, and the
    // cases would be fed the good sentence.
    ASSERT_TRUE(good.contains("*4F")) << "a checksum with a letter shows the case rule";
    struct TCase
    {
        QByteArray data;
        bool complete;
    };
    // Each damaged case differs from the good sentence in one respect. In the last the checksum
    // stays and the body changes: 0120 to 0121 flips the lowest bit of the exclusive or, so the
    // sentence would need 4E where it still carries 4F.
    const TCase cases[] = {
        {good, true},
        {QByteArray(good).replace("*4F", "*4f"), false},
        {QByteArray(good).replace("*4F", "*4E"), false},
        {QByteArray(good).replace("*4F", "*F4"), false},
        {QByteArray(good).replace("*4F", "*4"), false},
        {QByteArray(good).replace("*4F", "*G4F"), false},
        {QByteArray(good).replace("*4F", "4F"), false},
        {QByteArray(good).replace("0120*", "0121*"), false},
    };
    for (const TCase &c : cases) {
        const TParsed parsed = ParseOne(c.data);
        EXPECT_EQ(parsed.taken.size(), c.complete ? 1 : 0) << c.data.constData();
    }
}

TEST(TNMEAParserTest, SplitAnywhereGivesTheSameRecords)
{
    // Starts with text that is no sentence and must be passed over. The final VTG has an empty
    // magnetic track and no mode field, so splits also fall inside empty fields and at an early
    // end.
    const QByteArray stream = "RE%1%ready\r\n" + Sentence(GGABody) + Sentence(VTGBody) + Sentence(GSABody)
        + Sentence(ZDABody) + Sentence(GSV1Body) + Sentence(GSV2Body) + Sentence(GSV3Body) + Sentence(GLGSVBody)
        + Sentence(RMCBody) + Sentence("GPVTG,1.0,T,,M,0.1,N,0.2,K");

    TNMEAParser whole;
    const QStringList expected = ParseAll(whole, stream);
    // Ten sentences, ten records: each GSV message counts as one of its own.
    ASSERT_EQ(expected.size(), 10);

    // Both ends are included, so the first and the last round have one empty half. A new parser
    // each time makes the split the only difference from the unbroken run.
    for (int split = 0; split <= stream.size(); ++split) {
        TNMEAParser parser;
        QStringList taken = ParseAll(parser, stream.left(split));
        taken << ParseAll(parser, stream.mid(split));
        ASSERT_EQ(taken, expected) << "split at " << split;
    }

    // One byte per call puts a read boundary at each position within a single run, so the state
    // has to survive many calls in a row.
    TNMEAParser byteByByte;
    QStringList taken;
    for (char c : stream)
        taken << ParseAll(byteByByte, QByteArray(1, c));
    EXPECT_EQ(taken, expected);
}

// Fifteen characters is the longest number accepted. One more drops the whole sentence instead of
// cutting the number short, which could give a plausible but wrong value.
TEST(TNMEAParserTest, NumberFieldsOfSixteenCharactersAbandon)
{
    struct TCase
    {
        QByteArray hdop;
        bool complete;
    };
    const TCase cases[] = {
        {"0.9000000000000", true},     // 15 characters
        {"0.90000000000000", false},   // 16
        {"0.900000000000000", false},  // 17
        {"-1.5", true},
    };
    for (const TCase &c : cases) {
        const QByteArray body = "GPGGA,123519,4807.038,N,01131.000,E,1,08," + c.hdop + ",545.4,M,46.9,M,,";
        TParsed parsed = ParseOne(Sentence(body));
        ASSERT_EQ(parsed.taken.size(), c.complete ? 1 : 0) << c.hdop.constData();
    }
}

TEST(TNMEAParserTest, NumbersReadAsTheCLibraryReadsThem)
{
    // The longest number at the front of the field, correctly rounded.
    const QByteArray texts[] = {"0.9",   "545.4",  "4807.038", "-.5",          "1.",   ".",   "-",
                                "-0",    "1.2.3",  "5-",       "0.000000000001", "123456789012345",
                                "0.1",   "9.999999999999", "00012.50"};
    for (const QByteArray &text : texts) {
        TNMEAParser parser;
        Feed(parser, Sentence("GPGGA,123519,4807.038,N,01131.000,E,1,08," + text + ",545.4,M,46.9,M,,"));
        const TGGAData *gga = parser.TakeGGA();
        ASSERT_NE(gga, nullptr) << text.constData();
        // strtod reads the decimal point of the current C locale, so this comparison holds only
        // while that is a dot.
        const double expected = std::strtod(text.constData(), nullptr);
        // Compares the bytes because == treats both zeros as equal. "-0" has to give the negative
        // zero and a lone "-" the positive one, and rounding has to agree to the last bit.
        EXPECT_EQ(std::memcmp(&gga->HDOP, &expected, sizeof expected), 0)
            << text.constData() << ": " << gga->HDOP << " against " << expected;
    }
}

TEST(TNMEAParserTest, MalformedFieldsAbandonTheSentence)
{
    // Sentence gives each body a matching checksum, so it is the content of a field, or the number
    // of fields, that drops the sentence. The limits are tested in the format as sent: 8960.500 is
    // below 9000 as a number, yet its 60.5 minutes are no valid minutes.
    const QByteArray cases[] = {
        "GPGGA,12a519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",  // letter in a number
        "GPGGA,123519,4807.038,N,01131.000,E,1,0-8,0.9,545.4,M,46.9,M,,", // minus inside an integer
        "GPGGA,123519,4807.038,X,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",  // hemisphere
        "GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,F,46.9,M,,",  // unit
        "GPGGA,123519,4807.038,N,01131.000,E,1.0,08,0.9,545.4,M,46.9,M,,", // point in an integer
        "GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,,1,2", // two fields more
        "GPGGA,123519,9100.000,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",  // beyond the pole
        "GPGGA,123519,8960.500,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",  // 89 deg 60.5 min
        "GPGGA,123519,4807.038,N,18000.600,W,1,08,0.9,545.4,M,46.9,M,,",  // beyond 180
        "GPGGA,123519,4807.038,N,01131.000,E*",                          // ends before the fix
        "GPGSA,X,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1",                   // mode
        "GPGSA,A,4,04,05,,09,12,,,24,,,,,2.5,1.3,2.1",                   // fix type
        "GPVTG,054.7,X,034.4,M,005.5,N,010.2,K,A",                      // indicator
        "GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,Q",                      // mode
        "GPVTG,526.6,T,034.4,M,005.5,N,010.2,K,A",                      // course beyond a turn
        "GPVTG,-10.0,T,034.4,M,005.5,N,010.2,K,A",
        "GPVTG,054.7,T,361.0,M,005.5,N,010.2,K,A",
        "GPZDA,201530.00,04,07,2002,-05,00,7,8",                        // two fields more
        "GPZDA,201530.00,4.,07,2002,-05,00",                            // point in an integer
        "GPRMC,123519,Q,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W,A", // status
        "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W,A,V,", // after the status
        "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,400.0,230394,003.1,W,A", // course
        "GPRMC,123519,A,9500.000,S,01131.000,E,022.4,084.4,230394,003.1,W,A", // latitude
        "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W,A,V/", // no field holds a slash
        "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,X,A", // declination direction
        "GPGSV,3,12,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00", // message above 11
        "GPGSV,3,0,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00",  // message 0
        "GPGSV,1,1,00",                                                 // no satellites: never complete
        "GPGSV,1,1,04,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00,07,01,010,00", // fifth satellite
    };
    for (const QByteArray &body : cases) {
        const TParsed parsed = ParseOne(Sentence(body));
        EXPECT_TRUE(parsed.taken.isEmpty()) << body.constData() << " gave " << parsed.taken.join('|').toStdString();
    }
}

// Digits in a field are read ahead of the field readers only where the field holds a
// number: a letter field that took them that way would let them through.
TEST(TNMEAParserTest, DigitsInALetterFieldAbandonTheSentence)
{
    struct TCase
    {
        QByteArray body;
        std::vector<int> letterFields; // counted with the address as field 0
    };
    // Field 2 of the GSA is the fix type, which is itself sent as a digit but read as a character.
    // It belongs here because 7 is no valid fix type.
    const TCase cases[] = {
        {GGABody, {3, 5, 10, 12}},
        {VTGBody, {2, 4, 6, 8, 9}},
        {GSABody, {1, 2}},
        {RMCBody, {2, 4, 6, 11, 12}},
    };
    for (const TCase &c : cases) {
        // The unchanged body has to complete first. Otherwise the checks below would pass for a
        // sentence that fails for some other reason.
        ASSERT_EQ(ParseOne(Sentence(c.body)).taken.size(), 1) << c.body.constData();
        for (int field : c.letterFields) {
            QList<QByteArray> fields = c.body.split(',');
            ASSERT_LT(field, fields.size());
            // Just one field is replaced, and the checksum is computed again afterwards, so
            // nothing but the digit can cause the drop.
            fields[field] = "7";
            const QByteArray body = fields.join(',');
            EXPECT_TRUE(ParseOne(Sentence(body)).taken.isEmpty()) << body.constData();
        }
    }
}

TEST(TNMEAParserTest, AbandonedSentenceLeavesTheLastGoodRecordUnflagged)
{
    TNMEAParser parser;
    Feed(parser, Sentence(GGABody));
    ASSERT_NE(parser.TakeGGA(), nullptr);
    // Breaks off at the x in the fix quality, after the time and position have been read. Those
    // values must not be announced as a new record, which is why the next take gives null.
    Feed(parser, Sentence("GPGGA,999999,1111.111,N,01131.000,E,x"));
    EXPECT_EQ(parser.TakeGGA(), nullptr);

    // A sentence cut short before its checksum, then a good one.
    const QStringList taken = ParseAll(parser, "$GPGGA,123519,4807.0" + Sentence(ZDABody));
    ASSERT_EQ(taken.size(), 1);
    EXPECT_TRUE(taken[0].startsWith("ZDA 201530.00 4.7.2002 -5:0")) << taken[0].toStdString();
}

TEST(TNMEAParserTest, IntegersWrapAndStationsNamedByLetters)
{
    struct TCase
    {
        QByteArray fix;
        QByteArray station;
        qint32 fixQuality;
        qint32 stationId;
    };
    // A lone minus reads as 0, and a station may be negative. A station that starts with a letter
    // reads as 0 instead of dropping the sentence, unlike a letter in the other number fields.
    const TCase cases[] = {
        {"4", "0120", 4, 120},
        {"4294967297", "AB12", 1, 0},        // 2^32 + 1 wraps to 1
        {"-2147483648", "a-b.", INT_MIN, 0}, // after a letter anything goes up to the terminator
        {"-", "", 0, 0},
        {"", "-7", 0, -7},
    };
    for (const TCase &c : cases) {
        TNMEAParser parser;
        Feed(parser, Sentence("GPGGA,1,,,,," + c.fix + ",5,,,,,,," + c.station));
        const TGGAData *gga = parser.TakeGGA();
        ASSERT_NE(gga, nullptr) << c.fix.constData() << " " << c.station.constData();
        EXPECT_EQ(gga->FixQuality, c.fixQuality) << c.fix.constData();
        EXPECT_EQ(gga->DifferentialStation, c.stationId) << c.station.constData();
    }
}

TEST(TNMEAParserTest, GSAKeepsTheFixTypeAsItsCharacterCode)
{
    TNMEAParser parser;
    Feed(parser, Sentence(GSABody));
    const TGSAData *gsa = parser.TakeGSA();
    ASSERT_NE(gsa, nullptr);
    EXPECT_EQ(gsa->Mode, 'A');
    // 51 is the code of the character 3, so code using the fix type has to compare it with '3' and
    // not with 3.
    EXPECT_EQ(gsa->FixType, 51);
    // Blank slots become 0 and are not closed up: the 9 stays at index 3 behind the empty third
    // slot.
    const qint32 satellites[12] = {4, 5, 0, 9, 12, 0, 0, 24, 0, 0, 0, 0};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(gsa->Satellites[i], satellites[i]) << i;
    EXPECT_DOUBLE_EQ(gsa->PDOP, 2.5);
    EXPECT_DOUBLE_EQ(gsa->HDOP, 1.3);
    EXPECT_DOUBLE_EQ(gsa->VDOP, 2.1);
}

TEST(TNMEAParserTest, VTGWithAndWithoutModeZDAAndRMC)
{
    struct TCase
    {
        QByteArray body;
        QString record;
    };
    // The numbers at the end are character codes: 65 for A, 68 for D, 69 for E, 87 for W, and 0
    // for none. The pairs with and without a mode show that the field is optional and that its
    // absence gives 0, not an error.
    const TCase cases[] = {
        {VTGBody, "VTG 54.7T 34.4M 5.5N 10.2K 65"},
        {"GPVTG,054.7,T,034.4,M,005.5,N,010.2,K", "VTG 54.7T 34.4M 5.5N 10.2K 0"},
        {ZDABody, "ZDA 201530.00 4.7.2002 -5:0"},
        // Declination west negates; the mode follows.
        {RMCBody, "RMC 123519.00 A 4807.0380N 1131.0000E 22.4 84.4 230394 -3.1 87 65"},
        // Without a mode field the direction is cleared at the checksum.
        {"GPRMC,123519,A,4807.038,S,01131.000,W,022.4,084.4,230394,003.1,W",
         "RMC 123519.00 A -4807.0380S -1131.0000W 22.4 84.4 230394 -3.1 0 0"},
        // An empty direction is cleared, an empty mode field clears the mode.
        {"GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,,,D",
         "RMC 123519.00 A 4807.0380N 1131.0000E 22.4 84.4 230394 0 0 68"},
        {"GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,E,",
         "RMC 123519.00 A 4807.0380N 1131.0000E 22.4 84.4 230394 3.1 69 0"},
    };
    for (const TCase &c : cases) {
        const TParsed parsed = ParseOne(Sentence(c.body));
        ASSERT_EQ(parsed.taken.size(), 1) << c.body.constData();
        EXPECT_EQ(parsed.taken[0], c.record);
    }
}

TEST(TNMEAParserTest, OneFieldAfterTheTableIsReadPast)
{
    // NMEA 4.10 appends a system identifier to GSA, a signal identifier to GSV and a
    // navigational status to RMC; other receivers add a field of their own.
    struct TCase
    {
        QByteArray body;
        QString record;
    };
    // One extra field is accepted after the last known one, even a letter or an empty one, and
    // must not disturb the record before it. Two extra fields drop the sentence, as the malformed
    // cases show.
    const TCase cases[] = {
        {"GNGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1,1", "GSA A 51 [4,5,0,9,12,0,0,24,0,0,0,0] 2.5 1.3 2.1"},
        {"GPGSV,1,1,04,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,45,1",
         "GPS GSV 1 4 [3/3/111/0 4/15/270/0 6/1/10/0 13/6/292/45"},
        {"GPGSV,1,1,02,03,03,111,00,04,15,270,38,8", "GPS GSV 1 2 [3/3/111/0 4/15/270/38"},
        {"GNRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W,A,V",
         "RMC 123519.00 A 4807.0380N 1131.0000E 22.4 84.4 230394 -3.1 87 65"},
        {"GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,,,D,S",
         "RMC 123519.00 A 4807.0380N 1131.0000E 22.4 84.4 230394 0 0 68"},
        {"GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,A,x", "VTG 54.7T 34.4M 5.5N 10.2K 65"},
        {"GPZDA,201530.00,04,07,2002,-05,00,", "ZDA 201530.00 4.7.2002 -5:0"},
        {GGABody + ",7", "GGA 123519.00 -4807.0380S -1131.0000W 1 8 0.9 545.4 M 46.9 M 1.5 120"},
    };
    for (const TCase &c : cases) {
        const TParsed parsed = ParseOne(Sentence(c.body));
        ASSERT_EQ(parsed.taken.size(), 1) << c.body.constData();
        // Compares just the start, because the GSV and GSA texts expected here stop before their
        // closing part.
        EXPECT_TRUE(parsed.taken[0].startsWith(c.record)) << parsed.taken[0].toStdString();
    }
}

TEST(TNMEAParserTest, AGGAMayEndAfterItsFixQualityAndLeavesNothingOfTheSentenceBefore)
{
    struct TCase
    {
        QByteArray data;
        QString record;
    };
    // The sentences end after the fix quality, after the altitude unit and after the differential
    // age. What was not sent has to read 0, whichever field the sentence stops at.
    const TCase cases[] = {
        {"$GPGGA,120000.00,4807.038,N,01131.000,E,2,,,,,,*70\r\n",
         "GGA 120000.00 4807.0380N 1131.0000E 2 0 0 0 - 0 - 0 0"},
        {Sentence("GPGGA,120000.00,4807.038,N,01131.000,E,4"),
         "GGA 120000.00 4807.0380N 1131.0000E 4 0 0 0 - 0 - 0 0"},
        {Sentence("GPGGA,120000.00,4807.038,N,01131.000,E,4,12,0.7,545.4,M"),
         "GGA 120000.00 4807.0380N 1131.0000E 4 12 0.7 545.4 M 0 - 0 0"},
        {Sentence("GPGGA,120000.00,4807.038,N,01131.000,E,4,12,0.7,545.4,M,46.9,M,2.5"),
         "GGA 120000.00 4807.0380N 1131.0000E 4 12 0.7 545.4 M 46.9 M 2.5 0"},
    };
    for (const TCase &c : cases) {
        TNMEAParser parser;
        // A full sentence first: none of its values may show through the short one.
        Feed(parser, Sentence(GGABody));
        // Takes the first record, so that the one counted below can come only from the short
        // sentence.
        ASSERT_NE(parser.TakeGGA(), nullptr);
        const QStringList taken = ParseAll(parser, c.data);
        ASSERT_EQ(taken.size(), 1) << c.data.constData();
        // An empty unit letter shows as "-".
        EXPECT_EQ(QString(taken[0]).replace(QChar(0), QLatin1Char('-')), c.record);
    }
}

TEST(TNMEAParserTest, VTGTellsWhichOfItsFieldsWereEmpty)
{
    struct TCase
    {
        QByteArray data;
        bool track, knots, kph;
        char mode;
    };
    // The last case is the reason for the flags: a speed of 0.00 was measured and counts as
    // present, while an empty field would also read 0 but says nothing about the speed.
    const TCase cases[] = {
        {"$GPVTG,,T,,M,,N,,K,N*2C\r\n", false, false, false, 'N'},
        {"$GPVTG,054.7,T,,M,05.50,N,,K,A*25\r\n", true, true, false, 'A'},
        {Sentence(VTGBody), true, true, true, 'A'},
        {Sentence("GPVTG,,T,,M,0.00,N,0.00,K"), false, true, true, 0},
    };
    for (const TCase &c : cases) {
        TNMEAParser parser;
        // After a full one, so that nothing is left over from it.
        Feed(parser, Sentence(VTGBody) + c.data);
        const TVTGData *vtg = parser.TakeVTG();
        ASSERT_NE(vtg, nullptr) << c.data.constData();
        EXPECT_EQ(vtg->HasTrueTrack, c.track) << c.data.constData();
        EXPECT_EQ(vtg->HasSpeedKnots, c.knots) << c.data.constData();
        EXPECT_EQ(vtg->HasSpeedKph, c.kph) << c.data.constData();
        EXPECT_EQ(vtg->Mode, c.mode) << c.data.constData();
    }
}

TEST(TNMEAParserTest, GSVGroupFillsItsListMessageByMessage)
{
    TNMEAParser parser;
    QStringList taken = ParseAll(parser, Sentence(GSV1Body));
    // The first message already gives a record: the parser does not wait for the group to be
    // complete.
    ASSERT_EQ(taken.size(), 1);

    Feed(parser, Sentence(GSV2Body));
    const TGSVData *gps = parser.TakeGPSSatellites();
    ASSERT_NE(gps, nullptr) << "ready after the second message";
    EXPECT_EQ(gps->MessageCount, 3);
    EXPECT_EQ(gps->SatellitesInView, 11);
    EXPECT_EQ(gps->Satellites[0].PRN, 3);
    const qint32 second[4][4] = {{14, 25, 170, 0}, {16, 57, 208, 39}, {18, 67, 296, 40}, {19, 40, 246, 0}};
    for (int i = 0; i < 4; ++i) {
        // Message n fills four slots from 4 x (n - 1), so the second one writes slots 4 to 7 and
        // leaves those of the first alone.
        const TGSVSatellite &s = gps->Satellites[4 + i];
        EXPECT_EQ(s.PRN, second[i][0]);
        EXPECT_EQ(s.Elevation, second[i][1]);
        EXPECT_EQ(s.Azimuth, second[i][2]);
        EXPECT_EQ(s.SNR, second[i][3]);
    }
    // Slot 8 belongs to the third message, which has not been fed yet.
    EXPECT_EQ(gps->Satellites[8].PRN, 0) << "not yet written";

    // The third message ends after its third satellite: 4 x 3 = 11 + 1.
    Feed(parser, Sentence(GSV3Body));
    gps = parser.TakeGPSSatellites();
    ASSERT_NE(gps, nullptr);
    // The eleventh satellite: 4 x 2 slots from the messages before, plus index 2 within this one.
    EXPECT_EQ(gps->Satellites[10].PRN, 27);
    EXPECT_EQ(parser.TakeGlonassSatellites(), nullptr);

    Feed(parser, Sentence(GLGSVBody));
    // The two systems have separate lists and flags, so a GLONASS message does not announce the
    // GPS list again.
    EXPECT_EQ(parser.TakeGPSSatellites(), nullptr);
    const TGSVData *glonass = parser.TakeGlonassSatellites();
    ASSERT_NE(glonass, nullptr);
    EXPECT_EQ(glonass->SatellitesInView, 2);
    EXPECT_EQ(glonass->Satellites[1].PRN, 72);
    EXPECT_EQ(glonass->Satellites[1].SNR, 35);
}

TEST(TNMEAParserTest, ShortGSVMessagesEndAfterTheirLastSatellite)
{
    struct TCase
    {
        QByteArray body;
        int lastPrn;
    };
    // The number of satellites left follows from the count and the message number: message 2 of 7
    // satellites has 7 - 4 = 3. The last case fills slots 40 to 43, the furthest a message number
    // of 11 can reach. An empty signal strength at the end still completes the satellite.
    const TCase cases[] = {
        {"GPGSV,1,1,01,05,40,083,46", 5},
        {"GPGSV,1,1,02,05,40,083,46,07,10,100,", 7},
        {"GPGSV,1,1,03,05,40,083,46,07,10,100,,09,20,200,30", 9},
        {"GPGSV,2,2,07,05,40,083,46,07,10,100,,09,20,200,30", 9},
        {"GPGSV,11,11,44,05,40,083,46,07,10,100,,09,20,200,30,11,1,2,3", 11},
    };
    for (const TCase &c : cases) {
        TNMEAParser parser;
        Feed(parser, Sentence(c.body));
        const TGSVData *gps = parser.TakeGPSSatellites();
        ASSERT_NE(gps, nullptr) << c.body.constData();
        bool found = false;
        // Searches the whole list, since the slot depends on the message number and these messages
        // arrive without the ones before them.
        for (const TGSVSatellite &s : gps->Satellites)
            found = found || s.PRN == c.lastPrn;
        EXPECT_TRUE(found) << c.body.constData();
    }
}

TEST(TNMEAParserTest, OtherSentencesStartingWithGArePassedOverUntilAGOrS)
{
    // After "GPG" anything but G, S, L and N is skipped, so this reads as a GGA.
    TParsed parsed = ParseOne(Sentence("GPGXXGA,1,,,,,2,5,,,,,,,"));
    ASSERT_EQ(parsed.taken.size(), 1);
    EXPECT_TRUE(parsed.taken[0].startsWith("GGA 1.00")) << parsed.taken[0].toStdString();

    // The S of GBS ends the skipping, but the comma after it begins neither a GSA nor a GSV. The
    // sentence is dropped and the ZDA behind it still has to come through.
    parsed = ParseOne(Sentence("GPGBS,225444,1.2,0.9,2.5,,,,") + Sentence(ZDABody));
    ASSERT_EQ(parsed.taken.size(), 1);
    EXPECT_TRUE(parsed.taken[0].startsWith("ZDA"));
}

TEST(TNMEAParserTest, GLLAndGNSGiveTheirTime)
{
    struct TCase
    {
        QByteArray body;
        QString taken; // empty: does not complete
    };
    // The time is the fifth field after the address in a GLL and the first in a GNS. The position
    // in these sentences gives no record, and an empty time still completes, as 0.
    const TCase cases[] = {
        {"GPGLL,4916.45,N,12311.12,W,225444,A", "TIME 225444.00"},
        {"GNGLL,4916.45,N,12311.12,W,225444.30,A,D", "TIME 225444.30"},
        {"GPGLL,,,,,,V,N", "TIME 0.00"},
        {"GNGNS,120000.10,4807.038,N,01131.000,E,RRN,14,0.7,545.4,46.9,1.0,0120,S", "TIME 120000.10"},
        {"GPGNS,120000.10,4807.038,N,01131.000,E,AN,08,0.9,545.4,46.9,,", "TIME 120000.10"},
        {"GPGLL,4916.45,N,12311.12,W,22a444,A", ""}, // letter in the time
        {"GLGNS,120000.10" + QByteArray(",1").repeated(30), ""}, // no layout of that many fields
    };
    for (const TCase &c : cases) {
        const TParsed parsed = ParseOne(Sentence(c.body));
        EXPECT_EQ(parsed.taken.join('|'), c.taken) << c.body.constData();
    }
    // A damaged checksum drops it like any other sentence.
    QByteArray damaged = Sentence("GPGLL,4916.45,N,12311.12,W,225444,A");
    // The third byte from the end is the last checksum digit, before the two bytes of the line
    // end. A 0 becomes 1 and anything else becomes 0, so the digit is sure to change.
    damaged[damaged.size() - 3] = damaged[damaged.size() - 3] == '0' ? '1' : '0';
    EXPECT_TRUE(ParseOne(damaged).taken.isEmpty());
}

TEST(TNMEAParserTest, ModeLettersOfLaterNMEAVersionsAreValid)
{
    // RTK float and fixed, manual input and precise: valid fixes. Only N says none.
    for (const char mode : {'F', 'R', 'M', 'P', 'N'}) {
        // Names the mode letter in a failure message, which would otherwise not tell which round
        // failed.
        SCOPED_TRACE(mode);
        TNMEAParser parser;
        // The two kinds wait side by side until taken. The RMC carries a navigational status after
        // its mode, so the mode must not be taken from the last field.
        Feed(parser, Sentence("GNVTG,054.7,T,034.4,M,005.5,N,010.2,K," + QByteArray(1, mode))
                         + Sentence("GNRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,,," + QByteArray(1, mode)
                                    + ",V"));
        const TVTGData *vtg = parser.TakeVTG();
        ASSERT_NE(vtg, nullptr);
        EXPECT_EQ(vtg->Mode, mode);
        const TRMCData *rmc = parser.TakeRMC();
        ASSERT_NE(rmc, nullptr);
        EXPECT_EQ(rmc->Mode, mode);
    }
}

TEST(TNMEAParserTest, NMEA410GSVPaddedOrShortCompletes)
{
    struct TCase
    {
        QByteArray body;
        int inView, lastPrn;
    };
    // With 9 in view the third message has 9 - 8 = 1 satellite, and the rest is padding. Where
    // fewer are sent than the count leaves, a single field after a whole satellite is the signal
    // identifier and not the number of a next satellite.
    const TCase cases[] = {
        // The last satellite, empty groups to fill the message, the signal identifier.
        {"GPGSV,3,3,09,12,34,123,40,,,,,,,,,,,,,1", 9, 12},
        // Padded without one.
        {"GPGSV,3,3,09,12,34,123,40,,,,,,,,,,,,", 9, 12},
        // Fewer satellites than the count says are left, then the signal identifier.
        {"GPGSV,3,3,11,12,34,123,40,1", 11, 12},
        {"GPGSV,2,1,07,05,40,083,46,07,10,100,,8", 7, 7},
        // Fewer, without one.
        {"GPGSV,2,1,07,05,40,083,46,07,10,100,", 7, 7},
    };
    for (const TCase &c : cases) {
        TNMEAParser parser;
        Feed(parser, Sentence(c.body));
        const TGSVData *gps = parser.TakeGPSSatellites();
        ASSERT_NE(gps, nullptr) << c.body.constData();
        EXPECT_EQ(gps->SatellitesInView, c.inView) << c.body.constData();
        // Keeps the last number that is not 0. A signal identifier stored as a satellite would
        // come after the real ones and be found here, for instance 8 instead of 7.
        int last = 0;
        for (const TGSVSatellite &s : gps->Satellites)
            last = s.PRN != 0 ? s.PRN : last;
        EXPECT_EQ(last, c.lastPrn) << "the signal identifier is no satellite: " << c.body.constData();
    }
}

TEST(TNMEAParserTest, ZDAZoneHoursMayCarryAPlusSign)
{
    struct TCase
    {
        QByteArray body;
        QString record; // empty: does not complete
    };
    // The plus is accepted at the front of the zone hours. Inside the number, or before the year,
    // it drops the sentence.
    const TCase cases[] = {
        {"GPZDA,201530.00,04,07,2022,+00,00", "ZDA 201530.00 4.7.2022 0:0"},
        {"GPZDA,201530.00,04,07,2022,+01,30", "ZDA 201530.00 4.7.2022 1:30"},
        {"GPZDA,201530.00,04,07,2022,-05,00", "ZDA 201530.00 4.7.2022 -5:0"},
        {"GPZDA,201530.00,04,07,2022,0+1,00", ""},
        {"GPZDA,201530.00,04,07,+2022,00,00", ""}, // only the zone is signed
    };
    for (const TCase &c : cases)
        EXPECT_EQ(ParseOne(Sentence(c.body)).taken.join('|'), c.record) << c.body.constData();
}

TEST(TNMEAParserTest, GGATellsAnEmptySatelliteCountFromZero)
{
    TNMEAParser parser;
    Feed(parser, Sentence("GPGGA,120000.00,4807.038,N,01131.000,E,1,00,0.9,545.4,M,46.9,M,,"));
    const TGGAData *gga = parser.TakeGGA();
    ASSERT_NE(gga, nullptr);
    // The count is 0 here as well as for a sentence that leaves it out, so the flag is what tells
    // "none used" from "not told".
    EXPECT_TRUE(gga->HasSatellitesUsed);
    EXPECT_EQ(gga->SatellitesUsed, 0);
    // The same parser again, so the flag set by the first sentence has to be cleared by the
    // second.
    Feed(parser, Sentence("GPGGA,120000.00,4807.038,N,01131.000,E,1,,0.9,545.4,M,46.9,M,,"));
    gga = parser.TakeGGA();
    ASSERT_NE(gga, nullptr);
    EXPECT_FALSE(gga->HasSatellitesUsed);
}

TEST(TNMEAParserTest, StreamWithoutLineEndsOrSentencesStaysBounded)
{
    TNMEAParser parser;
    // A sentence that would otherwise go on being recognised: it is abandoned once too
    // long, so its checksum no longer completes it.
    const QByteArray longSentence = Sentence("GPG" + QByteArray(TNMEAParser::MaxSentenceLength, 'x') + "GA,1,,,,,2,5,,,,,,,");
    EXPECT_TRUE(ParseAll(parser, longSentence).isEmpty());

    // Holds no dollar sign, so no sentence ever starts, however much of it arrives.
    const QByteArray binary(200000, '\x55');
    EXPECT_TRUE(ParseAll(parser, binary).isEmpty());
    // The parser that went through the overlong sentence and the binary data still has to
    // recognise the next good one without being reset.
    EXPECT_EQ(ParseAll(parser, Sentence(ZDABody)).size(), 1);
}
