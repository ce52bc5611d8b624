#ifndef SCREENSCENARIOS_H
#define SCREENSCENARIOS_H

// Scenarios of the application test host around the screens and the ways out of the
// console; each prints "key value" lines and answers the process's exit code.

// "screens": the registry after start-up.
int ScreensScenario(int argc, char **argv);
// "setup-path <key>...": the setup contents clicked along the keys from the table of
// contents, as the operator would, and the page that then shows.
int SetupPathScenario(int argc, char **argv);
// "exit <way>": one way out of the event loop, with what it left behind.
int ExitScenario(int argc, char **argv);
// "powerbutton": waits for the power-down question that a press of the button brings.
int PowerButtonScenario(int argc, char **argv);
// "isoimplement": a new ISOBUS ECU through the question, the implement wizard and the
// load confirmation.
int ISOImplementScenario(int argc, char **argv);
// "chooseimplement": the profiles found for a detected ECU offered in the chooser, one
// refused and one taken to the load confirmation.
int ChooseImplementScenario(int argc, char **argv);

#endif
