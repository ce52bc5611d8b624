// A remote-view application as the console's validation sees it: a process that runs
// until its standard input closes. Started under the application's program name with the
// arguments the console starts it with (bash's "exec -a"), its command line reads as that
// application's on the process table; it draws nothing of its own.
#include <unistd.h>

int main()
{
    char byte = 0;
    while (read(STDIN_FILENO, &byte, 1) > 0) {
    }
    return 0;
}
