/*
 * Supplies one constant text that main hands to CLI11 as the footer of the top-level help. It is
 * plain text that no code checks, so a change to the exit codes, the project format or the module
 * search has to be repeated here by hand.
 */
#include "help_text.h"

// A raw literal: quotes, line breaks and indentation are printed as typed, and the text ends at
// the first closing parenthesis followed by a quote. The extern declaration in the header gives
// this const array external linkage.
const char kHelpFooter[] = R"(PROJECT FILE
  A project is a JSON file; paths in it are relative to it:

    {"home": "home",
     "format": {"width": 1920, "height": 1080, "pixelAspect": 1000,
                "fps": 25, "interlaced": false},
     "preview": {"width": 960, "height": 540},
     "scenes": [{"id": 4097, "name": "Beach", "source": "media/beach.mkv"},
                {"id": 4098, "name": "Bars", "source": "pattern:bars",
                 "frames": 250}],
     "activeScene": 4097,
     "storyboard": [{"scene": 4097}],
     "effect": {"frames": 250, "storyboard": false, "handle": 1,
                "startFrame": 0}}

  home is the host's home folder: the effect's settings and archives are kept
  below home/programs/montavo3, stills and animations in home/imagepool. A scene's
  source is a video file or a built-in pattern (pattern:bars, pattern:gradient,
  pattern:checker, pattern:noise) as long as its "frames".

FILES
  mo3 loads montavo3.so from beside itself, else from ../lib/montavo3 (an
  installed prefix, which may be moved as a whole); --module names another.
  The demo project is in share/montavo3/examples/demo of the prefix.

EXIT STATUS
  0    success
  1    failure: the module cannot be loaded, no window can be opened, a file
       cannot be written, the editor or a render fails
  2    bad input: a missing or malformed file, an unknown field, a wrong type or
       a value out of range; one line on stderr names the file and the field
  130  render interrupted by Ctrl-C; what was rendered is a playable file
)";
