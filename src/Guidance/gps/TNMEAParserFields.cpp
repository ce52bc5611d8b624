#include "TNMEAParser.h"

#include <algorithm>
#include <cfloat>

// The fields of the sentences that come most, read in one loop where they lie. The field
// readers are folded into that loop: called one by one, the calls cost more than the rules.
#define STEP_INLINE [[gnu::always_inline]] inline

// A sentence's fields read where they lie: the position, the end of what may be read and
// the running checksum stay in registers from field to field, where the steps character
// by character keep them in members. Each reader takes one whole field with its
// terminator, or, when the field is not as it reads it (a character it does not take, a
// terminator it does not expect, the end of the data), takes nothing and answers false:
// the steps then read that field and decide, abandoning the sentence or not, exactly as
// for any other field. Values go into the record only with the field's terminator, as
// the steps write them.
struct TNMEAParser::TFieldReader
{
    const char *p;
    const char *limit;
    unsigned checksum;
    // The terminator of the last field read: ',' or '*'.
    char last;

    // Takes the terminator at q, a '*' only when starEnds; the checksum covers a comma.
    STEP_INLINE bool End(const char *q, unsigned sum, bool starEnds)
    {
        if (q >= limit)
            return false;
        const char c = *q;
        if (c == ',') {
            sum ^= static_cast<unsigned char>(c);
        } else if (c != '*' || !starEnds) {
            return false;
        }
        last = c;
        checksum = sum;
        p = q + 1;
        return true;
    }

    STEP_INLINE bool Real(double &target, bool &empty, bool starEnds)
    {
        // A field of MaxNumberLength characters or more is refused by the steps.
        const char *const stop = std::min(limit, p + MaxNumberLength);
        const char *q = p;
        unsigned sum = checksum;
        TPlainNumber number;
        if (q < stop && *q == '-') {
            number.negative = true;
            sum ^= static_cast<unsigned char>('-');
            ++q;
        }
        for (; q < stop; ++q) {
            const char c = *q;
            const unsigned digit = unsigned(c - '0');
            if (digit <= 9) {
                number.mantissa = number.mantissa * 10 + digit;
                ++number.digits;
                if (number.decimals >= 0)
                    ++number.decimals;
            } else if (c == '.') {
                if (number.decimals < 0)
                    number.decimals = 0;
                else
                    number.plain = false;
            } else if (c == '-') {
                number.plain = false;
            } else {
                break;
            }
            sum ^= static_cast<unsigned char>(c);
        }
        if (q == stop && stop < limit)
            return false;
        const char *const begin = p;
        if (!End(q, sum, starEnds))
            return false;
        const int count = int(q - begin);
        empty = count == 0;
        target = empty ? 0.0 : number.HasValue() ? number.Value() : ToDouble(begin, count);
        return true;
    }

    // A latitude or longitude: DBL_MAX when empty, and at most degrees either way.
    STEP_INLINE bool Coordinate(double &target, double degrees)
    {
        const TFieldReader before = *this;
        double value = 0.0;
        bool empty = false;
        if (!Real(value, empty, false))
            return false;
        if (!empty && !(std::fabs(NMEADegrees(value)) <= degrees)) {
            *this = before;
            return false;
        }
        target = empty ? DBL_MAX : value;
        return true;
    }

    STEP_INLINE bool Course(double &target, bool &empty)
    {
        const TFieldReader before = *this;
        double value = 0.0;
        if (!Real(value, empty, false))
            return false;
        if (!(value >= 0.0 && value <= FullCircle)) {
            *this = before;
            return false;
        }
        target = value;
        return true;
    }

    // [sign]digits; a sign is '-', in a zone also '+'. Wraps around as the steps do.
    STEP_INLINE bool Integer(qint32 &target, bool &present, bool starEnds, bool zone = false)
    {
        const char *q = p;
        unsigned sum = checksum;
        bool minus = false;
        const char *digits = q;
        if (q < limit && (*q == '-' || (zone && *q == '+'))) {
            minus = *q == '-';
            sum ^= static_cast<unsigned char>(*q);
            digits = ++q;
        }
        quint32 value = 0;
        for (; q < limit; ++q) {
            const unsigned digit = unsigned(*q - '0');
            if (digit > 9)
                break;
            value = value * 10u + digit;
            sum ^= static_cast<unsigned char>(*q);
        }
        if (!End(q, sum, starEnds))
            return false;
        present = q > digits;
        target = present ? qint32(minus ? 0u - value : value) : 0;
        return true;
    }

