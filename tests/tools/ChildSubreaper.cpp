// Runs a command as a desktop's service manager runs a unit: as a child subreaper, so that
// the orphans the command leaves are its children, not init's, with the command in a
// session of its own.
//
//   child_subreaper COMMAND [ARGUMENT...]
//
// Prints "returned <status>" once the command has ended, and ends itself once every
// process it adopted has ended too (or when it is told to with SIGTERM).
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: child_subreaper COMMAND [ARGUMENT...]\n");
        return 2;
    }
    if (::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
        std::perror("child_subreaper: PR_SET_CHILD_SUBREAPER");
        return 2;
    }
    const pid_t command = ::fork();
    if (command < 0) {
        std::perror("child_subreaper: fork");
        return 2;
    }
    if (command == 0) {
        ::setsid();
        ::execvp(argv[1], argv + 1);
        std::perror("child_subreaper: exec");
        ::_exit(127);
    }
    int status = 0;
    for (;;) {
        const pid_t ended = ::waitpid(-1, &status, 0);
        if (ended < 0) {
            if (errno == EINTR)
                continue;
            break; // ECHILD: nobody left
        }
        if (ended == command) {
            std::printf("returned %d\n", WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
            std::fflush(stdout);
        }
    }
    return 0;
}
