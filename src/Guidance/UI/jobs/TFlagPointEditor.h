#ifndef TFLAGPOINTEDITOR_H
#define TFLAGPOINTEDITOR_H

#include "TTaskWindow.h"

#include <QImage>
#include <QList>
#include <QString>

class QButtonGroup;
class QGridLayout;
class TPropertyWidget;

// A flag point's icon, picked from a grid of icon buttons five to a row, and its name.
// It knows nothing of flag points: its owner fills it, shows it and hears every icon
// press and every name edit as it happens, and OK or Cancel at the end.
class TFlagPointEditor : public TTaskWindow
{
    Q_OBJECT

public:
    static constexpr int IconsPerRow = 5;
    static constexpr int MaxNameLength = 32;

    explicit TFlagPointEditor(QWidget *parent);

    void Setup() override;

    // One checkable button per icon, in order; icon 0 is checked.
    void SetIcons(const QList<QImage> &icons);
    // Checks the icon's button without announcing it; a type without a button changes
    // nothing.
    void SelectIcon(int type);
    void SetName(const QString &name);
    QString GetName() const;
    // The checked icon; -1 for none.
    int GetSelectedType() const;

    QButtonGroup *GetIconGroup() const { return m_Group; }
    QGridLayout *GetIconGrid() const { return m_Grid; }
    TPropertyWidget *GetNameRow() const { return m_NameRow; }
    const QList<QImage> &GetIcons() const { return m_Icons; }

signals:
    void Accepted();
    void Rejected();
    void ButtonChecked(int id);
    void TextChanged(QString GetText);

public slots:
    void OnOk() override;
    void OnCancel() override;
    void HandleTextChanged();

private:
    QWidget *m_IconContainer;
    QButtonGroup *m_Group;
    QGridLayout *m_Grid;
    TPropertyWidget *m_NameRow;
    QList<QImage> m_Icons;
};

#endif
