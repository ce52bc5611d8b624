#include "TXMLSettings.h"

QMultiMap<QString, QDomElement> TXMLSettings::GetChildrenAsMap(const QDomElement &parent)
{
    QMultiMap<QString, QDomElement> children;
    // QMultiMap hands out equal keys latest first: walk backwards to keep document order.
    for (QDomElement child = parent.lastChildElement(); !child.isNull(); child = child.previousSiblingElement())
        children.insert(child.tagName(), child);
    return children;
}
