#ifndef TSELECTPROFILE_H
#define TSELECTPROFILE_H

#include "TWindow.h"

// The setup page on which the operator chooses a vehicle or an implement profile.
class TSelectProfile : public TWindow
{
    Q_OBJECT

public:
    explicit TSelectProfile(QWidget *parent);

    // 3 chooses vehicle profiles, 5 implement profiles.
    void SetProfileType(int type);
    int GetProfileType() const { return m_ProfileType; }

private:
    int m_ProfileType = -1;
};

#endif
