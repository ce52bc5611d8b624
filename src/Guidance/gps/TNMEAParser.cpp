#include "TNMEAParser.h"

#include "FeatureQueries.h"
#include "GpsNumbers.h"
#include "TConfigManager.h"
#include "TGPSAPI.h"
#include "TGPSOutputSend.h"
#include "TGpsControllerServices.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cfloat>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

// The steps a character takes, and the field readers of the sentences that come most,
// are folded into the parse loop: called one by one, the calls cost more than the rules.
#define STEP_INLINE [[gnu::always_inline]] inline

namespace {

// Recognition of the talker and sentence name, "$" T T S S S ",": the state after
// each character, or one of these.
constexpr qint8 Fail = -1;   // not a sentence the parser reads: back to state 0
constexpr qint8 Skip = -2;   // character passed over, state unchanged
constexpr qint8 Fields = -3; // the fields of the recognised sentence begin

constexpr int RecognitionStates = 23;

struct TTransition
{
    int state;
    char c;
    qint8 next;
};

constexpr TTransition Transitions[] = {
    {1, 'G', 2},                                          // talker GP, GN or GL
    {2, 'P', 3}, {2, 'N', 3}, {2, 'L', 3},
    {3, 'G', 4}, {3, 'R', 16}, {3, 'V', 9}, {3, 'Z', 12},
    {4, 'G', 5}, {5, 'A', 6}, {6, ',', Fields},          // GGA
    {4, 'S', 7}, {7, 'A', 8}, {8, ',', Fields},          // GSA
    {7, 'V', 15}, {15, ',', Fields},                     // GSV
    {9, 'T', 10}, {10, 'G', 11}, {11, ',', Fields},      // VTG
    {12, 'D', 13}, {13, 'A', 14}, {14, ',', Fields},     // ZDA
    {16, 'M', 17}, {17, 'C', 18}, {18, ',', Fields},     // RMC
    {4, 'L', 19}, {19, 'L', 20}, {20, ',', Fields},      // GLL
    {4, 'N', 21}, {21, 'S', 22}, {22, ',', Fields},      // GNS
};

// States that pass over characters that do not fit instead of giving up. After "G"
// that lets sentences such as GBS run on until a G or an S turns up.
constexpr int SkippingStates[] = {4, 6, 8, 11, 14, 15, 18, 20, 22};

using TRecognitionTable = std::array<std::array<qint8, 256>, RecognitionStates>;

constexpr TRecognitionTable BuildRecognitionTable()
{
    TRecognitionTable table {};
    for (auto &row : table)
        for (auto &next : row)
            next = Fail;
    for (int state : SkippingStates)
        for (auto &next : table[size_t(state)])
            next = Skip;
    for (const TTransition &transition : Transitions)
        table[size_t(transition.state)][static_cast<unsigned char>(transition.c)] = transition.next;
    return table;
}

constexpr TRecognitionTable RecognitionTable = BuildRecognitionTable();

// Field reading of the two sentences read for their time begins from these states.
constexpr int GLLFieldsState = 20;
constexpr int GNSFieldsState = 22;
constexpr int TalkerState = 2;

constexpr int GLLTimeField = 4;
constexpr int GNSTimeField = 0;
// GLL and GNS are read for their time only; no layout of theirs has more fields.
constexpr int MaxTimedFields = 20;

// CR, LF, "$" and "*": characters that begin or end a line, a sentence or its fields.
constexpr std::array<bool, 256> LineControls = [] {
    std::array<bool, 256> controls {};
    for (const char c : {'\r', '\n', '$', '*'})
        controls[static_cast<unsigned char>(c)] = true;
    return controls;
}();

bool IsLineControl(char c)
{
    return LineControls[static_cast<unsigned char>(c)];
}

bool IsTerminator(char c)
{
    // CR and LF end a sentence before a field reader sees them.
    return c == ',' || c == '*';
}

// Configuration switch of the re-output of each sentence kind.
EParamID OutputParam(int sentence)
{
    static const EParamID params[] = {
        EParamID(0),     // none
        EParamID(12611), // GGA
        EParamID(12613), // VTG
        EParamID(12614), // GSA
        EParamID(12615), // ZDA
        EParamID(12612), // GSV
        EParamID(12616), // RMC
    };
    return params[sentence];
}

} // namespace

