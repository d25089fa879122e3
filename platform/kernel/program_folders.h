// Where the program reads its data and keeps each user's files, settled once as it
// starts, before anything is read or written:
// - a program with no data installed beside it (one in a build tree) keeps to the
//   folder it started in;
// - an installed one always reads the data installed with it, found from where the
//   program itself lies, and works in the user's own folder, $XDG_DATA_HOME/vantorel (an
//   absolute XDG_DATA_HOME only) or $HOME/.local/share/vantorel, whatever folder it
//   started in (see data_home.h for the folder's rules). The program's "data" names in
//   that folder lead to the installed data.
#pragma once

#include <string>
#include <string_view>

// `dataFromProgram`: the installed data's place relative to the program's folder. True
// when the program may start; false after one line on standard error that names the
// user's folder (or the folder or link on its way) that cannot be used, and why.
bool ChooseProgramFolders(std::string_view dataFromProgram);

// Removes the folders the start made for the user's files, where still empty: a copy
// refused at start leaves nothing it made.
void RemoveFoldersMadeAtStart();

// The installed data the name `element` in `folder` (of the descriptor `base`) stands
// for, or null: only the name "data" (any letter case) in the user's folder of an
// installed program does.
const std::string* InstalledDataInPlaceOf(int base, const std::string& folder, std::string_view element);
