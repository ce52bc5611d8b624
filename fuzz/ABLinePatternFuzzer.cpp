// An AB-line file of any content, restored the way the console restores its active line
// (swath width first, then the file), then guided along from a few places: swath and
// shift from the position, the guidance segment of the swath, skip to line and a shift,
// as the guidance coordinator and the map ask for them. The job screens' reading of a
// line's points without loading it goes over the same file.

#include "FuzzSupport.h"
#include "TABLinePattern.h"
#include "TGeographicPoint.h"
#include "TGlobalVehImplementState.h"
#include "TWorldPoint.h"

#include <QStringList>

#include <cstdint>

namespace {

using namespace FuzzSupport;

const TGeographicPoint Reference(52.2, 8.1, 60.0);
const QString LineFile = QStringLiteral("Guidance/ABLines/line.ini");

struct SPlace
{
    TWorldPoint position;
    TWorldPoint heading;
};

// Where the vehicle might stand when the line comes back: finite, as a receiver gives them.
const SPlace Places[] = {
    {{0.0f, 0.0f}, {0.0f, -1.0f}},
    {{3.0f, -40.0f}, {0.0f, 1.0f}},
    {{-25.0f, 12.0f}, {1.0f, 0.0f}},
    {{120.0f, -300.0f}, {-0.6f, 0.8f}},
};

void Guide(TABLinePattern &line)
{
    Touch(double(line.GetState()));
    Touch(line.GetBaseSegment());
    double latitude = 0.0;
    double longitude = 0.0;
    if (line.GetPointA(latitude, longitude))
        Touch(latitude + longitude);
    if (line.GetPointB(latitude, longitude))
        Touch(latitude + longitude);
    QByteArray base;
    line.GetBasePosition(base);
    Touch(base);
    Touch(double(line.GetCorrectionSource()));

    for (const SPlace &place : Places) {
        line.UpdateSwathFromPosition(place.position, place.heading);
        const int swath = line.GetCurrentSwathIndex();
        Touch(double(swath));
        Touch(double(line.GetShiftStep()));
        Touch(line.GetSwathSegment(swath));
        Touch(line.GetSwathSegment(swath + 1));
        Touch(double(line.GetSwathOffset()));
    }
    line.ApplyShiftStep();
    line.SetShift(1.5f);
    Touch(line.GetSwathSegment(0));
    Touch(double(line.GetSwathOffset()));
}

// Lines as the console stores them: recorded and saved, saved after a shift, written
// by their points, and one that was cleared.
std::vector<QByteArray> Seeds(const QString &folder)
{
    std::vector<QByteArray> seeds;
    const auto save = [&](TABLinePattern &line, const QString &name, bool shifted) {
        const QString file = folder + QLatin1Char('/') + name;
        if (shifted ? line.SaveWithShift(file) : line.Save(file))
            seeds.push_back(ReadFile(file));
    };
    {
        TABLinePattern line;
        line.Reset(false);
        line.SetNextPoint(52.2003, 8.1002);
        line.SetNextPoint(52.2021, 8.1004);
        line.SetBasePosition(QByteArrayLiteral("5212.0000,N,00806.0000,E,60.0"));
        save(line, QStringLiteral("recorded.ini"), false);
        line.SetShift(2.5f);
        save(line, QStringLiteral("shifted.ini"), true);
        const QString written = folder + QStringLiteral("/written.ini");
        if (line.WriteFile(written, 52.1990, 8.0990, 52.1990, 8.1030))
            seeds.push_back(ReadFile(written));
    }
    {
        TABLinePattern line;
        line.Reset(false);
        save(line, QStringLiteral("none.ini"), false);
    }
    return seeds;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Start();
    SetUpConfiguration();
    SetGPSReference(Reference);
    WriteSeeds(*argc, *argv, Seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const TRunFolder run;
    const QString file = run.Write(LineFile, QByteArray(reinterpret_cast<const char *>(data), int(size)));

    TABLinePattern line;
    line.SetSwathWidth(TGlobalVehImplementState().GetWorkingWidth());
    line.Load(file);
    Guide(line);

    TABLinePattern reader;
    double aLatitude = 0.0, aLongitude = 0.0, bLatitude = 0.0, bLongitude = 0.0;
    if (reader.ReadFile(file, aLatitude, aLongitude, bLatitude, bLongitude)) {
        Touch(aLatitude + aLongitude + bLatitude + bLongitude);
        Taken();
    }
    QByteArray base;
    reader.GetBasePosition(base);
    Touch(base);
    return 0;
}
