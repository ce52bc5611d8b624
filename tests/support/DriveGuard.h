#ifndef DRIVEGUARD_H
#define DRIVEGUARD_H

// The drive guard (tests/tools/DriveGuard.cpp): every by-path opening, listing, making,
// renaming or removal on a watched drive ends the program with the call and its caller.
// Consoles that tests start carry it (LD_PRELOAD) with their stick watched; a test
// program, which writes its own fixtures on the stick by path, watches only while it
// runs the console's code (TestSupport::DriveWatch).

#ifdef __cplusplus
extern "C" {
#endif

// Watches the folders of roots (separated by ':') from now on, none when roots is null
// or empty.
void agterm_drive_guard_watch(const char *roots);
// The calling thread is the test's own: its calls are never judged.
void agterm_drive_guard_test_thread(void);
// Whether path lies below a watched drive's root: what the guard would refuse.
int agterm_drive_guard_breach_at(const char *path);

#ifdef __cplusplus
}
#endif

#endif
