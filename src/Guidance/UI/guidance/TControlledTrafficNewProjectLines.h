#ifndef TCONTROLLEDTRAFFICNEWPROJECTLINES_H
#define TCONTROLLEDTRAFFICNEWPROJECTLINES_H

#include "TWizardWindow.h"

#include <QString>

class QPushButton;
class QShowEvent;

// The "New Project Lines" wizard: the operator chooses between generating as-driven
// lines from a job and modifying an existing set by splitting it or adding offset
// lines, and the wizard hands over to the generation wizard of that choice. It ends
// when that wizard ends.
class TControlledTrafficNewProjectLines : public TWizardWindow
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 179;

    // How the generation wizard names the new set (none: the operator's business).
    enum ENameMode
    {
        NoNameMode = 0,
        DefaultName = 1,
        GivenName = 2,
        AskForName = 3,
    };

    explicit TControlledTrafficNewProjectLines(QWidget *parent);

    void Setup() override;
    void MakeSystemConnections() override;
    // Handed on to the generation wizard opened next; the name counts for GivenName only.
    void SetFileNameMode(int mode, const QString &name = QString());
    int GetNameMode() const { return m_fileNameMode; }
    QString GetGivenName() const { return m_presetFileName; }
    int GetCurrentStep() const { return m_step; }

public slots:
    void OnNext();
    void OnBack();
    void OnOk() override;
    void OnCancel() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void UpdateStep();
    void ShowChoice(const QString &caption, const QStringList &options, int chosen);
    // Hides this wizard and shows the generation wizard of that screen.
    void HandOver(int screen);

    bool m_restart = true;
    int m_step = 1;
    QString m_instructions[5];
    int m_method = 0;
    int m_modification = 0;
    int m_fileNameMode = NoNameMode;
    QString m_presetFileName;
    QPushButton *m_next = nullptr;
    QPushButton *m_back = nullptr;
};

#endif
