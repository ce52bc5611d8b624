/*
 * Draws the pieces of the swaths as lines and puts numbered tags at their midpoints. SetSwaths
 * fills three lists matched by position, the swaths, their tag anchors and the shown flags, and
 * widens the range of tag images to cover the new numbers. Render reads them each frame, and
 * DrawTags updates the shown flags as it goes, so a frame depends on the one before. The mutex has
 * to be recursive, because SetSwaths calls CreateLabelImages while holding it.
 */
#include "TSwathInfoLayer.h"

#include "RenderingNumbers.h"

#include "FeatureQueries.h"
#include "MapImages.h"
#include "ScreenGlobals.h"
#include "TABLinePatternProxy.h"
#include "TFrustum.h"
#include "TQuad.h"
#include "TRenderSurface.h"
#include "TScene.h"
#include "TView.h"

#include <QFont>
#include <QMutexLocker>
#include <QPainter>

#include <climits>

namespace {

// The second and later pieces of every pass show in yellow.
constexpr EFeature PiecesFeature = EFeature(92);
constexpr int FirstTag = -99;
constexpr int LastTag = 99;

// The part of the segment inside the quad; false when none of it is.
bool ClipToQuad(const TQuad &quad, const TSegment &segment, TSegment &out)
{
    const bool startInside = quad.ContainsPoint(segment.Start());
    const bool endInside = quad.ContainsPoint(segment.End());
    if (startInside && endInside) {
        out = segment;
        return true;
    }
    // The end outside is moved to the crossing.
    if (startInside || endInside)
        return quad.ClipSegmentPart(segment, out, startInside ? 1 : 0);
    // With both ends outside, the segment can still pass through the quad; crossing one side is
    // enough to have it clipped.
    TWorldPoint crossing;
    for (const TSegment &side : {quad.Edge1(), quad.Edge2(), quad.SideStart(), quad.SideEnd()}) {
        if (side.SegmentIntersect(segment, crossing))
            return quad.ClipSegment(segment, out);
    }
    return false;
}

// Both coordinates at INT_MAX mean that the point has no place on the screen; DrawTags drops such
// anchors.
bool IsBehindEye(const QPoint &point)
{
    return point.x() == INT_MAX && point.y() == INT_MAX;
}

} // namespace

TSwathInfoLayer::TSwathInfoLayer(TScene *scene)
    : TLayer(scene)
{
    CreateLabelImages(FirstTag, LastTag);
}

void TSwathInfoLayer::CreateLabelImages(int from, int to)
{
    QMutexLocker locker(&m_Mutex);
    QFont font(QString::fromLatin1(STANDARD_FONT));
    font.setPixelSize(10);
    font.setStyleStrategy(QFont::NoAntialias);
    const QImage base = LoadMapImage(QStringLiteral(":/Icons/Resources/SwathLabel.png"));
    for (int n = from; n <= to; ++n) {
        QImage tag = base.copy();
        // A painter cannot draw on a null image. The null tag is still stored, so the range of
        // numbers has no gap.
        if (!tag.isNull()) {
            QPainter painter(&tag);
            // A QRect made from two points includes both corners, so the text is centred in 22 by
            // 18 pixels.
            painter.setFont(font);
            // The body above the pointer.
            painter.drawText(QRect(QPoint(0, 0), QPoint(21, 17)), Qt::AlignCenter, QString::number(n, 10));
        }
        m_TagImages.insert(n, tag);
    }
}

int TSwathInfoLayer::GetLowestTag() const
{
    QMutexLocker locker(&m_Mutex);
    return m_TagImages.isEmpty() ? 0 : m_TagImages.firstKey();
}

int TSwathInfoLayer::GetHighestTag() const
{
    QMutexLocker locker(&m_Mutex);
    return m_TagImages.isEmpty() ? 0 : m_TagImages.lastKey();
}

bool TSwathInfoLayer::IsTagShown(int position) const
{
    QMutexLocker locker(&m_Mutex);
    return position >= 0 && position < m_TagShown.size() && m_TagShown.testBit(position);
}

