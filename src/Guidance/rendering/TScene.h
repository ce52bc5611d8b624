#ifndef TSCENE_H
#define TSCENE_H

#include "TRenderSurface.h"
#include "TView.h"

// One rendering target with its camera. The scene owns its view and surface; layers
// hold plain pointers to them for as long as the scene lives.
class TScene
{
public:
    TScene(int width, int height, bool doubleBuffered);

    TScene(const TScene &) = delete;
    TScene &operator=(const TScene &) = delete;

    TView *GetView() { return &m_View; }
    TRenderSurface *GetSurface() { return &m_Surface; }

private:
    TView m_View;
    TRenderSurface m_Surface;
};

#endif
