// Numbered image sequences of the media library, played as animations.
//
// A name is a sequence in two cases:
// - its file name holds one printf number field, %d or %0Nd ("walk_%04d.png"): the
//   sequence is the files that field names, from number 0, or 1 when there is no 0;
// - its stem ends in digits and the file with the next number exists ("walk_0001.png"
//   and "walk_0002.png"): the sequence starts at the named file.
// Numbers count up by one, written with at least the digits of the first one, until
// a number is missing. Every other name is one file.
#pragma once

#include <string>
#include <vector>

// The files of the sequence the path names, first to last; empty when it names none.
std::vector<std::string> txSequenceFiles(const std::string& path);
