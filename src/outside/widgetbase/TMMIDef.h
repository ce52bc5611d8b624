#ifndef TMMIDEF_H
#define TMMIDEF_H

#include <QList>
#include <QString>

// Where a function sits in the menus: one level per group, each with its display text
// and its untranslated name.
class TMMIDef
{
public:
    TMMIDef(const QString &text, const QString &name, bool flag = false);

    // The group's levels followed by the function's.
    friend TMMIDef operator+(const TMMIDef &group, const TMMIDef &function);

    // The levels joined with the separator: their display texts, or with translated
    // false their names.
    QString ToPath(bool translated, char separator) const;

    bool GetFlag() const { return m_Flag; }
    // No level carries a name: the element is offered to no hard key.
    bool IsEmpty() const;

private:
    struct SLevel
    {
        QString text;
        QString name;
    };

    QList<SLevel> m_Levels;
    bool m_Flag;
};

#endif