// Receivers send a decimal point whatever the console's language, so numbers are read
// without the locale: plain ones as TPlainNumber reads them, anything else (a second
// point, a sign inside) by from_chars, which like strtod takes the longest number at the
// front. A field holds at most 15 characters.
double TNMEAParser::ToDouble(const char *text, int length)
{
    TPlainNumber number;
    for (int i = 0; i < length; ++i)
        number.Add(text[i], i == 0);
    if (number.HasValue())
        return number.Value();
    double value = 0.0;
    if (std::from_chars(text, text + length, value).ec != std::errc())
        return 0.0;
    return value;
}

TNMEAParser::TNMEAParser()
{
    // Both buffers keep their room between lines and sentences.
    m_line.reserve(MaxLineLength);
    m_sentenceText.reserve(MaxSentenceLength);
}

TNMEAParser::~TNMEAParser() = default;

int TNMEAParser::Parse(const char *data, int start, int end)
{
    if (!data || end == 0 || start >= end)
        return end;
    m_data = data;
    m_textStart = start;
    // Reply lines are collected only for a receiver interface that takes them.
    m_collectLines = GpsControllerServicesPtr != nullptr && GpsControllerServicesPtr->GpsReceiver() != nullptr;
    for (int i = start; i < end;) {
        // Most characters are digits of number fields: a run of them takes the short way.
        if (IsRealCharacter(data[i])) {
            const int next = ReadDigits(data, i, end);
            if (next > i) {
                i = next;
                continue;
            }
        }
        m_index = i;
        const bool recognising = m_sentence == ESentence::None;
        if (Step(data[i]))
            return i + 1;
        ++i;
        bool began = recognising && m_sentence != ESentence::None;
        // Just after a "$", also one that cut a sentence short.
        if (m_recognition == 1) {
            i = ReadName(data, i, end);
            began = m_sentence != ESentence::None;
        }
        if (began) {
            bool complete = false;
            i = ReadFields(data, i, end, complete);
            if (complete)
                return i;
        }
    }
    // A sentence that goes on in the next read keeps what it has so far.
    if (m_textLive)
        m_sentenceText.append(data + m_textStart, end - m_textStart);
    return end;
}

STEP_INLINE TNMEAParser::EFieldKind TNMEAParser::FieldKind() const
{
    switch (m_sentence) {
    case ESentence::GGA:
        switch (m_field) {
        case 0:  // time
        case 1:  // latitude
        case 3:  // longitude
        case 7:  // HDOP
        case 8:  // altitude
        case 10: // geoid separation
        case 12: // correction age
            return EFieldKind::Real;
        case GGAFixQualityField:
        case 6: // satellites used
            return EFieldKind::Integer;
        default:
            return EFieldKind::Other;
        }
    case ESentence::VTG:
        return m_field <= 6 && m_field % 2 == 0 ? EFieldKind::Real : EFieldKind::Other;
    case ESentence::GSA:
        if (m_field == 2)
            return EFieldKind::Integer;
        return m_field >= 3 && m_field <= 5 ? EFieldKind::Real : EFieldKind::Other;
    case ESentence::ZDA:
        if (m_field == 0)
            return EFieldKind::Real;
        // The zone hours may carry a plus sign: the long way.
        return m_field <= 3 || m_field == 5 ? EFieldKind::Integer : EFieldKind::Other;
    case ESentence::GLL:
        return m_field == GLLTimeField ? EFieldKind::Real : EFieldKind::Other;
    case ESentence::GNS:
        return m_field == GNSTimeField ? EFieldKind::Real : EFieldKind::Other;
    case ESentence::GSV:
        return m_field < TrailingField ? EFieldKind::Integer : EFieldKind::Other;
    case ESentence::RMC:
        switch (m_field) {
        case 0: // time
        case 2: // latitude
        case 4: // longitude
        case 6: // speed
        case 7: // track
        case 9: // declination
            return EFieldKind::Real;
        case 8: // date
            return EFieldKind::Integer;
        default:
            return EFieldKind::Other;
        }
    case ESentence::None:
        break;
    }
    return EFieldKind::Other;
}

