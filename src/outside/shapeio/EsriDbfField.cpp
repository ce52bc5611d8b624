/*
 * Copies a field's text into a caller's buffer through the virtual GetText.
 */
#include "EsriDbfField.h"

#include <algorithm>
#include <cstring>

void EsriDbfField::CopyText(char *buffer, int size) const
{
    if (size <= 0)
        return;
    const QByteArray text = GetText();
    // One byte stays free for the terminator: size 4 cuts "ABCDE" to "ABC".
    const int length = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.constData(), length);
    buffer[length] = '\0';
}