    STEP_INLINE bool Integer(qint32 &target, bool starEnds)
    {
        bool present = false;
        return Integer(target, present, starEnds);
    }

    // Empty or one of letters; letter is 0 when empty.
    STEP_INLINE bool Letter(const char *letters, char &letter, bool starEnds)
    {
        const char *q = p;
        unsigned sum = checksum;
        letter = 0;
        if (q < limit && *q != ',' && *q != '*') {
            const char *l = letters;
            while (*l != 0 && *l != *q)
                ++l;
            if (*l == 0)
                return false;
            letter = *q;
            sum ^= static_cast<unsigned char>(*q);
            ++q;
        }
        return End(q, sum, starEnds);
    }

    // Empty or one letter stored into target; letters, when empty, is the one letter.
    STEP_INLINE bool Letter(const char *letters, char &target)
    {
        char letter = 0;
        if (!Letter(letters, letter, false))
            return false;
        if (letter != 0)
            target = letter;
        return true;
    }

    STEP_INLINE bool Hemisphere(char positive, char negative, char &target, double &value)
    {
        const char letters[] = {positive, negative, 0};
        char letter = 0;
        if (!Letter(letters, letter, false))
            return false;
        if (letter == negative && value != DBL_MAX)
            value = -value;
        if (letter != 0)
            target = letter;
        return true;
    }

    // The one field after a sentence's table, up to the '*' that must end it.
    STEP_INLINE bool Trailing()
    {
        const char *q = p;
        unsigned sum = checksum;
        for (; q < limit && (IsRealCharacter(*q) || IsLetter(*q)); ++q)
            sum ^= static_cast<unsigned char>(*q);
        if (q >= limit || *q != '*')
            return false;
        return End(q, sum, true);
    }
};

int TNMEAParser::ReadName(const char *data, int index, int end)
{
    if (end - index < 6 || !m_checksumRunning || MaxSentenceLength - m_sentenceLength < 6)
        return index;
    const char *const name = data + index;
    if (name[0] != 'G' || (name[1] != 'P' && name[1] != 'N' && name[1] != 'L') || name[5] != ',')
        return index;
    // The state the recognition table reaches with the name's last letter.
    ESentence kind = ESentence::None;
    int state = 0;
    const char a = name[2], b = name[3], c = name[4];
    if (a == 'G' && b == 'G' && c == 'A') {
        kind = ESentence::GGA, state = GGAFieldsState;
    } else if (a == 'G' && b == 'S' && c == 'A') {
        kind = ESentence::GSA, state = GSAFieldsState;
    } else if (a == 'G' && b == 'S' && c == 'V') {
        kind = ESentence::GSV, state = GSVFieldsState;
    } else if (a == 'V' && b == 'T' && c == 'G') {
        kind = ESentence::VTG, state = VTGFieldsState;
    } else if (a == 'Z' && b == 'D' && c == 'A') {
        kind = ESentence::ZDA, state = ZDAFieldsState;
    } else if (a == 'R' && b == 'M' && c == 'C') {
        kind = ESentence::RMC, state = RMCFieldsState;
    } else {
        return index;
    }
    unsigned checksum = unsigned(m_runningChecksum);
    for (int i = 0; i < 6; ++i)
        checksum ^= static_cast<unsigned char>(name[i]);
    m_runningChecksum = int(checksum);
    m_sentenceLength += 6;
    m_talker = name[1];
    m_recognition = state;
    BeginSentence(kind);
    return index + 6;
}

