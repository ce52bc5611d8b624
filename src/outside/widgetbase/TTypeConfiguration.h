#ifndef TTYPECONFIGURATION_H
#define TTYPECONFIGURATION_H

#include "TSetupWindow.h"

#include <QMap>

class QButtonGroup;
class QGridLayout;
class TPushButton;

// A setup page that offers a set of types as pictures, keeps one of them selected and
// is told the type in use when it is shown. Its OK and Cancel buttons lead to the
// window's OnOk and OnCancel.
class TTypeConfiguration : public TSetupWindow
{
    Q_OBJECT

public:
    static constexpr int OkButtonIndex = 0;
    static constexpr int CancelButtonIndex = 1;

    explicit TTypeConfiguration(QWidget *parent);

    // The type's picture by the console's image name; types show in the order added.
    void AddType(const QString &identifier, int type);
    // Selects the type's button; a type the page does not offer leaves none selected and
    // is what GetSelectedType answers until the operator picks one.
    void SetCurrentType(int type);
    int GetSelectedType() const { return m_Selected; }
    TPushButton *GetTypeButton(int type) const { return m_Types.value(type, nullptr); }
    QList<int> GetTypes() const { return m_Order; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QButtonGroup *m_Group;
    QGridLayout *m_Grid;
    QMap<int, TPushButton *> m_Types;
    QList<int> m_Order;
    int m_Selected = -1;
};

#endif
