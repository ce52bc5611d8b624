#ifndef TABOUT_H
#define TABOUT_H

#include "TMiniWindow.h"

class QLabel;
class TAppUserLevels;
class TLabel;

// The "About" window: the brand's logo, the console clock's date and time, the software
// version and the brand's notice. The system information screen may take the notice
// label into its own layout.
class TAbout : public TMiniWindow
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 1;

    TAbout(QWidget *parent, TAppUserLevels *userLevels);

    void Setup() override;
    bool IsAvailable() const override;

    TLabel *GetDateTimeLabel() const { return m_DateTime; }
    TLabel *GetVersionLabel() const { return m_Version; }
    TLabel *GetNoticeLabel() const { return m_Notice; }

public slots:
    void UpdateAbout();

private:
    QString m_SoftwareRevision;
    QLabel *m_Logo = nullptr;
    TLabel *m_DateTime = nullptr;
    TLabel *m_Version = nullptr;
    TLabel *m_Notice = nullptr;
    TAppUserLevels *m_UserLevels;
};

#endif