STEP_INLINE int TNMEAParser::ReadDigits(const char *data, int index, int end)
{
    if (m_sentence == ESentence::None || !m_checksumRunning)
        return index;
    if (m_field != m_kindField || m_sentence != m_kindSentence) {
        m_kindField = m_field;
        m_kindSentence = m_sentence;
        m_kind = FieldKind();
    }
    if (m_kind == EFieldKind::Other)
        return index;
    // Up to the sentence's bound and, in a real field, the number's: the character
    // beyond either goes the long way, which refuses it.
    int stop = std::min(end, index + (MaxSentenceLength - m_sentenceLength));
    if (m_kind == EFieldKind::Real)
        stop = std::min(stop, index + (MaxNumberLength - m_count));
    int i = index;
    unsigned checksum = unsigned(m_runningChecksum);
    if (m_kind == EFieldKind::Real) {
        // The number and its text are worked on in locals: a store into the text could
        // change any member as far as the compiler knows.
        TPlainNumber number = m_plainNumber;
        int count = m_count;
        char text[sizeof(m_text)];
        std::memcpy(text, m_text, sizeof(text));
        for (; i < stop && IsRealCharacter(data[i]); ++i) {
            const char c = data[i];
            number.Add(c, count == 0);
            text[count++] = c;
            checksum ^= static_cast<unsigned char>(c);
        }
        if (i > index) {
            m_empty = false;
            m_plainNumber = number;
            m_count = count;
            std::memcpy(m_text, text, sizeof(text));
        }
    } else {
        // An integer's sign has rules of its own: the long way.
        if (m_count == 0 && i < stop && IsDigit(data[i])) {
            m_minus = false;
            m_signed = false;
            m_integer = 0;
        }
        quint32 integer = m_integer;
        const int first = i;
        for (; i < stop && IsDigit(data[i]); ++i) {
            integer = integer * 10u + quint32(data[i] - '0');
            checksum ^= static_cast<unsigned char>(data[i]);
        }
        m_integer = integer;
        m_count += i - first;
    }
    m_sentenceLength += i - index;
    m_runningChecksum = int(checksum);
    return i;
}

STEP_INLINE bool TNMEAParser::Step(char c)
{
    if (!IsLineControl(c)) {
        // Field text, the most common by far.
    } else if (c == '\r' || c == '\n') {
        m_sentence = ESentence::None;
        m_recognition = 0;
        HandLineToReceiver();
        return false;
    } else if (c == '$') {
        m_sentence = ESentence::None;
        m_recognition = 0;
        m_integer = 0;
        m_count = 0;
        m_lettersSeen = false;
        m_checksumState = EChecksum::ExpectFirstDigit;
        m_runningChecksum = 0;
        m_receivedChecksum = 0;
        m_checksumRunning = false;
        if (!m_line.isEmpty())
            m_line.resize(0);
        m_lineOverflow = false;
        RestartSentenceText();
    } else if (c == '*') {
        m_checksumRunning = false;
    }

    if (m_sentenceLength >= MaxSentenceLength) {
        if (m_sentence != ESentence::None || m_recognition != 0)
            Abandon();
        RestartSentenceText();
    }
    ++m_sentenceLength;
    if (m_checksumRunning)
        m_runningChecksum ^= static_cast<unsigned char>(c);

    if (m_sentence == ESentence::None) {
        Recognise(c);
        return false;
    }

    EStep step = EStep::Stay;
    if (m_field == TrailingField) {
        step = ReadTrailingField(c);
    } else if (m_field == ChecksumField) {
        step = Checksum(c);
    } else {
        switch (m_sentence) {
        case ESentence::None:
            break;
        case ESentence::GGA:
            step = ReadGGA(c);
            break;
        case ESentence::VTG:
            step = ReadVTG(c);
            break;
        case ESentence::GSA:
            step = ReadGSA(c);
            break;
        case ESentence::ZDA:
            step = ReadZDA(c);
            break;
        case ESentence::GSV:
            step = ReadGSV(c);
            break;
        case ESentence::RMC:
            step = ReadRMC(c);
            break;
        case ESentence::GLL:
            step = ReadTimed(c, GLLTimeField);
            break;
        case ESentence::GNS:
            step = ReadTimed(c, GNSTimeField);
            break;
        }
    }

    switch (step) {
    case EStep::Stay:
        return false;
    case EStep::NextField:
        ++m_field;
        return false;
    case EStep::Abandon:
        Abandon();
        return false;
    case EStep::Complete:
        CompleteSentence();
        return true;
    }
    return false;
}

