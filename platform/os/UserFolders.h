// The user's folders of the XDG base directory rules, each with "vorsk"
// appended.
#pragma once

#include <string>

namespace os {

enum class UserFolder_e {
  Data,    // $XDG_DATA_HOME, else ~/.local/share: saves
  Cache,   // $XDG_CACHE_HOME, else ~/.cache: what can be made again
  Config,  // $XDG_CONFIG_HOME, else ~/.config: settings kept between runs
};

// The program's folder of that kind ("<base>/vorsk"), which may not exist
// yet; empty when the environment names no absolute base and no HOME.
std::string userFolder(UserFolder_e kind);

}  // namespace os
