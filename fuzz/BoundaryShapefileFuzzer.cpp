// A boundary shapefile with its index and attribute table, of any content, read the
// ways the console reads a field's shapefiles: as the field's boundary file (rings with
// their type, name, headland and treatment from the table), and as a zone shapefile,
// whose outer rings become excluded regions. The boundaries are then taken into the
// plane of another reference point, as when the job's reference changes.
//
// Input: the main file, the index file, the table and its code-page file, then the index
// file and the table that a save cut short while renaming leaves under their temporary
// names, split at FuzzSupport::FileSeparator; a file the input leaves out is missing.

#include "BoundaryHelpers.h"
#include "FuzzSupport.h"
#include "TFieldBoundarySet.h"
#include "TGeographicPoint.h"
#include "TSystemSettings.h"

#include <cstdint>
#include <iterator>

namespace {

using namespace FuzzSupport;

const TGeographicPoint Reference(52.2, 8.1, 60.0);
const TGeographicPoint NextReference(52.203, 8.104, 58.0);

void TouchBoundaries(const TFieldBoundarySet &set)
{
    const std::vector<TFieldBoundary> boundaries = set.GetBoundaries();
    Touch(double(boundaries.size()));
    for (const TFieldBoundary &boundary : boundaries) {
        Touch(boundary.m_Category);
        Touch(boundary.m_Name);
        Touch(double(boundary.m_ExclusionHeadland) + double(boundary.m_RegionType) + double(boundary.m_Id));
        Touch(double(boundary.m_Area));
        Touch(double(boundary.m_Bounds.X() + boundary.m_Bounds.Y() + boundary.m_Bounds.Width()
                     + boundary.m_Bounds.Height()));
        Touch(boundary.m_LocalRing);
        for (const TGeographicPoint &point : boundary.m_GeographicPoints)
            Touch(point);
    }
}

void Read(const QString &fieldFolder)
{
    TFieldBoundarySet set;
    BoundaryHelpers::LoadBoundariesFromShapeFiles(set, fieldFolder, Reference);
    if (!set.GetBoundaries().empty())
        Taken();
    TouchBoundaries(set);
    set.SetReferencePoint(NextReference);
    TouchBoundaries(set);
}

std::vector<TWorldPoint> Rectangle(float x, float y, float width, float height)
{
    return {{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}};
}

// Boundary sets as the console saves them: a field with an excluded region inside it,
// and one field of a single boundary without attributes of its own.
std::vector<QByteArray> Seeds(const QString &folder)
{
    std::vector<QByteArray> seeds;
    const auto save = [&](const TFieldBoundarySet &set, const QString &name) {
        const QString base = folder + QLatin1Char('/') + name;
        if (!BoundaryHelpers::SaveBoundaryToShapeFile(set, base + TSystemSettings::ShpExtension))
            return;
        seeds.push_back(JoinFiles({ReadFile(base + TSystemSettings::ShpExtension),
                                   ReadFile(base + TSystemSettings::ShxExtension),
                                   ReadFile(base + TSystemSettings::DbfExtension),
                                   ReadFile(base + QStringLiteral(".cpg"))}));
    };
    {
        TFieldBoundarySet set;
        set.SetReferencePoint(Reference);
        TFieldBoundaryAttributes field;
        field.m_Category = QStringLiteral("Field");
        field.m_Name = QStringLiteral("North 12");
        field.m_ExclusionHeadland = true;
        set.AddBoundaryFromRing({{0, 0}, {220, -10}, {240, -180}, {30, -200}, {-10, -90}}, field);
        TFieldBoundaryAttributes pond;
        pond.m_Category = QStringLiteral("Obstacle");
        pond.m_Name = QStringLiteral("Pond");
        pond.m_RegionType = RegionTypeExcluded;
        set.AddBoundaryFromRing(Rectangle(80, -120, 30, 25), pond);
        save(set, QStringLiteral("field"));
    }
    {
        TFieldBoundarySet set;
        set.SetReferencePoint(Reference);
        set.AddBoundaryFromRing(Rectangle(-50, -50, 100, 100), TFieldBoundaryAttributes());
        save(set, QStringLiteral("single"));
    }
    return seeds;
}

void WriteShapefile(const TRunFolder &run, const QString &base, const std::vector<QByteArray> &files)
{
    const QString names[] = {base + TSystemSettings::ShpExtension, base + TSystemSettings::ShxExtension,
                             base + TSystemSettings::DbfExtension, base + ".cpg",
                             base + "_temp" + TSystemSettings::ShxExtension,
                             base + "_temp" + TSystemSettings::DbfExtension};
    for (size_t i = 0; i < std::size(names) && i < files.size(); ++i)
        run.Write(names[i], files[i]);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Start();
    SetGPSReference(Reference);
    WriteSeeds(*argc, *argv, Seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::vector<QByteArray> files = SplitFiles(data, size);
    const TRunFolder run;
    WriteShapefile(run, QStringLiteral("Boundary/") + TSystemSettings::BoundariesFolder + QStringLiteral("/field"),
                   files);
    WriteShapefile(run, QStringLiteral("Zone/") + TSystemSettings::ZonesFolder + QStringLiteral("/zone"), files);
    Read(run.FilePath(QStringLiteral("Boundary")));
    Read(run.FilePath(QStringLiteral("Zone")));
    return 0;
}