STEP_INLINE void TNMEAParser::Recognise(char c)
{
    if (m_recognition == 0) {
        if (c == '$') {
            m_recognition = 1;
            // From here on: the checksum covers what follows "$".
            m_checksumRunning = true;
            return;
        }
        if (m_lineOverflow)
            return;
        if (!m_collectLines || m_line.size() >= MaxLineLength) {
            m_lineOverflow = true;
            m_line.resize(0);
            return;
        }
        m_line.append(c);
        return;
    }

    const qint8 next = RecognitionTable[size_t(m_recognition)][static_cast<unsigned char>(c)];
    switch (next) {
    case Skip:
        return;
    case Fail:
        m_recognition = 0;
        return;
    case Fields:
        switch (m_recognition) {
        case GGAFieldsState:
            BeginSentence(ESentence::GGA);
            return;
        case GSAFieldsState:
            BeginSentence(ESentence::GSA);
            return;
        case VTGFieldsState:
            BeginSentence(ESentence::VTG);
            return;
        case ZDAFieldsState:
            BeginSentence(ESentence::ZDA);
            return;
        case GSVFieldsState:
            BeginSentence(ESentence::GSV);
            return;
        case RMCFieldsState:
            BeginSentence(ESentence::RMC);
            return;
        case GLLFieldsState:
            BeginSentence(ESentence::GLL);
            return;
        case GNSFieldsState:
            BeginSentence(ESentence::GNS);
            return;
        }
        return;
    default:
        if (m_recognition == TalkerState)
            m_talker = c;
        m_recognition = next;
        return;
    }
}

void TNMEAParser::BeginSentence(ESentence kind)
{
    m_sentence = kind;
    m_field = 0;
    m_satellite = 0;
    // Every sentence starts from an empty record, so that a field it leaves out never
    // shows the previous sentence's value. A satellite list is the exception: it grows
    // over the messages of its group.
    switch (kind) {
    case ESentence::GGA:
        m_gga = TGGAData();
        m_gga.Talker = m_talker;
        break;
    case ESentence::VTG:
        m_vtg = TVTGData();
        break;
    case ESentence::GSA:
        m_gsa = TGSAData();
        break;
    case ESentence::ZDA:
        m_zda = TZDAData();
        break;
    case ESentence::RMC:
        m_rmc = TRMCData();
        m_rmc.DeclinationDirection = DirectionNotSeen;
        break;
    case ESentence::GLL:
    case ESentence::GNS:
        m_fixTime = 0.0;
        break;
    case ESentence::GSV:
    case ESentence::None:
        break;
    }
}

TNMEAParser::EStep TNMEAParser::AfterLastField(char c)
{
    m_field = c == ',' ? TrailingField : ChecksumField;
    return EStep::Stay;
}

TNMEAParser::EStep TNMEAParser::ReadTrailingField(char c)
{
    if (c == '*') {
        m_field = ChecksumField;
        return EStep::Stay;
    }
    // A second field more than the table is not a layout any NMEA version has.
    if (IsDigit(c) || IsLetter(c) || c == '.' || c == '-')
        return EStep::Stay;
    return EStep::Abandon;
}

void TNMEAParser::Abandon()
{
    m_sentence = ESentence::None;
    m_recognition = 0;
}

void TNMEAParser::CompleteSentence()
{
    const ESentence kind = m_sentence;
    m_sentence = ESentence::None;
    m_recognition = 0;

    switch (kind) {
    case ESentence::None:
        return;
    case ESentence::GGA:
        m_ggaReady = true;
        break;
    case ESentence::VTG:
        m_vtgReady = true;
        break;
    case ESentence::GSA:
        m_gsaReady = true;
        break;
    case ESentence::ZDA:
        m_zdaReady = true;
        break;
    case ESentence::GSV:
        (m_talker == 'L' ? m_glonassSatellitesReady : m_gpsSatellitesReady) = true;
        break;
    case ESentence::RMC:
        m_rmcReady = true;
        break;
    case ESentence::GLL:
    case ESentence::GNS:
        m_fixTimeReady = true;
        break;
    }

    // The sentence text is kept only from here on, and only for the re-output, which
    // has no switch for the sentences read for their time only.
    m_textLive = false;
    if (kind == ESentence::GLL || kind == ESentence::GNS)
        return;
    if (!ConfigManager || !ConfigManager->GetParam(OutputParam(int(kind))).toBool())
        return;
    if (!IsFeatureEnabled(NMEAOutputFeature))
        return;
    TGPSOutputSend *output = GpsControllerServicesPtr ? GpsControllerServicesPtr->GpsOutputSend() : nullptr;
    if (!output)
        return;
    m_sentenceText.append(m_data + m_textStart, m_index + 1 - m_textStart);
    switch (kind) {
    case ESentence::GGA:
        output->SetGGA(m_sentenceText);
        break;
    case ESentence::VTG:
        output->SetVTG(m_sentenceText);
        break;
    case ESentence::GSA:
        output->SetGSA(m_sentenceText);
        break;
    default:
        output->EmitReceiveNMEA(m_sentenceText);
        break;
    }
}

