/*
 * Gathers the state from stat, access and statvfs in turn; a path that is no directory returns
 * early, and a failed statvfs leaves readOnly and full false.
 */
#include "host/files/disk_state.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace host {

DiskState DiskStateOf(const std::string& directory) {
  DiskState state;
  struct stat st;
  state.exists = stat(directory.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  if (!state.exists) return state;
  state.writable = access(directory.c_str(), W_OK | X_OK) == 0;
  struct statvfs vfs;
  if (statvfs(directory.c_str(), &vfs) == 0) {
    state.readOnly = (vfs.f_flag & ST_RDONLY) != 0;
    state.full = vfs.f_bavail == 0;
  }
  return state;
}

}  // namespace host
