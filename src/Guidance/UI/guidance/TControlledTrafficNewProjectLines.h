#ifndef TCONTROLLEDTRAFFICNEWPROJECTLINES_H
#define TCONTROLLEDTRAFFICNEWPROJECTLINES_H

#include "TTaskWindow.h"

#include <QString>

// The wizard that makes new project lines of controlled traffic. OK and Cancel end it.
class TControlledTrafficNewProjectLines : public TTaskWindow
{
    Q_OBJECT

public:
    enum ENameMode
    {
        DefaultName = 1,
        GivenName = 2,
        AskForName = 3,
    };

    explicit TControlledTrafficNewProjectLines(QWidget *parent);

    // How the new lines are named; the name counts for GivenName only.
    void SetNameMode(int mode, const QString &name = QString());
    int GetNameMode() const { return m_NameMode; }
    QString GetGivenName() const { return m_Name; }

private:
    int m_NameMode = AskForName;
    QString m_Name;
};

#endif