void TNMEAParser::RestartSentenceText()
{
    if (!m_sentenceText.isEmpty())
        m_sentenceText.resize(0);
    m_textStart = m_index;
    m_textLive = true;
    m_sentenceLength = 0;
}

void TNMEAParser::HandLineToReceiver()
{
    if (!m_lineOverflow && !m_line.isEmpty()) {
        TGPSAPI *receiver = GpsControllerServicesPtr ? GpsControllerServicesPtr->GpsReceiver() : nullptr;
        const QByteArray line = m_line.trimmed();
        if (receiver && !line.isEmpty())
            receiver->HandleReply(line);
    }
    if (!m_line.isEmpty())
        m_line.resize(0);
    m_lineOverflow = false;
}

STEP_INLINE TNMEAParser::EStep TNMEAParser::ReadGGA(char c)
{
    EStep step = EStep::Abandon;
    switch (m_field) {
    case 0:
        return Real(c, m_gga.Time);
    case 1:
        return Coordinate(c, m_gga.Latitude, MaxLatitude);
    case 2:
        return Hemisphere(c, 'N', 'S', m_gga.LatitudeHemisphere, m_gga.Latitude);
    case 3:
        return Coordinate(c, m_gga.Longitude, MaxLongitude);
    case 4:
        return Hemisphere(c, 'E', 'W', m_gga.LongitudeHemisphere, m_gga.Longitude);
    case GGAFixQualityField:
        step = Integer(c, m_gga.FixQuality);
        break;
    case 6:
        step = Integer(c, m_gga.SatellitesUsed);
        if (step == EStep::NextField)
            m_gga.HasSatellitesUsed = m_integerPresent;
        break;
    case 7:
        step = Real(c, m_gga.HDOP);
        break;
    case 8:
        step = Real(c, m_gga.Altitude);
        break;
    case 9:
        step = Unit(c, m_gga.AltitudeUnit);
        break;
    case 10:
        step = Real(c, m_gga.GeoidSeparation);
        break;
    case 11:
        step = Unit(c, m_gga.SeparationUnit);
        break;
    case 12:
        step = Real(c, m_gga.DifferentialAge);
        break;
    case GGAStationField:
        step = Integer(c, m_gga.DifferentialStation, EInteger::Station);
        return step == EStep::NextField ? AfterLastField(c) : step;
    default:
        break;
    }
    // Some receivers end the sentence after the last field they fill; the fields left
    // out keep the empty values the sentence started with.
    if (step == EStep::NextField && c == '*') {
        m_field = ChecksumField;
        return EStep::Stay;
    }
    return step;
}

STEP_INLINE TNMEAParser::EStep TNMEAParser::ReadVTG(char c)
{
    switch (m_field) {
    case 0:
        return Course(c, m_vtg.TrueTrack, &m_vtg.HasTrueTrack);
    case 1:
        return Letter(c, "T", m_vtg.TrueIndicator);
    case 2:
        return Course(c, m_vtg.MagneticTrack, nullptr);
    case 3:
        return Letter(c, "M", m_vtg.MagneticIndicator);
    case 4:
        return Real(c, m_vtg.SpeedKnots, &m_vtg.HasSpeedKnots);
    case 5:
        return Letter(c, "N", m_vtg.KnotsIndicator);
    case 6:
        return Real(c, m_vtg.SpeedKph, &m_vtg.HasSpeedKph);
    case 7:
        // Older receivers end the sentence here, without a mode field.
        if (c == '*')
            return AfterLastField(c);
        return Letter(c, "K", m_vtg.KphIndicator);
    case VTGModeField:
        if (IsTerminator(c))
            return AfterLastField(c);
        return Letter(c, ModeLetters, m_vtg.Mode);
    default:
        return EStep::Abandon;
    }
}

