#ifndef TCONTROLLEDTRAFFICIMPORTOPTIMALLINES_H
#define TCONTROLLEDTRAFFICIMPORTOPTIMALLINES_H

#include "TWizardWindow.h"

#include <QList>
#include <QStringList>

class QPushButton;
class TFileListControl;

// The "Insert Existing Guideline" wizard: stored AB lines or identical curves of the
// active field go into the active set of optimal lines, and the last page reports each
// line's outcome. Every showing starts over.
class TControlledTrafficImportOptimalLines : public TWizardWindow
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 193;

    enum EGuidelineType
    {
        ABLines = 0,
        IdenticalCurves = 1,
    };

    explicit TControlledTrafficImportOptimalLines(QWidget *parent);

    void Setup() override;
    void ShowWindow(bool modal) override;

    int GetCurrentStep() const { return m_step; }
    int GetGuidelineType() const { return m_guidelineType; }
    TFileListControl *GetFileList() const { return m_fileList; }

public slots:
    void OnNext();
    void OnBack();
    void OnFileListWidgetMouseReleased(int row);
    void OnFileListWidgetPathChanged();

private:
    void UpdateStep();
    void UpdateNextButton();
    void ShowTypePage();
    void ShowListPage();
    void ShowReport();
    void Insert();
    int FullHeight() const;

    QPushButton *m_next = nullptr;
    QPushButton *m_back = nullptr;
    TFileListControl *m_fileList = nullptr;
    int m_step = 1;
    QString m_instructions[4];
    int m_guidelineType = ABLines;
    QString m_folder;
    QStringList m_names;
    QList<bool> m_results;
};

#endif
