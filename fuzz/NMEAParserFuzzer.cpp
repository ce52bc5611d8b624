// Arbitrary receiver bytes through the NMEA parser, fed in pieces whose size the input
// chooses, as reads from a serial line arrive. Every text line outside sentences goes to
// a receiver interface that checks what it is given.

#include "TGPSAPI.h"
#include "TNMEAParser.h"
#include "TVerdaController.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>

namespace {

class TLineChecker : public TGPSAPI
{
public:
    void SetupSBAS(const TCorrectionSettings &) override {}

    void HandleReply(const QByteArray &line) override
    {
        if (line.isEmpty() || line.size() > TNMEAParser::MaxLineLength || line != line.trimmed()
            || line.contains('\r') || line.contains('\n'))
            std::abort();
    }
};

// Takes whatever is ready; the records are read so that a bad one would show.
void TakeAll(TNMEAParser &parser)
{
    volatile double sink = 0.0;
    if (const TGGAData *gga = parser.TakeGGA()) {
        sink = gga->Latitude;
        FuzzSupport::Taken();
    }
    if (const TGSVData *satellites = parser.TakeGPSSatellites())
        sink = satellites->Satellites[TGSVData::MaxSatellites - 1].SNR;
    if (const TGSVData *satellites = parser.TakeGlonassSatellites())
        sink = satellites->SatellitesInView;
    if (const TRMCData *rmc = parser.TakeRMC())
        sink = rmc->Declination;
    parser.TakeGSA();
    parser.TakeVTG();
    parser.TakeZDA();
    static_cast<void>(sink);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static TVerdaController controller;
    static TLineChecker receiver;
    controller.m_gpsAPI = &receiver;

    if (size < 1)
        return 0;
    const int piece = data[0] % 64 + 1;
    const char *bytes = reinterpret_cast<const char *>(data + 1);
    const int end = int(size - 1);

    TNMEAParser parser;
    FuzzSupport::ParseInPieces(parser, bytes, end, piece, [&parser] { TakeAll(parser); });
    return 0;
}
