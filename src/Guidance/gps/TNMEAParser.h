#ifndef TNMEAPARSER_H
#define TNMEAPARSER_H

#include "TGGAData.h"
#include "TGSAData.h"
#include "TGSVData.h"
#include "TRMCData.h"
#include "TVTGData.h"
#include "TZDAData.h"

#include <QByteArray>

#include <cmath>

// A latitude or longitude as NMEA sends it, ddmm.mmmm or dddmm.mmmm with its sign, in
// degrees.
inline double NMEADegrees(double sent)
{
    const double degrees = std::trunc(sent / 100.0);
    return degrees + (sent - 100.0 * degrees) / 60.0;
}

// A real number read character by character while it is plain, [-]digits[.digits]: of at
// most 15 characters, its digits make an integer that a double holds exactly, and one
// division by a power of ten that a double also holds exactly rounds correctly, giving
// what strtod gives.
struct TPlainNumber
{
    qint64 mantissa = 0;
    int digits = 0;
    int decimals = -1; // digits after the point, -1 before one
    bool plain = true;
    bool negative = false;

    void Add(char c, bool first)
    {
        if (first) {
            *this = TPlainNumber();
            negative = c == '-';
            if (negative)
                return;
        }
        if (c >= '0' && c <= '9') {
            mantissa = mantissa * 10 + (c - '0');
            ++digits;
            if (decimals >= 0)
                ++decimals;
        } else if (c == '.' && decimals < 0) {
            decimals = 0;
        } else {
            plain = false;
        }
    }
    bool HasValue() const { return plain && digits > 0; }
    double Value() const
    {
        static constexpr double PowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const double value = double(mantissa) / PowersOfTen[decimals < 0 ? 0 : decimals];
        return negative ? -value : value;
    }
};

// Turns the receiver's byte stream into GGA, VTG, GSA, ZDA, GSV and RMC records from
// the GP, GN and GL talkers, and reads the time of GLL and GNS sentences. It keeps its
// state between calls, so a sentence may arrive split over any number of reads: the
// fields it has whole, as receivers send them, it reads in one loop, anything else one
// character at a time, with the same result either way. A sentence
// with a malformed field or a wrong checksum is dropped without a word; its record may
// hold some of its fields, but is not handed out. Text outside sentences (the
// receiver's replies) goes line by line to the receiver interface, and good sentences
// to the NMEA re-output where that is switched on.
//
// Used by one thread only.
class TNMEAParser
{
public:
    // Longest text line and longest sentence kept. Longer ones come from a stream that
    // is not NMEA (binary output, a wrong line speed) and are dropped.
    static constexpr int MaxLineLength = 1024;
    static constexpr int MaxSentenceLength = 1024;

    TNMEAParser();
    virtual ~TNMEAParser();

    TNMEAParser(const TNMEAParser &) = delete;
    TNMEAParser &operator=(const TNMEAParser &) = delete;

    // Feeds data[start] up to data[end - 1]. Returns the index just past a sentence
    // completed with a good checksum, else end; the caller takes the records and calls
    // again from there until end is reached.
    int Parse(const char *data, int start, int end);

    // The last good record of its kind, once: null until the next one is complete. The
    // record lives in the parser and is overwritten as the next sentence is read.
    const TGGAData *TakeGGA();
    const TGSAData *TakeGSA();
    const TVTGData *TakeVTG();
    const TGSVData *TakeGPSSatellites();
    const TGSVData *TakeGlonassSatellites();
    const TZDAData *TakeZDA();
    const TRMCData *TakeRMC();
    // The UTC time (hhmmss.ss, 0 when empty) of the last good GLL or GNS, once.
    const double *TakeFixTime();

private:
    enum class ESentence { None, GGA, VTG, GSA, ZDA, GSV, RMC, GLL, GNS };
    // What a character did to the sentence being read.
    enum class EStep { Stay, NextField, Abandon, Complete };
    // What a character did to the number being read.
    enum class ENumber { More, Done, Abandon };
    // Integer fields that read more than digits and a leading minus: a GGA station,
    // which may be named by letters, and a ZDA zone's hours, which may carry a plus sign.
    enum class EInteger { Plain, Station, Zone };
    enum class EChecksum { ExpectFirstDigit, ExpectSecondDigit, Done };