STEP_INLINE TNMEAParser::EStep TNMEAParser::ReadGSA(char c)
{
    switch (m_field) {
    case 0:
        return Letter(c, "AM", m_gsa.Mode);
    case 1: {
        char fixType = 0;
        const EStep step = Letter(c, "123", fixType);
        if (fixType != 0)
            m_gsa.FixType = fixType;
        return step;
    }
    case 2: {
        const EStep step = Integer(c, m_gsa.Satellites[m_satellite]);
        if (step == EStep::NextField && ++m_satellite < TGSAData::SatelliteSlots)
            return EStep::Stay;
        return step;
    }
    case 3:
        return Real(c, m_gsa.PDOP);
    case 4:
        return Real(c, m_gsa.HDOP);
    case 5: {
        const EStep step = Real(c, m_gsa.VDOP);
        return step == EStep::NextField ? AfterLastField(c) : step;
    }
    default:
        return EStep::Abandon;
    }
}

STEP_INLINE TNMEAParser::EStep TNMEAParser::ReadZDA(char c)
{
    switch (m_field) {
    case 0:
        return Real(c, m_zda.Time);
    case 1:
        return Integer(c, m_zda.Day);
    case 2:
        return Integer(c, m_zda.Month);
    case 3:
        return Integer(c, m_zda.Year);
    case 4:
        return Integer(c, m_zda.ZoneHours, EInteger::Zone);
    case 5: {
        const EStep step = Integer(c, m_zda.ZoneMinutes);
        return step == EStep::NextField ? AfterLastField(c) : step;
    }
    default:
        return EStep::Abandon;
    }
}

STEP_INLINE TNMEAParser::EStep TNMEAParser::ReadGSV(char c)
{
    TGSVData &list = m_talker == 'L' ? m_glonassSatellites : m_gpsSatellites;
    switch (m_field) {
    case 0:
        return Integer(c, list.MessageCount);
    case 1: {
        const EStep step = Integer(c, m_gsvMessage);
        if (step != EStep::NextField)
            return step;
        if (m_gsvMessage < 1 || m_gsvMessage > TGSVData::MaxMessages)
            return EStep::Abandon;
        m_satellite = TGSVData::SatellitesPerMessage * (m_gsvMessage - 1);
        return step;
    }
    case 2:
        return Integer(c, list.SatellitesInView);
    default:
        break;
    }

    // Groups of four fields, one satellite each, up to four a message. A message may end
    // after any group (the last message of a group, or a receiver that sends fewer), may
    // fill its last groups with empty fields, and under NMEA 4.10 ends in a signal
    // identifier: a lone field where a group would begin.
    const int satelliteField = m_field - GSVFirstSatelliteField;
    const int group = satelliteField / 4;
    TGSVSatellite &satellite = list.Satellites[m_satellite];
    switch (satelliteField % 4) {
    case 0: {
        const EStep step = Integer(c, m_gsvPRN);
        if (step != EStep::NextField)
            return step;
        if (c == '*')
            return AfterLastField(c);
        satellite.PRN = m_gsvPRN;
        return step;
    }
    case 1:
        return Integer(c, satellite.Elevation);
    case 2:
        return Integer(c, satellite.Azimuth);
    default:
        break;
    }
    const EStep step = Integer(c, satellite.SNR);
    if (step != EStep::NextField)
        return step;
    ++m_satellite;
    return c == '*' || group == TGSVData::SatellitesPerMessage - 1 ? AfterLastField(c) : step;
}

