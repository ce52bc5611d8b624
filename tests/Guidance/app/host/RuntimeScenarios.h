#ifndef RUNTIMESCENARIOS_H
#define RUNTIMESCENARIOS_H

// Scenarios of the application test host around what the console does once it runs:
// languages, the hard-key function keys, the console keys and the remote-view hooks.
// Each prints "key value" lines and answers the process's exit code.

// "runtime <case>": the started console through one case.
int RuntimeScenario(int argc, char **argv);

#endif