    // What the reader of the current field makes of a digit.
    enum class EFieldKind { Other, Real, Integer };

    // The rules both halves of the parser read: the steps character by character and the
    // fields read in one loop.

    // Field reading of the six sentence kinds begins from these states.
    static constexpr int GGAFieldsState = 6;
    static constexpr int GSAFieldsState = 8;
    static constexpr int VTGFieldsState = 11;
    static constexpr int ZDAFieldsState = 14;
    static constexpr int GSVFieldsState = 15;
    static constexpr int RMCFieldsState = 18;

    // Longest number field; a field of this length is refused as well.
    static constexpr int MaxNumberLength = 16;

    // Field indices beyond every sentence's table: the one field a later NMEA version
    // appends, and the checksum.
    static constexpr int TrailingField = 100;
    static constexpr int ChecksumField = 101;

    static constexpr int GGAFixQualityField = 5;
    static constexpr int GGAStationField = 13;
    static constexpr int VTGModeField = 8;
    static constexpr int GSVFirstSatelliteField = 3;
    static constexpr int RMCModeField = 11;

    // Degrees.
    static constexpr double MaxLatitude = 90.0;
    static constexpr double MaxLongitude = 180.0;
    static constexpr double FullCircle = 360.0;

    // Not a direction: the declination direction field has not been read yet.
    static constexpr char DirectionNotSeen = '*';

    // The mode letters of NMEA 2.3 to 4.11: autonomous, differential, estimated, RTK float,
    // manual, not valid, precise, RTK fixed, simulated. Only N means no fix.
    static constexpr char ModeLetters[] = "ADEFMNPRS";

    static bool IsDigit(char c)
    {
        return c >= '0' && c <= '9';
    }

    // What a real field is made of.
    static bool IsRealCharacter(char c)
    {
        return IsDigit(c) || c == '.' || c == '-';
    }

    static bool IsLetter(char c)
    {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    }

