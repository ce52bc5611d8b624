#ifndef TEXPORTFILESWIDGET_H
#define TEXPORTFILESWIDGET_H

#include <QWidget>

class QLabel;
class TProgressBar;

// The body of a file-loading pop-up: what is being done, which file or how many are
// left, and the percentage done.
class TExportFilesWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TExportFilesWidget(QWidget *parent);

    void SetText(const QString &activity, const QString &file);
    // Values above 100, and negative ones, leave the bar as it was.
    void SetProgress(int value);

    QString GetActivityText() const;
    QString GetFileText() const;
    int GetProgress() const;

private:
    TProgressBar *m_ProgressBar;
    QLabel *m_Activity;
    QLabel *m_FileName;
};

#endif
