#ifndef RECORDINGSURFACE_H
#define RECORDINGSURFACE_H

#include "TRenderSurface.h"

#include <QColor>
#include <QPointF>

#include <vector>

// A real surface, cleared to black, that also remembers the lines a layer asks it for.
class TRecordingSurface : public TRenderSurface
{
public:
    struct SLine
    {
        QPointF a;
        QPointF b;
        bool antialiasSteep;
    };

    TRecordingSurface(int width, int height) : TRenderSurface(width, height, false)
    {
        SetBackgroundColor(QColor(0, 0, 0));
        ClearBackImage();
    }

    void DrawLine(const QPointF &a, const QPointF &b, bool antialiasSteep) override
    {
        lines.push_back({a, b, antialiasSteep});
        TRenderSurface::DrawLine(a, b, antialiasSteep);
    }

    std::vector<SLine> lines;
};

#endif
