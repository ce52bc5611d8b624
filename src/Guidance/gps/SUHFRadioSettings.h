#ifndef SUHFRADIOSETTINGS_H
#define SUHFRADIOSETTINGS_H

#include <QString>
#include <QStringList>
#include <QtGlobal>

// One frequency band the radio modem may work in, and the channel spacings allowed there.
struct SUHFFrequencyBand
{
    double minimum = 0.0; // MHz
    double maximum = 0.0; // MHz
    bool spacingAllowed[3] = {false, false, false};
};

// The UHF radio modem's settings as the receiver reads them from the modem and writes
// them back; the values below are those of a modem not read yet.
struct SUHFRadioSettings
{
    static constexpr int MaxBands = 4;

    // While set, the modem's frequency is checked against its bands even unedited.
    bool pending = false;
    // "arwest", "fh915", "freewave", "satel" or "duhf2".
    QString modemType = QStringLiteral("n/a");
    // A duhf2 modem can only be set up in "dealer" mode.
    QString modemMode = QString(QChar(255));
    double frequency = -1.0; // MHz
    qint32 channel = -1;
    // 0 "25 kHz", 1 "12.5 kHz", 2 "20 kHz".
    qint32 channelSpacing = -1;
    qint32 netId = -1;
    qint32 location = -1;
    qint32 linkProtocol = -1;
    qint32 modulation = 0;
    bool fec = false;
    // Valid entries of bands; -1 when the modem reported none.
    qint32 bandCount = -1;
    SUHFFrequencyBand bands[MaxBands];
    QStringList protocolNames;
    // Not part of a reset: the first read from the modem fills them.
    qint32 linkRateFH915 = 0;
    qint32 linkRateFH915Plus = 0;
};

#endif
