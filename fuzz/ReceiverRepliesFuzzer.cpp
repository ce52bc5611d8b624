// Arbitrary receiver bytes through the NMEA parser into the receiver's own reply parser,
// fed in pieces whose size the input chooses, as reads from a serial line arrive; then
// each line once more straight to the reply parser, as a receiver link hands them. What
// the parser keeps is read back: a value is one field of a reply, trimmed.

#include "TNMEAParser.h"
#include "TQuillonAPI.h"
#include "TReceiverCorrectionInfo.h"
#include "TVerdaController.h"

#include "FuzzSupport.h"

#include <QCoreApplication>

#include <cstdint>
#include <vector>

namespace {

void CheckField(const QString &value)
{
    FuzzSupport::Touch(value);
    if (value != value.trimmed() || value.contains(QLatin1Char('%')) || value.contains(QChar(0)))
        FuzzSupport::ReadBackFailed("a reply value that is not one trimmed field");
}

void CheckKept(TQuillonAPI &receiver)
{
    CheckField(receiver.GetFirmwareVersion());
    CheckField(receiver.GetReceiverId());
    CheckField(receiver.GetSerialNumber());
    TReceiverCorrectionInfo info;
    receiver.GetCorrectionInfo(info);
    CheckField(info.regionCode);
    CheckField(info.serviceId);
    CheckField(info.vbsVersion);
    FuzzSupport::Touch(double(info.signalQuality));
    FuzzSupport::Touch(double(info.actualFrequency));
    FuzzSupport::Touch(double(info.nominalFrequency));
}

// Replies of every kind the receiver gives, among sentences, as a receiver sends them.
std::vector<QByteArray> Seeds(const QString &)
{
    QByteArray replies = "\x07";
    for (const char *reply : {"RE%1%3.7 Jan,10,2024 p1", "RE%4%  EU  ", "RE%5%0x1A2B", "RE%6%-12.5e3", "RE%7%1545000",
                              "RE%8%99999999999", "RE%9%v2", "RE%11%", "RE%12%SN 123%extra", "RE%x%1", "RE%1"})
        replies += QByteArray(reply) + "\r\n$GPGGA,000000.00,,,,,0,00,,,,,,,*66\r\n";
    return {replies, QByteArray("\x00RE%1%a\0b%c\r\n", 13)};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::Start();
    FuzzSupport::QuietWarnings();
    FuzzSupport::WriteSeeds(*argc, *argv, Seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static TVerdaController controller;
    if (size < 1)
        return 0;
    TQuillonAPI receiver;
    controller.m_gpsAPI = &receiver;

    const int piece = data[0] % 64 + 1;
    const char *bytes = reinterpret_cast<const char *>(data + 1);
    const int end = int(size - 1);
    TNMEAParser parser;
    FuzzSupport::ParseInPieces(parser, bytes, end, piece, [] {});
    CheckKept(receiver);
    for (const QByteArray &line : QByteArray(bytes, end).split('\n'))
        receiver.HandleReply(line);
    CheckKept(receiver);
    if (!receiver.GetFirmwareVersion().isEmpty() || !receiver.GetSerialNumber().isEmpty())
        FuzzSupport::Taken();
    controller.m_gpsAPI = nullptr;
    QCoreApplication::processEvents();
    FuzzSupport::DeletePendingObjects();
    return 0;
}
