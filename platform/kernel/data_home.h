// The folder that keeps one user's files, found so that no one else can lead them
// elsewhere: every folder on its way is the user's or root's (one that others may write
// only when sticky, as /tmp is), every link on its way is the user's or root's, and the
// folder itself is the user's own and written by no one else. What is missing on the way
// is made 0700, whatever the umask.
#pragma once

#include <string>
#include <vector>

// A folder on the way and what is wrong with it.
struct DataHomeRefusal {
  std::string place;
  std::string reason;
};

// Opens the folder at the absolute `path` (O_PATH), following links only as above; each
// folder made on the way is added to `made`, outermost first. -1 with `refusal` filled
// when the folder cannot be had; what was made by then is still in `made`.
int OpenDataHome(const std::string& path, std::vector<std::string>& made, DataHomeRefusal& refusal);

// Removes the folders `made` listed, innermost first, where they are still empty.
void RemoveMadeFolders(const std::vector<std::string>& made);
