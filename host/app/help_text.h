// The part of `mo3 --help` below the options and subcommands: the project file,
// where the module is found, and the exit codes. The man page is made from the same
// output, so each heading in capitals becomes one of its sections.
#pragma once

extern const char kHelpFooter[];
