#ifndef TLEGAL_H
#define TLEGAL_H

#include "TAlphaOrBetaWarningDialog.h"
#include "TPopupWindow.h"
#include "TRestartWarningMessage.h"

#include <QPointer>
#include <QStringList>

class QPlainTextEdit;
class TEditWidget;

// The brand's legal notice, shown modal at start-up until the operator acknowledges
// it. The operator reads the text to its end before the acknowledge button works, and
// may first switch the console to another language to read it in; a new language is
// confirmed through the restart warning. A pre-release build or receiver firmware is
// announced once, beside the notice.
class TLegal : public TPopupWindow
{
    Q_OBJECT

public:
    // The brand's languages by their codes ("en", "de", ...).
    TLegal(QWidget *parent, const QStringList &supportedLanguages);
    ~TLegal() override;

    void Setup() override;

    QStringList GetSupportedLanguages() const { return m_supportedLanguages; }
    // The notice as the operator reads it.
    QString GetNoticeText() const;
    QPlainTextEdit *GetNoticeView() const { return m_noticeText; }
    TEditWidget *GetLanguagePicker() const { return m_languagePicker; }
    TRestartWarningMessage *GetRestartWarning() const { return m_restartWarning; }
    TAlphaOrBetaWarningDialog *GetAlphaWarning() const { return m_alphaWarning; }
    double GetLanguage() const { return m_language; }

public slots:
    // Always modal, whatever is asked.
    void ShowWindow(bool modal) override;
    void ShowWindow() { ShowWindow(true); }
    void OnLanguageButtonClicked();
    void OnValueChange(double newValue);
    void OnRestartWarningMessageOK();
    void OnRestartWarningMessageCancel();
    void OnGPSReceiverAlphaFirmwareVersion();
    void OnSliderValueChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void ShowAlphaOrBetaWarning();
    void UpdateAcknowledgeButton();

    double m_language = 0.0;
    double m_previousLanguage = 0.0;
    TEditWidget *m_languagePicker = nullptr;
    // Under the main screen, which may go first at exit.
    QPointer<TRestartWarningMessage> m_restartWarning;
    QPointer<TAlphaOrBetaWarningDialog> m_alphaWarning;
    bool m_alphaWarningShown = false;
    QPlainTextEdit *m_noticeText;
    const QStringList m_supportedLanguages;
};

#endif
