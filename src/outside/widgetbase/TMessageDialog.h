#ifndef TMESSAGEDIALOG_H
#define TMESSAGEDIALOG_H

#include "TWindow.h"

class QLabel;

// A window that tells the operator one thing: a title over a text, closed by the
// operator.
class TMessageDialog : public TWindow
{
    Q_OBJECT

public:
    TMessageDialog(QWidget *parent, const QString &title, const QString &text);

    void SetTitle(const QString &title);
    void SetText(const QString &text);
    QString GetTitle() const;
    QString GetText() const;

private:
    QLabel *m_Title;
    QLabel *m_Text;
};

#endif