STEP_INLINE TNMEAParser::EStep TNMEAParser::ReadRMC(char c)
{
    switch (m_field) {
    case 0:
        return Real(c, m_rmc.Time);
    case 1:
        return Letter(c, "AV", m_rmc.Status);
    case 2:
        return Coordinate(c, m_rmc.Latitude, MaxLatitude);
    case 3:
        return Hemisphere(c, 'N', 'S', m_rmc.LatitudeHemisphere, m_rmc.Latitude);
    case 4:
        return Coordinate(c, m_rmc.Longitude, MaxLongitude);
    case 5:
        return Hemisphere(c, 'E', 'W', m_rmc.LongitudeHemisphere, m_rmc.Longitude);
    case 6:
        return Real(c, m_rmc.SpeedKnots);
    case 7:
        return Course(c, m_rmc.TrueTrack, nullptr);
    case 8:
        return Integer(c, m_rmc.Date);
    case 9:
        return Real(c, m_rmc.Declination);
    case 10:
        if (c == ',') {
            if (m_rmc.DeclinationDirection == DirectionNotSeen)
                m_rmc.DeclinationDirection = 0;
            return EStep::NextField;
        }
        if (c == '*') {
            m_rmc.DeclinationDirection = 0;
            return AfterLastField(c);
        }
        return Hemisphere(c, 'E', 'W', m_rmc.DeclinationDirection, m_rmc.Declination);
    case RMCModeField:
        // Before a mode letter a comma is an empty field passed over; after one it
        // leads to the navigational status.
        if (c == ',') {
            if (m_rmc.Mode != 0)
                return AfterLastField(c);
            return EStep::Stay;
        }
        if (c == '*')
            return AfterLastField(c);
        return Letter(c, ModeLetters, m_rmc.Mode);
    default:
        return EStep::Abandon;
    }
}

TNMEAParser::EStep TNMEAParser::ReadTimed(char c, int timeField)
{
    EStep step = EStep::Stay;
    if (m_field == timeField)
        step = Real(c, m_fixTime);
    else if (c == ',' || c == '*')
        step = EStep::NextField;
    if (step != EStep::NextField)
        return step;
    if (c == '*' || m_field + 1 >= MaxTimedFields)
        return AfterLastField(c);
    return step;
}

STEP_INLINE TNMEAParser::EStep TNMEAParser::Real(char c, double &target)
{
    switch (ReadReal(c)) {
    case ENumber::More:
        return EStep::Stay;
    case ENumber::Done:
        target = m_real;
        return EStep::NextField;
    case ENumber::Abandon:
        break;
    }
    return EStep::Abandon;
}

STEP_INLINE TNMEAParser::EStep TNMEAParser::Real(char c, double &target, bool *present)
{
    const EStep step = Real(c, target);
    if (step == EStep::NextField && present)
        *present = !m_empty;
    return step;
}

STEP_INLINE TNMEAParser::EStep TNMEAParser::Coordinate(char c, double &target, double limit)
{
    const EStep step = Real(c, target);
    if (step != EStep::NextField)
        return step;
    if (m_empty) {
        target = DBL_MAX;
        return step;
    }
    return std::fabs(NMEADegrees(target)) <= limit ? step : EStep::Abandon;
}

STEP_INLINE TNMEAParser::EStep TNMEAParser::Course(char c, double &target, bool *present)
{
    const EStep step = Real(c, target, present);
    if (step != EStep::NextField)
        return step;
    return target >= 0.0 && target <= FullCircle ? step : EStep::Abandon;
}

TNMEAParser::EStep TNMEAParser::Unit(char c, char &target)
{
    if (c == '*')
        return EStep::NextField;
    return Letter(c, "M", target);
}

STEP_INLINE TNMEAParser::EStep TNMEAParser::Integer(char c, qint32 &target, EInteger kind)
{
    switch (ReadInteger(c, kind)) {
    case ENumber::More:
        return EStep::Stay;
    case ENumber::Done:
        target = m_integerValue;
        return EStep::NextField;
    case ENumber::Abandon:
        break;
    }
    return EStep::Abandon;
}

STEP_INLINE TNMEAParser::EStep TNMEAParser::Letter(char c, const char *letters, char &target)
{
    if (c == ',')
        return EStep::NextField;
    for (const char *letter = letters; *letter != 0; ++letter) {
        if (*letter == c) {
            target = c;
            return EStep::Stay;
        }
    }
    return EStep::Abandon;
}

STEP_INLINE TNMEAParser::EStep TNMEAParser::Hemisphere(char c, char positive, char negative, char &target, double &value)
{
    // An empty position stays the "no value" marker whatever the letter says.
    if (c == negative && value != DBL_MAX)
        value = -value;
    const char letters[] = {positive, negative, 0};
    return Letter(c, letters, target);
}

