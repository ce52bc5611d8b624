#ifndef TSOUNDPLAYER_H
#define TSOUNDPLAYER_H

// The main screen's player of the screens' own sounds (a calibration's prompts, an
// alarm that a window sounds while it is up): one sound at a time, in a mode, at a
// volume in percent, until stopped. The console has no audio device of its own here:
// the player keeps what it was told, which is what the screens rely on.
class TSoundPlayer
{
public:
    TSoundPlayer() = default;
    TSoundPlayer(const TSoundPlayer &) = delete;
    TSoundPlayer &operator=(const TSoundPlayer &) = delete;
    virtual ~TSoundPlayer() = default;

    // A new sound replaces the one playing; the volume is kept within 0 to 100.
    virtual void Play(int mode, int volume);
    virtual void Stop();

    bool IsPlaying() const { return m_Playing; }
    int GetMode() const { return m_Mode; }
    int GetVolume() const { return m_Volume; }
    int GetPlayCount() const { return m_PlayCount; }

private:
    bool m_Playing = false;
    int m_Mode = 0;
    int m_Volume = 0;
    int m_PlayCount = 0;
};

#endif
