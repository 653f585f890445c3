// The transformation commands of a study script.

#include "app/script.h"

void add_transform_script_commands(ScriptCommands& commands) { (void)commands; }
