// A pivot file of any content, restored the way the console restores its active pivot
// (centre carried from the file's frame into the current one, the working width as
// the swath), then drawn and guided along: the three circles the map draws, pass and
// offset from places on the passes, skip to line and a shift. The job screens' reading
// of a pivot's reference goes over the same file.

#include "FuzzSupport.h"
#include "TCurve.h"
#include "TGeographicPoint.h"
#include "TPivotPattern.h"
#include "TRect.h"
#include "TWorldPoint.h"
#include "TWorldVisitor.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

namespace {

using namespace FuzzSupport;

const TGeographicPoint Reference(52.2, 8.1, 60.0);
const QString PivotFile = QStringLiteral("Guidance/Pivots/pivot.ini");

struct SPlace
{
    TWorldPoint position;
    TWorldPoint heading;
};

// Where the vehicle stands when there is no pivot field to drive in.
const SPlace Places[] = {
    {{0.0f, 0.0f}, {0.0f, -1.0f}},
    {{180.0f, -20.0f}, {0.0f, 1.0f}},
    {{-90.0f, 60.0f}, {1.0f, 0.0f}},
};

// On the passes of the pivot, both ways round, and between two passes; else the places
// above.
std::vector<SPlace> PlacesOn(const TPivotPattern &pivot)
{
    const TWorldPoint centre = pivot.GetCenter();
    const float inner = pivot.GetInnerPassRadius();
    const float width = pivot.GetSwathWidth();
    const struct
    {
        float radius;
        float angle;
        float direction;
    } passes[] = {{inner, 0.3f, 1.0f}, {inner + 2.0f * width, 2.0f, -1.0f}, {inner + 3.4f * width, 4.1f, 1.0f}};
    std::vector<SPlace> places;
    for (const auto &pass : passes) {
        const TWorldPoint out(std::cos(pass.angle), std::sin(pass.angle));
        const SPlace place {centre + out * pass.radius, TWorldPoint(-out.y, out.x) * pass.direction};
        if (IsDrivable(place.position))
            places.push_back(place);
    }
    if (places.empty())
        places.assign(std::begin(Places), std::end(Places));
    return places;
}

// Takes in every point of a circle, as the map does when it draws one.
class TPointSink : public TWorldVisitor<TWorldPoint>
{
public:
    void Visit(const TWorldPoint *point) override { Touch(*point); }
};

void TouchCircle(const TCurve &circle)
{
    const TRect bounds = circle.GetBounds();
    Touch(double(bounds.X() + bounds.Y() + bounds.Width() + bounds.Height()));
    TPointSink sink;
    circle.VisitAllPoints(sink);
}

void TouchCircles(TPivotPattern &pivot)
{
    TouchCircle(pivot.GetCurrentPassCurve());
    TouchCircle(pivot.GetInnerPassCurve());
    TouchCircle(pivot.GetOuterPassCurve());
    Touch(double(pivot.GetCurrentPassRadius()));
}

void Guide(TPivotPattern &pivot)
{
    Touch(double(pivot.GetState()));
    Touch(pivot.GetCenter());
    Touch(double(pivot.GetInnerPassRadius()));
    Touch(double(pivot.GetCorrectionSource()));
    QByteArray base;
    pivot.GetBasePosition(base);
    Touch(base);
    // The map draws the restored pivot at once, before the vehicle has moved.
    TouchCircles(pivot);

    for (const SPlace &place : PlacesOn(pivot)) {
        pivot.Update(place.position, place.heading);
        Touch(double(pivot.GetCurrentPass()));
        Touch(double(pivot.GetOffset()));
        Touch(double(pivot.GetDirection()));
    }
    // Skip to line and a shift, and the circles drawn again.
    pivot.ApplyOffset(PlacesOn(pivot).back().position);
    pivot.SetShift(2.0f);
    Touch(double(pivot.GetCenterDisplacement()));
    TouchCircles(pivot);
}

// Pivots as the console stores them: one defined and saved, one saved after a small
// shift and one after a shift inward past its centre (its inner pass radius negative),
// and one written from its geodetic centre.
std::vector<QByteArray> Seeds(const QString &folder)
{
    std::vector<QByteArray> seeds;
    const auto saveShifted = [&](float shift, const QString &name) {
        TPivotPattern pivot;
        pivot.SetPattern({120.0f, -80.0f}, 150.0f, 6.0f);
        pivot.SetShift(shift);
        const QString file = folder + QLatin1Char('/') + name;
        if (shift == 0.0f ? pivot.Save(file) : pivot.SaveWithShift(file))
            seeds.push_back(ReadFile(file));
    };
    saveShifted(0.0f, QStringLiteral("saved.ini"));
    saveShifted(3.0f, QStringLiteral("shifted.ini"));
    saveShifted(200.0f, QStringLiteral("inward.ini"));
    const QString written = folder + QStringLiteral("/written.ini");
    if (TPivotPattern::WriteFile(written, 52.2011, 8.1013, 75.0f))
        seeds.push_back(ReadFile(written));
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
    const QString file = run.Write(PivotFile, QByteArray(reinterpret_cast<const char *>(data), int(size)));

    TPivotPattern pivot;
    pivot.Load(file);
    Guide(pivot);

    double latitude = 0.0;
    double longitude = 0.0;
    if (TPivotPattern::ReadReference(file, latitude, longitude)) {
        Touch(latitude + longitude);
        Taken();
    }
    return 0;
}
