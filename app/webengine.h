#pragma once

#include <cstdio>

// The web engine refuses to start as root with its sandbox on. The only page
// it ever shows is the XY plot, built by the program itself, which loads
// nothing from outside; so when the process runs as root the sandbox is
// switched off, and a note saying so is written once to `note`. Returns true
// when the sandbox was switched off here (not when it was off already).
bool switch_off_sandbox_for_root(bool running_as_root, std::FILE* note);

// Prepares the web engine for the current process, noting on standard error;
// must run before the application object is created.
void prepare_web_engine();
