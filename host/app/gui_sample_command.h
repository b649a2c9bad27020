// mo3 gui-sample: every gadget kind of the host's GUI toolkit on one panel, with
// buttons that open each of the host's requesters; in a window, or headless driven
// by a script.
#pragma once

#include <CLI/CLI.hpp>

// Adds the subcommand and its options to the program.
CLI::App* addGuiSampleCommand(CLI::App& app);
// Runs it with the options parsed; the process exit code.
int runGuiSample();
