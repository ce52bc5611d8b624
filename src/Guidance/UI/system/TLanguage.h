#ifndef TLANGUAGE_H
#define TLANGUAGE_H

#include "TEditProperty.h"
#include "TInlineEdit.h"

#include <QPointer>
#include <QStringList>

class TRestartWarningMessage;

// The display language and the decimal-point format. A new language is stored and put
// in effect on leaving, so that the restart warning that confirms both changes already
// speaks it; Cancel on the warning undoes them.
class TLanguage : public TInlineEdit
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 74;
    static constexpr int LanguageCount = 28;

    enum ERow
    {
        LanguageRow = 0,
        DecimalSeparatorRow = 1,
        RowCount = 2,
    };

    // The brand's languages by their codes ("en", "de", ...).
    TLanguage(QWidget *parent, const QStringList &supportedLanguages);
    ~TLanguage() override;

    void Setup() override;
    bool SafeToCloseWindow() override;
    using TInlineEdit::setProperties;
    virtual void setProperties();
    virtual void SetLanguageProperty();
    virtual void SetDecimalSeparatorProperty();

    // Whether the brand offers the language of that index.
    static bool IsLanguageSupported(int language, const QStringList &supportedLanguages);
    TRestartWarningMessage *GetRestartWarning() const { return m_restartWarning; }
    bool IsRestartRequired() const { return m_restartRequired; }

public slots:
    double OnFinishedEditing() override;
    void OnChangeOK();
    void OnChangeCancel();

protected:
    void showEvent(QShowEvent *event) override;

private:
    int m_language = 0;
    int m_savedLanguage = 0;
    int m_decimalSeparator = 0;
    int m_savedDecimalSeparator = 0;
    // Under the main screen, which may go first at exit.
    QPointer<TRestartWarningMessage> m_restartWarning;
    bool m_restartRequired = false;
    const QStringList m_supportedLanguages;
    TEditProperty m_rows[RowCount];
};

#endif
