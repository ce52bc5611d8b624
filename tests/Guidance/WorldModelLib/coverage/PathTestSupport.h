#ifndef PATHTESTSUPPORT_H
#define PATHTESTSUPPORT_H

#include "PatternTestSupport.h"
#include "TBoomSectionState.h"
#include "TCelledQuadBuffer.h"
#include "TCoverageSegment.h"
#include "TPath.h"
#include "TProfile.h"

#include <QTemporaryDir>

#include <vector>

namespace PathTest {

constexpr char Implement[] = "Sprayer";
constexpr char Vehicle[] = "Tractor";

// Travelling east: the boom lies north to south across it.
const TWorldPoint East(1.0f, 0.0f);

// A boom line laid as the path lays it: start on the right of dir (on the ground), end
// on its left, offsets measured from the end.
inline TCoverageSegment BoomLine(const TWorldPoint &centre, float width, const TWorldPoint &dir,
                                 std::vector<float> offsets, float depth = 0.0f)
{
    TCoverageSegment sample;
    const TWorldPoint half(-0.5f * width * dir.y, 0.5f * width * dir.x);
    sample.Set(centre + half, centre - half);
    sample.edgeOffsets = std::move(offsets);
    sample.depth = depth;
    sample.live = true;
    return sample;
}

inline double CelledArea(const TCelledQuadBuffer *buffer)
{
    double area = 0.0;
    if (buffer) {
        for (const TCellPoint &cell : buffer->m_Cells)
            area += buffer->GetCell(cell)->m_Area;
    }
    return area;
}

inline int CelledQuadCount(const TCelledQuadBuffer *buffer)
{
    int count = 0;
    if (buffer) {
        for (const TCellPoint &cell : buffer->m_Cells)
            count += buffer->GetCell(cell)->m_QuadCount;
    }
    return count;
}

// A folder of the test's own as the internal drive, with the implement profile in it,
// and a configuration store of the test's own.
class TPathEnvironment
{
public:
    TPathEnvironment() : m_Saved(qgetenv("AGTERM_INTERNAL_DRIVE"))
    {
        qputenv("AGTERM_INTERNAL_DRIVE", m_Drive.path().toUtf8());
    }
    ~TPathEnvironment() { qputenv("AGTERM_INTERNAL_DRIVE", m_Saved); }

    TPathEnvironment(const TPathEnvironment &) = delete;
    TPathEnvironment &operator=(const TPathEnvironment &) = delete;

    void SetProfileParam(int id, const QVariant &value)
    {
        std::unique_ptr<TBaseParamGetter> profile(TProfile::GetProfile(TProfile::ImplementProfile, Implement, Vehicle));
        profile->SetParam(EParamID(id), value);
    }

    QString FilePath(const QString &name) const { return m_Drive.filePath(name); }

    TPatternEnvironment config;

private:
    QTemporaryDir m_Drive;
    QByteArray m_Saved;
};

} // namespace PathTest

#endif
