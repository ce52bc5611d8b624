#ifndef TLEGAL_H
#define TLEGAL_H

#include "TPopupWindow.h"

#include <QStringList>

class QPlainTextEdit;

// The brand's legal notice, shown modal at start-up until the operator acknowledges
// it. The operator reads the text to its end before the acknowledge button works.
class TLegal : public TPopupWindow
{
    Q_OBJECT

public:
    TLegal(QWidget *parent, const QStringList &supportedLanguages);

    void Setup() override;
    // Always modal, whatever is asked.
    void ShowWindow(bool modal) override;

    QStringList GetSupportedLanguages() const { return m_SupportedLanguages; }
    // The notice as the operator reads it.
    QString GetNoticeText() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void OnSliderValueChanged();

private:
    QPlainTextEdit *m_NoticeText;
    const QStringList m_SupportedLanguages;
};

#endif
