#include "TScene.h"

TScene::TScene(int width, int height, bool doubleBuffered) : m_Surface(width, height, doubleBuffered)
{
}
