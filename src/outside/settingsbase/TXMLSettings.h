#ifndef TXMLSETTINGS_H
#define TXMLSETTINGS_H

#include <QDomElement>
#include <QMultiMap>
#include <QString>

// Helpers for settings kept as XML elements.
class TXMLSettings
{
public:
    // The direct child elements of the parent by tag name; a tag met several times
    // gives as many entries, in document order among themselves.
    static QMultiMap<QString, QDomElement> GetChildrenAsMap(const QDomElement &parent);
};

#endif
