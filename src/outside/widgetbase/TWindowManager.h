#ifndef TWINDOWMANAGER_H
#define TWINDOWMANAGER_H

// Keeps which arrangement of windows the main screen returns to.
class TWindowManager
{
public:
    void SetDefaultView(int view) { m_DefaultView = view; }
    int GetDefaultView() const { return m_DefaultView; }

private:
    int m_DefaultView = 0;
};

#endif