void TSwathInfoLayer::SetSwaths(QVector<TSwathInfo> swaths)
{
    QMutexLocker locker(&m_Mutex);
    m_Swaths = swaths;
    m_TagShown = QBitArray(swaths.size(), true);
    m_TagAnchors.clear();
    for (const TSwathInfo &swath : swaths) {
        QVector<TWorldPoint> anchors;
        for (const TSegment &segment : swath.segments)
            anchors.append(segment.Midpoint());
        m_TagAnchors.append(anchors);
    }
    // The lists are already emptied here; first() and last() below need at least one entry.
    if (swaths.isEmpty())
        return;
    // A tag shows the negated swath index.
    const int lowest = -swaths.last().swathId;
    // Negating swaps the ends of the ascending list: ids -3 to 5 need the tags -5 to 3.
    const int highest = -swaths.first().swathId;
    if (m_TagImages.isEmpty()) {
        CreateLabelImages(lowest, highest);
        return;
    }
    // Starting from the existing edge keeps the range without gaps: if the tags begin at -99 and
    // -120 is needed, -120 to -99 are made and the edge tag is simply replaced.
    if (lowest < m_TagImages.firstKey())
        CreateLabelImages(lowest, m_TagImages.firstKey());
    if (m_TagImages.lastKey() < highest)
        CreateLabelImages(m_TagImages.lastKey(), highest);
}

void TSwathInfoLayer::Render()
{
    QMutexLocker locker(&m_Mutex);
    if (m_Swaths.isEmpty())
        return;
    // The lines go first, so that the tags lie on top of them.
    DrawLines(TABLinePatternProxy().GetCurrentSwathIndex());
    DrawTags();
}

void TSwathInfoLayer::DrawLines(int currentSwath)
{
    const TQuad quad = m_Scene->GetFrustum()->GetQuad();
    const bool perspective = m_Scene->GetViewMode() == PerspectiveMode;
    const bool yellowPieces = IsFeatureEnabled(PiecesFeature);
    for (const TSwathInfo &swath : m_Swaths) {
        for (int j = 0; j < swath.segments.size(); ++j) {
            TSegment segment = swath.segments[j];
            // In perspective a point behind the eye has no usable screen position, so the segment
            // is cut to the visible quad before its ends are mapped. The other views draw it
            // whole.
            if (perspective && !ClipToQuad(quad, swath.segments[j], segment))
                continue;
            QColor colour;
            // This branch comes before the test for the current pass, so with the feature on,
            // later pieces are drawn for the current pass and its neighbours too.
            if (j > 0 && yellowPieces) {
                colour = Qt::yellow;
            } else {
                // The current pass and its neighbours are guided by other layers.
                if (swath.swathId >= currentSwath - 1 && swath.swathId <= currentSwath + 1)
                    continue;
                colour = SwathColor;
            }
            m_Surface->SetColor(colour);
            m_Surface->DrawLine(m_View->MapToScreenF(segment.Start()), m_View->MapToScreenF(segment.End()), true);
        }
    }
}

void TSwathInfoLayer::DrawTags()
{
    // Zero lies in the range made by the constructor. Every tag is a copy of the same base image,
    // so its size holds for all.
    const QImage &zeroTag = m_TagImages[0];
    const int w = zeroTag.width();
    const int h = zeroTag.height();
    const int skyLimit = m_View->GetSkyHeight() - 1;
    const bool perspective = m_Scene->GetViewMode() == PerspectiveMode;
    QVector<QPoint> previous;
    for (int i = 0; i < m_Swaths.size(); ++i) {
        QVector<QPoint> candidates;
        // The centre sits half a tag above the anchor, so the pointer's tip touches it: with a
        // height of 24 and an anchor at y 300, the centre is at 288 and the top at 276.
        for (const TWorldPoint &anchor : m_TagAnchors[i]) {
            const QPoint screen = m_View->MapToScreen(anchor);
            if (!IsBehindEye(screen))
                candidates.append(QPoint(screen.x(), screen.y() - h / 2));
        }
        // Stays at INT_MAX when no tags have been drawn yet or no anchor is on the screen, which
        // counts as far enough apart.
        int distance = INT_MAX;
        for (const QPoint &candidate : candidates) {
            for (const QPoint &other : previous)
                distance = std::min(distance, (candidate - other).manhattanLength());
        }
        // Between the two limits the flag keeps its value from the last frame, so tags 25 pixels
        // apart do not flicker while the map moves.
        if (m_TagShown.testBit(i) && distance <= HideDistance)
            m_TagShown.clearBit(i);
        else if (!m_TagShown.testBit(i) && distance >= ShowDistance)
            m_TagShown.setBit(i);
        if (!m_TagShown.testBit(i))
            continue;
        const QImage tag = m_TagImages[-m_Swaths[i].swathId];
        for (const QPoint &centre : candidates) {
            const int top = centre.y() - h / 2;
            // Leaves out only the tags that would reach into the sky; others of the same swath can
            // still be drawn.
            if (perspective && top < skyLimit)
                continue;
            m_TagShown.setBit(i);
            // Only a swath with a drawn tag becomes the one to compare with, so a hidden swath
            // does not hide the next.
            previous = candidates;
            m_Surface->DrawImageAt(centre.x() - w / 2, top, tag);
        }
    }
}
