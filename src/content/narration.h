#pragma once
// The intro's spoken clips: WAV files the build speaks from the narration script, registered as
// AudioClip assets under their line names ("intro_01"), for the intro scene to name.
#include <string>
#include <vector>

namespace nh::content {

struct NarrationLine {
    std::string name;
    std::string words;
};

// The lines of a narration script ("name | words", '#' comments); a malformed line is skipped
// with a warning naming its file and line.
std::vector<NarrationLine> readNarrationScript(const std::string& path);

// Registers one clip per line of the script from `dir`. A clip whose file is missing or broken
// gets a quiet stand-in as long as its words take to say, with one warning for all of them, so
// the intro still plays with its captions. Empty arguments: every script beside the build's
// (the intro's and the endings' lines) and the build's folder, or $NIGHTHOUSE_NARRATION for the folder.
// Returns how many clips came from files.
int registerNarration(const std::string& scriptPath = {}, const std::string& dir = {});

} // namespace nh::content
