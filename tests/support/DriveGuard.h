#ifndef DRIVEGUARD_H
#define DRIVEGUARD_H

// The drive guard (tests/tools/DriveGuard.cpp): every by-path opening, listing, making,
// renaming or removal on a watched drive ends the program with the call and its caller.
// Consoles that tests start carry it (LD_PRELOAD) with their stick watched. A test
// program watches the stick of the system root it sets (AGTERM_SYSROOT) for as long as it
// is set, and the drives it names around the console's code it runs
// (TestSupport::DriveWatch). The calls made straight from a test's own source are its
// fixtures and checks, not judged; one that goes through a console library by path for
// the test goes in the test's own hand (TestSupport::OwnHand).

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
// The calling thread's calls made straight from a test's source are judged (non-zero) as
// the console's would be, or not (0): for the guard's own test, whose calls stand for the
// console's.
void agterm_drive_guard_judge_test_code(int judged);
// From now on the stick of the system root (AGTERM_SYSROOT, as set and unset) is watched.
void agterm_drive_guard_follow_system_root(void);
// Whether path lies below a watched drive's root: what the guard would refuse.
int agterm_drive_guard_breach_at(const char *path);

#ifdef __cplusplus
}
#endif

#endif