int TNMEAParser::ReadFields(const char *data, int index, int end, bool &complete)
{
    // After a '*' in the sentence's name the checksum no longer runs: the steps' case.
    const int room = MaxSentenceLength - m_sentenceLength;
    if (!m_checksumRunning || room <= 0)
        return index;
    TFieldReader f {data + index, data + std::min(end, index + room), unsigned(m_runningChecksum), 0};
    int field = 0;
    switch (m_sentence) {
    case ESentence::GGA:
        field = ReadGGAFields(f);
        break;
    case ESentence::VTG:
        field = ReadVTGFields(f);
        break;
    case ESentence::GSA:
        field = ReadGSAFields(f);
        break;
    case ESentence::ZDA:
        field = ReadZDAFields(f);
        break;
    case ESentence::GSV:
        field = ReadGSVFields(f);
        break;
    case ESentence::RMC:
        field = ReadRMCFields(f);
        break;
    case ESentence::GLL:
    case ESentence::GNS:
    case ESentence::None:
        return index;
    }
    if (field == TrailingField && f.Trailing())
        field = ChecksumField;
    if (field == ChecksumField) {
        m_checksumRunning = false;
        if (f.p + 1 < f.limit) {
            const int high = HexDigit(f.p[0]);
            const int low = HexDigit(f.p[1]);
            if (high >= 0 && low >= 0 && high * 16 + low == int(f.checksum)) {
                const int last = int(f.p + 1 - data);
                m_receivedChecksum = high * 16 + low;
                m_checksumState = EChecksum::Done;
                m_runningChecksum = int(f.checksum);
                m_sentenceLength += last + 1 - index;
                m_field = ChecksumField;
                m_index = last;
                CompleteSentence();
                complete = true;
                return last + 1;
            }
        }
    }
    m_field = field;
    m_runningChecksum = int(f.checksum);
    const int stop = int(f.p - data);
    m_sentenceLength += stop - index;
    return stop;
}

int TNMEAParser::ReadGGAFields(TFieldReader &f)
{
    TGGAData &r = m_gga;
    bool empty = false;
    if (!f.Real(r.Time, empty, false))
        return 0;
    if (!f.Coordinate(r.Latitude, MaxLatitude))
        return 1;
    if (!f.Hemisphere('N', 'S', r.LatitudeHemisphere, r.Latitude))
        return 2;
    if (!f.Coordinate(r.Longitude, MaxLongitude))
        return 3;
    if (!f.Hemisphere('E', 'W', r.LongitudeHemisphere, r.Longitude))
        return 4;
    // From the fix quality on, the sentence may end after any field.
    if (!f.Integer(r.FixQuality, true))
        return GGAFixQualityField;
    if (f.last == '*')
        return ChecksumField;
    if (!f.Integer(r.SatellitesUsed, r.HasSatellitesUsed, true))
        return 6;
    if (f.last == '*')
        return ChecksumField;
    if (!f.Real(r.HDOP, empty, true))
        return 7;
    if (f.last == '*')
        return ChecksumField;
    if (!f.Real(r.Altitude, empty, true))
        return 8;
    if (f.last == '*')
        return ChecksumField;
    char unit = 0;
    if (!f.Letter("M", unit, true))
        return 9;
    if (unit != 0)
        r.AltitudeUnit = unit;
    if (f.last == '*')
        return ChecksumField;
    if (!f.Real(r.GeoidSeparation, empty, true))
        return 10;
    if (f.last == '*')
        return ChecksumField;
    if (!f.Letter("M", unit, true))
        return 11;
    if (unit != 0)
        r.SeparationUnit = unit;
    if (f.last == '*')
        return ChecksumField;
    if (!f.Real(r.DifferentialAge, empty, true))
        return 12;
    if (f.last == '*')
        return ChecksumField;
    // A station named by letters is left to the steps.
    if (!f.Integer(r.DifferentialStation, true))
        return GGAStationField;
    return f.last == '*' ? ChecksumField : TrailingField;
}

int TNMEAParser::ReadVTGFields(TFieldReader &f)
{
    TVTGData &r = m_vtg;
    bool empty = false;
    if (!f.Course(r.TrueTrack, empty))
        return 0;
    r.HasTrueTrack = !empty;
    if (!f.Letter("T", r.TrueIndicator))
        return 1;
    if (!f.Course(r.MagneticTrack, empty))
        return 2;
    if (!f.Letter("M", r.MagneticIndicator))
        return 3;
    if (!f.Real(r.SpeedKnots, empty, false))
        return 4;
    r.HasSpeedKnots = !empty;
    if (!f.Letter("N", r.KnotsIndicator))
        return 5;
    if (!f.Real(r.SpeedKph, empty, false))
        return 6;
    r.HasSpeedKph = !empty;
    char letter = 0;
    if (!f.Letter("K", letter, true))
        return 7;
    if (letter != 0)
        r.KphIndicator = letter;
    if (f.last == '*')
        return ChecksumField;
    if (!f.Letter(ModeLetters, letter, true))
        return VTGModeField;
    if (letter != 0)
        r.Mode = letter;
    return f.last == '*' ? ChecksumField : TrailingField;
}

