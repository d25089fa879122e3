// Where the program reads its data and keeps each user's files, settled once as it
// starts, before anything is read or written:
// - started in a folder that holds "data", or where no data is installed beside the
//   program (a program in a build tree), it keeps to the folder it started in;
// - otherwise it reads the data installed with it, found from where the program itself
//   lies, and works in the user's own folder, $XDG_DATA_HOME/vantorel (an absolute
//   XDG_DATA_HOME only) or $HOME/.local/share/vantorel, made 0700 where none stood. The
//   program's "data" names in that folder then lead to the installed data.
#pragma once

#include <string>
#include <string_view>

// `dataFromProgram`: the installed data's place relative to the program's folder. True
// when the program may start; false after one line on standard error that names the
// user's folder (or the folder on its way) that cannot be used, and why.
bool ChooseProgramFolders(std::string_view dataFromProgram);

// The installed data the name `element` in `folder` (of the descriptor `base`) stands
// for, or null: only the name "data" (any letter case) in the user's folder of an
// installed program does.
const std::string* InstalledDataInPlaceOf(int base, const std::string& folder, std::string_view element);