    // The value of an upper-case hexadecimal digit, -1 for anything else.
    static int HexDigit(char c)
    {
        if (IsDigit(c))
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // Receivers send a decimal point whatever the console's language, so numbers are read
    // without the locale: plain ones as TPlainNumber reads them, anything else (a second
    // point, a sign inside) by from_chars, which like strtod takes the longest number at the
    // front. A field holds at most 15 characters.
    static double ToDouble(const char *text, int length);

    // Reads the fields of a sentence in place, the state in locals; see TNMEAParserFields.cpp.
    struct TFieldReader;

    // True when c completed a sentence with a good checksum.
    bool Step(char c);
    // Just after a "$": the talker and the name of a sentence of the six kinds, when they
    // are here whole; answers the index after the comma that ends them, else index.
    int ReadName(const char *data, int index, int end);
    // The fields of the sentence that has just begun, from data[index] on, read in one
    // loop while they are as receivers send them. Answers the index from which the steps
    // character by character go on, in the state they would have reached there; or, with
    // complete set, the index just past a good checksum.
    int ReadFields(const char *data, int index, int end, bool &complete);
    // Each reads the fields of its sentence kind and answers the field the steps go on
    // with: TrailingField or ChecksumField after a last field, the reader just past it.
    int ReadGGAFields(TFieldReader &f);
    int ReadVTGFields(TFieldReader &f);
    int ReadGSAFields(TFieldReader &f);
    int ReadZDAFields(TFieldReader &f);
    int ReadGSVFields(TFieldReader &f);
    int ReadRMCFields(TFieldReader &f);
    // The run of digits (in a real field also points and signs) from data[index] on
    // that belongs to the current number field, read without the field readers; answers
    // the index after it, index itself when the character needs the field readers.
    int ReadDigits(const char *data, int index, int end);
    EFieldKind FieldKind() const;
    void Recognise(char c);
    void BeginSentence(ESentence kind);
    // The last field of a sentence's table ended with c: on to the checksum, or to the
    // one trailing field.
    EStep AfterLastField(char c);
    EStep ReadTrailingField(char c);
    void Abandon();
    void CompleteSentence();
    // The sentence text begins again at the current character.
    void RestartSentenceText();
    void HandLineToReceiver();

    EStep ReadGGA(char c);
    EStep ReadVTG(char c);
    EStep ReadGSA(char c);
    EStep ReadZDA(char c);
    EStep ReadGSV(char c);
    EStep ReadRMC(char c);
    // A sentence read for the time in its field timeField; its other fields are passed over.
    EStep ReadTimed(char c, int timeField);

    // Field readers: each stores the completed field into target.
    EStep Real(char c, double &target);
    // Also tells whether the field held a value.
    EStep Real(char c, double &target, bool *present);
    // A position of at most limit degrees either way; DBL_MAX when empty.
    EStep Coordinate(char c, double &target, double limit);
    // 0 to 360 degrees; present, when given, tells whether the field held a value.
    EStep Course(char c, double &target, bool *present);
    // A GGA unit letter; the sentence may end in it.
    EStep Unit(char c, char &target);
    EStep Integer(char c, qint32 &target, EInteger kind = EInteger::Plain);
    EStep Letter(char c, const char *letters, char &target);
    EStep Hemisphere(char c, char positive, char negative, char &target, double &value);
    EStep Checksum(char c);

    ENumber ReadReal(char c);
    void AddRealCharacter(char c);
    ENumber ReadInteger(char c, EInteger kind);

    int m_recognition = 0;
    ESentence m_sentence = ESentence::None;
    int m_field = 0;
    // FieldKind of m_kindSentence's field m_kindField.
    ESentence m_kindSentence = ESentence::None;
    int m_kindField = -1;
    EFieldKind m_kind = EFieldKind::Other;

    // Number reader.
    char m_text[17] = {};
    TPlainNumber m_plainNumber;
    int m_count = 0;
    quint32 m_integer = 0;
    qint32 m_integerValue = 0;
    double m_real = 0.0;
    bool m_empty = false;
    bool m_minus = false;
    // A sign came before the digits; the last integer held digits.
    bool m_signed = false;
    bool m_integerPresent = false;
    bool m_lettersSeen = false;

    // Checksum reader.
    EChecksum m_checksumState = EChecksum::Done;
    int m_runningChecksum = 0;
    int m_receivedChecksum = 0;
    bool m_checksumRunning = false;

    bool m_ggaReady = false;
    bool m_gsaReady = false;
    bool m_vtgReady = false;
    bool m_zdaReady = false;
    bool m_gpsSatellitesReady = false;
    bool m_glonassSatellitesReady = false;
    bool m_rmcReady = false;
    bool m_fixTimeReady = false;

    // The second letter of the current sentence's talker: P, N (combined) or L.
    char m_talker = 0;
    int m_gsvMessage = 0;
    int m_satellite = 0;
    // The number field that opens a satellite's group, kept apart until it proves not to
    // be a signal identifier.
    qint32 m_gsvPRN = 0;

    QByteArray m_line;
    // The line outgrew its buffer, or came while no receiver interface took lines:
    // dropped up to its end.
    bool m_lineOverflow = false;
    bool m_collectLines = false;

    // The text of the current sentence from its "$" on, for the re-output: the part that
    // came in earlier reads is held, the rest is taken from the data being parsed at
    // the end, so that no character is copied one by one.
    QByteArray m_sentenceText;
    const char *m_data = nullptr;
    int m_index = 0;
    int m_textStart = 0;
    bool m_textLive = false;
    // Characters since the text last began, bounded by MaxSentenceLength.
    int m_sentenceLength = 0;

    TGGAData m_gga;
    TVTGData m_vtg;
    TGSAData m_gsa;
    TZDAData m_zda;
    TGSVData m_gpsSatellites;
    TGSVData m_glonassSatellites;
    TRMCData m_rmc;
    double m_fixTime = 0.0;
};

#endif