TNMEAParser::EStep TNMEAParser::Checksum(char c)
{
    const int digit = HexDigit(c);
    switch (m_checksumState) {
    case EChecksum::ExpectFirstDigit:
        if (digit < 0)
            break;
        m_receivedChecksum = digit * 16;
        m_checksumState = EChecksum::ExpectSecondDigit;
        return EStep::Stay;
    case EChecksum::ExpectSecondDigit:
        if (digit < 0)
            break;
        m_receivedChecksum += digit;
        m_checksumState = EChecksum::Done;
        return m_receivedChecksum == m_runningChecksum ? EStep::Complete : EStep::Abandon;
    case EChecksum::Done:
        break;
    }
    m_checksumState = EChecksum::Done;
    return EStep::Abandon;
}

STEP_INLINE TNMEAParser::ENumber TNMEAParser::ReadReal(char c)
{
    m_empty = false;
    if (IsTerminator(c)) {
        const int count = m_count;
        m_count = 0;
        if (count == 0) {
            m_real = 0.0;
            m_empty = true;
            return ENumber::Done;
        }
        if (count >= MaxNumberLength)
            return ENumber::Abandon;
        m_real = m_plainNumber.HasValue() ? m_plainNumber.Value() : ToDouble(m_text, count);
        return ENumber::Done;
    }
    if (!IsDigit(c) && c != '-' && c != '.')
        return ENumber::Abandon;
    if (m_count >= MaxNumberLength)
        return ENumber::Abandon;
    AddRealCharacter(c);
    return ENumber::More;
}

// The text is kept for the numbers that are not plain digits with one point; the value
// of the plain ones is worked out as they come.
STEP_INLINE void TNMEAParser::AddRealCharacter(char c)
{
    m_plainNumber.Add(c, m_count == 0);
    m_text[m_count++] = c;
}

STEP_INLINE TNMEAParser::ENumber TNMEAParser::ReadInteger(char c, EInteger kind)
{
    if (m_count == 0) {
        m_minus = false;
        m_signed = false;
        m_integer = 0;
    }
    if (IsTerminator(c)) {
        const bool digits = m_count > (m_signed ? 1 : 0);
        // Unsigned arithmetic: an overlong number wraps instead of overflowing.
        const quint32 magnitude = m_minus ? 0u - m_integer : m_integer;
        m_integerPresent = digits && !m_lettersSeen;
        m_integerValue = m_integerPresent ? qint32(magnitude) : 0;
        m_lettersSeen = false;
        m_count = 0;
        return ENumber::Done;
    }
    if (kind == EInteger::Station && (m_lettersSeen || IsLetter(c))) {
        // A station named by letters: the rest of the field is taken as it is.
        m_lettersSeen = true;
        ++m_count;
        return ENumber::More;
    }
    if (IsDigit(c)) {
        m_integer = m_integer * 10u + quint32(c - '0');
        ++m_count;
        return ENumber::More;
    }
    // A local zone is written with its sign either way: "+01", "-05".
    if (m_count == 0 && (c == '-' || (c == '+' && kind == EInteger::Zone))) {
        m_minus = c == '-';
        m_signed = true;
        ++m_count;
        return ENumber::More;
    }
    return ENumber::Abandon;
}

const TGGAData *TNMEAParser::TakeGGA()
{
    return std::exchange(m_ggaReady, false) ? &m_gga : nullptr;
}

const TGSAData *TNMEAParser::TakeGSA()
{
    return std::exchange(m_gsaReady, false) ? &m_gsa : nullptr;
}

const TVTGData *TNMEAParser::TakeVTG()
{
    return std::exchange(m_vtgReady, false) ? &m_vtg : nullptr;
}

const TGSVData *TNMEAParser::TakeGPSSatellites()
{
    return std::exchange(m_gpsSatellitesReady, false) ? &m_gpsSatellites : nullptr;
}

const TGSVData *TNMEAParser::TakeGlonassSatellites()
{
    return std::exchange(m_glonassSatellitesReady, false) ? &m_glonassSatellites : nullptr;
}

const TZDAData *TNMEAParser::TakeZDA()
{
    return std::exchange(m_zdaReady, false) ? &m_zda : nullptr;
}

const TRMCData *TNMEAParser::TakeRMC()
{
    return std::exchange(m_rmcReady, false) ? &m_rmc : nullptr;
}

const double *TNMEAParser::TakeFixTime()
{
    return std::exchange(m_fixTimeReady, false) ? &m_fixTime : nullptr;
}

#undef STEP_INLINE
