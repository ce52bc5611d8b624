#ifndef TCOMMONJOBFUNCTIONS_H
#define TCOMMONJOBFUNCTIONS_H

#include <QObject>

// The functions of the job menus that several menus share.
class TCommonJobFunctions : public QObject
{
    Q_OBJECT

public:
    explicit TCommonJobFunctions(QObject *parent = nullptr);

public slots:
    // Opens "Headland Options" when the console has it.
    void ShowHeadlandSettingsWindow();
};

#endif
