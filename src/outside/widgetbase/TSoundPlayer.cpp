/*
 * Records play requests; stopping clears only the playing flag, not mode or volume.
 */
#include "TSoundPlayer.h"

#include <algorithm>

void TSoundPlayer::Play(int mode, int volume)
{
    m_Mode = mode;
    m_Volume = std::clamp(volume, 0, 100);
    m_Playing = true;
    ++m_PlayCount;
}

void TSoundPlayer::Stop()
{
    m_Playing = false;
}
