#ifndef REGIONLOCALE_H
#define REGIONLOCALE_H

// After a regional setting changed: when the virtual terminal is enabled, its window
// passes the console's language and units to the terminal server as an ISO locale. The
// window is reached by name, so a console without one skips the call.
void PassLocaleToVirtualTerminal();

#endif