int TNMEAParser::ReadGSAFields(TFieldReader &f)
{
    TGSAData &r = m_gsa;
    if (!f.Letter("AM", r.Mode))
        return 0;
    char fixType = 0;
    if (!f.Letter("123", fixType, false))
        return 1;
    if (fixType != 0)
        r.FixType = fixType;
    for (m_satellite = 0; m_satellite < TGSAData::SatelliteSlots; ++m_satellite) {
        if (!f.Integer(r.Satellites[m_satellite], false))
            return 2;
    }
    bool empty = false;
    if (!f.Real(r.PDOP, empty, false))
        return 3;
    if (!f.Real(r.HDOP, empty, false))
        return 4;
    if (!f.Real(r.VDOP, empty, true))
        return 5;
    return f.last == '*' ? ChecksumField : TrailingField;
}

int TNMEAParser::ReadZDAFields(TFieldReader &f)
{
    TZDAData &r = m_zda;
    bool empty = false;
    if (!f.Real(r.Time, empty, false))
        return 0;
    if (!f.Integer(r.Day, false))
        return 1;
    if (!f.Integer(r.Month, false))
        return 2;
    if (!f.Integer(r.Year, false))
        return 3;
    bool present = false;
    if (!f.Integer(r.ZoneHours, present, false, true))
        return 4;
    if (!f.Integer(r.ZoneMinutes, true))
        return 5;
    return f.last == '*' ? ChecksumField : TrailingField;
}

int TNMEAParser::ReadGSVFields(TFieldReader &f)
{
    TGSVData &list = m_talker == 'L' ? m_glonassSatellites : m_gpsSatellites;
    if (!f.Integer(list.MessageCount, false))
        return 0;
    const TFieldReader beforeMessage = f;
    if (!f.Integer(m_gsvMessage, false))
        return 1;
    if (m_gsvMessage < 1 || m_gsvMessage > TGSVData::MaxMessages) {
        f = beforeMessage;
        return 1;
    }
    m_satellite = TGSVData::SatellitesPerMessage * (m_gsvMessage - 1);
    if (!f.Integer(list.SatellitesInView, false))
        return 2;
    for (int group = 0; group < TGSVData::SatellitesPerMessage; ++group) {
        const int field = GSVFirstSatelliteField + 4 * group;
        // A lone field where a group would begin is a signal identifier, not a PRN.
        if (!f.Integer(m_gsvPRN, true))
            return field;
        if (f.last == '*')
            return ChecksumField;
        TGSVSatellite &satellite = list.Satellites[m_satellite];
        satellite.PRN = m_gsvPRN;
        if (!f.Integer(satellite.Elevation, false))
            return field + 1;
        if (!f.Integer(satellite.Azimuth, false))
            return field + 2;
        if (!f.Integer(satellite.SNR, true))
            return field + 3;
        ++m_satellite;
        if (f.last == '*')
            return ChecksumField;
    }
    return TrailingField;
}

int TNMEAParser::ReadRMCFields(TFieldReader &f)
{
    TRMCData &r = m_rmc;
    bool empty = false;
    if (!f.Real(r.Time, empty, false))
        return 0;
    if (!f.Letter("AV", r.Status))
        return 1;
    if (!f.Coordinate(r.Latitude, MaxLatitude))
        return 2;
    if (!f.Hemisphere('N', 'S', r.LatitudeHemisphere, r.Latitude))
        return 3;
    if (!f.Coordinate(r.Longitude, MaxLongitude))
        return 4;
    if (!f.Hemisphere('E', 'W', r.LongitudeHemisphere, r.Longitude))
        return 5;
    if (!f.Real(r.SpeedKnots, empty, false))
        return 6;
    if (!f.Course(r.TrueTrack, empty))
        return 7;
    if (!f.Integer(r.Date, false))
        return 8;
    if (!f.Real(r.Declination, empty, false))
        return 9;
    char direction = 0;
    if (!f.Letter("EW", direction, true))
        return 10;
    if (direction == 'W' && r.Declination != DBL_MAX)
        r.Declination = -r.Declination;
    if (direction != 0)
        r.DeclinationDirection = direction;
    if (f.last == '*') {
        r.DeclinationDirection = 0;
        return ChecksumField;
    }
    if (r.DeclinationDirection == DirectionNotSeen)
        r.DeclinationDirection = 0;
    // Commas before a mode letter are passed over: the steps' case.
    if (f.p < f.limit && *f.p == ',')
        return RMCModeField;
    char mode = 0;
    if (!f.Letter(ModeLetters, mode, true))
        return RMCModeField;
    if (mode != 0)
        r.Mode = mode;
    return f.last == '*' ? ChecksumField : TrailingField;
}

#undef STEP_INLINE
