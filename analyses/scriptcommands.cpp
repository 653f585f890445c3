// The analysis commands of a study script.

#include "app/script.h"

void add_analysis_script_commands(ScriptCommands& commands) { (void)commands; }
