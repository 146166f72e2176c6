// The null animation kit: it starts and holds no skeletons or clips yet.
#pragma once

namespace animkit {

class NullAnimKit {
 public:
  bool Init() { return true; }
};

}  // namespace animkit
