#ifndef DRIVEGUARD_H
#define DRIVEGUARD_H

// The drive guard (tests/tools/DriveGuard.cpp): every by-path opening, listing, making,
// renaming or removal on a watched drive ends the program with the call and its caller.
// Consoles that tests start carry it (LD_PRELOAD) with their stick watched. A test
// program watches the stick of the system root it sets (AGTERM_SYSROOT) for as long as it
// is set, and the drives it names around the console's code it runs
// (TestSupport::DriveWatch); the fixtures it writes and checks there by path go through
// the test's own hand (TestSupport::OwnHand), never judged.

#ifdef __cplusplus
extern "C" {
#endif

// Watches the folders of roots (separated by ':') from now on, none when roots is null
// or empty.
void agterm_drive_guard_watch(const char *roots);
// The calling thread is the test's own: its calls are never judged.
void agterm_drive_guard_test_thread(void);
// The calling thread enters (non-zero) or leaves (0) the test's own hand: its calls
// meanwhile are never judged. Nested entries count.
void agterm_drive_guard_own_hand(int entering);
// From now on the stick of the system root (AGTERM_SYSROOT, as set and unset) is watched.
void agterm_drive_guard_follow_system_root(void);
// Whether path lies below a watched drive's root: what the guard would refuse.
int agterm_drive_guard_breach_at(const char *path);

#ifdef __cplusplus
}
#endif

#endif
