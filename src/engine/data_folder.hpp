// The folder that holds the player's documents, made ready before anything reads it.
#pragma once

#include <string>

namespace eng {

// Creates the folder with mode 0700 when it is missing (its parents as the system makes them), and
// checks that it is a folder of this user that the system lets this user write. "" when it is
// ready, else a sentence naming the folder.
std::string prepareDataFolder(const std::string& dir);

}  // namespace eng
