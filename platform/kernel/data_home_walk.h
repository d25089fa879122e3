// The walk to the folder that keeps a user's files (see data_home.h), over what it sees
// of each element: the rules it holds each folder and link to, and what it does at each.
// The folders it walks are a ground of their own: the file system's, or one a test makes
// up with other users' folders and links in it.
#pragma once

#include <sys/stat.h>

#include <string>
#include <vector>

#include "kernel/data_home.h"

// Who walks: the user, and the owner that stands for root where the walk runs.
struct DataHomeWalker {
  uid_t user;
  uid_t root;
};

// The folders the walk stands in, each entered from the one before, the root first, and
// what it sees in them, links never followed. A call that fails gives false with errno set.
class DataHomeGround {
 public:
  virtual ~DataHomeGround() = default;
  virtual bool EnterRoot() = 0;
  // The folder `name` where the walk stands; never a link's.
  virtual bool Enter(const std::string& name) = 0;
  virtual void Leave() = 0;
  // The owner and mode of the folder the walk stands in, as entered.
  virtual bool Here(struct stat& folder) = 0;
  virtual bool Look(const std::string& name, struct stat& element) = 0;
  // A folder made at `name`, 0700 whatever the umask, or none (EEXIST where something is).
  virtual bool Make(const std::string& name) = 0;
  virtual bool Target(const std::string& name, std::string& target) = 0;
};

// Walks `ground` to the folder at the absolute `path`, as `walker`, and stays there: true
// when it may keep the user's files; false with `refusal` filled. Each folder made on the
// way is added to `made`, outermost first, refused or not.
bool WalkToDataHome(DataHomeGround& ground, const std::string& path, const DataHomeWalker& walker,
                    std::vector<std::string>& made, DataHomeRefusal& refusal);
