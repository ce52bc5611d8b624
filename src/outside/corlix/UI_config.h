#ifndef UI_CONFIG_H
#define UI_CONFIG_H

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

namespace TC::Task_data::UI {

// What a task-data editor offers: which elements (by full id, "TSK3") and, per element
// code, which attributes. An empty set or a code without list offers everything.
class Config : public QObject
{
    Q_OBJECT

public:
    explicit Config(QObject *parent = nullptr);

    QSet<QString> element_full_ids;

    void set_visible_attributes(const QString &code, const QStringList &attributes);
    QStringList get_visible_attributes(const QString &code) const;
    bool is_element_shown(const QString &fullId) const;
    bool is_attribute_shown(const QString &code, const QString &attribute) const;

private:
    QHash<QString, QStringList> m_VisibleAttributes;
};

} // namespace TC::Task_data::UI

#endif
