/*
 * Keeps a scene's camera state and takes a frame through its steps: BeginFrame fits view and
 * frustum to the camera, ClearFrame wipes the back image, EndFrame swaps it forward.
 */
#include "TScene.h"

#include <algorithm>
#include <cmath>

TScene::TScene(int width, int height, bool doubleBuffered)
    : m_Surface(width, height, doubleBuffered)
{
}

void TScene::AddHeadingSample(const TWorldPoint &direction)
{
    // The count modulo ten picks the slot, so the eleventh sample replaces the first; until then
    // the mean takes just the samples stored.
    m_HeadingSamples[m_SampleCount % HeadingSampleCount] = direction;
    ++m_SampleCount;
    const int count = int(std::min<std::uint32_t>(m_SampleCount, HeadingSampleCount));
    TWorldPoint sum;
    for (int i = 0; i < count; ++i)
        sum += m_HeadingSamples[i];
    m_HeadingVector = sum / float(count);
    m_HeadingVector.Normalize();
    m_Heading = std::atan2(m_HeadingVector.x, m_HeadingVector.y);
}

void TScene::SetBackgroundColor(const QColor &colour)
{
    m_Surface.SetBackgroundColor(colour);
}

void TScene::BeginFrame()
{
    m_View.Update(m_ViewMode, m_CameraPosition, m_Zoom, m_Surface.GetWidth(), m_Surface.GetHeight(), m_Heading,
                  m_CentreOffset);
    m_View.GetFrustum(m_Frustum);
}

void TScene::ClearFrame()
{
    m_Surface.ClearBackImage();
}

void TScene::EndFrame()
{
    m_Surface.SwapBuffers();
}
